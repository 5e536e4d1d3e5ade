/*
 * Turns the system's errors into the FileCause shown to the user and renames finished files into
 * place. The cause is found either by comparing an error's text with that of known codes, or by
 * asking access() and reading errno; both ways end in the Causes table. PrepareFileWrites changes
 * a signal setting of the whole process, so it has to run before the first write.
 */
#include "textfile.h"
#include "textfile_platform.h"

#include <QFile>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
struct CodeCause {
    int code;
    FileCause cause;
};
// Searched from the top, first match wins; several codes may share one cause, as ENOENT and
// ENOTDIR do.
const CodeCause Causes[] = {
    {EROFS, FileCause::ReadOnlyPlace}, {EACCES, FileCause::NoPermission}, {EPERM, FileCause::NoPermission},
    {ENOSPC, FileCause::DiskFull},     {EDQUOT, FileCause::QuotaFull},    {EFBIG, FileCause::TooLarge},
    {EISDIR, FileCause::IsFolder},     {ENAMETOOLONG, FileCause::NameTooLong}, {ENOENT, FileCause::Missing},
    {ENOTDIR, FileCause::Missing},     {EIO, FileCause::DiskError},       {EMFILE, FileCause::TooManyOpen},
    {ENFILE, FileCause::TooManyOpen},  {EBUSY, FileCause::Busy},          {ETXTBSY, FileCause::Busy},
};

FileCause causeOf(int code)
{
    for (const CodeCause &c : Causes)
        if (c.code == code)
            return c.cause;
    return FileCause::None;
}
}  // namespace

FileCause SystemFailureCause(const QString &systemText, const QString &)
{
    // Qt words an error as the C library does (qt_error_string), in the
    // language of the moment: the same call tells which cause it was.
    for (const CodeCause &c : Causes) {
        const QString known = qt_error_string(c.code).trimmed();
        // Every text contains the empty string, so an empty wording would match any error.
        if (!known.isEmpty() && systemText.contains(known))
            return c.cause;
    }
    return FileCause::None;
}

FileCause AccessFailureCause(const QString &path, bool writing, bool fileExists)
{
    if (::access(QFile::encodeName(path).constData(), writing ? W_OK : R_OK) == 0)
        return FileCause::None;
    // Saved at once, because a later library call may overwrite errno.
    const int code = errno;
    // When the file does not exist, `path` is its folder, and the refusal stays NoPermission.
    if ((code == EACCES || code == EPERM) && writing && fileExists)
        return FileCause::WriteProtected;
    return causeOf(code);
}

bool ReplaceWithStaged(const QString &staged, const QString &path, QString *why)
{
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

void PrepareFileWrites()
{
    // With the signal ignored, a write beyond the limit fails with EFBIG, which the table reports
    // as TooLarge.
    std::signal(SIGXFSZ, SIG_IGN);
}
