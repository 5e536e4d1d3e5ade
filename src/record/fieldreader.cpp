#include "fieldreader.h"
#include "numfmt.h"

#include <cmath>

FieldReader::FieldReader(const QString &text) : m_text(text) {}

static bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }
static bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

bool FieldReader::atEnd() const
{
    for (int i = m_pos; i < m_text.size(); ++i) {
        const QChar c = m_text.at(i);
        if (!isBlank(c) && !isLineEnd(c) && c != QChar(0x1A))  // 1A: the old end-of-file mark
            return false;
    }
    return true;
}

bool FieldReader::nextRaw(QString *out, bool *quoted)
{
    const int n = m_text.size();
    // A field starts after blanks; line ends between fields are passed over.
    while (m_pos < n && (isBlank(m_text.at(m_pos)) || isLineEnd(m_text.at(m_pos))))
        ++m_pos;
    if (m_pos >= n)
        return false;
    *quoted = false;
    out->clear();
    if (m_text.at(m_pos) == QLatin1Char('"')) {
        *quoted = true;
        const int close = m_text.indexOf(QLatin1Char('"'), m_pos + 1);
        const int end = close < 0 ? n : close;
        *out = m_text.mid(m_pos + 1, end - m_pos - 1);
        m_pos = close < 0 ? n : close + 1;
        // Anything after the closing quote up to the separator is dropped.
        while (m_pos < n && m_text.at(m_pos) != QLatin1Char(',') && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
    } else {
        const int start = m_pos;
        while (m_pos < n && m_text.at(m_pos) != QLatin1Char(',') && !isLineEnd(m_text.at(m_pos)))
            ++m_pos;
        *out = m_text.mid(start, m_pos - start).trimmed();
    }
    if (m_pos < n) {
        const QChar sep = m_text.at(m_pos);
        ++m_pos;
        if (sep == QLatin1Char('\r') && m_pos < n && m_text.at(m_pos) == QLatin1Char('\n'))
            ++m_pos;
    }
    return true;
}

bool FieldReader::readText(QString *out)
{
    bool quoted = false;
    return nextRaw(out, &quoted);
}

bool FieldReader::readSingle(float *out)
{
    QString raw;
    bool quoted = false;
    if (!nextRaw(&raw, &quoted))
        return false;
    if (raw.isEmpty()) {  // an empty field reads as 0
        *out = 0;
        return true;
    }
    if (!IsNumericText(raw))
        return false;
    const double v = LeadingNumber(raw);
    if (!std::isfinite(float(v)))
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
    QString dummy;
    bool quoted = false;
    for (int i = 0; i < count; ++i)
        if (!nextRaw(&dummy, &quoted))
            return false;
    return true;
}
