/*
 * Reads and writes whole files and turns failures into a sentence for the user. Text comes in
 * through ReadFileBytes, DecodeCp932 and SplitLines, and goes out through EncodeLines and
 * WriteFileAtomic. For a replacement in two steps, StageFile writes a sibling file, and
 * PutStagedFile later moves it over the target or DiscardStagedFile drops it. Failures pass
 * through setError, which asks DescribeFileFailure for the wording, except for a size mismatch
 * found after writing.
 */
#include "textfile.h"
#include "cp932.h"
#include "textfile_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
// What the user is told for each cause the system can give.
QString causeText(FileCause cause, bool writing)
{
    // There is no default label, so a compiler that checks enum switches can point out a cause
    // without a text. None falls through to the empty string.
    switch (cause) {
    case FileCause::None: break;
    case FileCause::ReadOnlyPlace: return QStringLiteral("読み取り専用のため書き込めません");
    case FileCause::NoPermission:
        return writing ? QStringLiteral("書き込む権限がありません") : QStringLiteral("読み込む権限がありません");
    case FileCause::WriteProtected: return QStringLiteral("ファイルが書き込み禁止です");
    case FileCause::Missing:
        return writing ? QStringLiteral("保存先のフォルダがありません") : QStringLiteral("ファイルがありません");
    case FileCause::DiskFull: return QStringLiteral("ディスクの空き容量が足りません");
    case FileCause::QuotaFull: return QStringLiteral("ディスクの使用量が上限に達しました");
    case FileCause::TooLarge: return QStringLiteral("ファイルが大きすぎます");
    case FileCause::IsFolder: return QStringLiteral("同じ名前のフォルダがあります");
    case FileCause::NameTooLong: return QStringLiteral("ファイル名が長すぎます");
    case FileCause::DiskError: return QStringLiteral("ディスクの読み書きに失敗しました");
    case FileCause::TooManyOpen: return QStringLiteral("開いているファイルが多すぎます");
    case FileCause::Busy: return QStringLiteral("ファイルが使用中です");
    }
    return QString();
}

// Detail keeps the raw system text beside the user's sentence; StageFile relies on it to describe
// a failure again for another path.
void setError(FileError *err, const QString &path, const QString &systemText, bool writing = true)
{
    if (!err)
        return;
    err->Path = path;
    err->Description = DescribeFileFailure(path, systemText, writing);
    err->Detail = systemText;
    err->Reading = !writing;
}
}  // namespace

// Tries the system's text first, then the state of the disk, and ends with a general sentence, so
// the result is not empty even for an empty `systemText`.
QString DescribeFileFailure(const QString &path, const QString &systemText, bool writing)
{
    const QString text = systemText.trimmed();
    if (!text.isEmpty()) {
        const FileCause cause = SystemFailureCause(text, path);
        if (cause != FileCause::None)
            return causeText(cause, writing);
    }

    // Qt's own texts ("Existing file … is not writable") name no cause:
    // look at the file and its folder as they are now.
    const QFileInfo file(path);
    // The checks go from the outside in: a missing folder would otherwise be reported as a missing
    // file.
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return causeText(FileCause::Missing, writing);
    if (file.isDir())
        return causeText(FileCause::IsFolder, writing);
    if (!writing && !file.exists())
        return causeText(FileCause::Missing, writing);
    // A file that does not exist yet has no permissions of its own, so the folder that would
    // receive it is examined instead.
    const FileCause cause = AccessFailureCause(file.exists() ? file.absoluteFilePath() : folder.absoluteFilePath(),
                                               writing, file.exists());
    if (cause != FileCause::None)
        return causeText(cause, writing);
    return writing ? QStringLiteral("ファイルを書き込めません") : QStringLiteral("ファイルを読み込めません");
}

bool ReadFileBytes(const QString &path, QByteArray *bytes, FileError *err)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(err, path, f.errorString(), false);
        return false;
    }
    *bytes = f.readAll();
    // readAll() has no failure result of its own: a read that breaks off just returns fewer bytes.
    // The error state tells the two apart; *bytes may then hold a part of the file.
    if (f.error() != QFileDevice::NoError) {
        setError(err, path, f.errorString(), false);
        return false;
    }
    return true;
}

