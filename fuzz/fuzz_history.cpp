// "PERMITEM.TXT", the drop-down histories of the survey-name, point-name and
// tester fields. After the read the program offers the entries, the user
// picks one (it goes into the record and into the list line), the histories
// are updated and written back at exit. The same texts on the sheets are
// fuzzed by testfile_sheet, whose files hold these fields too.
#include "support.h"

#include "mainwindow/history.h"
#include "record/listtable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = FuzzWriteInput(QStringLiteral("PERMITEM.TXT"), data, size);
    HistoryLists lists;
    FileError err;
    ReadHistoryFile(path, &lists, &err);

    const AppSettings settings = FuzzDefaultSettings();
    TestRecord rec = FuzzSampleRecord(settings);
    rec.SurveyName = lists.Entries[0][0];
    rec.PointName = lists.Entries[1][0];
    rec.Tester = lists.Entries[2][0];
    FuzzEvaluateAndDraw(rec, settings, QString(), false);
    for (int perMetre = 0; perMetre <= 1; ++perMetre)
        for (int e = 0; e <= 1; ++e)
            (void)MakeListRow(rec, nullptr, perMetre == 1, e == 1);

    for (int k = 0; k < HistoryListCount; ++k) {
        FUZZ_CHECK(lists.nonEmpty(k).size() <= HistoryEntryCount);
        const QString picked = lists.Entries[k][HistoryEntryCount - 1];
        UpdateHistoryList(lists.Entries[k], picked);
        UpdateHistoryList(lists.Entries[k], QStringLiteral("新しい入力"));
    }
    FUZZ_CHECK(HistoryFileLines(lists).size() == HistoryListCount * HistoryEntryCount);
    return 0;
}
