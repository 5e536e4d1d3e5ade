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
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string s(buf, res.ptr);
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    const int ex = std::atoi(s.c_str() + e + 1);
    for (char c : mant)
        if (c >= '0' && c <= '9')
            r.d += c;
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

Pattern parsePattern(const QString &p)
{
    Pattern r;
    QString body = p;
    const int e = p.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    if (e >= 0 && e + 1 < p.size() && (p[e + 1] == QLatin1Char('+') || p[e + 1] == QLatin1Char('-'))) {
        r.exponent = true;
        r.expAlwaysSign = p[e + 1] == QLatin1Char('+');
        r.expDigits = qMax(1, int(p.size() - e - 2));
        body = p.left(e);
    }
    const int dot = body.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        r.intDigits = body.count(QLatin1Char('0'));
        r.decimals = 0;
    } else {
        r.intDigits = body.left(dot).count(QLatin1Char('0'));
        r.decimals = body.mid(dot + 1).count(QLatin1Char('0'));
    }
    return r;
}

template <typename T>
QString fixed(T v, const Pattern &p)
{
    Digits x = digitsOf(v);
    // Keep the digits down to the last decimal place.
    roundDigits(x, x.exp10 + p.decimals);
    std::string intPart, fracPart;
    const int n = int(x.d.size());
    for (int i = 0; i < x.exp10; ++i)
        intPart += i < n ? x.d[size_t(i)] : '0';
    for (int i = 0; i < p.decimals; ++i) {
        const int k = x.exp10 + i;
        fracPart += (k >= 0 && k < n) ? x.d[size_t(k)] : '0';
    }
    while (int(intPart.size()) < p.intDigits)
        intPart.insert(intPart.begin(), '0');
    QString out = QString::fromStdString(intPart);
    if (p.decimals > 0)
        out += QLatin1Char('.') + QString::fromStdString(fracPart);
    // A value that rounds to zero shows no sign.
    if (x.negative && !x.d.empty())
        out.prepend(QLatin1Char('-'));
    return out;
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
    std::string m;
    for (int i = 0; i < intDigits + p.decimals; ++i)
        m += i < int(x.d.size()) ? x.d[size_t(i)] : '0';
    QString out = QString::fromStdString(m.substr(0, size_t(intDigits)));
    if (p.decimals > 0)
        out += QLatin1Char('.') + QString::fromStdString(m.substr(size_t(intDigits)));
    out += QLatin1Char('E');
    if (exponent < 0)
        out += QLatin1Char('-');
    else if (p.expAlwaysSign)
        out += QLatin1Char('+');
    out += QString::number(std::abs(exponent)).rightJustified(p.expDigits, QLatin1Char('0'));
    if (x.negative && !x.d.empty())
        out.prepend(QLatin1Char('-'));
    return out;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Length of the number at text[pos...]; 0 when there is none. Accepts an
// optional sign, digits with an optional point (".066", "5."), and an
// exponent ("1E-05", "2.5e3").
int numberLength(const QString &t, int pos)
{
    int i = pos;
    const int n = t.size();
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && isDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        int j = i + 1;
        if (j < n && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            ++j;
        int ed = 0;
        while (j < n && isDigit(t[j])) {
            ++j;
            ++ed;
        }
        if (ed > 0)
            i = j;
    }
    return i - pos;
}

double parseNumber(const QString &t, int pos, int len)
{
    const QByteArray a = t.mid(pos, len).toLatin1();
    double v = std::strtod(a.constData(), nullptr);
    if (!std::isfinite(v))
        v = 0;
    return v;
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

bool IsNumericText(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    return numberLength(t, 0) == t.size();
}

QString FormatText(const QString &text, const QString &pattern)
{
    const QString folded = HalfWidthNumberText(text);
    if (!IsNumericText(folded))
        return text;
    const QString t = folded.trimmed();
    return FormatNumber(parseNumber(t, 0, t.size()), pattern);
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
    int pos = 0;
    while (pos < text.size() && (text[pos] == QLatin1Char(' ') || text[pos] == QLatin1Char('\t')))
        ++pos;
    const int len = numberLength(text, pos);
    return len == 0 ? 0.0 : parseNumber(text, pos, len);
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
    auto res = std::to_chars(buf, buf + sizeof buf - 1, value);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}
