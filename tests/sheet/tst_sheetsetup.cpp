// The prepared sheet: grids, pages and their labels, the texts of the cells,
// the values switched between preview and printer, and the graph axes.
#include <QtTest>

#include "support/support_record.h"
#include "sheet/sheetaxes.h"
#include "sheet/sheetstate.h"

namespace {

// The record comes by non-const reference because preparing it writes back: cells2003 reads
// rec.FlowQ0 afterwards. The settings are a temporary built for the version, so a test that needs
// altered settings makes its own copy. The 0.5f is the preview's font scale, which
// previewAndPrinterValues expects to find in FontScale.
SheetState Prepared(TestRecord &rec, qint16 version, const SheetPaper &paper = SheetPaper())
{
    SheetState s;
    PrepareDataSheet(s, rec, SampleSettings(version), paper, 0.5f);
    return s;
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and its
// partner then runs once for each row. The names given to QFETCH and QTEST must match the columns
// added there, and so must the types.
class TstSheetSetup : public QObject {
    Q_OBJECT
private slots:
    void pagination_data();
    void pagination();
    void pageLabelFollowsPage();
    void grids();
    void cells2003();
    void cells1995();
    void groupedFlow_data();
    void groupedFlow();
    void otherVersionPreparesOnlyCommonCells();
    void previewAndPrinterValues();
    void timeAxis_data();
    void timeAxis();
    void flowAxis_data();
    void flowAxis();
    void unscalableAxesFallBack();
    void levelAxisWithCoincidingEnds();
};

// The rows sit on both sides of a page break: 26 readings fill a 2003 page and 24 a 1995 page, and
// one more opens page two. For 60 readings the 2003 pages hold 1 to 26, 27 to 52 and 53 to 60, so
// the last page starts at 53. A single page has an empty label.
void TstSheetSetup::pagination_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("lastFirst");
    QTest::addColumn<int>("lastLast");
    QTest::addColumn<QString>("label");
    QTest::newRow("2003 26") << 0 << 26 << 1 << 1 << 26 << "";
    QTest::newRow("2003 27") << 0 << 27 << 2 << 27 << 27 << "1/2";
    QTest::newRow("2003 60") << 0 << 60 << 3 << 53 << 60 << "1/3";
    QTest::newRow("1995 24") << 1 << 24 << 1 << 1 << 24 << "";
    QTest::newRow("1995 25") << 1 << 25 << 2 << 25 << 25 << "1/2";
    QTest::newRow("2003 2") << 0 << 2 << 1 << 1 << 2 << "";
}

void TstSheetSetup::pagination()
{
    QFETCH(int, version);
    QFETCH(int, count);
    TestRecord rec = SampleRecord(count, qint16(version));
    // Guards the test data itself: a sample with another number of readings would make the page
    // figures below meaningless.
    QCOMPARE(int(rec.ReadingCount), count);
    SheetState s = Prepared(rec, qint16(version));
    QTEST(int(s.PageCount), "pages");
    QCOMPARE(int(s.PageRanges.size()), int(s.PageCount));
    // Pages and readings both count from 1, and a range includes both its ends.
    QCOMPARE(s.pageRange(1).first, 1);
    QTEST(s.pageRange(s.PageCount).first, "lastFirst");
    QTEST(s.pageRange(s.PageCount).second, "lastLast");
    QTEST(s.PageLabel, "label");
    QCOMPARE(int(s.PageNo), 1);
}

// The label is a stored text, so changing PageNo alone does not renew it; SetPageLabel has to
// follow. With 27 readings, the fewest that need a second 2003 page, the label goes from "1/2" to
// "2/2".
void TstSheetSetup::pageLabelFollowsPage()
{
    TestRecord rec = SampleRecord(27);
    SheetState s = Prepared(rec, 0);
    s.PageNo = 2;
    SetPageLabel(s);
    QCOMPARE(s.PageLabel, QStringLiteral("2/2"));
}

// Pins the column and row positions of both forms in millimetres. Some rows follow from others: 26
// rows of 4.7 below 80 end at 202.2 on the 2003 form, and 12 rows of 5.8 below 65 end at 134.6 on
// the 1995 form. A change of pitch or row count therefore has to agree with these tables.
void TstSheetSetup::grids()
{
    TestRecord rec = SampleRecord(5);
    SheetState a = Prepared(rec, 0);
    const float x03[13] = {0, 20, 33, 40, 60, 100, 65, 99, 145, 144, 178, 80, 175};
    const float y03[13] = {0, 10, 20, 30, 61.5f, 80, 81, 131, 166, 216, 202.2f, 235.1f, 269.1f};
    for (int i = 0; i < 13; ++i) {
        QCOMPARE(a.ColX[i], x03[i]);
        // The tolerance is absolute because the first expected position is 0, where a relative
        // comparison would leave no room at all. The message gives the index that failed.
        QVERIFY2(qAbs(a.RowY[i] - y03[i]) < 1e-4f, qPrintable(QString::number(i)));
    }
    QCOMPARE(a.RowPitch, 4.7f);
    QCOMPARE(a.CondRowPitch, 4.5f);
    QCOMPARE(int(a.RowsPerPage), 26);

    SheetState b = Prepared(rec, 1);
    const float x95[12] = {0, 20, 33, 40, 60, 16, 93, 120, 147, 153, 180, 166};
    const float y95[12] = {0, 10, 20, 30, 53.2f, 65, 141.2f, 221.2f, 134.6f, 214.6f, 233.2f, 264.2f};
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(b.ColX[i], x95[i]);
        QVERIFY2(qAbs(b.RowY[i] - y95[i]) < 1e-4f, qPrintable(QString::number(i)));
    }
    QCOMPARE(b.RowPitch, 5.8f);
    // Twelve rows, yet pagination puts 24 readings on one 1995 page, so RowsPerPage is not the
    // number of readings a page takes on this form.
    QCOMPARE(int(b.RowsPerPage), 12);
}

