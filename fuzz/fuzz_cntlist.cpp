// "CNTLIST.DAT", the results-list set-up: the title and five rows of folder,
// file prefix and stratum file. After the read the list is compiled (one
// line per test file; here one line from a sample record), written as text
// and drawn on its first page.
#include "support.h"

#include "record/listtable.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInitGui();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzWriteInput(QStringLiteral("CNTLIST.DAT"), data, size);
    ListSetup setup;
    setup.ListTitle = DefaultListTitle();
    LoadListSetup(setup, path);

    for (const ListSource &row : setup.SourceRow)
        for (int n : {0, 99})
            (void)ListTestFilePath(row.Folder, row.FilePrefix, n);

    // The set-up is saved as the user left it: each text reads back exactly.
    const QStringList lines = ListSetupFileLines(setup);
    FUZZ_CHECK(lines.size() == 1 + SourceRowCount);
    FUZZ_CHECK(ListSetupFields(lines.at(0)).value(0) == setup.ListTitle);
    for (int i = 0; i < SourceRowCount; ++i) {
        const QStringList f = ListSetupFields(lines.at(i + 1));
        FUZZ_CHECK(f.size() == 3);
        FUZZ_CHECK(f.at(0) == setup.SourceRow[i].Folder);
        FUZZ_CHECK(f.at(1) == setup.SourceRow[i].FilePrefix);
        FUZZ_CHECK(f.at(2) == setup.SourceRow[i].StratumFile);
    }

    const AppSettings settings = FuzzDefaultSettings();
    TestRecord rec = FuzzSampleRecord(settings);
    for (int perMetre = 0; perMetre <= 1; ++perMetre) {
        setup.FlowPerMetre = perMetre == 1;
        FuzzListPage(setup, rec, nullptr, settings);
    }
    return 0;
}
