// The program as installed: `cmake --install` into a scratch prefix, the
// installed program started headless with a test file, and the installed
// tree as the program finds its usage text and keeps its settings in it.
#include <QtTest>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "dialogs/dialogsentry.h"
#include "dialogs/frmhelp.h"
#include "widgets/prompt.h"
#include "mainwindow/frmmelkoma.h"
#include "mainwindow/startup.h"
#include "record/mdlmelko.h"
#include "record/places.h"

// The slots run in the order they are declared and share one installed tree: initTestCase fills
// prefix(), and the later tests look into it, start its program and open a window on it. The
// started program and the window of the last test both keep their settings under config(). m_root
// removes both folders when the test object goes, so nothing of the run stays on the machine.
class TstInstalled : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;
    // prefix() and config() are sibling folders in m_root, so a file written to the wrong one of
    // them shows up as missing in one place and present in the other.
    QString prefix() const { return m_root.filePath(QStringLiteral("usr")); }
    QString config() const { return m_root.filePath(QStringLiteral("config")); }

private slots:
    void initTestCase()
    {
        QProcess install;
        // Installs out of the build folder, which must be built already. "--prefix" overrides the
        // prefix chosen at configure time, so no rights on system folders are needed.
        install.start(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(MELKO_BINARY_DIR),
                                                QStringLiteral("--prefix"), prefix()});
        // False on a timeout or when cmake cannot be started, so the exit code below is read only
        // from a finished run. A failure in initTestCase makes Qt Test skip the other tests.
        QVERIFY(install.waitForFinished(60000));
        QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
        // Set in this process too, and before anything asks for the folder: the last test expects
        // ConfigFolder() to lead below config().
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config()));
        PrepareApplication();
    }

    void installedFiles_data()
    {
        QTest::addColumn<QString>("path");
        // Each path is relative to the prefix and is the row's name as well, so a missing file is
        // reported by its path.
        for (const char *p : {"bin/melkova", "share/melkova/melkreadme.txt", "share/melkova/samples/SAMPLE1.CSE",
                              "share/applications/melkova.desktop", "share/mime/packages/melkova.xml",
                              "share/icons/hicolor/16x16/apps/melkova.png",
                              "share/icons/hicolor/48x48/apps/melkova.png",
                              "share/icons/hicolor/256x256/apps/melkova.png", "share/doc/melkova/README.md",
                              "share/doc/melkova/copyright", "share/doc/melkova/changelog.gz",
                              "share/man/man1/melkova.1.gz", "share/man/ja/man1/melkova.1.gz"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void installedFiles()
    {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo(prefix() + QLatin1Char('/') + path).isFile(), qPrintable(path));
    }

    // The desktop offers Melkova for test files: the menu entry is valid and
    // takes the file, and the MIME database built from the installed types
    // maps "*.CSE" and the pumping-test program's "*.AQT" onto it.
    void desktopOpensTestFilesWithMelkova()
    {
        const QString desktop = prefix() + QStringLiteral("/share/applications/melkova.desktop");
        QFile entry(desktop);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        // The line breaks at both ends pin the whole line: "TryExec=melkova %f" or a further
        // argument after %f would not match.
        QVERIFY(text.contains("\nExec=melkova %f\n"));
        QVERIFY(text.contains("\nMimeType=application/x-melkova-test;application/x-melkova-pumping-test;\n"));
        QVERIFY(text.contains("\nIcon=melkova\n"));
        // Comes after the checks of the text, so those still count without the tool. A missing
        // desktop-file-validate only leaves out its own check.
        if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
            QSKIP("update-mime-database is not installed (shared-mime-info)");
        if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
            QProcess validate;
            validate.start(QStringLiteral("desktop-file-validate"), {desktop});
            QVERIFY(validate.waitForFinished());
            QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
        }
        QProcess update;
        // Writes the database into the folder it is given, here the scratch tree, and so has to
        // run before globs2 is read.
        update.start(QStringLiteral("update-mime-database"), {prefix() + QStringLiteral("/share/mime")});
        QVERIFY(update.waitForFinished(30000));
        QCOMPARE(update.exitCode(), 0);
        QFile globs(prefix() + QStringLiteral("/share/mime/globs2"));
        QVERIFY(globs.open(QIODevice::ReadOnly));
        const QByteArray known = globs.readAll();
        // A line of globs2 reads weight:type:pattern, and the search starts at the type so that
        // the weight does not matter.
        QVERIFY(known.contains("application/x-melkova-test:*.cse"));  // any case
        QVERIFY(known.contains("application/x-melkova-pumping-test:*.aqt"));
    }

    // Started from the desktop with a double-clicked test file: it opens it
    // (and remembers its folder), in the user's configuration folder.
    void installedProgramStartsWithATestFile()
    {
        const QString sample = prefix() + QStringLiteral("/share/melkova/samples/SAMPLE1.CSE");
        QProcess melkova;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets the program run without a display. The rest of the environment is passed on
        // unchanged.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        melkova.setProcessEnvironment(env);
        melkova.start(prefix() + QStringLiteral("/bin/melkova"), {sample});
        QVERIFY(melkova.waitForStarted());
        const QString remembered = config() + QStringLiteral("/melkova/melkova.ini");
        // The program is not expected to end by itself, so the test polls for the settings file
        // for up to 10 seconds and takes it as the sign that the test file was opened. Only then
        // is the program killed.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(remembered), 10000);
        melkova.kill();
        melkova.waitForFinished();
        QSettings places(remembered, QSettings::IniFormat);
        QCOMPARE(places.value(QStringLiteral("LastFolder")).toString(), QFileInfo(sample).absolutePath());
        // Nothing is written beside the installed program.
        QCOMPARE(QDir(prefix() + QStringLiteral("/bin")).entryList(QDir::Files), QStringList{"melkova"});
    }

    void installedTreeKeepsUsageTextAndSettingsApart()
    {
        const ProgramPlaces places = ChoosePlaces(prefix() + QStringLiteral("/bin"), true, ConfigFolder());
        // Both expected folders end in a slash, and the comparison is exact, so the slash is part
        // of what ChoosePlaces has to deliver.
        QCOMPARE(places.DataFolder, prefix() + QStringLiteral("/share/melkova/"));
        QCOMPARE(places.ProgramFolder, config() + QStringLiteral("/melkova/"));
        SeedProgramFolder(places.DataFolder, places.ProgramFolder);
        // MdlMelko() is shared by the whole process. Record and settings go back to their defaults
        // before the window is built on them.
        MdlMelko().Record = TestRecord();
        MdlMelko().Settings = AppSettings();
        // The test takes over the window and deletes it at the end. The cast is not checked at run
        // time, so StartMainWindowAt has to return a FrmMelkoMa.
        std::unique_ptr<FrmMelkoMa> w(static_cast<FrmMelkoMa *>(StartMainWindowAt(places, false)));

        ShowUsage(w.get());
        auto *help = w->findChild<FrmHelp *>();
        QVERIFY(help);
        auto *text = help->findChild<QPlainTextEdit *>(QStringLiteral("TxbHelpStr"));
        QVERIFY(text);
        // QPlainTextEdit hands its text back with "\n" between lines, so the CR LF pairs of the
        // file are converted before comparing.
        QCOMPARE(text->toPlainText(), UsageText(places.DataFolder).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // Equality alone would also hold if both sides carried the same message about a missing
        // file.
        QVERIFY(!text->toPlainText().contains(QStringLiteral("ファイルがありません")));
        help->close();

        // The answer must be in place before ConfirmExit asks, as nobody is there to click. It is
        // cleared afterwards.
        Prompt::scriptMessages({Prompt::Answer::Ok});
        QVERIFY(w->ConfirmExit());
        Prompt::clearResponders();
        QVERIFY(QFileInfo::exists(config() + QStringLiteral("/melkova/CSTSET.INI")));
        QVERIFY(!QFileInfo::exists(prefix() + QStringLiteral("/share/melkova/CSTSET.INI")));
    }
};

QTEST_MAIN(TstInstalled)
#include "tst_installed.moc"
