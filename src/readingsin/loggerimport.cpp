/*
 * Turns the bytes of a logger file into readings of a test record. DetectTextEncoding and
 * DecodeText give the text, LineViews cuts it into lines without copying, and DetectSeparator and
 * GuessHeaderLines propose settings from those lines. ImportLoggerLines then works in three
 * passes: it reads and checks rows in double precision, thins them, and converts the kept ones to
 * the record's units. ReplaceReadings puts the result into a record. The line views point into the
 * decoded text, so that text has to live until the import is done.
 */
#include "loggerimport.h"
#include "clipboardrows.h"
#include "record/cp932.h"
#include "record/numfmt.h"
#include "record/tables.h"

#include <QStringDecoder>
#include <climits>
#include <cmath>

namespace {
// UTF-16 without a byte order mark: the zero bytes of ASCII characters fall
// on every other byte, the odd ones for little-endian. Judged on the start.
TextEncoding utf16ByZeros(const QByteArray &bytes, bool *found)
{
    *found = false;
    // At most 4096 bytes are judged, rounded down to whole pairs so that bytes[i + 1] stays in
    // range.
    const qsizetype n = qMin<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    if (n < 4)
        return TextEncoding::Cp932;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype pairs = n / 2;
    // Zeros in at least 30 % of the pairs on one side and in fewer than 5 % on the other. "12:00"
    // in little-endian has 5 pairs with 5 odd zeros and no even one: 50 >= 15 and 0 < 5. The
    // margin leaves room for Japanese text among the digits.
    if (oddZeros * 10 >= pairs * 3 && evenZeros * 20 < pairs) {
        *found = true;
        return TextEncoding::Utf16Le;
    }
    if (evenZeros * 10 >= pairs * 3 && oddZeros * 20 < pairs) {
        *found = true;
        return TextEncoding::Utf16Be;
    }
    return TextEncoding::Cp932;
}
}  // namespace

// Byte order marks are looked at first, then the zero pattern, then whether the whole file is
// valid UTF-8. The zero pattern has to come before the UTF-8 scan: ASCII characters in UTF-16 are
// all bytes below 0x80 and would pass there for plain ASCII.
TextEncoding DetectTextEncoding(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16Le;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16Be;
    bool utf16 = false;
    const TextEncoding wide = utf16ByZeros(bytes, &utf16);
    if (utf16)
        return wide;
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
        // The lead byte tells how many bytes follow. 0x80 to 0xC1 and those above 0xF4 cannot
        // begin a UTF-8 character, so a single one decides for code page 932.
        if (c >= 0xC2 && c <= 0xDF)
            follow = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            follow = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            follow = 3;
        else
            return TextEncoding::Cp932;
        // A character cut off by the end of the data counts as invalid, which also keeps p[i + k]
        // within the bytes.
        if (i + follow >= n)
            return TextEncoding::Cp932;
        for (int k = 1; k <= follow; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return TextEncoding::Cp932;
        i += follow + 1;
    }
    // Pure ASCII gives no evidence for UTF-8 and is reported as code page 932.
    return beyondAscii ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

QString DecodeText(const QByteArray &bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf8:
        // The mark is looked for in both cases, so it never becomes part of the first cell.
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16Be: {
        const bool le = encoding == TextEncoding::Utf16Le;
        // A mark is skipped only when it matches the chosen byte order; text recognised by its
        // zeros has none.
        const qsizetype skip = bytes.startsWith(le ? "\xFF\xFE" : "\xFE\xFF") ? 2 : 0;
        QStringDecoder d(le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE, QStringConverter::Flag::Stateless);
        return d.decode(QByteArrayView(bytes).sliced(skip));
    }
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
    case TextEncoding::Utf16Le:
        return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16Be:
        return QStringLiteral("UTF-16 BE");
    case TextEncoding::Cp932:
        break;
    }
    return QStringLiteral("シフトJIS");
}

