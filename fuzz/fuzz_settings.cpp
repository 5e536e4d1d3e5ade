// "CSTSET.INI": read over the start-up defaults, then everything that uses
// the settings runs once: a record with MaxData rows is made and evaluated,
// both sheet forms are drawn with the printer values (frame and curve widths,
// colours, mark size), and the settings are written back as text.
#include "support.h"

#include "record/evaluate.h"
#include "record/settings.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (FuzzDrawsSheets)
        FuzzInitGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    AppSettings s = FuzzDefaultSettings();
    const QString path = FuzzWriteInput(QStringLiteral("CSTSET.INI"), data, size);
    FileError err;
    ReadSettingsFile(s, path, &err);

    // Values the program cannot work with never get past the reader.
    FUZZ_CHECK(s.MaxData >= MinMaxData && s.MaxData <= MaxMaxData);
    FUZZ_CHECK(s.TimeUnit >= 0 && s.TimeUnit <= 1);
    FUZZ_CHECK(s.QuantityUnit >= 0 && s.QuantityUnit <= 2);
    FUZZ_CHECK(s.SheetVersion >= 0 && s.SheetVersion <= 1);
    FUZZ_CHECK(s.GraphColor >= 0 && s.GraphColor <= 15);
    FUZZ_CHECK(s.GraphLineCol >= 0 && s.GraphLineCol <= 15);
    FUZZ_CHECK(s.QLineCol >= 0 && s.QLineCol <= 15);

    TestRecord rec = FuzzSampleRecord(s);
    rec.TimeUnit = s.TimeUnit;
    rec.QuantityUnit = s.QuantityUnit;
    FuzzEvaluateAndDraw(rec, s, QString(), FuzzDrawsSheets);

    // Written at exit: every line is "key=value", 14 or 18 of them.
    const QStringList lines = SettingsFileLines(s);
    FUZZ_CHECK(lines.size() == (s.OwnPrinterChoice ? 18 : 14));
    for (const QString &l : lines)
        FUZZ_CHECK(l.contains(QLatin1Char('=')));
    return 0;
}
