/*
 * Supplies the table of write faults, text to write, and the mounts and size limit that provoke
 * them. PrivateMountsUnavailable() has to return empty before MountSmallDisk() is called, or the
 * tmpfs would land in the mount namespace shared with other processes. RemountReadOnly() and
 * Unmount() then act on that same folder.
 */
#include "support_faults.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>

const WriteFault WriteFaults[7] = {{"no fault", Fault::None, Size::Large},
                                   {"read-only folder", Fault::ReadOnlyFolder, Size::Large},
                                   {"missing folder", Fault::MissingFolder, Size::Large},
                                   {"file size limit, buffered", Fault::FileSizeLimit, Size::Medium},
                                   {"file size limit", Fault::FileSizeLimit, Size::Large},
                                   {"full disk, buffered", Fault::FullDisk, Size::Medium},
                                   {"full disk", Fault::FullDisk, Size::Large}};

QString Bulk(Size size)
{
    // Medium is 7000 × 2 = 14,000 bytes, under a 16 KB buffer; Large is 24,000 and overflows it.
    return size == Size::Small ? QStringLiteral("前の版") : QString(size == Size::Medium ? 7000 : 12000, QChar(0x3042));
}

QString PrivateMountsUnavailable()
{
    // The static runs the lambda once, so later calls repeat the first outcome.
    static const QString reason = [] {
        if (unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("unshare(CLONE_NEWNS): %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        // Without MS_PRIVATE, a shared root would still propagate new mounts out of the namespace.
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("making / private: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }();
    return reason;
}

bool MountSmallDisk(const QString &dir, int kilobytes)
{
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    return mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) == 0;
}

bool RemountReadOnly(const QString &dir)
{
    return mount("tmpfs", QFile::encodeName(dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void Unmount(const QString &dir)
{
    umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit l = m_old;
    // Only the soft limit drops; the hard limit stays, so the destructor may raise it again.
    l.rlim_cur = bytes;
    m_ok = setrlimit(RLIMIT_FSIZE, &l) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
}

QByteArray BytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
