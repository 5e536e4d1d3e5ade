// The delivery planner: a results-list set-up ("CNTLIST.DAT") and its boring
// table ("CNTBRG.DAT") as a user's program folder may hold them. Bytes 0-1
// are the length of the boring table (little end first), then the table,
// then the set-up. The series folders are taken below the input's folder
// (a "T" series there holds a few sample tests), so that a path in the
// input cannot send the planner through the machine's folders. After the
// read: the rows, the plan, the check, the list lines, the record lines and
// each boring's exchange document.
#include "support.h"

#include "delivery/delivery.h"
#include "record/testfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString seriesFolder()
{
    static const QString folder = [] {
        const QString path = QFileInfo(FuzzWriteInput(QStringLiteral("seed"), nullptr, 0)).dir().filePath(QStringLiteral("S"));
        QDir().mkpath(path);
        const AppSettings settings = FuzzDefaultSettings();
        TestRecord rec = FuzzSampleRecord(settings);
        for (int n : {0, 1, 3}) {
            rec.SavePath = ListTestFilePath(path, QStringLiteral("T"), n);
            WriteTestFile(rec);
        }
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const size_t split = size >= 2 ? qMin(size - 2, size_t(data[0]) | size_t(data[1]) << 8) : 0;
    const uint8_t *table = size >= 2 ? data + 2 : data;
    const QString tablePath = FuzzWriteInput(QStringLiteral("CNTBRG.DAT"), table, split);
    const QString setupPath =
        FuzzWriteInput(QStringLiteral("CNTLIST.DAT"), table + split, size - (size >= 2 ? 2 : 0) - split);
    const QString base = seriesFolder();

    ListSetup setup;
    LoadListSetup(setup, setupPath);
    for (ListSource &s : setup.SourceRow) {
        QString folder = s.Folder;
        folder.replace(QStringLiteral(".."), QStringLiteral("__"));
        s.Folder = folder.isEmpty() ? base : base + QLatin1Char('/') + folder;
    }
    ExchangeInfo shared;
    ClearExchangeInfo(shared, QStringLiteral("地盤調査株式会社"), QString());
    BoringTable borings = BoringTableFrom(shared);
    ReadBoringTable(borings, tablePath);

    // The table is written back as the user left it: it reads back the same
    // (unless it holds what code page 932 cannot: bytes that were no text).
    const QStringList lines = BoringTableLines(borings);
    FUZZ_CHECK(lines.size() == SourceRowCount);
    const QString back = FuzzWriteInput(QStringLiteral("CNTBRG2.DAT"), nullptr, 0);
    QString lost;
    if (WriteBoringTable(borings, back, nullptr, &lost) && lost.isEmpty()) {
        BoringTable again = BoringTableFrom(shared);
        FUZZ_CHECK(ReadBoringTable(again, back));
        FUZZ_CHECK(BoringTableLines(again) == lines);
    }

    const QVector<DeliveryRow> rows = DeliveryRowsOf(setup, borings);
    for (const DeliveryRow &r : rows)
        FUZZ_CHECK(r.BoringNumber >= 1 && r.BoringNumber <= BoringNumberMax);
    (void)DeliveryRowsProblem(rows);

    const AppSettings settings = FuzzDefaultSettings();
    const DeliveryPlan plan = PlanDelivery(rows, base + QStringLiteral("/out"), settings);
    const QVector<DeliveryFinding> findings = CheckDelivery(plan, shared, QStringLiteral("地盤調査株式会社"));
    for (const DeliveryFinding &f : findings)
        FUZZ_CHECK(!FindingLine(f).isEmpty());
    const ListTable list = DeliveryListTable(plan, setup, settings);
    FUZZ_CHECK(list.ListRowCount == plan.TestCount());
    FUZZ_CHECK(DeliveryRecordLines(plan).size() == 1 + plan.TestCount());
    for (const DeliveryBoring &b : plan.Borings) {
        FUZZ_CHECK(!b.Tests.isEmpty());
        const ExchangeInfo info = BoringExchangeInfo(shared, b.Row);
        FUZZ_CHECK(info.Hyodai[HyodaiField::FolderName] == b.FolderName);
        const QStringList doc = DeliveryExchangeDocument(b.Tests.first().Record, settings, info);
        FUZZ_CHECK(doc.contains(QStringLiteral("      <フォルダ名>") + b.FolderName + QStringLiteral("</フォルダ名>")));
    }
    return 0;
}