// Compares the finished cell texts, so the rounding and the number of decimals are part of what is
// checked. Lengths here carry two or three decimals, as in "1.00" for the section from 12.50 to
// 13.50.
void TstSheetSetup::cells2003()
{
    TestRecord rec = SampleRecord(20);
    SheetState s = Prepared(rec, 0);
    QCOMPARE(s.cell(1, 0), QStringLiteral("ＪＧＳ　１３１４"));
    QCOMPARE(s.cell(2, 0), QStringLiteral("単孔を利用した透水試験(定常法)"));
    QCOMPARE(s.cell(2, 1), rec.SurveyName);
    QCOMPARE(s.cell(4, 2), rec.Tester);
    QCOMPARE(s.cell(3, 3), QStringLiteral("揚水／注水"));
    QCOMPARE(s.cell(3, 4), QStringLiteral("12.50～13.50"));
    QCOMPARE(s.cell(3, 5), QStringLiteral("1.00"));
    QCOMPARE(s.cell(6, 4), QStringLiteral("0.50"));
    QCOMPARE(s.cell(6, 5), QStringLiteral("2.50"));
    QCOMPARE(s.cell(6, 6), QString());
    QCOMPARE(s.cell(3, 7), QStringLiteral("-3.250"));
    QCOMPARE(s.cell(6, 7), QStringLiteral("0.066"));
    QCOMPARE(s.cell(2, 8), QStringLiteral("Ｑ0 ｍ3/s"));
    // Readings are stored from index 1, so number 20 is the last of the twenty.
    const Reading &last = rec.Readings[20];
    QCOMPARE(s.cell(6, 8), QString::number(double(last.WaterLevel), 'f', 3));
    QCOMPARE(s.cell(6, 9), QString::number(double(last.HeadDiff), 'f', 3));
    QCOMPARE(s.cell(5, 11), QStringLiteral("流量Ｑ　"));
    QCOMPARE(s.cell(5, 13), QStringLiteral("透水係数 ｋ"));
    // The sheet's Q0 is the last flow rate in m3/s, written back to the record.
    QCOMPARE(rec.FlowQ0, float(double(last.FlowRate) * 1e-6));
}

