#include "textfile.h"
#include "cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
const char *const ReadOnlyPlace = "読み取り専用のため書き込めません";
const char *const MissingFolder = "保存先のフォルダがありません";
const char *const MissingFile = "ファイルがありません";

// What the user is told for each cause the system can give.
QString causeText(int code, bool writing)
{
    switch (code) {
    case EROFS: return QString::fromUtf8(ReadOnlyPlace);
    case EACCES:
    case EPERM:
        return writing ? QStringLiteral("書き込む権限がありません") : QStringLiteral("読み込む権限がありません");
    case ENOENT:
    case ENOTDIR: return QString::fromUtf8(writing ? MissingFolder : MissingFile);
    case ENOSPC: return QStringLiteral("ディスクの空き容量が足りません");
    case EDQUOT: return QStringLiteral("ディスクの使用量が上限に達しました");
    case EFBIG: return QStringLiteral("ファイルが大きすぎます");
    case EISDIR: return QStringLiteral("同じ名前のフォルダがあります");
    case ENAMETOOLONG: return QStringLiteral("ファイル名が長すぎます");
    case EIO: return QStringLiteral("ディスクの読み書きに失敗しました");
    case EMFILE:
    case ENFILE: return QStringLiteral("開いているファイルが多すぎます");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("ファイルが使用中です");
    }
    return QString();
}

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

QString DescribeFileFailure(const QString &path, const QString &systemText, bool writing)
{
    // Qt words an error as the C library does (qt_error_string), in the
    // language of the moment: the same call tells which cause it was.
    static const int codes[] = {EROFS,  EACCES, EPERM,        ENOSPC, EDQUOT, EFBIG,   EISDIR, ENAMETOOLONG,
                                ENOENT, ENOTDIR, EIO,         EMFILE, ENFILE, EBUSY,   ETXTBSY};
    const QString text = systemText.trimmed();
    if (!text.isEmpty())
        for (int code : codes) {
            const QString known = qt_error_string(code).trimmed();
            if (!known.isEmpty() && text.contains(known))
                return causeText(code, writing);
        }

    // Qt's own texts ("Existing file … is not writable") name no cause:
    // look at the file and its folder as they are now.
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.isDir())
        return QString::fromUtf8(writing ? MissingFolder : MissingFile);
    if (file.isDir())
        return causeText(EISDIR, writing);
    if (!writing && !file.exists())
        return QString::fromUtf8(MissingFile);
    const QByteArray probe = QFile::encodeName(file.exists() ? file.absoluteFilePath() : folder.absoluteFilePath());
    if (::access(probe.constData(), writing ? W_OK : R_OK) != 0) {
        const int code = errno;
        if ((code == EACCES || code == EPERM) && writing && file.exists())
            return QStringLiteral("ファイルが書き込み禁止です");
        const QString cause = causeText(code, writing);
        if (!cause.isEmpty())
            return cause;
    }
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
    if (f.error() != QFileDevice::NoError) {
        setError(err, path, f.errorString(), false);
        return false;
    }
    return true;
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    const int n = text.size();
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines << text.mid(start, i - start);
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QString WithLineBreaks(QString text, const QString &lineBreak)
{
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
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) {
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
    FileError why;
    if (!WriteFileAtomic(name, bytes, &why)) {
        DiscardStagedFile(name);
        setError(err, path, why.Detail);
        return false;
    }
    if (target.exists())
        QFile::setPermissions(name, target.permissions());
    *staged = name;
    return true;
}

QString StagedFileName(const QString &path)
{
    const QFileInfo target(path);
    return target.absoluteDir().filePath(QLatin1Char('.') + target.fileName() + QStringLiteral(".part"));
}

bool PutStagedFile(const QString &staged, const QString &path, FileError *err)
{
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        DiscardStagedFile(staged);
        setError(err, path, why);
        return false;
    }
    return true;
}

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

void PrepareFileWrites()
{
    std::signal(SIGXFSZ, SIG_IGN);
}
