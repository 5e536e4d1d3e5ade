/*
 * Checks how a block of copied cells lands in the readings of a test, and how readings survive a
 * copy and paste. block() splits the text with ClipboardRows and drops the rows HeadRowCount
 * counts as heads; PasteReadings then writes the rest into a record and reports the last row
 * filled and the reason for stopping. readings() lists the rows back as time, flow, volume and
 * level, the order of columns 0 to 3 in PasteColumns. The expected values carry the main rule:
 * with time and flow given, the volume is flow times the time since the row before.
 */
#include <QtTest>
#include "readingsin/clipboardrows.h"
#include "readingsin/pastereadings.h"

namespace {
struct Row {
    float t, q, v, h;
};
using Rows = QList<QList<float>>;

// Row 0 holds no reading but is the row before row 1, so a maximum of 15 gives a table of 16
// entries and pastes start at row 1.
TestRecord freshRecord(int maxData = 100)
{
    TestRecord rec;
    ResetReadings(rec, maxData);
    return rec;
}

// The block as the grid pastes it: heads dropped.
QList<QStringList> block(const QString &text)
{
    QList<QStringList> rows = ClipboardRows(text);
    rows.erase(rows.begin(), rows.begin() + HeadRowCount(rows));
    return rows;
}

// Both ends are included, and a last below first gives an empty list. The values stand in column
// order, so they compare directly with the expected rows.
Rows readings(const TestRecord &rec, int first, int last)
{
    Rows out;
    for (int r = first; r <= last; ++r) {
        const Reading &rd = rec.Readings[size_t(r)];
        out << QList<float>{rd.ElapsedTime, rd.FlowRate, rd.Volume, rd.WaterLevel};
    }
    return out;
}
}  // namespace

// The macro has to stand at global scope, so it follows the closed namespace; it lets QFETCH and
// addColumn carry Rows.
Q_DECLARE_METATYPE(Rows)

class TstPasteReadings : public QObject {
    Q_OBJECT
private slots:
    void columns()
    {
        QCOMPARE(PasteColumns(0, 4), (QList<int>{0, 1, 2, 3}));
        // Three cells from the time on are time, flow and level: the volume is skipped because it
        // follows from the flow. Two cells from the flow on skip it likewise, while three from
        // there include it.
        QCOMPARE(PasteColumns(0, 3), (QList<int>{0, 1, 3}));
        QCOMPARE(PasteColumns(0, 2), (QList<int>{0, 1}));
        QCOMPARE(PasteColumns(1, 2), (QList<int>{1, 3}));
        QCOMPARE(PasteColumns(2, 2), (QList<int>{2, 3}));
        QCOMPARE(PasteColumns(1, 3), (QList<int>{1, 2, 3}));
        // Cells to the right of the level have no column and are dropped, so two cells from column
        // 3 give one column and six from column 0 give four.
        QCOMPARE(PasteColumns(3, 2), (QList<int>{3}));
        QCOMPARE(PasteColumns(0, 6), (QList<int>{0, 1, 2, 3}));
    }

    void paste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("startRow");
        QTest::addColumn<int>("startColumn");
        QTest::addColumn<int>("lastPasted");
        QTest::addColumn<int>("stop");
        QTest::addColumn<Rows>("expected");  // rows startRow..startRow+size-1

