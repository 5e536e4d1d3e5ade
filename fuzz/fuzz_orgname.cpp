// "ORGNAME.TXT", the organisation printed on every sheet and list page.
#include "support.h"

#include <QFileInfo>

#include "record/mdlmelko.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzWriteInput(QStringLiteral("ORGNAME.TXT"), data, size);
    // The loader takes the folder, not the file; QFileInfo::path() gives it without the closing
    // slash.
    const QString org = LoadOrganisationName(QFileInfo(path).path() + QLatin1Char('/'));
    FUZZ_CHECK(!org.isEmpty());
    const AppSettings settings = FuzzDefaultSettings();
    TestRecord rec = FuzzSampleRecord(settings);
    // Drawing is on by default. A null name would be replaced by a sample one, so the check above
    // keeps the loaded text on the sheets.
    FuzzEvaluateAndDraw(rec, settings, org);
    return 0;
}
