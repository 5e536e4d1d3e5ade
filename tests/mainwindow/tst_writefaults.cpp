// A write that fails must never cost the user a file: the stratum file, the
// results list's text file, the XML exchange file and the small files of the
// program folder, each driven into a read-only folder, a folder that is gone
// and a full disk. Then the main window's own saves: the Save command and
// the exit, whose errors must name the file and leave the record changed.
//
// Root ignores folder permissions, so the read-only folder and the small
// disk are tmpfs mounts in a mount namespace of this test process alone;
// where the sandbox does not allow that, those rows are skipped. The full
// disk is also made with RLIMIT_FSIZE, which needs no rights at all.
#include <QtTest>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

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

enum class Fault { None, ReadOnlyFolder, MissingFolder, FileSizeLimit, FullDisk };
// How much the new version holds. Medium is more than the small disk has free
// but less than the 16 KB that Qt's file buffer takes before it writes: such
// a write only fails when the buffer is flushed at the end.
enum class Size { Small, Medium, Large };
enum class Writer { Stratum, ListText, Exchange, History, ListSetup, ExchangeIni, StratumNames };

QString privateMountsUnavailable()
{
    static const QString reason = [] {
        if (unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("unshare(CLONE_NEWNS): %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("making / private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }();
    return reason;
}

bool mountTmpfs(const QString &dir) { return mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=16k,mode=0755") == 0; }
bool remountReadOnly(const QString &dir)
{
    return mount("tmpfs", QFile::encodeName(dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}
void unmount(const QString &dir) { umount2(QFile::encodeName(dir).constData(), MNT_DETACH); }

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit l = m_old;
        l.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &l) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
};

// Text of the size, in "あ" of two bytes each.
QString bulk(Size size)
{
    return size == Size::Small ? QStringLiteral("前の版") : QString(size == Size::Medium ? 7000 : 12000, QChar(0x3042));
}

TestRecord sampleRecord(const QString &remarks)
{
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
    const QString text = bulk(size);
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

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Size)

class TstWriteFaults : public QObject {
    Q_OBJECT

    // Mounts a small tmpfs on `folder` for the faults that need one.
    bool prepareFolder(Fault fault, const QString &folder)
    {
        if (fault != Fault::ReadOnlyFolder && fault != Fault::FullDisk)
            return true;
        const QString why = privateMountsUnavailable();
        if (!why.isEmpty()) {
            m_skip = QStringLiteral("needs a private tmpfs mount, which this sandbox refuses (%1)").arg(why);
            return false;
        }
        return mountTmpfs(folder);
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
    void init() { m_skip.clear(); }

    void failedWriteKeepsPreviousFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Size>("size");
        const std::pair<const char *, Writer> writers[] = {
            {"stratum file", Writer::Stratum},      {"list text file", Writer::ListText},
            {"XML file", Writer::Exchange},         {"PERMITEM.TXT", Writer::History},
            {"CNTLIST.DAT", Writer::ListSetup},     {"CSTEXCH.INI", Writer::ExchangeIni},
            {"STVITEM.TXT", Writer::StratumNames}};
        const std::tuple<const char *, Fault, Size> faults[] = {
            {"no fault", Fault::None, Size::Large},
            {"read-only folder", Fault::ReadOnlyFolder, Size::Large},
            {"missing folder", Fault::MissingFolder, Size::Large},
            {"file size limit, buffered", Fault::FileSizeLimit, Size::Medium},
            {"file size limit", Fault::FileSizeLimit, Size::Large},
            {"full disk, buffered", Fault::FullDisk, Size::Medium},
            {"full disk", Fault::FullDisk, Size::Large}};
        for (const auto &w : writers)
            for (const auto &f : faults)
                QTest::addRow("%s, %s", w.first, std::get<0>(f)) << w.second << std::get<1>(f) << std::get<2>(f);
    }

    void failedWriteKeepsPreviousFile()
    {
        QFETCH(Writer, writer);
        QFETCH(Fault, fault);
        QFETCH(Size, size);

        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        const QString folder = tmp.path() + QStringLiteral("/フォルダ");
        QVERIFY(QDir().mkpath(folder));
        const bool mounted = prepareFolder(fault, folder);
        if (!m_skip.isEmpty())
            QSKIP(qPrintable(m_skip));
        QVERIFY(mounted);
        const auto cleanup = qScopeGuard([&] {
            if (fault == Fault::ReadOnlyFolder || fault == Fault::FullDisk)
                unmount(folder);
        });

        const QString previous = folder + QLatin1Char('/') + fileName(writer);
        FileError err;
        QVERIFY(writeVersion(writer, previous, Size::Small, &err));
        const QByteArray before = bytesOf(previous);
        QVERIFY(!before.isEmpty());

        if (fault == Fault::ReadOnlyFolder)
            QVERIFY(remountReadOnly(folder));
        const QString path = fault == Fault::MissingFolder
                                 ? folder + QStringLiteral("/なくなったフォルダ/") + fileName(writer)
                                 : previous;
        err = FileError();
        bool ok = false;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fault == Fault::FileSizeLimit) {
                limit = std::make_unique<FileSizeLimit>(before.size() + 100);
                QVERIFY(limit->ok());
            }
            ok = writeVersion(writer, path, size, &err);
        }

        if (fault == Fault::None) {
            QVERIFY2(ok, qPrintable(err.Description));
            QVERIFY(bytesOf(path).size() > before.size());
            return;
        }
        QVERIFY(!ok);
        QCOMPARE(err.Path, path);
        QVERIFY(err.isSet());
        QCOMPARE(bytesOf(previous), before);
        // Nothing half-written is left beside it, and a missing folder is not made.
        QCOMPARE(filesIn(folder), QStringList{fileName(writer)});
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
        const auto cleanup = qScopeGuard([&] {
            if (fault == Fault::ReadOnlyFolder)
                unmount(folder);
        });

        MelkoState &m = MdlMelko();
        m.ProgramFolder = tmp.path() + QLatin1Char('/');
        InitSettings(m.Settings);
        FrmMelkoMa w;
        const QString path = folder + QStringLiteral("/試験01.CSE");
        m.Record = sampleRecord(QStringLiteral("前の版"));
        m.Record.SavePath = path;
        QVERIFY(WriteTestFile(m.Record));
        const QByteArray before = bytesOf(path);

        m.Record.Remarks = bulk(size);
        m.Record.DataChanged = true;
        w.TitleName = path;
        if (fault == Fault::ReadOnlyFolder)
            QVERIFY(remountReadOnly(folder));
        Prompt::clearRecorded();
        Prompt::scriptMessages({Prompt::Answer::Ok});
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fault == Fault::FileSizeLimit) {
                limit = std::make_unique<FileSizeLimit>(before.size() + 100);
                QVERIFY(limit->ok());
            }
            w.SaveCommand();
        }
        Prompt::clearResponders();

        const QList<Prompt::MessageRequest> shown = Prompt::recordedMessages();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).Text, path);
        QVERIFY(!shown.at(0).Title.isEmpty());
        QVERIFY(m.Record.DataChanged);
        QCOMPARE(m.Record.SavePath, path);
        QCOMPARE(bytesOf(path), before);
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
        const auto cleanup = qScopeGuard([&] { unmount(folder); });

        const QString settingsPath = folder + QStringLiteral("/CSTSET.INI");
        const QString historyPath = folder + QStringLiteral("/PERMITEM.TXT");
        QVERIFY(writeVersion(Writer::History, historyPath, Size::Small, nullptr));
        AppSettings old;
        InitSettings(old);
        old.MaxData = 250;
        QVERIFY(WriteSettingsFile(old, settingsPath));
        const QByteArray settingsBefore = bytesOf(settingsPath);
        const QByteArray historyBefore = bytesOf(historyPath);

        MelkoState &m = MdlMelko();
        m.ProgramFolder = folder + QLatin1Char('/');
        InitSettings(m.Settings);
        QVERIFY(ReadSettingsFile(m.Settings, settingsPath));
        FrmMelkoMa w;
        m.Record.DataChanged = false;
        QVERIFY(remountReadOnly(folder));

        Prompt::clearRecorded();
        Prompt::scriptMessages({Prompt::Answer::Ok, Prompt::Answer::Ok, Prompt::Answer::Ok});
        QVERIFY(w.ConfirmExit());
        Prompt::clearResponders();

        QStringList texts;
        for (const Prompt::MessageRequest &r : Prompt::recordedMessages())
            texts << r.Text;
        QVERIFY2(texts.contains(settingsPath), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(historyPath), qPrintable(texts.join(QLatin1Char('|'))));
        QCOMPARE(bytesOf(settingsPath), settingsBefore);
        QCOMPARE(bytesOf(historyPath), historyBefore);
    }
};

QTEST_MAIN(TstWriteFaults)
#include "tst_writefaults.moc"
