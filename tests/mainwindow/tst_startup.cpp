// The program's own start: Qt's dialogs in Japanese, the files where the
// program keeps them, a test file named on the command line.
#include <QtTest>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include "widgets/prompt.h"
#include "mainwindow/startup.h"
#include "record/mdlmelko.h"
#include "record/places.h"
#include "record/textfile.h"
#include "support_window.h"

namespace {
// Runs `look` on the modal window once it is up, then closes it.
template <typename W, typename F>
void whenShown(F look)
{
    // The zero timer fires once an event loop runs, which is inside the dialog's own blocking
    // call. So whenShown must be called before the code that opens the dialog, and once per
    // dialog. `look` is copied into the timer, but the locals it captures by reference stay alive
    // because the test is still blocked in that call. The closing reject() is what lets the call
    // return, as a cancel.
    QTimer::singleShot(0, [look] {
        QTRY_VERIFY(qobject_cast<W *>(QApplication::activeModalWidget()));
        auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
        look(w);
        w->reject();
    });
}

QStringList buttonTexts(QWidget *w)
{
    QStringList texts;
    // Hidden buttons and buttons that carry just an icon are left out, so the list holds the texts
    // a user can read. Mnemonic marks stay in, which is why the checks look for texts such as
    // "開く(&O)".
    for (const QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty())
            texts << b->text();
    return texts;
}

QString samplePath()
{
    // MELKO_SOURCE_DIR has to expand to a string literal, since it is joined to the literal after
    // it at compile time.
    return QStringLiteral(MELKO_SOURCE_DIR "/resources/samples/SAMPLE1.CSE");
}
}  // namespace

