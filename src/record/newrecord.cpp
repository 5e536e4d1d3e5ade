/*
 * Puts a test record into its new-record state, and opens a file by running that same reset first,
 * so the reset fields carry nothing over from the previous test.
 */
#include "newrecord.h"
#include "evaluate.h"

QString NewRecordDate(const QDate &today)
{
    // Single M and d give no leading zeros: 5 March 2024 becomes "2024/3/5".
    return today.toString(QStringLiteral("yyyy/M/d"));
}

void ResetForNewRecord(TestRecord &rec, int maxData, const QDate &today)
{
    ResetReadings(rec, maxData);
    rec.TestDate = NewRecordDate(today);
    rec.TestTime.clear();
    rec.Tester.clear();
    rec.SectionDepth[0] = rec.SectionDepth[1] = 0;
    rec.HoleDiameter = DefaultHoleDiameter;
    rec.EquilibriumLevel = 0;
    rec.Weather.clear();
    rec.BoundaryDistance[0].clear();
    rec.BoundaryDistance[1].clear();
    rec.Remarks.clear();
    ClearTestResults(rec);
    rec.LevelAxisTop = rec.LevelAxisBottom = 0;
    rec.ReadingCount = 1;
    rec.SavePath.clear();
    rec.DataChanged = false;
}

ReadResult OpenTestRecord(TestRecord &rec, const QString &path, int maxData, FileError *err)
{
    ResetForNewRecord(rec, maxData, QDate::currentDate());
    // ReadTestFile has no path parameter; the record itself carries the path.
    rec.OpenPath = path;
    const ReadResult result = ReadTestFile(rec, err);
    // The reset emptied SavePath, so a failed read does not leave the previous file's path there.
    if (result == ReadResult::Ok)
        rec.SavePath = path;
    return result;
}
