// Text from the clipboard pasted into the readings: split into rows and
// cells as a spreadsheet copies them, the head rows dropped, and pasted from
// the row and column of the first byte. The paste stores only numbers, in
// order, finite; what it copies out again pastes back to the same values.
#include "support.h"

#include <cmath>

#include "readingsin/clipboardrows.h"
#include "readingsin/pastereadings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QList<QStringList> rows = ClipboardRows(text);
    const int heads = HeadRowCount(rows);
    FUZZ_CHECK(heads >= 0 && heads <= rows.size());
    rows.erase(rows.begin(), rows.begin() + heads);
    (void)IsCellBlock(text);

    const AppSettings settings = FuzzDefaultSettings();
    TestRecord rec = FuzzSampleRecord(settings);
    const int startRow = 1 + (data[0] >> 2) % 10;
    const int startColumn = data[0] & 3;
    const PasteOutcome out = PasteReadings(rec, startRow, startColumn, rows, rec.maxData());
    FUZZ_CHECK(out.LastRow <= rec.maxData());
    FUZZ_CHECK(out.LastRow >= out.FirstRow - 1);
    for (int r = 1; r <= rec.maxData(); ++r) {
        const Reading &rd = rec.Readings[size_t(r)];
        FUZZ_CHECK(std::isfinite(rd.ElapsedTime) && std::isfinite(rd.FlowRate) && std::isfinite(rd.Volume)
                   && std::isfinite(rd.WaterLevel));
    }
    if (startColumn == 0)
        for (int r = qMax(2, out.FirstRow); r <= out.LastRow; ++r)
            FUZZ_CHECK(rec.Readings[size_t(r)].ElapsedTime > rec.Readings[size_t(r - 1)].ElapsedTime);

    // Copy, then paste into a fresh record: the same readings.
    if (out.rows() > 0) {
        const QString copied = CopyReadings(rec, 1, out.LastRow, {QStringLiteral("時間"), QStringLiteral("流量"),
                                                                  QStringLiteral("水量"), QStringLiteral("水位")});
        QList<QStringList> back = ClipboardRows(copied);
        back.erase(back.begin(), back.begin() + HeadRowCount(back));
        TestRecord again = FuzzSampleRecord(settings);
        const PasteOutcome o2 = PasteReadings(again, 1, 0, back, again.maxData());
        if (o2.Stop == PasteOutcome::Complete) {
            for (int r = 1; r <= out.LastRow; ++r) {
                FUZZ_CHECK(again.Readings[size_t(r)].ElapsedTime == rec.Readings[size_t(r)].ElapsedTime);
                FUZZ_CHECK(again.Readings[size_t(r)].WaterLevel == rec.Readings[size_t(r)].WaterLevel);
            }
        }
    }
    return 0;
}
