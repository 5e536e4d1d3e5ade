#include "clipboardrows.h"
#include "record/numfmt.h"

#include <charconv>

QStringList SplitFields(const QString &line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    const int n = int(line.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == separator) {
            fields << (wasQuoted ? field : field.trimmed());
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('"') && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else {
            field += c;
        }
    }
    fields << (wasQuoted ? field : field.trimmed());
    return fields;
}

QChar ClipboardSeparator(const QString &text)
{
    return text.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');
}

QList<QStringList> ClipboardRows(const QString &text)
{
    const QChar sep = ClipboardSeparator(text);
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    QList<QStringList> rows;
    rows.reserve(lines.size());
    for (const QString &line : lines)
        rows << SplitFields(line, sep);
    return rows;
}

bool IsCellBlock(const QString &text)
{
    QString t = text;
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r')))
        t.chop(1);
    return t.contains(QLatin1Char('\t')) || t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('\n'))
        || t.contains(QLatin1Char('\r'));
}

float CellNumber(const QString &cell)
{
    return float(BoxNumber(cell.trimmed()));
}

bool CellIsNumber(const QString &cell)
{
    return IsNumericText(HalfWidthNumberText(cell));
}

int HeadRowCount(const QList<QStringList> &rows)
{
    int n = 0;
    for (const QStringList &row : rows) {
        for (const QString &cell : row)
            if (CellIsNumber(cell))
                return n;
        ++n;
    }
    return n;
}

QString JoinClipboardRows(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows)
        text += row.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    return text;
}

QString CellText(float value)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}