class TstStartup : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        // Set before PrepareApplication and the first ConfigFolder call, so that the configuration
        // folder lies in m_config and not in the home folder of whoever runs the test. m_config is
        // a member so that it outlives every test function.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        QVERIFY2(PrepareApplication(), "qtbase_ja.qm not found (Debian: qt6-translations-l10n)");
        QCOMPARE(ConfigFolder(), m_config.path() + QStringLiteral("/melkova/"));
    }
    void cleanup()
    {
        // QtTest runs this after each test function, failed ones included. Answers left unused and
        // messages already recorded would otherwise carry over and upset the tests that count
        // exactly one message.
        Prompt::clearResponders();
        Prompt::clearRecorded();
    }

    void fileDialogSpeaksJapaneseAndStartsInTheLastFolder()
    {
        QTemporaryDir last;
        // The named file is never created; its path alone is enough to make `last` the folder
        // where the next dialog opens.
        RememberFolderOf(last.filePath(QStringLiteral("前回.CSE")));
        QStringList buttons;
        QString folder, lookIn;
        whenShown<QFileDialog>([&](QFileDialog *d) {
            buttons = buttonTexts(d);
            folder = d->directory().absolutePath();
            // "lookInLabel" is the object name of a label inside Qt's own widget dialog. A native
            // dialog has no such child, and lookIn then stays empty.
            if (auto *l = d->findChild<QLabel *>(QStringLiteral("lookInLabel")))
                lookIn = l->text();
        });
        Prompt::FileRequest open;
        open.Filter = QStringLiteral("透水試験(定常法)ファイル (*.CS*)|*.CS*|");
        QVERIFY(Prompt::file(nullptr, open).Cancelled);
        QVERIFY2(buttons.contains(QStringLiteral("開く(&O)")), qPrintable(buttons.join(',')));
        QVERIFY2(buttons.contains(QStringLiteral("キャンセル")), qPrintable(buttons.join(',')));
        QVERIFY2(!lookIn.contains(QLatin1String("Look")), qPrintable(lookIn));
        QCOMPARE(folder, last.path());

        // The timer of the first dialog is spent, so a new one is armed for the save dialog.
        whenShown<QFileDialog>([&](QFileDialog *d) { buttons = buttonTexts(d); });
        Prompt::FileRequest save;
        save.Save = true;
        save.Filter = QStringLiteral("透水試験(定常法)ファイル (*.CSE)|*.CSE|");
        QVERIFY(Prompt::file(nullptr, save).Cancelled);
        QVERIFY2(buttons.contains(QStringLiteral("保存(&S)")), qPrintable(buttons.join(',')));
    }

    void errorBoxSaysWhatFailedAndWhy()
    {
        QTemporaryDir tmp;
        FileError err;
        // The folder "ない" does not exist inside tmp, so the write fails and fills err, which the
        // message box is then built from.
        QVERIFY(!WriteTextLines(tmp.filePath(QStringLiteral("ない/一覧表.txt")), {QStringLiteral("x")}, &err));
        QString title, text, detail;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenShown<QMessageBox>([&](QMessageBox *b) {
            title = b->windowTitle();
            text = b->text();
            icon = b->icon();
            detail = b->detailedText();
            buttons = buttonTexts(b);
        });
        Prompt::ShowFileError(nullptr, err);
        QCOMPARE(title, QStringLiteral("保存できませんでした"));
        QCOMPARE(text, QStringLiteral("保存先のフォルダがありません。\r\n\r\n") + QDir::toNativeSeparators(tmp.filePath(QStringLiteral("ない/一覧表.txt"))));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(detail, err.Detail);
        QVERIFY(!detail.isEmpty());
        QVERIFY2(buttons.contains(QStringLiteral("詳細を表示...")), qPrintable(buttons.join(',')));
    }

    // A program folder that cannot be written: the settings are read from and
    // written to the configuration folder, which starts with the shipped copies.
    void readOnlyProgramFolderUsesTheConfigurationFolder()
    {
        QTemporaryDir exe, config;
        const QString shipped = QStringLiteral("ORGNAME.TXT");
        {
            QFile f(exe.filePath(shipped));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(EncodeLines({QStringLiteral("○○地質株式会社")}));
        }
        // The program folder and the configuration folder are separate temporary folders, so a
        // file written to the wrong one shows up in the checks at the end.
        const ProgramPlaces places = ChoosePlaces(exe.path(), false, config.path());
        QVERIFY(!places.Portable);
        // Seeding comes before the window starts, because the organisation name is expected from
        // the shipped ORGNAME.TXT. The shared record and settings are reset as well, so nothing
        // left by another test is taken for a value that was read.
        SeedProgramFolder(places.DataFolder, places.ProgramFolder);
        MdlMelko().Record = TestRecord();
        MdlMelko().Settings = AppSettings();
        std::unique_ptr<QWidget> w(StartMainWindowAt(places, false));
        QCOMPARE(MdlMelko().OrganisationName, QStringLiteral("○○地質株式会社"));
        Prompt::scriptMessages({Prompt::Answer::Ok});
        QVERIFY(static_cast<FrmMelkoMa *>(w.get())->ConfirmExit());
        QVERIFY(QFileInfo::exists(config.filePath(QStringLiteral("CSTSET.INI"))));
        // The exit has written CSTSET.INI to the configuration folder, while the program folder
        // still holds the shipped file alone.
        QCOMPARE(QDir(exe.path()).entryList(QDir::Files), QStringList{shipped});
        QCOMPARE(Prompt::recordedMessages().size(), 1);  // the exit question, no error
    }

    void testFileNamedAtStartIsOpened()
    {
        WindowFixture f;
        FrmMelkoMa *w = f.start();
        QVERIFY(OpenAtStart(w, samplePath()));
        QCOMPARE(MdlMelko().Record.SavePath, samplePath());
        QVERIFY(w->windowTitle().endsWith(samplePath()));
        QVERIFY(!MdlMelko().Record.DataChanged);
        QCOMPARE(StartFolder(), QFileInfo(samplePath()).absolutePath());
        // A file that cannot be read is named to the user, as with Open.
        Prompt::scriptMessages({Prompt::Answer::Ok});
        QVERIFY(!OpenAtStart(w, f.path(QStringLiteral("ない.CSE"))));
        QCOMPARE(Prompt::recordedMessages().size(), 1);
        QVERIFY(Prompt::recordedMessages()[0].Text.contains(QStringLiteral("ファイルがありません")));
        // The failed open must not move the start folder: it still points to the sample's folder,
        // not to that of the missing file.
        QCOMPARE(StartFolder(), QFileInfo(samplePath()).absolutePath());
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
