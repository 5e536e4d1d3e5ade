// A write that fails must never cost the user the file they had: a read-only
// folder, a folder that is gone, a disk that is full. Each writer of the core
// is driven into each fault; afterwards the previous file is byte for byte as
// it was, no half-written file is left beside it, the error names the path,
// and the record still counts as changed.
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

#include "record/settings.h"
#include "record/testfile.h"
#include "record/textfile.h"

namespace {

enum class Fault { None, ReadOnlyFolder, MissingFolder, FileSizeLimit, FullDisk };
// How much the new version holds. Medium is more than the small disk has free
// but less than the 16 KB that Qt's file buffer takes before it writes: such
// a write only fails when the buffer is flushed at the end.
enum class Size { Small, Medium, Large };
enum class Writer { TestFile, Settings, TextLines };

// A mount namespace of our own, made once: mounts made in it vanish with the
// process and no other process sees them.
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

bool mountTmpfs(const QString &dir, const char *options)
{
    return mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options) == 0;
}

// Lowers the largest file this process may write; writes past it fail with
// EFBIG once the program's start-up has run. Undone when the scope ends.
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
QString bulk(Size size = Size::Large)
{
    return size == Size::Small ? QStringLiteral("前の版") : QString(size == Size::Medium ? 7000 : 12000, QChar(0x3042));
}

TestRecord recordFor(const QString &path, const QString &remarks)
{
    TestRecord rec;
    rec.SurveyName = QStringLiteral("調査件名");
    rec.Remarks = remarks;
    rec.ReadingCount = 2;
    rec.Readings[1].ElapsedTime = 0;
    rec.Readings[2].ElapsedTime = 60;
    rec.Readings[2].FlowRate = 1.5f;
    rec.SavePath = path;
    rec.DataChanged = true;
    return rec;
}

QString fileName(Writer w)
{
    switch (w) {
    case Writer::TestFile: return QStringLiteral("試験01.CSE");
    case Writer::Settings: return QStringLiteral("CSTSET.INI");
    case Writer::TextLines: return QStringLiteral("一覧表.txt");
    }
    return QString();
}

// Writes a version of the file: the small previous one or a bigger new one.
bool writeVersion(Writer w, const QString &path, Size size, FileError *err, TestRecord *rec)
{
    const QString text = bulk(size);
    switch (w) {
    case Writer::TestFile:
        *rec = recordFor(path, text);
        return WriteTestFile(*rec, err);
    case Writer::Settings: {
        AppSettings s;
        InitSettings(s);
        s.ApliPrinter = text;
        return WriteSettingsFile(s, path, err);
    }
    case Writer::TextLines: {
        QStringList lines;
        for (int i = 0; i < text.size(); i += 100)
            lines << text.mid(i, 100);
        return WriteTextLines(path, lines, err);
    }
    }
    return false;
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Size)

class TstWriteFaults : public QObject {
    Q_OBJECT
private slots:
    // The program's own start-up preparation, so that a file-size limit
    // fails a write here exactly as it does in the program.
    void initTestCase() { PrepareFileWrites(); }

    void failedWriteKeepsPreviousFile_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<Size>("size");
        const std::pair<const char *, Writer> writers[] = {
            {"test file", Writer::TestFile}, {"settings", Writer::Settings}, {"text lines", Writer::TextLines}};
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
        QString folder = tmp.path() + QStringLiteral("/フォルダ");
        QVERIFY(QDir().mkpath(folder));
        const bool needsMount = fault == Fault::ReadOnlyFolder || fault == Fault::FullDisk;
        if (needsMount) {
            const QString why = privateMountsUnavailable();
            if (!why.isEmpty())
                QSKIP(qPrintable(QStringLiteral("needs a private tmpfs mount, which this sandbox refuses (%1)").arg(why)));
            // Four pages: the previous file takes one, the new version needs more than the rest.
            QVERIFY(mountTmpfs(folder, "size=16k,mode=0755"));
        }
        const auto unmount = qScopeGuard([&] {
            if (needsMount)
                umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        });

        // The previous file, as the user last saved it.
        QString path = folder + QLatin1Char('/') + fileName(writer);
        TestRecord rec;
        FileError err;
        QVERIFY(writeVersion(writer, path, Size::Small, &err, &rec));
        const QByteArray before = bytesOf(path);
        QVERIFY(!before.isEmpty());

        if (fault == Fault::ReadOnlyFolder)
            QVERIFY(mount("tmpfs", QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                          nullptr) == 0);
        if (fault == Fault::MissingFolder)
            path = folder + QStringLiteral("/なくなったフォルダ/") + fileName(writer);

        err = FileError();
        bool ok = false;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (fault == Fault::FileSizeLimit) {
                limit = std::make_unique<FileSizeLimit>(before.size() + 100);
                QVERIFY(limit->ok());
            }
            ok = writeVersion(writer, path, size, &err, &rec);
        }

        if (fault == Fault::None) {
            QVERIFY2(ok, qPrintable(err.Description));
            QVERIFY(bytesOf(path).size() > before.size());
            QVERIFY(!rec.DataChanged);
            return;
        }
        QVERIFY(!ok);
        QCOMPARE(err.Path, path);
        QVERIFY(err.isSet());
        // The user is told the cause in Japanese; the system's own text is a detail.
        const char *const told[] = {"", "読み取り専用のため書き込めません", "保存先のフォルダがありません",
                                    "ファイルが大きすぎます", "ディスクの空き容量が足りません"};
        QCOMPARE(err.Description, QString::fromUtf8(told[int(fault)]));
        QVERIFY(!err.Detail.isEmpty());
        if (writer == Writer::TestFile)
            QVERIFY(rec.DataChanged);

        const QString previous = folder + QLatin1Char('/') + fileName(writer);
        QCOMPARE(bytesOf(previous), before);
        // Nothing half-written is left beside it, and a missing folder is not made.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{fileName(writer)});
        if (fault == Fault::MissingFolder)
            QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));
    }

    // Once the fault is gone, the next save goes through and clears the flag.
    void saveSucceedsAfterTheDiskHasRoom()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath(QStringLiteral("a.CSE"));
        TestRecord rec = recordFor(path, bulk());
        FileError err;
        {
            FileSizeLimit limit(200);
            QVERIFY(limit.ok());
            QVERIFY(!WriteTestFile(rec, &err));
        }
        QVERIFY(rec.DataChanged);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(WriteTestFile(rec, &err));
        QVERIFY(!rec.DataChanged);
        rec.OpenPath = path;
        TestRecord back;
        back.OpenPath = path;
        QCOMPARE(ReadTestFile(back), ReadResult::Ok);
        QCOMPARE(back.Remarks, bulk());
    }
};

QTEST_GUILESS_MAIN(TstWriteFaults)
#include "tst_writefaults.moc"