// CR LF, a lone CR and a lone LF each end one line. "a\n\nb" gives "a", "", "b"; an empty text
// gives no lines.
QStringList SplitLines(const QString &text)
{
    QStringList lines;
    const int n = text.size();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            // Steps over the LF of a pair, which would otherwise add an empty line after each CR
            // LF.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // Keeps a last line without a break; a text ending in a break gets no extra empty line.
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QString WithLineBreaks(QString text, const QString &lineBreak)
{
    // CR LF must be folded first: replacing the lone CRs before it would turn one break into two.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (lineBreak != QLatin1String("\n"))
        text.replace(QLatin1Char('\n'), lineBreak);
    return text;
}

bool ReadTextLines(const QString &path, QStringList *lines, FileError *err)
{
    QByteArray bytes;
    if (!ReadFileBytes(path, &bytes, err))
        return false;
    *lines = SplitLines(DecodeCp932(bytes));
    return true;
}

// QSaveFile writes to a temporary file and puts it in place of the target in commit(), so the
// returns before that leave an existing file as it was.
bool WriteFileAtomic(const QString &path, const QByteArray &bytes, FileError *err)
{
    QSaveFile f(path);
    // Unbuffered, so that a short write (a full disk, a size limit) shows at
    // the write itself; a buffered one could be lost in the flush of commit().
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setError(err, path, f.errorString());
        return false;
    }
    qint64 done = 0;
    // write() may take fewer bytes than offered, so the rest is offered again. A result of 0
    // counts as failure, or the loop would never end.
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
            // The error text is fetched before cancelWriting(), which sets a text of its own.
            setError(err, path, f.errorString());
            f.cancelWriting();
            return false;
        }
        done += n;
    }
    if (f.size() != bytes.size()) {
        if (err) {
            err->Path = path;
            err->Description = QStringLiteral("ファイルを最後まで書き込めません");
            err->Detail.clear();
            err->Reading = false;
        }
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        setError(err, path, f.errorString());
        return false;
    }
    return true;
}

// Writes the new content beside the target without touching the target. *staged is set on success
// alone; the caller then owns that file and must put or discard it.
bool StageFile(const QString &path, const QByteArray &bytes, QString *staged, FileError *err)
{
    const QFileInfo target(path);
    // What replacing `path` itself would refuse.
    if (target.isDir()) {
        setError(err, path, QStringLiteral("Is a directory"));
        return false;
    }
    if (target.exists() && !target.isWritable()) {
        setError(err, path, QStringLiteral("Permission denied"));
        return false;
    }
    const QString name = StagedFileName(path);
    // Collected separately because it would name the staged file; the user is told of `path`.
    FileError why;
    if (!WriteFileAtomic(name, bytes, &why)) {
        DiscardStagedFile(name);
        setError(err, path, why.Detail);
        return false;
    }
    // The staged file will take the target's place, so it takes over the target's permissions
    // first.
    if (target.exists())
        QFile::setPermissions(name, target.permissions());
    *staged = name;
    return true;
}

// "data.CLM" gives ".data.CLM.part" in the same folder. The name is fixed per target, so staging
// twice replaces the first copy.
QString StagedFileName(const QString &path)
{
    const QFileInfo target(path);
    return target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".part"));
}

// On failure the staged file is gone too, so another try has to begin with StageFile.
bool PutStagedFile(const QString &staged, const QString &path, FileError *err)
{
    QString why;
    if (!ReplaceWithStaged(staged, path, &why)) {
        DiscardStagedFile(staged);
        setError(err, path, why);
        return false;
    }
    return true;
}

// An empty name, meaning nothing was staged, is ignored, and so is the result of the removal.
void DiscardStagedFile(const QString &staged)
{
    if (!staged.isEmpty())
        QFile::remove(staged);
}

QByteArray EncodeLines(const QStringList &lines, QString *lost)
{
    // One text, encoded at once: the same bytes as line by line, and each
    // lost character named once.
    QString text;
    // The last line gets its CR LF as well; an empty list gives an empty text.
    for (const QString &l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return EncodeCp932(text, lost);
}

bool WriteTextLines(const QString &path, const QStringList &lines, FileError *err, QString *lost)
{
    return WriteFileAtomic(path, EncodeLines(lines, lost), err);
}
