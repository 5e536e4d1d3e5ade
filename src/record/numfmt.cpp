#include "numfmt.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <string>

namespace {

// Decimal digits of |v| with the exponent of the first digit: v = 0.d1d2… × 10^exp10.
// The shortest text that reads back to the same double, so that a value typed
// as 2.675 rounds as 2.675 and not as its binary neighbour.
struct Digits {
    std::string d;  // no leading zeros; empty for zero
    int exp10 = 0;  // value = 0.d × 10^exp10
    bool negative = false;
};

template <typename T>
Digits digitsOf(T v)
{
    Digits r;
    r.negative = std::signbit(v) && v != 0;
    v = std::fabs(v);
    if (v == 0 || !std::isfinite(v))
        return r;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::scientific);
    *res.ptr = '\0';
    const char *e = buf;
    for (; *e != 'e'; ++e)
        if (*e >= '0' && *e <= '9')
            r.d += *e;
    const int ex = std::atoi(e + 1);
    while (r.d.size() > 1 && r.d.back() == '0')
        r.d.pop_back();
    r.exp10 = ex + 1;
    return r;
}

// Rounds the digit string to keep `keep` digits (keep may be ≤ 0), halves away
// from zero. Returns the digits (length max(keep,0) or keep+1 after a carry is
// folded into exp10).
void roundDigits(Digits &x, int keep)
{
    if (int(x.d.size()) <= keep)
        return;
    if (keep < 0) {
        x.d.clear();
        return;
    }
    const bool up = x.d[size_t(keep)] >= '5';
    x.d.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && x.d[size_t(i)] == '9') {
            x.d[size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            x.d.insert(x.d.begin(), '1');
            x.exp10 += 1;
        } else {
            x.d[size_t(i)] += 1;
        }
    }
    while (!x.d.empty() && x.d.back() == '0')
        x.d.pop_back();
}

struct Pattern {
    int intDigits = 1;   // zeros before the point (at least this many digits)
    int decimals = 0;    // zeros after the point
    bool exponent = false;
    bool expAlwaysSign = false;
    int expDigits = 1;
};

Pattern parsePattern(QStringView p)
{
    Pattern r;
    r.intDigits = 0;
    bool afterPoint = false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < p.size()
            && (p[i + 1] == QLatin1Char('+') || p[i + 1] == QLatin1Char('-'))) {
            r.exponent = true;
            r.expAlwaysSign = p[i + 1] == QLatin1Char('+');
            r.expDigits = qMax(1, int(p.size() - i - 2));
            break;
        }
        if (c == QLatin1Char('.') && !afterPoint)
            afterPoint = true;
        else if (c == QLatin1Char('0'))
            ++(afterPoint ? r.decimals : r.intDigits);
    }
    return r;
}

