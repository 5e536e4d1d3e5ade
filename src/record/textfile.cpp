#include "textfile.h"
#include "cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <csignal>

namespace {
void setError(FileError *err, const QString &path, const QString &description)
{
    if (!err)
        return;
    err->Path = path;
    err->Description = description.isEmpty() ? QStringLiteral("ファイルを書き込めません") : description;
}
}  // namespace

bool ReadFileBytes(const QString &path, QByteArray *bytes, FileError *err)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(err, path, f.errorString());
        return false;
    }
    *bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        setError(err, path, f.errorString());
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
        setError(err, path, QStringLiteral("ファイルを最後まで書き込めません"));
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        setError(err, path, f.errorString());
        return false;
    }
    return true;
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
