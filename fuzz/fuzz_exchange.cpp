// "CSTEXCH.INI", what the exchange file needs beyond the test record: 15
// field lines and 3 code lines. After the read the exchange window shows the
// values and the XML document is built from them and the record.
#include "support.h"

#include "record/exchangeinfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzWriteInput(QStringLiteral("CSTEXCH.INI"), data, size);
    const AppSettings settings = FuzzDefaultSettings();
    TestRecord rec = FuzzSampleRecord(settings);
    ExchangeInfo info;
    ClearExchangeInfo(info, QStringLiteral("地盤調査株式会社"), rec.PointName);
    ReadExchangeIni(info, path);

    for (int i = 0; i < ExchangeCodeCount; ++i)
        FUZZ_CHECK(ExchangeCodeEntries(i).contains(info.Code[i]));

    const QStringList doc = BuildExchangeDocument(rec, settings, info);
    const QByteArray bytes = ExchangeDocumentBytes(doc);
    FUZZ_CHECK(!bytes.isEmpty());

    // Written back as 18 lines, one value each.
    const QStringList lines = ExchangeIniLines(info);
    FUZZ_CHECK(lines.size() == ExchangeIniLineCount);
    for (const QString &l : lines)
        FUZZ_CHECK(!l.contains(QLatin1Char('\r')) && !l.contains(QLatin1Char('\n')));
    return 0;
}