        // Row 1 is at time 0 and gets volume 0; row 2 gets 10 × (60 - 0) = 600 and row 3 gets 12 ×
        // (120 - 60) = 720.
        QTest::newRow("spreadsheet block, CR LF, flow gives the volume")
            << "0\t10\t-1.5\r\n60\t10\t-1.8\r\n120\t12\t-1.9\r\n" << 1 << 0 << 3 << int(PasteOutcome::Complete)
            << Rows{{0, 10, 0, -1.5f}, {60, 10, 600, -1.8f}, {120, 12, 720, -1.9f}};
        QTest::newRow("trailing empty line and heads")
            << "経過時間(秒)\t秒流量(cc/秒)\t孔内水位\r\n0\t10\t-1.5\r\n60\t10\t-1.8\r\n\r\n" << 1 << 0 << 2
            << int(PasteOutcome::Complete) << Rows{{0, 10, 0, -1.5f}, {60, 10, 600, -1.8f}};
        QTest::newRow("comma separated") << "0,10,-1.5\r\n60,10,-1.8" << 1 << 0 << 2 << int(PasteOutcome::Complete)
                                         << Rows{{0, 10, 0, -1.5f}, {60, 10, 600, -1.8f}};
        QTest::newRow("full-width digits") << "０\t１０\t－１．５\r\n６０\t１０\t－１．８\r\n" << 1 << 0 << 2
                                           << int(PasteOutcome::Complete) << Rows{{0, 10, 0, -1.5f}, {60, 10, 600, -1.8f}};
        // 50 does not come after 60, so row 3 keeps its zeros, and the later row with 120 is not
        // pasted either, although its time would fit.
        QTest::newRow("a decreasing time ends the paste at its row")
            << "0\t10\t-1.5\r\n60\t10\t-1.8\r\n50\t10\t-1.9\r\n120\t10\t-2\r\n" << 1 << 0 << 2
            << int(PasteOutcome::TimeNotAfter) << Rows{{0, 10, 0, -1.5f}, {60, 10, 600, -1.8f}, {0, 0, 0, 0}};
        QTest::newRow("an equal time too") << "0\t1\r\n60\t1\r\n60\t1\r\n" << 1 << 0 << 2
                                           << int(PasteOutcome::TimeNotAfter) << Rows{{0, 1, 0, 0}, {60, 1, 60, 0}, {0, 0, 0, 0}};
        // Here the flow is worked out from the volume and the times already in the table: 600 /
        // (60 - 0) = 10 and 1200 / (120 - 60) = 20.
        QTest::newRow("volumes from the volume column") << "600\t-1.8\r\n1200\t-1.9\r\n" << 2 << 2 << 3
                                                        << int(PasteOutcome::Complete) << Rows{{60, 10, 600, -1.8f}, {120, 20, 1200, -1.9f}};
        QTest::newRow("levels from the level column") << "-2.5\r\n-2.6\r\n" << 1 << 3 << 2 << int(PasteOutcome::Complete)
                                                      << Rows{{0, 0, 0, -2.5f}, {60, 0, 0, -2.6f}};
        // Rows 2 and 3 have times and row 4 has none, so the third level stops the paste. Row 1
        // may be at time 0, as the case before shows.
        QTest::newRow("levels stop at a row without time") << "-2.5\r\n-2.6\r\n-2.7\r\n-2.8\r\n" << 2 << 3 << 3
                                                           << int(PasteOutcome::NoTime) << Rows{{60, 0, 0, -2.5f}, {120, 0, 0, -2.6f}, {0, 0, 0, 0}};
        // What the import refuses, the paste refuses too, at its row.
        QTest::newRow("NaN is no number") << "0\t10\t-1.5\r\n60\tNaN\t-1.8\r\n120\t10\t-2\r\n" << 1 << 0 << 1
                                          << int(PasteOutcome::NoNumber) << Rows{{0, 10, 0, -1.5f}, {0, 0, 0, 0}};
        // 1e400 is beyond the range of a double, so it counts as no number at all and not as a
        // large one.
        QTest::newRow("1e400 is no number") << "0\t10\t-1.5\r\n60\t1e400\t-1.8\r\n" << 1 << 0 << 1
                                            << int(PasteOutcome::NoNumber) << Rows{{0, 10, 0, -1.5f}, {0, 0, 0, 0}};
        QTest::newRow("copied inf is no number") << "0\t10\t-1.5\r\n60\tinf\t-1.8\r\n" << 1 << 0 << 1
                                                 << int(PasteOutcome::NoNumber) << Rows{{0, 10, 0, -1.5f}, {0, 0, 0, 0}};
        // 3.4e38 still fits a float, but times 60 seconds it overflows. The cell itself is a
        // number, so the reason is NotFinite, and the whole row stays zero, its time included.
        QTest::newRow("a flow whose volume is infinite") << "0\t10\t-1.5\r\n60\t3.4e38\t-1.8\r\n" << 1 << 0 << 1
                                                         << int(PasteOutcome::NotFinite) << Rows{{0, 10, 0, -1.5f}, {0, 0, 0, 0}};
        QTest::newRow("empty cells are 0") << "0\t\t-1.5\r\n60\t10\t\r\n" << 1 << 0 << 2 << int(PasteOutcome::Complete)
                                           << Rows{{0, 0, 0, -1.5f}, {60, 10, 600, 0}};
    }
    void paste()
    {
        QFETCH(QString, text);
        QFETCH(int, startRow);
        QFETCH(int, startColumn);
        QFETCH(int, lastPasted);
        QFETCH(int, stop);
        QFETCH(Rows, expected);
        TestRecord rec = freshRecord();
        // Rows 1 to 3 have times already for the pastes that do not start at the time.
        if (startColumn > 0) {
            rec.Readings[2].ElapsedTime = 60;
            rec.Readings[3].ElapsedTime = 120;
        }
        const PasteOutcome out = PasteReadings(rec, startRow, startColumn, block(text), rec.maxData());
        QCOMPARE(out.LastRow, lastPasted);
        QCOMPARE(out.Stop, stop);
        // StopRow means the first row refused, and is compared only when something stopped the
        // paste.
        if (stop != PasteOutcome::Complete)
            QCOMPARE(out.StopRow, lastPasted + 1);
        // Where a paste stops, expected is one row longer than what was pasted: its last row shows
        // that the refused row was left untouched.
        QCOMPARE(readings(rec, startRow, startRow + int(expected.size()) - 1), expected);
    }

    void moreRowsThanTheTable()
    {
        // Twenty rows meet a table for 15. Row 15 takes the line with i = 14, time 14 × 60 = 840,
        // and the table must not grow for the other five.
        TestRecord rec = freshRecord(15);
        QString text;
        for (int i = 0; i < 20; ++i)
            text += QStringLiteral("%1\t10\t-1.5\r\n").arg(i * 60);
        const PasteOutcome out = PasteReadings(rec, 1, 0, block(text), rec.maxData());
        QCOMPARE(out.LastRow, 15);
        QCOMPARE(rec.Readings[15].ElapsedTime, 840.0f);
        QCOMPARE(rec.Readings.size(), size_t(16));
    }

    void copyThenPasteGivesTheSameReadings()
    {
        TestRecord rec = freshRecord();
        // Each row gives a flow or a volume, with 0 for the one to be worked out. A third and 7.7
        // / 30 have no short decimal form, so they show whether the copied text keeps enough
        // digits.
        const QList<QList<float>> typed{{0, 10, 0, -1.5f}, {60, 10.3f, 0, -1.83f}, {90, 0, 7.7f, -1.91f}, {150, 1.0f / 3, 0, -2}};
        for (int i = 0; i < typed.size(); ++i) {
            Reading &rd = rec.Readings[size_t(i) + 1];
            rd.ElapsedTime = typed[i][0];
            const float step = rd.ElapsedTime - rec.Readings[size_t(i)].ElapsedTime;
            // Row 1 has a step of 0, so it must give a flow: dividing a volume by that step would
            // not give a finite flow.
            if (typed[i][1] != 0) {
                rd.FlowRate = typed[i][1];
                rd.Volume = rd.FlowRate * step;
            } else {
                rd.Volume = typed[i][2];
                rd.FlowRate = rd.Volume / step;
            }
            rd.WaterLevel = typed[i][3];
        }
        const QString text = CopyReadings(rec, 1, 4, {"経過時間(秒)(&T)", "秒流量(cc/秒)", "全流量(cc)", "孔内水位ｈ GL m (&L)"});
        QVERIFY(text.startsWith(QStringLiteral("経過時間(秒)(&T)\t")));
        QVERIFY(text.endsWith(QStringLiteral("\r\n")));

        TestRecord back = freshRecord();
        const PasteOutcome out = PasteReadings(back, 1, 0, block(text), back.maxData());
        QCOMPARE(out.LastRow, 4);
        // The inner lists compare with ==, without the tolerance QCOMPARE has for single floats,
        // so a value that differs in its last bit fails.
        QCOMPARE(readings(back, 1, 4), readings(rec, 1, 4));
    }
};

QTEST_GUILESS_MAIN(TstPasteReadings)
#include "tst_pastereadings.moc"
