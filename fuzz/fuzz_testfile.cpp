// Test files as users get them: "CST002", "CST001" and the pumping-test
// program's files with and without the "AQT001" header. The first input byte
// chooses the extension (bit 0: ".CSE" or ".AQT") and the size of the
// readings table (the other bits: 0 the default 100 rows, else 2-128), so
// that short inputs reach the end of the table; the rest is the file.
#include "support.h"

#include <cmath>
#include <cstdio>

#include "record/evaluate.h"
#include "record/listtable.h"
#include "record/testfile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (FuzzDrawsSheets)
        FuzzInitGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool pumping = data[0] & 1;
    const int rows = data[0] >> 1;
    AppSettings settings = FuzzDefaultSettings();
    settings.MaxData = qint16(rows == 0 ? 100 : rows + 1);

    TestRecord rec;
    ResetReadings(rec, settings.MaxData);
    rec.OpenPath = FuzzWriteInput(pumping ? QStringLiteral("in.AQT") : QStringLiteral("in.CSE"), data + 1, size - 1);
    FileError err;
    const ReadResult r = ReadTestFile(rec, &err);
    static const bool verbose = qEnvironmentVariableIsSet("FUZZ_VERBOSE");
    if (verbose)
        std::fprintf(stderr, "read %d (%s) readings %d\n", int(r), qPrintable(err.Description), rec.ReadingCount);

    // The reader never leaves more readings than the table holds, nor a unit
    // or class code that indexes nothing.
    FUZZ_CHECK(int(rec.Readings.size()) == settings.MaxData + 1);
    FUZZ_CHECK(rec.ReadingCount >= 0 && rec.ReadingCount <= rec.maxData());
    if (r == ReadResult::Error)
        FUZZ_CHECK(err.isSet() && err.Path == rec.OpenPath);
    if (r == ReadResult::Ok) {
        FUZZ_CHECK(rec.TimeUnit == 0 || rec.TimeUnit == 1);
        FUZZ_CHECK(rec.QuantityUnit >= 0 && rec.QuantityUnit <= 2);
        FUZZ_CHECK(rec.TestMethod == 0 || rec.TestMethod == 1);
        FUZZ_CHECK(rec.AquiferClass == 0 || rec.AquiferClass == 1);
    }

    // What the Open command and the results list do next, whatever the read
    // gave: the partly read record is shown, evaluated and printed too.
    FuzzEvaluateAndDraw(rec, settings, QString(), FuzzDrawsSheets);
    FUZZ_CHECK(rec.ReadingCount >= 1 && rec.ReadingCount <= rec.maxData());
    for (int perMetre = 0; perMetre <= 1; ++perMetre)
        for (int e = 0; e <= 1; ++e)
            (void)MakeListRow(rec, nullptr, perMetre == 1, e == 1);

    // A record that was read is saved again by the Save command: the writer
    // must take whatever the reader let in, and its file must read back.
    if (r == ReadResult::Ok) {
        const QByteArray bytes = TestFileBytes(rec);
        TestRecord back;
        ResetReadings(back, settings.MaxData);
        back.OpenPath = FuzzWriteInput(QStringLiteral("back.CSE"), reinterpret_cast<const uint8_t *>(bytes.constData()),
                                       size_t(bytes.size()));
        FileError backErr;
        FUZZ_CHECK(ReadTestFile(back, &backErr) == ReadResult::Ok);
        FUZZ_CHECK(back.ReadingCount == qMin<int>(rec.ReadingCount, rec.maxData()));

        // Opened and saved, a file keeps every value. Texts lose only what
        // the file cannot hold: a double quote becomes "＂", an undecodable
        // byte (U+FFFD) "?".
        const auto stored = [](QString t) {
            t.replace(QLatin1Char('"'), QChar(0xFF02));
            t.replace(QChar(0xFFFD), QLatin1Char('?'));
            return t;
        };
        FUZZ_CHECK(back.SurveyName == stored(rec.SurveyName));
        FUZZ_CHECK(back.PointName == stored(rec.PointName));
        FUZZ_CHECK(back.TestDate == stored(rec.TestDate));
        FUZZ_CHECK(back.TestTime == stored(rec.TestTime));
        FUZZ_CHECK(back.Tester == stored(rec.Tester));
        FUZZ_CHECK(back.Weather == stored(rec.Weather));
        FUZZ_CHECK(back.Remarks == stored(rec.Remarks));
        FUZZ_CHECK(back.BoundaryDistance[0] == stored(rec.BoundaryDistance[0]));
        FUZZ_CHECK(back.BoundaryDistance[1] == stored(rec.BoundaryDistance[1]));
        FUZZ_CHECK(back.SectionDepth[0] == rec.SectionDepth[0] && back.SectionDepth[1] == rec.SectionDepth[1]);
        FUZZ_CHECK(back.HoleDiameter == rec.HoleDiameter && back.PipeTopHeight == rec.PipeTopHeight);
        FUZZ_CHECK(back.EquilibriumLevel == rec.EquilibriumLevel);
        FUZZ_CHECK(back.EquilibriumTiming == rec.EquilibriumTiming && back.TestMethod == rec.TestMethod);
        FUZZ_CHECK(back.AquiferClass == rec.AquiferClass);
        FUZZ_CHECK(back.QuantityUnit == rec.QuantityUnit && back.TimeUnit == rec.TimeUnit);
        for (int i = 1; i <= back.ReadingCount; ++i) {
            const Reading &a = rec.Readings[size_t(i)], &b = back.Readings[size_t(i)];
            FUZZ_CHECK(b.ElapsedTime == a.ElapsedTime && b.WaterLevel == a.WaterLevel);
            // A flow rate the pumping-test layout derives can overflow; the
            // writer puts 0 for it.
            FUZZ_CHECK(b.FlowRate == a.FlowRate || !std::isfinite(a.FlowRate));
        }
    }
    return 0;
}
