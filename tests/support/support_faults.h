#pragma once
// The faults a write is driven into by the write-fault tests: a read-only
// folder, a folder that is gone, a file-size limit and a full disk, each with
// a new version small enough to sit in Qt's file buffer until the end
// (Medium) or larger than it (Large).
//
// Root ignores folder permissions, so the read-only folder and the small
// disk are tmpfs mounts in a mount namespace of the test process alone;
// where the sandbox does not allow that, those rows are skipped. The full
// disk is also made with RLIMIT_FSIZE, which needs no rights at all.
#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QtTest>

#include <sys/resource.h>
#include <utility>

enum class Fault { None, ReadOnlyFolder, MissingFolder, FileSizeLimit, FullDisk };
// How much the new version holds. Medium is more than the small disk has free
// but less than the 16 KB that Qt's file buffer takes before it writes: such
// a write only fails when the buffer is flushed at the end.
enum class Size { Small, Medium, Large };
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(Size)

struct WriteFault {
    const char *Name;
    Fault What;
    Size NewVersion;
};
// Every fault, and a write without one, as each writer is driven into them.
extern const WriteFault WriteFaults[7];

// The rows "writer, fault" of a failed-write table: columns "writer",
// "fault" and "size".
template <typename Writer, std::size_t N>
void AddWriteFaultRows(const std::pair<const char *, Writer> (&writers)[N])
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<Size>("size");
    for (const auto &w : writers)
        for (const WriteFault &f : WriteFaults)
            QTest::addRow("%s, %s", w.first, f.Name) << w.second << f.What << f.NewVersion;
}

// Text of the size, in "あ" of two bytes each.
QString Bulk(Size size = Size::Large);

// A mount namespace of this process's own, made once: mounts made in it
// vanish with the process and no other process sees them. Empty when it
// could be made, else why not.
QString PrivateMountsUnavailable();
// A small tmpfs on `dir` (16 KB unless told), and the same made read-only.
bool MountSmallDisk(const QString &dir, int kilobytes = 16);
bool RemountReadOnly(const QString &dir);
void Unmount(const QString &dir);

// Lowers the largest file this process may write; writes past it fail with
// EFBIG once the program's start-up has run. Undone when the scope ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    bool m_ok = false;
};

// The file's bytes, empty when it cannot be read.
QByteArray BytesOf(const QString &path);
