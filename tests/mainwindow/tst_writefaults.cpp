// A write that fails must never cost the user a file: the stratum file, the
// results list's text file, the XML exchange file and the small files of the
// program folder, each driven into a read-only folder, a folder that is gone
// and a full disk. Then the main window's own saves: the Save command and
// the exit, whose errors must name the file and leave the record changed.
// The faults and how they are made: support/support_faults.h.
#include <QtTest>
#include <QTemporaryDir>


#include "support/support_faults.h"
#include "widgets/prompt.h"
#include "mainwindow/frmmelkoma.h"
#include "mainwindow/history.h"
#include "mainwindow/startup.h"
#include "record/evaluate.h"
#include "record/exchangeinfo.h"
#include "record/listtable.h"
#include "record/mdlmelko.h"
#include "record/settings.h"
#include "record/stratum.h"
#include "record/testfile.h"

namespace {

// One value per function that writes a file. A new value needs a case in both fileName and
// writeVersion, and a row in failedWriteKeepsPreviousFile_data to be tested.
enum class Writer { Stratum, ListText, Exchange, History, ListSetup, ExchangeIni, StratumNames };

TestRecord sampleRecord(const QString &remarks)
{
    // A small test with two readings, filled from index 1. The first sits at the equilibrium level
    // of -1 at time 0; the second, at 60, has a flow of 10 and a level of -3. The remarks are the
    // part that callers vary, either to tell two versions apart or to make the file larger.
    TestRecord rec;
    rec.SurveyName = QStringLiteral("調査件名");
    rec.PointName = QStringLiteral("No.1");
    rec.SectionDepth[0] = 5;
    rec.SectionDepth[1] = 6;
    rec.EquilibriumLevel = -1;
    rec.Remarks = remarks;
    rec.Readings[1].WaterLevel = -1;
    rec.Readings[2].ElapsedTime = 60;
    rec.Readings[2].FlowRate = 10;
    rec.Readings[2].WaterLevel = -3;
    rec.QuantityUnit = 0;
    return rec;
}

QString fileName(Writer w)
{
    // There is no default case, so a compiler that checks switches over enums can point out a
    // value without a name. The empty string after the switch is reached just for a value outside
    // the enum.
    switch (w) {
    case Writer::Stratum: return QStringLiteral("地層.CLM");
    case Writer::ListText: return QStringLiteral("一覧表.txt");
    case Writer::Exchange: return QStringLiteral("交換.XML");
    case Writer::History: return QStringLiteral("PERMITEM.TXT");
    case Writer::ListSetup: return QStringLiteral("CNTLIST.DAT");
    case Writer::ExchangeIni: return QStringLiteral("CSTEXCH.INI");
    case Writer::StratumNames: return QStringLiteral("STVITEM.TXT");
    }
    return QString();
}

// Writes a version of the file: the small previous one or a bigger new one.
bool writeVersion(Writer w, const QString &path, Size size, FileError *err)
{
    // The same text goes into one free-text field of whichever file is written, so the file's size
    // follows `size` while the rest of its content stays much the same.
    const QString text = Bulk(size);
    switch (w) {
    case Writer::Stratum: {
        StratumTable t;
        t.FileName = path;
        t.Rows[1] = {2.5f, text};
        return WriteStratumFile(t, err);
    }
    case Writer::ListText: {
        ListSetup setup;
        setup.ListTitle = text;
        ListTable table;
        AppSettings s;
        InitSettings(s);
        TestRecord rec = sampleRecord(QString());
        // The list row is made from an evaluated record, so the settings are initialised first,
        // then the test is evaluated, then the row is built. ListRowCount is a separate field and
        // is set by hand to match the one appended row.
        EvaluateTest(rec, s);
        table.Rows.append(MakeListRow(rec, nullptr, false, true));
        table.ListRowCount = 1;
        return WriteListTextFile(path, setup, table, err);
    }
    case Writer::Exchange: {
        AppSettings s;
        InitSettings(s);
        // The document around the remarks takes some 2 KB of its own.
        TestRecord rec = sampleRecord(size == Size::Medium ? text.left(6000) : text);
        ExchangeInfo info;
        ClearExchangeInfo(info, QStringLiteral("地盤調査株式会社"), rec.PointName);
        return WriteExchangeDocument(path, BuildExchangeDocument(rec, s, info), err);
    }
    case Writer::History: {
        HistoryLists lists;
        lists.Entries[0][0] = text;
        return WriteHistoryFile(path, lists, err);
    }
    case Writer::ListSetup: {
        ListSetup setup;
        setup.ListTitle = text;
        return SaveListSetup(setup, path, err);
    }
    case Writer::ExchangeIni: {
        ExchangeInfo info;
        ClearExchangeInfo(info, text, QStringLiteral("No.1"));
        return WriteExchangeIni(info, path, err);
    }
    case Writer::StratumNames:
        return WriteStratumNames(path, {text, QStringLiteral("粘性土")}, err);
    }
    return false;
}

QStringList filesIn(const QString &folder)
{
    // Hidden and system files are included so that a temporary file left behind under a dot name
    // also shows up. Subfolders are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

// QtTest passes column values through QVariant, so the enum must be a declared metatype. The macro
// specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Writer)

class TstWriteFaults : public QObject {
    Q_OBJECT

    // Mounts a small tmpfs on `folder` for the faults that need one.
    bool prepareFolder(Fault fault, const QString &folder)
    {
        // The result has three meanings. True: the folder is ready, mounted or not. False with
        // m_skip set: mounts are refused here and the test should be skipped. False with m_skip
        // empty: the mount itself failed, which is a test failure. Callers therefore look at
        // m_skip before they check the result.
        if (fault != Fault::ReadOnlyFolder && fault != Fault::FullDisk)
            return true;
        const QString why = PrivateMountsUnavailable();
        if (!why.isEmpty()) {
            m_skip = QStringLiteral("needs a private tmpfs mount, which this sandbox refuses (%1)").arg(why);
            return false;
        }
        return MountSmallDisk(folder);
    }
    QString m_skip;

private slots:
    // The program's own start-up, so that a file-size limit fails a write
    // here exactly as it does in the program.
    void initTestCase()
    {
        QTemporaryDir program;
        delete StartMainWindowIn(program.path() + QLatin1Char('/'), false);
    }
    // QtTest calls this before each data row. A reason left in m_skip by one row would otherwise
    // skip the later rows too, even those that need no mount.
    void init() { m_skip.clear(); }

    void failedWriteKeepsPreviousFile_data()
    {
        // Each pair gives the label used in the row names and the writer to run. AddWriteFaultRows
        // has to supply the columns "writer", "fault" and "size" that the test fetches.
        const std::pair<const char *, Writer> writers[] = {
            {"stratum file", Writer::Stratum},      {"list text file", Writer::ListText},
            {"XML file", Writer::Exchange},         {"PERMITEM.TXT", Writer::History},
            {"CNTLIST.DAT", Writer::ListSetup},     {"CSTEXCH.INI", Writer::ExchangeIni},
            {"STVITEM.TXT", Writer::StratumNames}};
        AddWriteFaultRows(writers);
    }

    void failedWriteKeepsPreviousFile()
    {
        // Each row writes a small version, keeps its bytes, brings about the fault and then writes
        // a second version. What counts is the state of the folder after that second write.
        QFETCH(Writer, writer);
        QFETCH(Fault, fault);
        QFETCH(Size, size);

        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString folder = tmp.path() + QStringLiteral("/フォルダ");
        QVERIFY(QDir().mkpath(folder));
        // Mounted before the first file is written, because a mount hides whatever the folder held
        // before.
        const bool mounted = prepareFolder(fault, folder);
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        QVERIFY(mounted);
        // Declared after tmp, so it runs first on leaving the function: the disk is unmounted
        // before QTemporaryDir removes the tree. As a scope guard it also runs when a failed
        // QVERIFY returns early.
        const auto cleanup = qScopeGuard([&] {
            if (fault == Fault::ReadOnlyFolder || fault == Fault::FullDisk)
                Unmount(folder);
        });

        const QString previous = folder + QLatin1Char('/') + fileName(writer);
        FileError err;
        QVERIFY(writeVersion(writer, previous, Size::Small, &err));
        const QByteArray before = BytesOf(previous);
        QVERIFY(!before.isEmpty());

        // The folder turns read-only only now, since the previous version had to be written into
        // it first.
        if (fault == Fault::ReadOnlyFolder)
            QVERIFY(RemountReadOnly(folder));
        // For the missing folder the target lies in a subfolder that was never created, while the
        // previous file stays one level up. For the other faults the target is the previous file
        // itself.
        const QString path = fault == Fault::MissingFolder
                                 ? folder + QStringLiteral("/なくなったフォルダ/") + fileName(writer)
                                 : previous;
        // Cleared so that the checks below see what the second write reports, not something left
        // from the first.
        err = FileError();
        bool ok = false;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fault == Fault::FileSizeLimit) {
                // The limit is set from the previous file: if that has 400 bytes, a write may
                // reach 500. The small version would still fit, the bigger one must not. The inner
                // scope lifts the limit before the checks run, so that it cannot disturb the
                // test's own output.
                limit = std::make_unique<FileSizeLimit>(before.size() + 100);
                QVERIFY(limit->ok());
            }
            ok = writeVersion(writer, path, size, &err);
        }

        // The row without a fault is the control. It shows that the second version can be written
        // and is really larger, so a failure in the other rows comes from the fault and not from
        // the data.
        if (fault == Fault::None) {
            QVERIFY2(ok, qPrintable(err.Description));
            QVERIFY(BytesOf(path).size() > before.size());
            return;
        }
        QVERIFY(!ok);
        // The error must name the path the caller asked for, not that of some temporary file used
        // on the way.
        QCOMPARE(err.Path, path);
        QVERIFY(err.isSet());
        QCOMPARE(BytesOf(previous), before);
        // Nothing half-written is left beside it, and a missing folder is not made.
        QCOMPARE(filesIn(folder), QStringList{fileName(writer)});
        // The parent folder of the target must still be absent, so the writer has not created it
        // to get its file written.
        if (fault == Fault::MissingFolder)
            QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
    }