// The 1995 form shows several figures a hundred times larger than the 2003 form and with one
// decimal: 1.00 becomes 100.0, 0.066 becomes 6.6 and -3.250 becomes -325.0.
void TstSheetSetup::cells1995()
{
    TestRecord rec = SampleRecord(20, 1);
    rec.TestMethod = 1;
    rec.AquiferClass = 0;
    rec.Readings[20].FlowRate = 12.34f;
    SheetState s = Prepared(rec, 1);
    QCOMPARE(s.cell(2, 0), QStringLiteral("ボーリング孔を利用した透水試験(定常法)"));
    QCOMPARE(s.cell(3, 3), QStringLiteral("注水法"));
    QCOMPARE(s.cell(6, 3), QStringLiteral("10:30"));
    QCOMPARE(s.cell(3, 4), QStringLiteral("12.50～13.50"));
    QCOMPARE(s.cell(6, 4), QStringLiteral("100.0"));
    QCOMPARE(s.cell(9, 4), QStringLiteral("6.6"));
    QCOMPARE(s.cell(1, 5), QStringLiteral("定常時の流量 "));
    QCOMPARE(s.cell(3, 5), QStringLiteral("12.3"));
    QCOMPARE(s.cell(9, 5), QStringLiteral("-325.0"));
    QCOMPARE(s.cell(3, 6), QStringLiteral("被　圧"));
    QCOMPARE(s.cell(9, 6), rec.KText);
    QCOMPARE(s.cell(1, 9), QStringLiteral("sec"));
    QCOMPARE(s.cell(4, 8), QStringLiteral("水　位　差ｓ"));
}

// Seven decimals with a comma after every third one: 0.0001234 becomes 0.000,123,4. The last row
// has an eighth decimal, so 0.00001235 has to round up to 0.000,012,4 and not be truncated to end
// in 3.
void TstSheetSetup::groupedFlow_data()
{
    QTest::addColumn<float>("q0");
    QTest::addColumn<QString>("text");
    QTest::newRow("example") << 0.0001234f << "0.000,123,4";
    QTest::newRow("zero") << 0.0f << "0.000,000,0";
    QTest::newRow("one litre a second") << 0.001f << "0.001,000,0";
    QTest::newRow("rounds the seventh") << 0.00001235f << "0.000,012,4";
}

void TstSheetSetup::groupedFlow()
{
    QFETCH(float, q0);
    QTEST(GroupedFlowText(q0), "text");
}

// Version 2 is neither of the two forms. The common cells, such as the survey name, are still
// filled, while the form's own cells stay empty. Thirty readings are more than a page of either
// form holds, so two pages are expected.
void TstSheetSetup::otherVersionPreparesOnlyCommonCells()
{
    TestRecord rec = SampleRecord(30);
    SheetState s = Prepared(rec, 2);
    QCOMPARE(s.cell(2, 1), rec.SurveyName);
    QCOMPARE(s.cell(1, 3), QString());
    QCOMPARE(s.cell(5, 13), QString());
    QCOMPARE(int(s.PageCount), 2);
}

// Follows one state from preview to printer values and back, to show that each switch replaces
// what the other one set.
void TstSheetSetup::previewAndPrinterValues()
{
    TestRecord rec = SampleRecord(5);
    SheetPaper paper;  // A4 with 4.2 mm margins left and right, 5 mm top and bottom
    paper.PrintableWidth = 210 - 8.4;
    paper.PrintableHeight = 297 - 10;
    SheetState s = Prepared(rec, 0, paper);
    // 201.6 mm can be printed and 185 is taken off, which leaves 16.6. The unprintable rest of the
    // width, 8.4 mm, is halved to 4.2. The preview adds such halves to its origin, giving 18 for
    // the top (13 + 5) and 20.8 for the left, while the printer values leave them out.
    QCOMPARE(s.PrintLeftBase, float(201.6 - 185));
    QCOMPARE(s.HalfUnprintableWidth, 4.2f);
    QCOMPARE(s.HalfUnprintableHeight, 5.0f);
    QCOMPARE(s.FontScale, 0.5f);
    QCOMPARE(s.PageTop, 18.0f);
    QCOMPARE(s.PageLeft, s.PrintLeftBase + 4.2f);
    QCOMPARE(int(s.ThinFrameWidth), 1);
    QCOMPARE(int(s.ThickFrameWidth), 2);

    AppSettings set = SampleSettings();
    set.WakuWidth1 = 2.5f;  // rounds to the even neighbour
    set.WakuWidth2 = 0;     // a line is at least one dot wide
    SetPrinterValues(s, set);
    QCOMPARE(s.FontScale, 1.0f);
    QCOMPARE(s.PageTop, 13.0f);
    QCOMPARE(s.PageLeft, s.PrintLeftBase);
    QCOMPARE(int(s.ThinFrameWidth), 2);
    QCOMPARE(int(s.ThickFrameWidth), 1);
    QCOMPARE(int(s.CurveWidth), int(set.GraphLineWid));
    QCOMPARE(int(s.FlowCurveWidth), int(set.QLineWid));

    SetPreviewValues(s);
    QCOMPARE(s.FontScale, 0.5f);
    QCOMPARE(s.PageTop, 18.0f);
    QCOMPARE(int(s.CurveWidth), 1);
    QCOMPARE(int(s.FlowCurveWidth), 2);
}