// CR LF, LF and CR each end a line. Empty lines are kept, so that an index plus one is the line
// number in the file; a line end at the very end adds no further line. The views are valid as long
// as the text is.
QList<QStringView> LineViews(QStringView text)
{
    QList<QStringView> lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// The views point into the strings of the list, which must stay alive and unchanged while they are
// used.
QList<QStringView> LineViews(const QStringList &lines)
{
    QList<QStringView> views;
    views.reserve(lines.size());
    for (const QString &l : lines)
        views.append(l);
    return views;
}

// Scores each candidate on up to 50 lines that are not blank, counting those split into as many
// fields as the first of them. A candidate that leaves the first line whole scores 0, and a comma
// is returned when none scores.
QChar DetectSeparator(const QList<QStringView> &lines, int headerLines)
{
    const QChar candidates[] = {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')};
    QChar best = QLatin1Char(',');
    int bestScore = 0;
    for (QChar sep : candidates) {
        // Lines whose field count is the one the first data line has.
        int score = 0, seen = 0;
        qsizetype fields = -1;
        for (qsizetype i = qMax(0, headerLines); i < lines.size() && seen < 50; ++i) {
            if (lines[i].trimmed().isEmpty())
                continue;
            ++seen;
            const qsizetype f = FieldCount(lines[i], sep);
            if (fields < 0)
                fields = f;
            if (f > 1 && f == fields)
                ++score;
        }
        // Only a better score wins, so a tie goes to the earlier candidate. Lines like "1;2,5"
        // give two fields for both semicolon and comma, and the semicolon is taken, leaving 2,5
        // whole.
        if (score > bestScore) {
            bestScore = score;
            best = sep;
        }
    }
    return best;
}

QChar DetectSeparator(const QStringList &lines, int headerLines)
{
    return DetectSeparator(LineViews(lines), headerLines);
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
    // The year is counted from March, which puts the leap day last, and in eras of 400 years or
    // 146097 days. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 +
    // 135080 - 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long long)doe - 719468;
}

// "2026/12/20 23:59:58", "2026-12-20T23:59:58.5", "2026/12/20 23:59",
// "23:59:58": the numbers in order; the fraction belongs to the seconds.
Stamp parseStamp(QStringView text)
{
    Stamp st;
    const QStringView t = text.trimmed();
    // Without a colon it is no time, so a plain number or a date alone is left to the other
    // checks.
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
            // At most 9 digits go into one number, so that v cannot overflow; a longer run
            // continues as the next number.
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
        // A point is a decimal point only after the last colon. Those in "2026.12.20 23:59:58"
        // come before it and separate the date.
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
    // Five numbers are a date with hours and minutes, six add the seconds; two or three are a time
    // of day. Any other count is refused, with ok still false.
    if (count >= 5) {
        const long long y = num[0], mo = num[1], d = num[2];
        // The year has to come first and in full: "20/12/2026 10:00" is refused because 20 is
        // below 1000.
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
    // Hour 24 and second 60 are let through and simply added up: 24:00 is 86400, the midnight that
    // ends the day.
    if (h > 24 || mi > 59 || s > 60)
        return st;
    st.seconds += double(h * 3600 + mi * 60 + s) + fraction;
    st.ok = true;
    return st;
}

// Unit 1 is minutes; any other value counts as seconds.
double secondsPerTimeUnit(int unit) { return unit == 1 ? 60.0 : 1.0; }
}  // namespace

bool IsTimeStamp(const QString &text)
{
    return parseStamp(text).ok;
}

// Writes `*value` only on success, and `value` may be null when only the answer matters. Cells of
// plain ASCII are parsed in place; the others are first copied with their digits made half-width.
bool LoggerCellNumber(QStringView cell, bool quoted, double *value)
{
    bool plain = true;
    for (const QChar c : cell)
        if (c.unicode() >= 0x80) {
            plain = false;
            break;
        }
    double v = 0;
    bool ok = plain ? NumericValue(cell, &v) : NumericValue(HalfWidthNumberText(cell.toString()), &v);
    // Grouping commas are accepted only in a quoted cell.
    if (!ok && quoted && cell.contains(QLatin1Char(','))) {
        // "1,200" or "-12,345.5": groups of three digits after the first.
        const QString t = HalfWidthNumberText(cell.trimmed().toString());
        qsizetype i = t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')) ? 1 : 0;
        const qsizetype end = t.indexOf(QLatin1Char('.')) < 0 ? t.size() : t.indexOf(QLatin1Char('.'));
        qsizetype lead = 0;
        while (i + lead < end && t[i + lead].isDigit() && t[i + lead].unicode() < 128)
            ++lead;
        bool grouped = lead >= 1 && lead <= 3 && i + lead < end;
        // Each step takes one comma and three digits up to the decimal point. In "-12,345.5" lead
        // is 2, k is 3 and end is 7, so one group fits and -12345.5 is parsed. "1,5" fails because
        // k + 4 is 5 and end is 3, so a decimal comma is not read as 15.
        for (qsizetype k = i + lead; grouped && k < end; k += 4) {
            grouped = k + 4 <= end && t[k] == QLatin1Char(',');
            for (qsizetype d = 1; grouped && d <= 3; ++d)
                grouped = t[k + d].unicode() >= '0' && t[k + d].unicode() <= '9';
        }
        if (grouped) {
            QString bare = t;
            bare.remove(QLatin1Char(','));
            ok = NumericValue(bare, &v);
        }
    }
    if (ok && value)
        *value = v;
    return ok;
}

// The head ends at the first line whose first field is a number or a time stamp, and blank lines
// before it count as head lines. If there is none in the first 1000 lines, the result is 0.
int GuessHeaderLines(const QList<QStringView> &lines, QChar separator)
{
    QList<FieldView> f;
    double v;
    // The window takes at most 999 head lines.
    for (qsizetype i = 0; i < lines.size() && i < 1000; ++i) {
        SplitFieldViews(lines[i], separator, f);
        if (!f.isEmpty() && (LoggerCellNumber(f[0].Text, f[0].Quoted, &v) || parseStamp(f[0].Text).ok))
            return int(qMin<qsizetype>(i, 999));
    }
    return 0;
}

int GuessHeaderLines(const QStringList &lines, QChar separator)
{
    return GuessHeaderLines(LineViews(lines), separator);
}

// A row that cannot be used is recorded as skipped with its reason, and the import goes on. A
// negative quantity or level column means the file has none, and those values stay 0.
LoggerResult ImportLoggerLines(const QList<QStringView> &lines, const LoggerSettings &s)
{
    LoggerResult res;
    // Times and quantities stay double until the last pass, so thinning and the volume sums are
    // not done on rounded values.
    struct Row {
        double seconds;
        double quantity;  // flow rate, or volume in the file's unit
        float level;
        int line;         // index into lines
    };
    std::vector<Row> rows;
    const qsizetype first = qBound(qsizetype(0), qsizetype(s.HeaderLines), lines.size());
    rows.reserve(size_t(lines.size() - first));

    const bool timeStamps = s.TimeKind == LoggerSettings::DateTime;
    const double recSeconds = secondsPerTimeUnit(s.RecordTimeUnit);
    // For time stamps: origin is the stamp that counts as time 0, dayShift the whole days added to
    // times without a date, and lastStamp the last accepted stamp with its shift.
    double origin = 0, dayShift = 0, lastStamp = 0;
    bool haveStamp = false;
    float lastTime = 0;  // the last row's time as the record stores it
    const double pipeTop = TypedDecimal(s.PipeTopHeight);
    const auto skip = [&](qsizetype i, const QString &reason) {
        // Every refused row is counted, but only the first MaxSkippedListed are listed, each with
        // its text cut short and its line number from 1.
        ++res.SkippedCount;
        if (res.Skipped.size() < MaxSkippedListed)
            res.Skipped.append({int(qMin<qsizetype>(i + 1, INT_MAX)), lines[i].left(MaxSkippedText).toString(), reason});
    };

    QList<FieldView> f;
    for (qsizetype i = first; i < lines.size(); ++i) {
        // The limit counts accepted rows, not lines; 0 means no limit.
        if (s.RowLimit > 0 && int(rows.size()) >= s.RowLimit)
            break;
        const QStringView line = lines[i];
        if (line.trimmed().isEmpty())
            continue;
        SplitFieldViews(line, s.Separator, f);
        const auto number = [&](int c, double *v) {
            // A column the line does not have reads as no number, so a line that is too short is
            // refused.
            return c >= 0 && c < f.size() && LoggerCellNumber(f[c].Text, f[c].Quoted, v);
        };

        double seconds;
        if (timeStamps) {
            const Stamp st = parseStamp(s.TimeColumn >= 0 && s.TimeColumn < f.size() ? f[s.TimeColumn].Text : QStringView());
            if (!st.ok) {
                skip(i, QStringLiteral("時刻が読めません"));
                continue;
            }
            double t = st.seconds;
            if (!st.hasDate) {
                // A time of day alone. An earlier time than the last is the
                // next day only when it crosses midnight (23:59 to 00:01, a
                // step back of more than half a day); a short step back is a
                // row out of order.
                t += dayShift;
                // After 23:59 (86340), 00:01 is 60, a step back of 86280 s, so a day is added and
                // it becomes 86460, 120 s later. After 12:00, 11:59 steps back 60 s and is
                // refused.
                if (haveStamp && t < lastStamp) {
                    if (lastStamp - t <= 43200.0) {
                        skip(i, QStringLiteral("時刻が前の行より前です"));
                        continue;
                    }
                    dayShift += 86400.0;
                    t += 86400.0;
                }
            }
            // Set again on each line until a row has been accepted, so a first row refused for its
            // flow or level does not become time 0.
            if (!haveStamp)
                origin = t;
            seconds = t - origin;
            if (seconds < 0) {
                skip(i, QStringLiteral("時刻が最初の行より前です"));
                continue;
            }
        } else {
            double v = 0;
            if (!number(s.TimeColumn, &v)) {
                skip(i, QStringLiteral("経過時間が数値ではありません"));
                continue;
            }
            // From here on, seconds is in seconds whichever way the file gives its time.
            seconds = v * (s.TimeKind == LoggerSettings::ElapsedMinutes ? 60.0 : 1.0);
        }

        double quantity = 0;
        if (s.QuantityColumn >= 0 && !number(s.QuantityColumn, &quantity)) {
            skip(i, QStringLiteral("流量が数値ではありません"));
            continue;
        }
        float level = 0;
        if (s.LevelColumn >= 0) {
            double v = 0;
            if (!number(s.LevelColumn, &v)) {
                skip(i, QStringLiteral("水位が数値ではありません"));
                continue;
            }
            // From the decimals as written (0.45 − 2.01 is −1.56, not the
            // difference of their binary singles, −1.5599999).
            level = float(s.LevelKind == LoggerSettings::DepthBelowPipeTop ? pipeTop - v : v);
            if (!std::isfinite(level)) {
                skip(i, QStringLiteral("水位が大きすぎます"));
                continue;
            }
        }
        if (seconds < 0) {
            skip(i, QStringLiteral("経過時間が負です"));
            continue;
        }
        // Compared as the record keeps it: two times apart in the file can
        // be one single (a second after a start two years before).
        const float stored = float(seconds / recSeconds);
        if (!std::isfinite(stored)) {
            skip(i, QStringLiteral("経過時間が大きすぎます"));
            continue;
        }
        // Times must rise strictly in single precision. Two years are about 63 million seconds,
        // where neighbouring singles are 4 apart, so rows one second apart can fall together.
        // Equal times would leave a step of 0 for the flow rate below.
        if (!rows.empty() && !(stored > lastTime)) {
            skip(i, QStringLiteral("時間が前の行より後ではありません"));
            continue;
        }
        // Updated only now that the row has passed every check, so a refused row does not become
        // the one later stamps are compared with.
        if (timeStamps) {
            haveStamp = true;
            lastStamp = seconds + origin;
        }
        lastTime = stored;
        rows.push_back({seconds, quantity, level, int(qMin<qsizetype>(i, INT_MAX))});
    }
    // Rows accepted so far, before thinning and before the overflow check of the last pass.
    res.DataRows = int(rows.size());
    if (rows.empty())
        return res;

    // Thinning, one step per row: the next time kept is computed, never
    // counted up to, so that a huge time among the rows costs nothing.
    std::vector<size_t> kept;
    // At least 1, as the value is used as a divisor below.
    const int every = qMax(1, s.ThinEvery);
    const double start = rows.front().seconds;
    double next = start;
    for (size_t k = 0; k < rows.size(); ++k) {
        bool keep;
        const double t = rows[k].seconds;
        // An interval in seconds takes precedence over keeping every n-th row.
        if (s.ThinSeconds > 0) {
            keep = t >= next - 1e-9;
            if (keep) {
                // The next time lies on a grid counted from the first row, so late rows do not
                // make it drift. With 60 s and rows at 0, 50, 70 and 130, next goes from 0 to 60,
                // 120 and 180: 50 is dropped, 70 and 130 are kept. The 1e-9 absorbs rounding for
                // rows right on the grid.
                const double steps = std::floor((t - start) / s.ThinSeconds + 1e-9) + 1;
                next = start + steps * s.ThinSeconds;
                // For a huge time the added interval can vanish in rounding; next is then moved to
                // the following double so that it still lies past t.
                if (!(next > t))
                    next = std::nextafter(t, HUGE_VAL);
            }
        } else {
            keep = k % size_t(every) == 0;
        }
        // The last row is kept in any case, so the readings reach to the end of the data.
        if (keep || k + 1 == rows.size())
            kept.push_back(k);
    }

    // Into the record's units.
    const double q2m3 = VolumeFactors[qBound(0, s.QuantityUnit, 2)][0];
    const double rec2m3 = VolumeFactors[qBound(0, s.RecordQuantityUnit, 2)][0];
    const double volumeFactor = q2m3 / rec2m3;
    // The rate is also changed from the file's time unit to the record's. With equal volume units,
    // 120 a minute in a record kept in seconds becomes 120 * 1 / 60 = 2.
    const double flowFactor = volumeFactor * recSeconds / secondsPerTimeUnit(s.QuantityTimeUnit);

    res.Readings.reserve(kept.size());
    double prevTime = 0;  // record unit; the origin row is at 0
    size_t prevIndex = 0;
    bool anyKept = false;
    for (size_t j = 0; j < kept.size(); ++j) {
        const size_t k = kept[j];
        const Row &row = rows[k];
        Reading r;
        r.ElapsedTime = float(row.seconds / recSeconds);
        r.WaterLevel = row.level;
        // Taken between the rounded times as stored, so that flow rate times step agrees with the
        // volume in the record.
        const double step = double(r.ElapsedTime) - prevTime;
        if (s.QuantityColumn >= 0) {
            if (s.QuantityKind == LoggerSettings::FlowRate) {
                r.FlowRate = float(row.quantity * flowFactor);
                // For the first reading the step runs from time 0, so a first row at 5 gets the
                // volume of 5 time units.
                r.Volume = float(double(r.FlowRate) * step);
            } else {
                double volume;
                if (s.QuantityKind == LoggerSettings::TotalVolume) {
                    // A running total gives the difference to the last reading kept, which covers
                    // the thinned rows by itself: 100 then 130 is 30. The first reading has
                    // nothing before it and gets 0.
                    volume = !anyKept ? 0 : row.quantity - rows[prevIndex].quantity;
                } else {
                    // The rows thinned out flowed too.
                    volume = 0;
                    // Sums from the row after the last reading kept up to this one: with rows 0
                    // and 3 kept, reading 3 gets rows 1, 2 and 3. The first reading takes its own
                    // row only.
                    for (size_t m = !anyKept ? k : prevIndex + 1; m <= k; ++m)
                        volume += rows[m].quantity;
                }
                r.Volume = float(volume * volumeFactor);
                // The step is 0 for a first row at time 0, which then gets a flow rate of 0
                // instead of a division by zero.
                r.FlowRate = step > 0 ? float(double(r.Volume) / step) : 0.0f;
            }
            // Values that were finite as doubles can become infinite in the conversion to single
            // precision.
            if (!std::isfinite(r.FlowRate) || !std::isfinite(r.Volume)) {
                // The row is refused; the next one counts from the reading before.
                const qsizetype line = row.line;
                ++res.SkippedCount;
                if (res.Skipped.size() < MaxSkippedListed)
                    res.Skipped.append({int(line + 1), lines[line].left(MaxSkippedText).toString(),
                                        QStringLiteral("流量または水量が大きすぎます")});
                continue;
            }
        }
        res.Readings.push_back(r);
        // Reached only by accepted readings, so after a refused one the next step and volume span
        // the gap as well.
        prevTime = double(r.ElapsedTime);
        prevIndex = k;
        anyKept = true;
    }
    return res;
}

LoggerResult ImportLoggerLines(const QStringList &lines, const LoggerSettings &settings)
{
    return ImportLoggerLines(LineViews(lines), settings);
}

// Replaces the record's readings, starting at index 1. Those beyond maxData() are left out.
void ReplaceReadings(TestRecord &rec, const std::vector<Reading> &readings)
{
    const int maxData = rec.maxData();
    ResetReadings(rec, maxData);
    const int n = qMin<int>(int(readings.size()), maxData);
    for (int i = 0; i < n; ++i)
        rec.Readings[size_t(i) + 1] = readings[size_t(i)];
    // The count is at least 1 even for an empty import, and it is stored in 16 bits, so maxData()
    // has to fit in them.
    rec.ReadingCount = qint16(qMax(1, n));
}
