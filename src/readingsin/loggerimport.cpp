#include "loggerimport.h"
#include "clipboardrows.h"
#include "record/cp932.h"
#include "record/numfmt.h"
#include "record/tables.h"

#include <QStringDecoder>
#include <cmath>

TextEncoding DetectTextEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    bool beyondAscii = false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        int follow;
        if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return TextEncoding::Cp932;
        if (i + follow >= n)
            return TextEncoding::Cp932;
        for (int k = 1; k <= follow; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return TextEncoding::Cp932;
        i += follow + 1;
    }
    return beyondAscii ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

QString DecodeText(const QByteArray &bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QString::fromUtf8(bytes.mid(3));
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TextEncoding::Cp932:
        break;
    }
    return DecodeCp932(bytes);
}

QString EncodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QStringLiteral("UTF-8（BOM付き）");
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Cp932:
        break;
    }
    return QStringLiteral("シフトJIS");
}

QChar DetectSeparator(const QStringList &lines, int headerLines)
{
    const QChar candidates[] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')};
    QChar best = QLatin1Char(',');
    int bestScore = 0;
    for (QChar sep : candidates) {
        // Lines whose field count is the one the first data line has.
        int score = 0, fields = -1, seen = 0;
        for (int i = qMax(0, headerLines); i < lines.size() && seen < 50; ++i) {
            if (lines[i].trimmed().isEmpty())
                continue;
            ++seen;
            const int f = int(SplitFields(lines[i], sep).size());
            if (fields < 0)
                fields = f;
            if (f > 1 && f == fields)
                ++score;
        }
        if (score > bestScore) {
            bestScore = score;
            best = sep;
        }
    }
    return best;
}

namespace {
struct Stamp {
    bool ok = false;
    bool hasDate = false;
    double seconds = 0;  // since 1970-01-01 with a date, since midnight without
};

// Days from 1970-01-01 of a Gregorian date.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

// "2026/12/20 23:59:58", "2026-12-20T23:59:58.5", "2026/12/20 23:59",
// "23:59:58": the numbers in order; the fraction belongs to the seconds.
Stamp parseStamp(const QString &text)
{
    Stamp st;
    const QString t = text.trimmed();
    if (t.isEmpty() || !t.contains(QLatin1Char(':')))
        return st;
    long long num[7] = {};
    int count = 0;
    double fraction = 0;
    int i = 0;
    const int n = int(t.size());
    while (i < n) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            long long v = 0;
            int digits = 0;
            while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9' && digits < 9) {
                v = v * 10 + (t[i].unicode() - '0');
                ++i;
                ++digits;
            }
            if (count >= 7)
                return st;
            num[count++] = v;
            continue;
        }
        if (c == QLatin1Char('.') && count >= 2 && i + 1 < n && t[i + 1].isDigit() && t.lastIndexOf(QLatin1Char(':')) < i) {
            // The fraction of the seconds.
            double scale = 0.1;
            ++i;
            while (i < n && t[i].unicode() >= '0' && t[i].unicode() <= '9') {
                fraction += scale * (t[i].unicode() - '0');
                scale /= 10;
                ++i;
            }
            continue;
        }
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char(':') || c == QLatin1Char(' ')
            || c == QLatin1Char('T') || c == QLatin1Char('.')) {
            ++i;
            continue;
        }
        return st;
    }
    long long h, mi, s = 0;
    if (count >= 5) {
        const long long y = num[0], mo = num[1], d = num[2];
        if (y < 1000 || mo < 1 || mo > 12 || d < 1 || d > 31)
            return st;
        h = num[3];
        mi = num[4];
        if (count >= 6)
            s = num[5];
        if (count > 6)
            return st;
        st.hasDate = true;
        st.seconds = double(daysFromCivil(y, unsigned(mo), unsigned(d))) * 86400.0;
    } else if (count == 2 || count == 3) {
        h = num[0];
        mi = num[1];
        if (count == 3)
            s = num[2];
    } else {
        return st;
    }
    if (h > 24 || mi > 59 || s > 60)
        return st;
    st.seconds += double(h * 3600 + mi * 60 + s) + fraction;
    st.ok = true;
    return st;
}

double secondsPerTimeUnit(int unit) { return unit == 1 ? 60.0 : 1.0; }
}  // namespace

bool IsTimeStamp(const QString &text)
{
    return parseStamp(text).ok;
}

int GuessHeaderLines(const QStringList &lines, QChar separator)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = SplitFields(lines[i], separator);
        if (!f.isEmpty() && (CellIsNumber(f[0]) || IsTimeStamp(f[0])))
            return i;
    }
    return 0;
}

