/*
 * Checks the Prompt helpers without anybody at the screen. Filter strings go through the
 * conversion to Qt's form, messages and file requests are answered from scripts while Prompt
 * records what it would have shown, and a real file dialog is opened to read its list. Scripts and
 * records are static state of Prompt, so the scripted test clears the record before it starts and
 * drops the responders when it ends.
 */
#include <QtTest>
#include <QFileDialog>
#include <QTreeView>
#include "widgets/prompt.h"
#include "record/textfile.h"

class TstPrompt : public QObject {
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        // Caption and pattern alternate, each ended by "|". A caption that already ends in its
        // pattern is taken over unchanged.
        QTest::newRow("patterns already shown")
            << "透水試験(定常法)ファイル (*.CS*)|*.CS*|すべてのファイル (*.*)|*.*|"
            << QStringList{"透水試験(定常法)ファイル (*.CS*)", "すべてのファイル (*.*)"};
        QTest::newRow("patterns not shown") << "テキスト|*.txt|" << QStringList{"テキスト (*.txt)"};
        // Qt separates patterns by blanks, so the list is appended although the caption shows it
        // with a semicolon.
        QTest::newRow("two patterns") << "地層 (*.CLM;*.GAN)|*.CLM;*.GAN|" << QStringList{"地層 (*.CLM;*.GAN) (*.CLM *.GAN)"};
    }
    void filters()
    {
        QFETCH(QString, filter);
        QTEST(Prompt::QtFilters(filter), "expected");
    }

    void scriptedAnswersAreRecorded()
    {
        Prompt::clearRecorded();
        Prompt::scriptMessages({Prompt::Answer::No});
        QCOMPARE(Prompt::message(nullptr, "t", "T", Prompt::Buttons::YesNo), Prompt::Answer::No);
        // An empty script answers Cancel and never opens a window.
        QCOMPARE(Prompt::message(nullptr, "u", "U", Prompt::Buttons::OkCancel), Prompt::Answer::Cancel);
        FileError err;
        err.Path = "/x/y.CSE";
        err.Description = QStringLiteral("ファイルが書き込み禁止です");
        Prompt::ShowFileError(nullptr, err);
        Prompt::ShowFileError(nullptr, FileError());  // nothing for no error
        // The later size of 4 relies on this being a reference to the live list; a copy would stay
        // at 3.
        const auto &shown = Prompt::recordedMessages();
        QCOMPARE(shown.size(), 3);
        // The path as the system writes paths.
        QCOMPARE(shown[2].Text, QStringLiteral("ファイルが書き込み禁止です。\r\n\r\n") + QDir::toNativeSeparators("/x/y.CSE"));
        QCOMPARE(shown[2].Title, QStringLiteral("保存できませんでした"));
        QCOMPARE(shown[2].Symbol, Prompt::Icon::Warning);
        err.Reading = true;
        // This text brings its own full stop and gets no second one, while the earlier text had
        // none and gained it.
        err.Description = QStringLiteral("ファイルがありません。");
        Prompt::ShowFileError(nullptr, err);
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown[3].Title, QStringLiteral("開けません"));
        QCOMPARE(shown[3].Text, QStringLiteral("ファイルがありません。\r\n\r\n") + QDir::toNativeSeparators("/x/y.CSE"));
        Prompt::scriptFiles({});
        QVERIFY(Prompt::file(nullptr, Prompt::FileRequest()).Cancelled);
        Prompt::clearResponders();
    }

    // Under LANG=C (as ctest runs) Qt's file dialog said "517 bytes" and
    // "31 Dec 2026 21:59:09" among Japanese texts.
    void fileDialogShowsSizesAndDatesInJapanese()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("試験01.CSE"));
        QVERIFY(WriteFileAtomic(path, QByteArray(517, 'x')));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2026, 12, 31), QTime(21, 59, 9)), QFileDevice::FileModificationTime));
        file.close();

        Prompt::FileRequest request;
        request.Filter = QStringLiteral("透水試験(定常法)ファイル (*.CSE)|*.CSE|");
        request.Folder = dir.path();
        const std::unique_ptr<QFileDialog> dlg = Prompt::makeFileDialog(nullptr, request);
        dlg->show();
        // The object name inside Qt's own widget dialog; a native dialog would have no such child.
        auto *view = dlg->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        const auto row = [&]() -> QModelIndex {
            const QModelIndex root = view->rootIndex();
            for (int r = 0; r < view->model()->rowCount(root); ++r)
                if (view->model()->index(r, 0, root).data().toString() == QStringLiteral("試験01.CSE"))
                    return view->model()->index(r, 0, root);
            return {};
        };
        // The file system model fills its rows in the background, so the row is polled for.
        QTRY_VERIFY(row().isValid());
        const QModelIndex name = row();
        // Sizes are in column 1 of Qt's file system model, modification times in column 3.
        QCOMPARE(name.siblingAtColumn(1).data().toString(), QStringLiteral("517 バイト"));
        QCOMPARE(name.siblingAtColumn(3).data().toString(), QStringLiteral("2026/12/31 21:59"));
    }
};

QTEST_MAIN(TstPrompt)
#include "tst_prompt.moc"
