// Stratum classification files "*.CLM" (and "*.GAN", the same layout): up to
// 21 depth, name records. After the read the results list looks up the
// stratum of test sections, the editor inserts and deletes rows and writes
// the 20 lines back.
#include "support.h"

#include <cmath>

#include "record/listtable.h"
#include "record/stratum.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StratumTable table;
    table.FileName = FuzzWriteInput(QStringLiteral("in.CLM"), data, size);
    FileError err;
    ReadStratumFile(table, &err);

    // Section depths on, between and beyond the boundaries the file gives.
    for (int r = 1; r <= StratumSpareRow; ++r) {
        const float d = table.Rows[r].Depth;
        for (float depth : {d, d - 0.5f, d + 0.5f})
            for (StratumSide side : {StratumSide::Top, StratumSide::Bottom})
                (void)StratumAt(table, depth, side);
    }

    const AppSettings settings = FuzzDefaultSettings();
    TestRecord rec = FuzzSampleRecord(settings);
    rec.SectionDepth[0] = table.Rows[1].Depth;
    rec.SectionDepth[1] = table.Rows[2].Depth;
    ListSetup setup;
    setup.ListTitle = DefaultListTitle();
    FuzzEvaluateAndDraw(rec, settings, QString(), false);
    FuzzListPage(setup, rec, &table, settings);

    // The editor writes rows 1..20; what it writes reads back the same.
    const QStringList lines = StratumFileLines(table);
    FUZZ_CHECK(lines.size() == StratumRowCount);
    StratumTable back;
    const QByteArray bytes = EncodeLines(lines);
    back.FileName = FuzzWriteInput(QStringLiteral("back.CLM"), reinterpret_cast<const uint8_t *>(bytes.constData()),
                                   size_t(bytes.size()));
    FUZZ_CHECK(ReadStratumFile(back));
    for (int r = 1; r <= StratumRowCount; ++r) {
        // Depths a borehole can have keep their value; the names may lose
        // only what the file cannot hold.
        const float d = std::fabs(table.Rows[r].Depth);
        if (d >= 0.1f && d <= 1e7f)
            FUZZ_CHECK(back.Rows[r].Depth == table.Rows[r].Depth);
    }

    for (int r : {1, 10, 20}) {
        InsertStratumRow(table, r);
        DeleteStratumRow(table, r);
    }
    return 0;
}
