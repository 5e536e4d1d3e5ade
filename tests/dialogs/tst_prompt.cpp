#include <QtTest>
#include "widgets/prompt.h"
#include "record/textfile.h"

class TstPrompt : public QObject {
    Q_OBJECT
private slots:
    void filters_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("patterns already shown")
            << "透水試験(定常法)ファイル (*.CS*)|*.CS*|すべてのファイル (*.*)|*.*|"
            << QStringList{"透水試験(定常法)ファイル (*.CS*)", "すべてのファイル (*.*)"};
        QTest::newRow("patterns not shown") << "テキスト|*.txt|" << QStringList{"テキスト (*.txt)"};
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
        err.Description = "Permission denied";
        Prompt::ShowFileError(nullptr, err);
        Prompt::ShowFileError(nullptr, FileError());  // nothing for no error
        const auto &shown = Prompt::recordedMessages();
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[2].Text, QStringLiteral("/x/y.CSE"));
        QCOMPARE(shown[2].Title, QStringLiteral("Permission denied"));
        Prompt::scriptFiles({});
        QVERIFY(Prompt::file(nullptr, Prompt::FileRequest()).Cancelled);
        Prompt::clearResponders();
    }
};

QTEST_MAIN(TstPrompt)
#include "tst_prompt.moc"