// The axis ends at the first step that is not below the largest time; the rows reach 1.5, 3, 6,
// 7.5 and 15 times a power of ten. So 1800 s gives 3000 in 6 divisions of 500, and 80 s gives 150
// in 7.5 divisions of 20. A time lying exactly on a step keeps it.
void TstSheetSetup::timeAxis_data()
{
    QTest::addColumn<float>("tmax");
    QTest::addColumn<int>("timeUnit");
    QTest::addColumn<float>("axisMax");
    QTest::addColumn<float>("divisions");
    QTest::newRow("600 s") << 600.0f << 0 << 600.0f << 6.0f;
    QTest::newRow("1800 s") << 1800.0f << 0 << 3000.0f << 6.0f;
    QTest::newRow("80 s") << 80.0f << 0 << 150.0f << 7.5f;
    QTest::newRow("r 3 takes 3") << 300.0f << 0 << 300.0f << 6.0f;
    QTest::newRow("r 1.5 takes 1.5") << 150.0f << 0 << 150.0f << 3.0f;
    QTest::newRow("r 7.5 takes 7.5") << 750.0f << 0 << 750.0f << 7.5f;
    QTest::newRow("1000 s falls a decade") << 1000.0f << 0 << 1500.0f << 7.5f;
    QTest::newRow("30 min in seconds") << 30.0f << 1 << 3000.0f << 6.0f;
}

void TstSheetSetup::timeAxis()
{
    QFETCH(float, tmax);
    QFETCH(int, timeUnit);
    TestRecord rec = SampleRecord(10);
    rec.TimeUnit = qint16(timeUnit);
    // The times rise evenly, so the last reading holds tmax itself.
    for (int k = 1; k <= 10; ++k)
        rec.Readings[size_t(k)].ElapsedTime = tmax * float(k) / 10;
    SheetState s;
    ScaleSheetGraphs(s, rec);
    QTEST(s.SheetTimeMax, "axisMax");
    QTEST(s.SheetTimeDivisions, "divisions");
    // Both scalings must end the time axis at the same value, so one column serves for the two.
    SheetState t;
    ScaleSheetGraphs1995(t, rec);
    QTEST(t.SheetTimeMax, "axisMax");
}

// The flow is given in the units its row selects and the axis is in m3/s. With units 0 and 0, 24
// cm3/s is 2.4e-5 and the axis ends at 4e-5. In litres and minutes, 0.54 is 540 cm3 in 60 s, or 9
// cm3/s, so that row must give the same axis as the one before it.
void TstSheetSetup::flowAxis_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<float>("flow");  // largest flow rate in cm3/s
    QTest::addColumn<int>("quantityUnit");
    QTest::addColumn<int>("timeUnit");
    QTest::addColumn<float>("axisMax");
    QTest::addColumn<float>("divisions");
    QTest::newRow("2003 2.4e-5") << 0 << 24.0f << 0 << 0 << 4e-5f << 4.0f;
    QTest::newRow("2003 r 2 takes 2") << 0 << 2.0f << 2 << 0 << 2.0f << 4.0f;
    QTest::newRow("2003 r 9") << 0 << 90.0f << 0 << 0 << 1e-4f << 5.0f;
    QTest::newRow("2003 r 4.5") << 0 << 45.0f << 0 << 0 << 5e-5f << 5.0f;
    QTest::newRow("1995 1.7e-4, f 2") << 1 << 170.0f << 0 << 0 << 2e-4f << 4.0f;
    QTest::newRow("1995 9e-6, f 16") << 1 << 9.0f << 0 << 0 << 1.6e-5f << 3.2f;
    QTest::newRow("1995 same in l/min") << 1 << 0.54f << 1 << 1 << 1.6e-5f << 3.2f;
    QTest::newRow("1995 r 1.6 takes 1.6") << 1 << 1.6f << 2 << 0 << 1.6f << 3.2f;
}