    // The Save command into a folder it cannot write: the message box names
    // the file, the file keeps the last saved version, the record stays
    // changed so that the exit still asks to save it.
    void saveCommandShowsTheFailure_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Size>("size");
        QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << Size::Medium;
        QTest::newRow("file size limit") << Fault::FileSizeLimit << Size::Large;
        QTest::newRow("file size limit, buffered") << Fault::FileSizeLimit << Size::Medium;
    }
    void saveCommandShowsTheFailure()
    {
        QFETCH(Fault, fault);
        QFETCH(Size, size);
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QStringLiteral("/データ");
        QVERIFY(QDir().mkpath(folder));
        const bool mounted = prepareFolder(fault, folder);
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        QVERIFY(mounted);
        // Of the faults in this test's rows just the read-only folder uses a mount, so no other
        // one needs unmounting.
        const auto cleanup = qScopeGuard([&] {
            if (fault == Fault::ReadOnlyFolder)
                Unmount(folder);
        });

        MelkoState &m = MdlMelko();
        // The program folder is the parent of the data folder and stays writable, so the fault
        // touches the test file alone. MdlMelko() is shared by the whole program, hence the fresh
        // settings before the window is built.
        m.ProgramFolder = tmp.path() + QLatin1Char('/');
        InitSettings(m.Settings);
        FrmMelkoMa w;
        const QString path = folder + QStringLiteral("/試験01.CSE");
        m.Record = sampleRecord(QStringLiteral("前の版"));
        m.Record.SavePath = path;
        // This save must succeed: it makes the last saved version whose bytes are compared at the
        // end.
        QVERIFY(WriteTestFile(m.Record));
        const QByteArray before = BytesOf(path);

        // Stands in for an edit by the user: new remarks, the changed flag set by hand, and the
        // window title name pointing to the file, so that SaveCommand has a path to write to.
        m.Record.Remarks = Bulk(size);
        m.Record.DataChanged = true;
        w.TitleName = path;
        if (fault == Fault::ReadOnlyFolder)
            QVERIFY(RemountReadOnly(folder));
        Prompt::clearRecorded();
        // One answer for the one message box expected. The size check on the recorded messages
        // below fails if a second box appears.
        Prompt::scriptMessages({Prompt::Answer::Ok});
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fault == Fault::FileSizeLimit) {
                limit = std::make_unique<FileSizeLimit>(before.size() + 100);
                QVERIFY(limit->ok());
            }
            w.SaveCommand();
        }
        // This drops the scripted answers but not the recorded messages, which are read next.
        Prompt::clearResponders();

        const QList<Prompt::MessageRequest> shown = Prompt::recordedMessages();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.at(0).Text.endsWith(QStringLiteral("\r\n") + path), qPrintable(shown.at(0).Text));
        QCOMPARE(shown.at(0).Title, QStringLiteral("保存できませんでした"));
        QVERIFY(m.Record.DataChanged);
        QCOMPARE(m.Record.SavePath, path);
        QCOMPARE(BytesOf(path), before);
        QCOMPARE(filesIn(folder), QStringList{QStringLiteral("試験01.CSE")});
    }

    // The exit writes "CSTSET.INI" and "PERMITEM.TXT" into the program
    // folder. When that folder is read-only each failure is shown with its
    // path, the previous files stay, and the program still ends.
    void exitShowsSettingsFailures()
    {
        QTemporaryDir tmp;
        const QString folder = tmp.path() + QStringLiteral("/program");
        QVERIFY(QDir().mkpath(folder));
        const bool mounted = prepareFolder(Fault::ReadOnlyFolder, folder);
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        QVERIFY(mounted);
        const auto cleanup = qScopeGuard([&] { Unmount(folder); });

        const QString settingsPath = folder + QStringLiteral("/CSTSET.INI");
        const QString historyPath = folder + QStringLiteral("/PERMITEM.TXT");
        // Both files must exist before the folder becomes read-only, so that there is a previous
        // version of each to compare with.
        QVERIFY(writeVersion(Writer::History, historyPath, Size::Small, nullptr));
        AppSettings old;
        InitSettings(old);
        old.MaxData = 250;
        QVERIFY(WriteSettingsFile(old, settingsPath));
        const QByteArray settingsBefore = BytesOf(settingsPath);
        const QByteArray historyBefore = BytesOf(historyPath);

        MelkoState &m = MdlMelko();
        m.ProgramFolder = folder + QLatin1Char('/');
        InitSettings(m.Settings);
        // Reads back the file just written, so the program's settings start out as they are on
        // disk, MaxData at 250 included.
        QVERIFY(ReadSettingsFile(m.Settings, settingsPath));
        FrmMelkoMa w;
        // With an unchanged record the exit has no reason to ask about saving it, and the messages
        // left are the exit question and the write failures.
        m.Record.DataChanged = false;
        QVERIFY(RemountReadOnly(folder));

        Prompt::clearRecorded();
        // Three answers: one for the exit question and one for each of the two files that cannot
        // be written.
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Ok, Prompt::Answer::Ok});
        QVERIFY(w.ConfirmExit());
        Prompt::clearResponders();

        QStringList texts;
        for (const Prompt::MessageRequest &r : Prompt::recordedMessages())
            texts << r.Text;
        // Looks for a message that ends with the path on a line of its own. The order in which the
        // two failures are shown does not matter, nor does the exit question among the texts.
        const auto names = [&](const QString &path) {
            return std::any_of(texts.begin(), texts.end(), [&](const QString &t) { return t.endsWith("\r\n" + path); });
        };
        QVERIFY2(names(settingsPath), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(names(historyPath), qPrintable(texts.join(QLatin1Char('|'))));
        QCOMPARE(BytesOf(settingsPath), settingsBefore);
        QCOMPARE(BytesOf(historyPath), historyBefore);
    }
};

QTEST_MAIN(TstWriteFaults)
#include "tst_writefaults.moc"
