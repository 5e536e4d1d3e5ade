#pragma once
// Whole-file reads and atomic whole-file writes. A failed write leaves the
// previous file byte for byte as it was.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct FileError {
    QString Path;         // the file concerned
    QString Description;  // what went wrong, in the user's words (Japanese)
    QString Detail;       // the system's own text, shown only as a detail
    bool Reading = false; // the file could not be read (else: not written)
    bool isSet() const { return !Description.isEmpty(); }
};

// The Japanese description of a failed read or write of `path`, from the
// system's text of the error (Qt's or the C library's, in any language) and
// from what the folder and the file look like now.
QString DescribeFileFailure(const QString &path, const QString &systemText, bool writing);

bool ReadFileBytes(const QString &path, QByteArray *bytes, FileError *err = nullptr);

// Decodes a CP932 file and splits it at CR LF (a lone LF or CR also ends a
// line). A final line end does not make an extra empty line.
bool ReadTextLines(const QString &path, QStringList *lines, FileError *err = nullptr);
QStringList SplitLines(const QString &text);
// Every line break of the text (CR LF, a lone CR or a lone LF, as files and
// edit boxes give them) written as `lineBreak`.
QString WithLineBreaks(QString text, const QString &lineBreak);

// Once at start-up, before the first write: a file-size limit (ulimit -f)
// must make a write fail like a full disk, not end the program with every
// unsaved edit (the default of SIGXFSZ).
void PrepareFileWrites();

// Replaces `path` atomically (written beside it, then renamed over it).
bool WriteFileAtomic(const QString &path, const QByteArray &bytes, FileError *err = nullptr);

// WriteFileAtomic in two steps, for files made on several threads and put
// in place one by one in their order: StageFile writes the whole file,
// flushed to disk, under a hidden name beside `path` (in `*staged`) and
// refuses what WriteFileAtomic refuses; PutStagedFile then renames it over
// `path`, keeping the permissions of a file it replaces. A failure of
// either names `path`. A staged file never put in place is removed with
// DiscardStagedFile.
bool StageFile(const QString &path, const QByteArray &bytes, QString *staged, FileError *err = nullptr);
// The hidden name StageFile writes `path` under (".TS000001.PDF.part").
QString StagedFileName(const QString &path);
bool PutStagedFile(const QString &staged, const QString &path, FileError *err = nullptr);
void DiscardStagedFile(const QString &staged);

// Each line encoded as CP932 and ended with CR LF.
// `lost`, when given, receives each character that CP932 cannot hold (once).
QByteArray EncodeLines(const QStringList &lines, QString *lost = nullptr);
bool WriteTextLines(const QString &path, const QStringList &lines, FileError *err = nullptr,
                    QString *lost = nullptr);
