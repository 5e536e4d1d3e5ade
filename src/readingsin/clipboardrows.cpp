/*
 * Splits separated text into fields and rows, tells number cells from heads, and writes values
 * back as tab-separated text. ClipboardRows chooses one separator for the whole text, evens out
 * the line ends and runs SplitFields on each line. SplitFields, SplitFieldViews and FieldCount
 * each scan quotes in a loop of their own, so a change to the quoting rules in one has to be
 * carried to the others.
 */
#include "clipboardrows.h"
#include "record/numfmt.h"

#include <charconv>

QStringList SplitFields(const QString &line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    bool wasQuoted = false;
    // Whether the field holds only blanks so far: a quote there opens a
    // quoted field. Kept as a flag, so that a line of many quotes is split
    // in one pass.
    bool blank = true;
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
            // Only an unquoted field is trimmed; blanks inside quotes are part of the value.
            fields << (wasQuoted ? field : field.trimmed());
            field.clear();
            wasQuoted = false;
            blank = true;
        } else if (c == QLatin1Char('"') && blank) {
            // Blanks before the opening quote are dropped. With blank now false, a quote that
            // comes after the closing one is plain text.
            field.clear();
            quoted = true;
            wasQuoted = true;
            blank = false;
        } else {
            field += c;
            if (!c.isSpace())
                blank = false;
        }
    }
    // The last field has no separator behind it, so an empty line gives one empty field and "1,"
    // gives two.
    fields << (wasQuoted ? field : field.trimmed());
    return fields;
}

// The views point into the text behind `line`, which has to outlive them.
void SplitFieldViews(QStringView line, QChar separator, QList<FieldView> &fields)
{
    fields.clear();
    const qsizetype n = line.size();
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = i;
        // The separator is tested first because a tab is itself a blank: without the test, empty
        // fields between tabs would be swallowed.
        while (i < n && line[i] != separator && line[i].isSpace())
            ++i;
        FieldView f;
        if (i < n && line[i] == QLatin1Char('"')) {
            const qsizetype inside = ++i;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            f.Text = line.mid(inside, i - inside);
            f.Quoted = true;
            if (i < n)
                ++i;  // the closing quote
            // Text after the closing quote belongs to the field: keep it
            // whole, unquoted, so that it reads as what it is.
            qsizetype after = i;
            while (after < n && line[after] != separator && line[after].isSpace())
                ++after;
            if (after < n && line[after] != separator) {
                while (after < n && line[after] != separator)
                    ++after;
                // The view goes back to the field's start, so "12"mm keeps its quotes here, where
                // SplitFields gives 12mm.
                f.Text = line.mid(start, after - start).trimmed();
                f.Quoted = false;
            }
            i = after;
        } else {
            while (i < n && line[i] != separator)
                ++i;
            f.Text = line.mid(start, i - start).trimmed();
        }
        fields.append(f);
        // A separator in last place does not stop here: the loop runs once more and appends an
        // empty field.
        if (i >= n)
            break;
        ++i;  // the separator
    }
}

qsizetype FieldCount(QStringView line, QChar separator)
{
    // Follows the same quote states as SplitFields and counts separators outside quotes, so
    // "a,b",c gives 2.
    qsizetype count = 1;
    bool quoted = false, blank = true;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && line[i + 1] == QLatin1Char('"'))
                    ++i;
                else
                    quoted = false;
            }
        } else if (c == separator) {
            ++count;
            blank = true;
        } else if (c == QLatin1Char('"') && blank) {
            quoted = true;
            blank = false;
        } else if (!c.isSpace()) {
            blank = false;
        }
    }
    return count;
}

QChar ClipboardSeparator(const QString &text)
{
    return text.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');
}

QList<QStringList> ClipboardRows(const QString &text)
{
    const QChar sep = ClipboardSeparator(text);
    QString t = text;
    // CR LF has to go first; replacing single CRs before it would turn each pair into two line
    // ends and add empty rows.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = t.split(QLatin1Char('\n'));
    // A last line of blanks or tabs alone is dropped too. Empty lines between rows stay, as rows
    // of one empty cell.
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
    // Line ends at the end are ignored, so "12" followed by CR LF is one value, while "1,2" is a
    // block.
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
    // Counts up to the first row with a number in any cell. When no row has one, the result is the
    // number of all rows.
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
    // Cells are joined as they are, without quoting, so they must not hold a tab or a line break.
    for (const QStringList &row : rows)
        text += row.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    return text;
}

QString CellText(float value)
{
    char buf[32];
    // to_chars without a precision gives the shortest round-trip text and ignores the locale, so
    // the decimal sign is a point. It writes no terminating zero, hence the length taken from
    // r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(r.ptr - buf));
}