// The text is built as Latin-1 bytes and becomes a QString once.
template <typename T>
QString fixed(T v, const Pattern &p)
{
    Digits x = digitsOf(v);
    // Keep the digits down to the last decimal place.
    roundDigits(x, x.exp10 + p.decimals);
    const int n = int(x.d.size());
    std::string out;
    out.reserve(size_t(qMax(x.exp10, p.intDigits) + p.decimals + 3));
    // A value that rounds to zero shows no sign.
    if (x.negative && !x.d.empty())
        out += '-';
    for (int i = qMax(x.exp10, 0); i < p.intDigits; ++i)
        out += '0';
    for (int i = 0; i < x.exp10; ++i)
        out += i < n ? x.d[size_t(i)] : '0';
    if (p.decimals > 0) {
        out += '.';
        for (int i = 0; i < p.decimals; ++i) {
            const int k = x.exp10 + i;
            out += (k >= 0 && k < n) ? x.d[size_t(k)] : '0';
        }
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

template <typename T>
QString scientific(T v, const Pattern &p)
{
    Digits x = digitsOf(v);
    const int intDigits = qMax(1, p.intDigits);
    int exponent = 0;
    if (!x.d.empty()) {
        roundDigits(x, intDigits + p.decimals);
        exponent = x.exp10 - intDigits;
    }
    std::string out;
    if (x.negative && !x.d.empty())
        out += '-';
    for (int i = 0; i < intDigits + p.decimals; ++i) {
        if (i == intDigits)
            out += '.';
        out += i < int(x.d.size()) ? x.d[size_t(i)] : '0';
    }
    out += 'E';
    if (exponent < 0)
        out += '-';
    else if (p.expAlwaysSign)
        out += '+';
    const std::string digits = std::to_string(std::abs(exponent));
    for (int i = int(digits.size()); i < p.expDigits; ++i)
        out += '0';
    out += digits;
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Every number is kept in single precision: a value that rounds beyond its
// largest (3.4028235E+38) cannot be stored at all. Smaller values round to
// their nearest single, so the tiniest ones simply become 0.
bool withinSingle(double v)
{
    return std::fabs(v) < 0x1.ffffffp+127;  // halfway to the next power of two rounds up
}

// The power of ten of the first significant digit of a number text
// ("0.05" -> -2, "12e3" -> 4); only used to tell an overflow from an
// underflow, so the exponent saturates.
long long magnitudeOf(const char *s, const char *end)
{
    if (s < end && (*s == '-' || *s == '+'))
        ++s;
    long long intDigits = 0, zerosAfterPoint = 0;
    bool significant = false;
    for (; s < end && *s >= '0' && *s <= '9'; ++s)
        if (significant || *s != '0') {
            significant = true;
            ++intDigits;
        }
    if (s < end && *s == '.')
        for (++s; s < end && *s >= '0' && *s <= '9'; ++s)
            if (!significant) {
                if (*s != '0')
                    significant = true;
                else
                    ++zerosAfterPoint;
            }
    long long exponent = 0;
    if (s < end && (*s == 'e' || *s == 'E')) {
        ++s;
        const bool negative = s < end && *s == '-';
        if (s < end && (*s == '-' || *s == '+'))
            ++s;
        for (; s < end && *s >= '0' && *s <= '9'; ++s)
            exponent = qMin(exponent * 10 + (*s - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    return exponent + (intDigits > 0 ? intDigits - 1 : -(zerosAfterPoint + 1));
}

// The general case: the nearest double, as the C library's reader gives it
// but whatever the locale. False when the value lies beyond single precision.
bool readAnyNumber(QStringView t, double *value)
{
    char small[64];
    std::string large;
    char *buf = small;
    if (size_t(t.size()) > sizeof small) {
        large.resize(size_t(t.size()));
        buf = large.data();
    }
    qsizetype len = 0;
    for (QChar c : t)
        buf[len++] = char(c.unicode());  // all ASCII: the scan let nothing else in
    const char *begin = buf;
    const char *end = buf + len;
    if (*begin == '+')  // from_chars takes no plus sign
        ++begin;
    double v = 0;
    const auto res = std::from_chars(begin, end, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        if (magnitudeOf(begin, end) > 0)
            return false;
        v = *begin == '-' ? -0.0 : 0.0;  // below the smallest double: 0, as strtod gives
    } else if (res.ec != std::errc()) {
        return false;
    }
    if (!withinSingle(v))
        return false;
    *value = v;
    return true;
}

struct Scanned {
    qsizetype length = 0;  // 0: the text starts with no number
    bool inRange = false;  // false: beyond single precision
    double value = 0;
};

// The number at the start of t, read in place. Accepts an optional sign,
// digits with an optional point (".066", "5."), and an exponent ("1E-05",
// "2.5e3"); an "E" without digits is no part of it ("3E" is 3).
Scanned scanNumber(QStringView t)
{
    // Most numbers in the files and boxes are short decimals ("-3.25", "1E-05"):
    // up to 15 significant digits and a power of ten up to 22 are exact
    // doubles, and one multiplication or division of the two rounds as the
    // general reader does, so they are computed on the way.
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    Scanned r;
    const qsizetype n = t.size();
    qsizetype i = 0;
    const bool negative = n > 0 && t[0] == QLatin1Char('-');
    if (n > 0 && (negative || t[0] == QLatin1Char('+')))
        ++i;
    quint64 mantissa = 0;  // exact while significant <= 15
    qsizetype significant = 0, digits = 0;
    long long exp10 = 0;
    for (; i < n && isDigit(t[i]); ++i, ++digits) {
        const unsigned d = t[i].unicode() - '0';
        if (mantissa == 0 && d == 0)
            continue;
        mantissa = mantissa * 10 + d;
        ++significant;
    }
    if (i < n && t[i] == QLatin1Char('.'))
        for (++i; i < n && isDigit(t[i]); ++i, ++digits) {
            const unsigned d = t[i].unicode() - '0';
            --exp10;
            if (mantissa == 0 && d == 0)
                continue;
            mantissa = mantissa * 10 + d;
            ++significant;
        }
    if (digits == 0)
        return r;
    if (i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        qsizetype j = i + 1;
        const bool expNegative = j < n && t[j] == QLatin1Char('-');
        if (j < n && (expNegative || t[j] == QLatin1Char('+')))
            ++j;
        long long e = 0;
        const qsizetype expStart = j;
        for (; j < n && isDigit(t[j]); ++j)
            e = qMin(e * 10 + (t[j].unicode() - '0'), 1000000000LL);
        if (j > expStart) {
            i = j;
            exp10 += expNegative ? -e : e;
        }
    }
    r.length = i;
    if (significant <= 15 && (mantissa == 0 || (exp10 >= -22 && exp10 <= 22))) {
        double v = double(mantissa);
        if (mantissa != 0)
            v = exp10 < 0 ? v / powers[-exp10] : v * powers[exp10];
        r.value = negative ? -v : v;
        r.inRange = true;  // 1E+37 at the most
        return r;
    }
    r.inRange = readAnyNumber(t.left(i), &r.value);
    return r;
}

}  // namespace

template <typename T>
static QString formatAny(T value, const QString &pattern)
{
    if (!std::isfinite(value))
        value = 0;
    const Pattern p = parsePattern(pattern);
    return p.exponent ? scientific(value, p) : fixed(value, p);
}

QString FormatNumber(double value, const QString &pattern) { return formatAny(value, pattern); }
QString FormatNumber(float value, const QString &pattern) { return formatAny(value, pattern); }

QString ExactNumberText(float value, const QString &pattern)
{
    if (!std::isfinite(value))
        return FormatNumber(value, pattern);
    Pattern p = parsePattern(pattern);
    if (p.exponent)
        return scientific(value, p);
    // The shortest digits that read back to this single end at decimal
    // place d.size() - exp10.
    const Digits x = digitsOf(value);
    p.decimals = qMax(p.decimals, int(x.d.size()) - x.exp10);
    return fixed(value, p);
}

bool NumericValue(QStringView text, double *value)
{
    // QStringView::trimmed, without a call for the fields that need none.
    qsizetype from = 0, to = text.size();
    while (from < to && text[from].isSpace())
        ++from;
    while (to > from && text[to - 1].isSpace())
        --to;
    const Scanned s = scanNumber(text.mid(from, to - from));
    if (s.length == 0 || s.length != to - from || !s.inRange)
        return false;
    if (value)
        *value = s.value;
    return true;
}

bool IsNumericText(const QString &text)
{
    return NumericValue(text, nullptr);
}

QString FormatText(const QString &text, const QString &pattern)
{
    double v = 0;
    if (!NumericValue(HalfWidthNumberText(text), &v))
        return text;
    return FormatNumber(v, pattern);
}

QString HalfWidthNumberText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if ((u >= 0xFF10 && u <= 0xFF19) || u == 0xFF0B || u == 0xFF0D || u == 0xFF0E || u == 0xFF25 || u == 0xFF45)
            c = QChar(char16_t(u - 0xFEE0));  // the full-width block mirrors ASCII 0x21–0x7E
        else if (u == 0x2212)
            c = QLatin1Char('-');
    }
    return out;
}

double BoxNumber(const QString &text) { return LeadingNumber(HalfWidthNumberText(text)); }

template <typename T>
static QString storedText(const QString &typed, T stored, const QString &pattern)
{
    return typed.isEmpty() ? typed : FormatNumber(stored, pattern);
}

QString StoredNumberText(const QString &typed, float stored, const QString &pattern)
{
    return storedText(typed, stored, pattern);
}

QString StoredNumberText(const QString &typed, double stored, const QString &pattern)
{
    return storedText(typed, stored, pattern);
}

double LeadingNumber(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size() && (text[pos] == QLatin1Char(' ') || text[pos] == QLatin1Char('\t')))
        ++pos;
    const Scanned s = scanNumber(QStringView(text).mid(pos));
    return s.length > 0 && s.inRange ? s.value : 0.0;
}

qsizetype NumberAtStart(QStringView text, double *value)
{
    const Scanned s = scanNumber(text);
    if (s.length == 0 || !s.inRange)
        return 0;
    *value = s.value;
    return s.length;
}

long long RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Beyond the range of long long the conversion is undefined; give the
    // bound instead, so that every caller's range check sees a value out of
    // range ("MaxData=1e19", a method field "1E+19").
    constexpr double limit = 9.2e18;
    if (value >= limit)
        return std::numeric_limits<long long>::max();
    if (value <= -limit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(std::nearbyint(value));  // default rounding mode: to nearest, ties to even
}

double RoundHalfAway(double value, int decimals)
{
    return FormatNumber(value, decimals > 0 ? QStringLiteral("0.") + QString(decimals, QLatin1Char('0'))
                                            : QStringLiteral("0"))
        .toDouble();
}

double TypedDecimal(float value)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    // The nearest double to those digits, as strtod gives it, without its
    // locale and at a fraction of its cost.
    double typed = 0;
    std::from_chars(buf, res.ptr, typed, std::chars_format::general);
    return typed;
}