LoggerResult ImportLoggerLines(const QStringList &lines, const LoggerSettings &s)
{
    LoggerResult res;
    struct Row {
        double seconds;
        double quantity;  // flow rate, or volume in the file's unit
        float level;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(qMax(0, int(lines.size()) - s.HeaderLines)));

    const bool timeStamps = s.TimeKind == LoggerSettings::DateTime;
    double origin = 0, dayShift = 0, lastStamp = 0;
    bool haveStamp = false;
    const auto skip = [&](int i, const QString &reason) {
        res.Skipped.append({i + 1, lines[i], reason});
    };

    for (int i = qMax(0, s.HeaderLines); i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = SplitFields(line, s.Separator);
        const auto cell = [&](int c) { return c >= 0 && c < f.size() ? f[c] : QString(); };

        double seconds;
        if (timeStamps) {
            const Stamp st = parseStamp(cell(s.TimeColumn));
            if (!st.ok) {
                skip(i, QStringLiteral("時刻が読めません"));
                continue;
            }
            double t = st.seconds;
            if (!st.hasDate) {
                // A time of day alone: an earlier time than the last is the
                // next day (a test running across midnight).
                if (haveStamp && t + dayShift < lastStamp)
                    dayShift += 86400.0;
                t += dayShift;
            }
            if (!haveStamp)
                origin = t;
            haveStamp = true;
            lastStamp = t;
            seconds = t - origin;
        } else {
            const QString c = cell(s.TimeColumn);
            if (!CellIsNumber(c)) {
                skip(i, QStringLiteral("経過時間が数値ではありません"));
                continue;
            }
            seconds = double(CellNumber(c)) * (s.TimeKind == LoggerSettings::ElapsedMinutes ? 60.0 : 1.0);
        }

        double quantity = 0;
        if (s.QuantityColumn >= 0) {
            const QString c = cell(s.QuantityColumn);
            if (!CellIsNumber(c)) {
                skip(i, QStringLiteral("流量が数値ではありません"));
                continue;
            }
            quantity = double(CellNumber(c));
        }
        float level = 0;
        if (s.LevelColumn >= 0) {
            const QString c = cell(s.LevelColumn);
            if (!CellIsNumber(c)) {
                skip(i, QStringLiteral("水位が数値ではありません"));
                continue;
            }
            level = CellNumber(c);
            if (s.LevelKind == LoggerSettings::DepthBelowPipeTop)
                level = float(double(s.PipeTopHeight) - double(level));
        }
        if (seconds < 0) {
            skip(i, QStringLiteral("経過時間が負です"));
            continue;
        }
        if (!rows.empty() && seconds <= rows.back().seconds) {
            skip(i, QStringLiteral("時間が前の行より後ではありません"));
            continue;
        }
        rows.push_back({seconds, quantity, level});
    }
    res.DataRows = int(rows.size());
    if (rows.empty())
        return res;

    // Thinning.
    std::vector<size_t> kept;
    const int every = qMax(1, s.ThinEvery);
    double next = rows.front().seconds;
    for (size_t k = 0; k < rows.size(); ++k) {
        bool keep;
        if (s.ThinSeconds > 0) {
            keep = rows[k].seconds >= next - 1e-9;
            if (keep)
                while (next <= rows[k].seconds + 1e-9)
                    next += s.ThinSeconds;
        } else {
            keep = k % size_t(every) == 0;
        }
        if (keep || k + 1 == rows.size())
            kept.push_back(k);
    }

    // Into the record's units.
    const double q2m3 = VolumeFactors[qBound(0, s.QuantityUnit, 2)][0];
    const double rec2m3 = VolumeFactors[qBound(0, s.RecordQuantityUnit, 2)][0];
    const double recSeconds = secondsPerTimeUnit(s.RecordTimeUnit);
    const double volumeFactor = q2m3 / rec2m3;
    const double flowFactor = volumeFactor * recSeconds / secondsPerTimeUnit(s.QuantityTimeUnit);

    res.Readings.reserve(kept.size());
    double prevTime = 0;  // record unit; the origin row is at 0
    size_t prevIndex = 0;
    for (size_t j = 0; j < kept.size(); ++j) {
        const size_t k = kept[j];
        const Row &row = rows[k];
        Reading r;
        r.ElapsedTime = float(row.seconds / recSeconds);
        r.WaterLevel = row.level;
        const double step = double(r.ElapsedTime) - prevTime;
        if (s.QuantityColumn >= 0) {
            if (s.QuantityKind == LoggerSettings::FlowRate) {
                r.FlowRate = float(row.quantity * flowFactor);
                r.Volume = float(double(r.FlowRate) * step);
            } else {
                double volume;
                if (s.QuantityKind == LoggerSettings::TotalVolume) {
                    volume = j == 0 ? 0 : row.quantity - rows[prevIndex].quantity;
                } else {
                    // The rows thinned out flowed too.
                    volume = 0;
                    for (size_t m = j == 0 ? k : prevIndex + 1; m <= k; ++m)
                        volume += rows[m].quantity;
                }
                r.Volume = float(volume * volumeFactor);
                r.FlowRate = step > 0 ? float(double(r.Volume) / step) : 0.0f;
            }
        }
        res.Readings.push_back(r);
        prevTime = double(r.ElapsedTime);
        prevIndex = k;
    }
    return res;
}

void ReplaceReadings(TestRecord &rec, const std::vector<Reading> &readings)
{
    const int maxData = rec.maxData();
    ResetReadings(rec, maxData);
    const int n = qMin<int>(int(readings.size()), maxData);
    for (int i = 0; i < n; ++i)
        rec.Readings[size_t(i) + 1] = readings[size_t(i)];
    rec.ReadingCount = qint16(qMax(1, n));
}
