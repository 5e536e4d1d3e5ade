#include "fieldreader.h"
#include "numfmt.h"

FieldReader::FieldReader(const QString &text) : m_text(text) {}

static bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
static bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

bool FieldReader::atEnd() const
{
    for (qsizetype i = m_pos; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (!isBlank(c) && !isLineEnd(c) && c != QChar(0x1A))  // 1A: the old end-of-file mark
            return false;
    }
    return true;
}

void FieldReader::passSeparator()
{
    const qsizetype n = m_text.size();
    if (m_pos >= n)
        return;
    const QChar sep = m_text[m_pos];
    ++m_pos;
    if (sep == QLatin1Char('\r') && m_pos < n && m_text[m_pos] == QLatin1Char('\n'))
        ++m_pos;
}

bool FieldReader::nextRaw(QStringView *out, bool *quoted)
{
    const QStringView text(m_text);
    const qsizetype n = text.size();
    // A field starts after blanks; line ends between fields are passed over.
    while (m_pos < n && (isBlank(text[m_pos]) || isLineEnd(text[m_pos])))
        ++m_pos;
    if (m_pos >= n)
        return false;
    *quoted = false;
    if (text[m_pos] == QLatin1Char('"')) {
        *quoted = true;
        const qsizetype close = text.indexOf(QLatin1Char('"'), m_pos + 1);
        const qsizetype end = close < 0 ? n : close;
        *out = text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? n : close + 1;
        // Anything after the closing quote up to the separator is dropped.
        while (m_pos < n && text[m_pos] != QLatin1Char(',') && !isLineEnd(text[m_pos]))
            ++m_pos;
    } else {
        qsizetype start = m_pos;
        while (m_pos < n && text[m_pos] != QLatin1Char(',') && !isLineEnd(text[m_pos]))
            ++m_pos;
        // As QStringView::trimmed; the field starts after blanks already.
        qsizetype end = m_pos;
        while (start < end && text[start].isSpace())
            ++start;
        while (end > start && text[end - 1].isSpace())
            --end;
        *out = text.mid(start, end - start);
    }
    passSeparator();
    return true;
}

bool FieldReader::readText(QString *out)
{
    QStringView raw;
    bool quoted = false;
    if (!nextRaw(&raw, &quoted))
        return false;
    *out = raw.toString();
    return true;
}

bool FieldReader::readSingle(float *out)
{
    // Most fields are a plain number up to the separator: read it where it
    // stands, in one pass. Whatever else (quotes, an empty field, other text
    // after the number) goes the general way below, from the same place.
    const QStringView text(m_text);
    const qsizetype n = text.size();
    qsizetype from = m_pos;
    while (from < n && (isBlank(text[from]) || isLineEnd(text[from])))
        ++from;
    double value = 0;
    if (const qsizetype length = NumberAtStart(text.mid(from), &value)) {
        qsizetype end = from + length;
        while (end < n && text[end] != QLatin1Char(',') && !isLineEnd(text[end])
               && text[end].isSpace())
            ++end;
        if (end == n || text[end] == QLatin1Char(',') || isLineEnd(text[end])) {
            m_pos = end;
            passSeparator();
            *out = float(value);
            return true;
        }
    }

    QStringView raw;
    bool quoted = false;
    if (!nextRaw(&raw, &quoted))
        return false;
    if (raw.isEmpty()) {  // an empty field reads as 0
        *out = 0;
        return true;
    }
    double v = 0;
    if (!NumericValue(raw, &v))
        return false;
    *out = float(v);
    return true;
}

bool FieldReader::readInteger(qint16 *out)
{
    float v = 0;
    if (!readSingle(&v))
        return false;
    const long long r = RoundHalfEven(v);
    if (r < -32768 || r > 32767)
        return false;
    *out = qint16(r);
    return true;
}

bool FieldReader::skip(int count)
{
    QStringView dummy;
    bool quoted = false;
    for (int i = 0; i < count; ++i)
        if (!nextRaw(&dummy, &quoted))
            return false;
    return true;
}
