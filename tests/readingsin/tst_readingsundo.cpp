/*
 * Checks the single undo step for the readings of a test. Remember takes the state before a change
 * and Commit the state after it; Restore goes back only while the record still matches what was
 * committed. The tests change the record between these calls, or change a copy afterwards, to show
 * what counts as a difference.
 */
#include <QtTest>
#include "readingsin/readingsundo.h"

class TstReadingsUndo : public QObject {
    Q_OBJECT
    static TestRecord withTimes(std::initializer_list<float> times)
    {
        TestRecord rec;
        ResetReadings(rec, 100);
        int r = 1;
        for (float t : times)
            rec.Readings[size_t(r++)].ElapsedTime = t;
        // r stands one past the last row filled, so {0, 60} gives 2; an empty list still gives 1.
        rec.ReadingCount = qint16(qMax(1, r - 1));
        return rec;
    }
private slots:
    void restoresTheReadingsBefore()
    {
        TestRecord rec = withTimes({0, 60});
        ReadingsUndo undo;
        undo.Remember(rec);
        rec.Readings[3].ElapsedTime = 120;
        rec.Readings[2].WaterLevel = -1.5f;
        rec.ReadingCount = 3;
        undo.Commit(rec);
        rec.Readings[2].HeadDiff = 0.3f;  // an evaluation changes nothing entered
        QVERIFY(undo.Available(rec));
        // Going back is a change of the record too, so Restore leaves DataChanged set.
        QVERIFY(undo.Restore(rec));
        QCOMPARE(rec.Readings[3].ElapsedTime, 0.0f);
        QCOMPARE(rec.Readings[2].WaterLevel, 0.0f);
        QCOMPARE(rec.ReadingCount, qint16(2));
        QVERIFY(rec.DataChanged);
        QVERIFY(!undo.Available(rec));  // one step only
    }

    void restoresThePipeTopHeightWithThem()
    {
        TestRecord rec = withTimes({0});
        rec.PipeTopHeight = 0.46f;
        ReadingsUndo undo;
        undo.Remember(rec);
        rec.Readings[2].ElapsedTime = 60;
        rec.PipeTopHeight = 0.45f;  // typed in the import window
        undo.Commit(rec);

        // The undo compares contents, so a copy with another height is refused while the unchanged
        // record can still be restored below.
        TestRecord typed = rec;
        typed.PipeTopHeight = 0.5f;  // typed in the main window since
        QVERIFY(!undo.Available(typed));

        QVERIFY(undo.Restore(rec));
        QCOMPARE(rec.PipeTopHeight, 0.46f);
        QCOMPARE(rec.Readings[2].ElapsedTime, 0.0f);
    }

    void notOfferedOnceTheReadingsMovedOn()
    {
        TestRecord rec = withTimes({0});
        ReadingsUndo undo;
        undo.Remember(rec);
        rec.Readings[2].ElapsedTime = 60;
        undo.Commit(rec);

        TestRecord typed = rec;
        typed.Readings[3].ElapsedTime = 90;  // typed after the paste
        // Restore makes the same check as Available: it returns false and leaves the later typing
        // in place.
        QVERIFY(!undo.Restore(typed));
        QCOMPARE(typed.Readings[3].ElapsedTime, 90.0f);

        TestRecord other = rec;
        other.SavePath = QStringLiteral("/data/B-2.CSE");  // another test opened
        QVERIFY(!undo.Available(other));

        TestRecord bigger = rec;
        // The table had 101 entries, row 0 included. A different size alone withdraws the undo,
        // even though the readings entered are the same.
        bigger.Readings.resize(201);  // the table re-created for a new MaxData
        QVERIFY(!undo.Available(bigger));
    }
};

QTEST_GUILESS_MAIN(TstReadingsUndo)
#include "tst_readingsundo.moc"