void TstSheetSetup::flowAxis()
{
    QFETCH(int, version);
    QFETCH(float, flow);
    QFETCH(int, quantityUnit);
    QFETCH(int, timeUnit);
    QFETCH(float, axisMax);
    TestRecord rec = SampleRecord(6, qint16(version));
    rec.QuantityUnit = qint16(quantityUnit);
    rec.TimeUnit = qint16(timeUnit);
    for (int k = 1; k <= 6; ++k)
        rec.Readings[size_t(k)].FlowRate = flow * float(k) / 6;
    SheetState s;
    if (version == 0)
        ScaleSheetGraphs(s, rec);
    else
        ScaleSheetGraphs1995(s, rec);
    // A tolerance relative to the expected value, since the axis ends range from 1.6e-5 to 2.
    QVERIFY2(qAbs(s.SheetFlowMax - axisMax) <= axisMax * 1e-6f,
             qPrintable(QString::number(double(s.SheetFlowMax))));
    QTEST(s.SheetFlowDivisions, "divisions");
}

void TstSheetSetup::unscalableAxesFallBack()
{
    // A last time of zero or below, flows all zero: fallback axes, never NaN.
    TestRecord rec = SampleRecord(4);
    rec.Readings[4].ElapsedTime = -5;
    for (int k = 1; k <= 4; ++k)
        rec.Readings[size_t(k)].FlowRate = 0;
    SheetState s;
    ScaleSheetGraphs(s, rec);
    QCOMPARE(s.SheetTimeMax, 300.0f);  // the largest positive time, 180 s
    QCOMPARE(s.SheetFlowMax, 1e-5f);
    QCOMPARE(s.SheetFlowDivisions, 5.0f);

    for (int k = 1; k <= 4; ++k)
        rec.Readings[size_t(k)].ElapsedTime = -float(k);
    // The state is reused on purpose: it still holds 300 and 1e-5 from the scaling above, so these
    // values also show that the fallback overwrites earlier results.
    ScaleSheetGraphs1995(s, rec);
    QCOMPARE(s.SheetTimeMax, 150.0f);
    QCOMPARE(s.SheetTimeDivisions, 7.5f);
    QCOMPARE(s.SheetFlowMax, 1.6e-5f);

    // One reading: nothing is scaled, the prepared fallback stays.
    TestRecord one = SampleRecord(1);
    // This state has not been through PrepareDataSheet, so 150 and 1e-5 do not depend on a
    // prepared sheet.
    SheetState f;
    ScaleSheetGraphs(f, one);
    QCOMPARE(f.SheetTimeMax, 150.0f);
    QCOMPARE(f.SheetFlowMax, 1e-5f);
}

// An axis whose two ends coincide has no height to divide, so it is widened both ways. Two zeros
// become 1 and -1, and two values of -3 become 0 and -6, which is 3 each way. Ends that differ are
// kept along with the record's own divisions.
void TstSheetSetup::levelAxisWithCoincidingEnds()
{
    TestRecord rec;
    SheetLevelAxis a = LevelAxisOf(rec);
    QCOMPARE(a.Top, 1.0f);
    QCOMPARE(a.Bottom, -1.0f);
    QCOMPARE(a.Divisions, 4.0f);
    rec.LevelAxisTop = rec.LevelAxisBottom = -3;
    a = LevelAxisOf(rec);
    QCOMPARE(a.Top, 0.0f);
    QCOMPARE(a.Bottom, -6.0f);
    rec.LevelAxisTop = 0;
    rec.LevelAxisBottom = -5;
    rec.LevelAxisDivisions = 5;
    a = LevelAxisOf(rec);
    QCOMPARE(a.Bottom, -5.0f);
    QCOMPARE(a.Divisions, 5.0f);
}

// The moc file is included below because the Q_OBJECT class is declared in this source and not in
// a header.
QTEST_MAIN(TstSheetSetup)
#include "tst_sheetsetup.moc"
