#include "textfile.h"
#include "textfile_platform.h"

#include <QDir>
#include <windows.h>

namespace {
// Not in every edition of the system's headers.
constexpr DWORD DiskQuotaExceeded = 1295;

struct CodeCause {
    DWORD code;
    FileCause cause;
};
// The system's error codes of file work, by the cause the user is told.
const CodeCause Causes[] = {
    {ERROR_WRITE_PROTECT, FileCause::ReadOnlyPlace},
    {ERROR_ACCESS_DENIED, FileCause::NoPermission},
    {ERROR_FILE_NOT_FOUND, FileCause::Missing},
    {ERROR_PATH_NOT_FOUND, FileCause::Missing},
    {ERROR_BAD_NETPATH, FileCause::Missing},
    {ERROR_DISK_FULL, FileCause::DiskFull},
    {ERROR_HANDLE_DISK_FULL, FileCause::DiskFull},
    {DiskQuotaExceeded, FileCause::QuotaFull},
    {ERROR_NOT_ENOUGH_QUOTA, FileCause::QuotaFull},
    {ERROR_FILE_TOO_LARGE, FileCause::TooLarge},
    {ERROR_FILENAME_EXCED_RANGE, FileCause::NameTooLong},
    {ERROR_CRC, FileCause::DiskError},
    {ERROR_READ_FAULT, FileCause::DiskError},
    {ERROR_WRITE_FAULT, FileCause::DiskError},
    {ERROR_GEN_FAILURE, FileCause::DiskError},
    {ERROR_NOT_READY, FileCause::DiskError},
    {ERROR_TOO_MANY_OPEN_FILES, FileCause::TooManyOpen},
    {ERROR_SHARING_VIOLATION, FileCause::Busy},
    {ERROR_LOCK_VIOLATION, FileCause::Busy},
    {ERROR_USER_MAPPED_FILE, FileCause::Busy},
};

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}


bool heldByAnotherProgram(const QString &path)
{
    // A program that has the file open without letting others delete it
    // (a PDF viewer, a spreadsheet) makes the replace fail as "access
    // denied"; asking to delete it tells the two apart.
    const HANDLE h = CreateFileW(nativePath(path).c_str(), DELETE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}
}  // namespace

FileCause SystemFailureCause(const QString &systemText, const QString &path)
{
    // Qt words an error as the system does (qt_error_string of the
    // system's last error code), in the language of the moment: the same
    // call tells which cause it was.
    for (const CodeCause &c : Causes) {
        const QString known = qt_error_string(int(c.code)).trimmed();
        if (!known.isEmpty() && systemText.contains(known))
            return c.cause == FileCause::NoPermission && heldByAnotherProgram(path) ? FileCause::Busy : c.cause;
    }
    return FileCause::None;
}

FileCause AccessFailureCause(const QString &path, bool writing, bool fileExists)
{
    const DWORD attributes = GetFileAttributesW(nativePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FileCause::None;
    // A file marked read-only in its properties.
    if (writing && fileExists && (attributes & FILE_ATTRIBUTE_READONLY) && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FileCause::WriteProtected;
    return FileCause::None;
}

bool ReplaceWithStaged(const QString &staged, const QString &path, QString *why)
{
    // Write-through: the new file is on the disk when the call returns, as
    // a rename on Linux is once the staged file was flushed.
    if (MoveFileExW(nativePath(staged).c_str(), nativePath(path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *why = qt_error_string(int(GetLastError()));
    return false;
}

// A file-size limit ends no Windows program: nothing to prepare.
void PrepareFileWrites() {}
