// A data logger's file as the import reads it: the encoding and separator
// found, the head lines guessed, then the readings read with the column
// choices of the first bytes (time kind, quantity kind and units, level kind,
// thinning), put into a record and evaluated. Whatever the file holds, the
// readings come out in order, finite, within what the file has, and the
// reading never takes longer than the lines are long.
#include "support.h"

#include <cmath>

#include "readingsin/clipboardrows.h"
#include "record/evaluate.h"
#include "readingsin/loggerimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const uint8_t a = data[0], b = data[1], c = data[2], d = data[3];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 4), int(size - 4));

    const TextEncoding enc = (a & 0x80) ? TextEncoding(a % TextEncodingCount) : DetectTextEncoding(bytes);
    const QString text = DecodeText(bytes, enc);
    const QList<QStringView> lines = LineViews(text);
    const QChar sep = DetectSeparator(lines, GuessHeaderLines(lines, QLatin1Char(',')));
    FUZZ_CHECK(sep == QLatin1Char(',') || sep == QLatin1Char('\t') || sep == QLatin1Char(';'));

    LoggerSettings s;
    s.Separator = sep;
    s.HeaderLines = GuessHeaderLines(lines, sep);
    FUZZ_CHECK(s.HeaderLines >= 0 && s.HeaderLines <= qMax<qsizetype>(0, lines.size()));
    s.TimeColumn = a & 3;
    s.TimeKind = (a >> 2) % 3;
    s.QuantityColumn = int(b & 3) - 1;
    s.QuantityKind = (b >> 2) % 3;
    s.QuantityUnit = (b >> 4) % 3;
    s.QuantityTimeUnit = (b >> 6) & 1;
    s.LevelColumn = int(c & 3) - 1;
    s.LevelKind = (c >> 2) & 1;
    s.PipeTopHeight = float((c >> 3) & 7) * 0.25f;
    if (d & 1)
        s.ThinEvery = 1 + (d >> 1);
    else if (d & 2)
        s.ThinSeconds = double(1 + (d >> 2)) * ((d & 4) ? 3600.0 : 1.0);
    s.RecordTimeUnit = (c >> 6) & 1;
    s.RecordQuantityUnit = (a >> 5) % 3;

    const LoggerResult r = ImportLoggerLines(lines, s);
    FUZZ_CHECK(int(r.Readings.size()) <= r.DataRows);
    FUZZ_CHECK(r.Skipped.size() <= MaxSkippedListed && r.Skipped.size() <= r.SkippedCount);
    float before = 0;
    for (size_t i = 0; i < r.Readings.size(); ++i) {
        const Reading &rd = r.Readings[i];
        FUZZ_CHECK(std::isfinite(rd.ElapsedTime) && std::isfinite(rd.FlowRate) && std::isfinite(rd.Volume)
                   && std::isfinite(rd.WaterLevel));
        FUZZ_CHECK(rd.ElapsedTime >= 0);
        FUZZ_CHECK(i == 0 || rd.ElapsedTime > before);
        before = rd.ElapsedTime;
    }
    for (const SkippedLine &sk : r.Skipped) {
        FUZZ_CHECK(sk.Line >= 1 && sk.Line <= lines.size());
        FUZZ_CHECK(!sk.Reason.isEmpty() && sk.Text.size() <= MaxSkippedText);
    }

    // Into a record of the default table, as OK puts them, and evaluated.
    const AppSettings settings = FuzzDefaultSettings();
    TestRecord rec = FuzzSampleRecord(settings);
    rec.TimeUnit = qint16(s.RecordTimeUnit);
    rec.QuantityUnit = qint16(s.RecordQuantityUnit);
    ReplaceReadings(rec, r.Readings);
    FUZZ_CHECK(rec.ReadingCount >= 1 && rec.ReadingCount <= rec.maxData());
    FuzzEvaluateAndDraw(rec, settings, QString(), false);

    // The in-place splitting agrees with the one the window's heads use
    // (blanks after a closing quote aside).
    QList<FieldView> views;
    for (qsizetype i = 0; i < lines.size() && i < 8; ++i) {
        const QStringList fields = SplitFields(lines[i].toString(), sep);
        SplitFieldViews(lines[i], sep, views);
        FUZZ_CHECK(FieldCount(lines[i], sep) == fields.size());
        FUZZ_CHECK(views.size() == fields.size());
        for (qsizetype k = 0; k < views.size(); ++k)
            if (!views[k].Text.contains(QLatin1Char('"')))
                FUZZ_CHECK(views[k].Text.trimmed() == QStringView(fields[k]).trimmed());
    }
    return 0;
}
