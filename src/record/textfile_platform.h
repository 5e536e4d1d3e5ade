#pragma once
// What the file functions need of the system, one side per platform
// (textfile_unix.cpp, textfile_win.cpp): the cause of a failure in the
// system's words, and putting a finished file in place of the old one.
#include <QString>

// The causes the user is told of; their texts are in textfile.cpp.
enum class FileCause {
    None,
    ReadOnlyPlace,   // a read-only disk or share
    NoPermission,
    WriteProtected,  // the file itself may not be written
    Missing,         // the folder (writing) or the file (reading) is not there
    DiskFull,
    QuotaFull,
    TooLarge,
    IsFolder,
    NameTooLong,
    DiskError,
    TooManyOpen,
    Busy
};

// The cause named by the system's text of an error with `path` (as Qt and
// the system word it, in the language of the moment); None when it names
// none known.
FileCause SystemFailureCause(const QString &systemText, const QString &path);

// Asks the system whether `path` (a file that exists, or else its folder)
// can be written or read now; None when it can or the answer names no cause.
FileCause AccessFailureCause(const QString &path, bool writing, bool fileExists);

// Puts the finished `staged` file in place of `path` in one step, replacing
// a file that is there. On failure `*why` is the system's text of it and
// `path` is as it was.
bool ReplaceWithStaged(const QString &staged, const QString &path, QString *why);
