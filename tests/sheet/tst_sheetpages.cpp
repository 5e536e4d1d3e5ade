// The drawn pages of both forms on a recording canvas: what is struck out,
// which formula, k and its exponent, axis labels, dimension texts, remarks
// flow, fitting of long names, the rows of each page, and sheets whose axes
// cannot be scaled.
#include <QtTest>
#include <cmath>
#include <thread>
#include <vector>

#include "support/support_record.h"
#include "canvas/canvas.h"
#include "support/recordingcanvas.h"
#include "sheet/sheetaxes.h"
#include "sheet/sheetdraw.h"
#include "sheet/sheetstate.h"

namespace {

// The organisation name Draw passes on for the foot of the page. drawingOrder2003 and both layout
// tables look for this same text, so a change here must be made in the tables' rows too.
const QString Organisation = QStringLiteral("株式会社　メルコ地質");

// Draws page `page` of rec as the printer would, on a recording canvas.
std::unique_ptr<RecordingCanvas> Draw(TestRecord &rec, qint16 version, int page = 1,
                                      RecordingCanvas *onto = nullptr)
{
    // A canvas is made and returned even when the caller passes its own in onto. In that case the
    // page goes to the caller's canvas and the returned one stays empty.
    auto canvas = std::make_unique<RecordingCanvas>();
    RecordingCanvas *c = onto ? onto : canvas.get();
    // From here on the items are measured in millimetres, which is the unit of the coordinates in
    // the tests below.
    c->SetScaleMode(Canvas::ScaleMillimetres);
    const AppSettings set = SampleSettings(version);
    SheetState s;
    PrepareDataSheet(s, rec, set, SheetPaper(), 1);
    // The page number is set after PrepareDataSheet and before SetPageLabel, so that the label and
    // the rows belong to the page asked for: page 2 of 30 readings on the 2003 form must read
    // "2/2".
    s.PageNo = qint16(page);
    SetPageLabel(s);
    SetPrinterValues(s, set);
    DrawDataSheet(SheetPage(*c, s), s, rec, set, Organisation);
    return canvas;
}

// True when a and b differ by no more than tol, by default a hundredth of a millimetre. A NaN on
// either side gives false, so a broken coordinate fails the check instead of slipping through.
bool Near(float a, float b, float tol = 0.01f)
{
    return std::fabs(a - b) <= tol;
}

// Texts whose top lies at y (time labels hang from a line).
QStringList TextsWithTop(const RecordingCanvas &c, float y)
{
    // The texts come back in drawing order, so comparing the list with an expected one also checks
    // that the labels run from 0 upwards.
    QStringList out;
    for (const DrawnItem &t : c.Texts())
        if (Near(t.y1, y))
            out << t.text;
    return out;
}

// Texts centred vertically on yc and starting at x.
QStringList TextsFromLeft(const RecordingCanvas &c, float x)
{
    // Matches on the left edge alone, at any height, and keeps the drawing order. The caller must
    // pick an x at which no other column of texts starts.
    QStringList out;
    for (const DrawnItem &t : c.Texts())
        if (Near(t.x1, x))
            out << t.text;
    return out;
}

// Characters drawn in the remarks box: ＭＳ Ｐゴシック items inside it.
QList<DrawnItem> RemarkChars(const RecordingCanvas &c, float left, float top)
{
    // Picks the remarks by font, by length of one character and by position right of left and
    // below top. There is no limit at the right or the bottom: the caller checks those, so a
    // character that runs out of the box is still returned and makes the test fail.
    QList<DrawnItem> out;
    for (const DrawnItem &t : c.Texts())
        if (t.fontName == FontNames::PGothic && t.x1 >= left - 0.01f && t.y1 >= top - 0.01f && t.text.size() == 1)
            out << t;
    return out;
}

}  // namespace

// Each private slot is a test, and a slot whose name ends in _data fills the table of rows for the
// slot of the same name. The class has no fields and each test makes its own record, so the tests
// can run alone or in another order.
class TstSheetPages : public QObject {
    Q_OBJECT
private slots:
    void strikeOuts_data();
    void strikeOuts();
    void formulaFollowsAquiferClass();
    void kWithRaisedExponent();
    void emptyKDrawsNoPowerOfTen();
    void timeLabels1000();
    void flowLabels2003();
    void flowLabels1995_data();
    void flowLabels1995();
    void dimensionTexts();
    void remarksFlowAndStop_data();
    void remarksFlowAndStop();
    void longSurveyNameShrinks();
    void secondPageRows2003();
    void halves1995();
    void levels1995InCentimetres();
    void tableRowLines2003();
    void unscalableSheetsStillDraw_data();
    void unscalableSheetsStillDraw();
    void otherVersionDrawsNothing();
    void pageDoesNotDependOnCanvasState();
    void layout2003_data();
    void layout2003();
    void frameLines2003_data();
    void frameLines2003();
    void drawingOrder2003();
    void organisationLine2003();
    void pagesDrawnOnThreadsAtOnce();
    void twoReadingsGraph2003();
    void layout1995_data();
    void layout1995();
    void frameLines1995_data();
    void frameLines1995();
    void legends1995();
    void litresPerMinute1995();
};

// The expected spans of the strokes, in mm. The word struck out is the one that does not apply:
// the method text is centred on 82, so pumping strikes its right half (84 to 90) and injection its
// left half (75 to 81). The timing text is treated the same way.
void TstSheetPages::strikeOuts_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("timing");
    QTest::addColumn<float>("methodX1");
    QTest::addColumn<float>("methodX2");
    QTest::addColumn<float>("timingX1");
    QTest::addColumn<float>("timingX2");
    QTest::newRow("pumping, before") << 0 << 0 << 84.0f << 90.0f << 83.5f << 93.5f;
    QTest::newRow("injection, after") << 1 << 1 << 75.0f << 81.0f << 70.5f << 80.5f;
}

void TstSheetPages::strikeOuts()
{
    QFETCH(int, method);
    QFETCH(int, timing);
    TestRecord rec = SampleRecord(5);
    rec.TestMethod = qint16(method);
    rec.EquilibriumTiming = qint16(timing);
    auto c = Draw(rec, 0);
    QList<DrawnItem> strikes;
    // Horizontal lines of width 4 are taken as strokes. The test on x1 leaves out the rules of the
    // form that start at its left edge, x = 0.
    for (const DrawnItem &l : c->Lines())
        if (l.drawWidth == 4 && l.y1 == l.y2 && l.x1 > 1)
            strikes << l;
    QCOMPARE(strikes.size(), 4);
    QFETCH(float, methodX1);
    QFETCH(float, methodX2);
    QFETCH(float, timingX1);
    QFETCH(float, timingX2);
    // Two strokes 1 mm apart go through each word, half a millimetre above and below the centre of
    // its row: 32.25 gives 31.75 and 32.75, and 45.75 gives 45.25 and 46.25. The order is the
    // drawing order, first the method and then the timing.
    const float ys[4] = {31.75f, 32.75f, 45.25f, 46.25f};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(Near(strikes[i].y1, ys[i]));
        // The first two strokes belong to the method and the last two to the timing, so the index
        // chooses which expected span applies.
        QCOMPARE(strikes[i].x1, i < 2 ? methodX1 : timingX1);
        QCOMPARE(strikes[i].x2, i < 2 ? methodX2 : timingX2);
    }
}

// The 2003 form draws one formula, with 4L for class 0 and 2L for class 1. Each case also checks
// that the other text is absent. The 1995 form differs: its layout table expects both formulas on
// the same page.
void TstSheetPages::formulaFollowsAquiferClass()
{
    TestRecord rec = SampleRecord(5);
    rec.AquiferClass = 0;
    auto c = Draw(rec, 0);
    QVERIFY(c->FindText(QStringLiteral("4L")));
    QVERIFY(!c->FindText(QStringLiteral("2L")));
    rec.AquiferClass = 1;
    c = Draw(rec, 0);
    QVERIFY(c->FindText(QStringLiteral("2L")));
    QVERIFY(!c->FindText(QStringLiteral("4L")));
}

// The power of ten is drawn as two texts, the mantissa with "×10" and then the exponent in a
// smaller size. The test finds the first and takes the next text drawn as the second, so nothing
// may be drawn between them.
void TstSheetPages::kWithRaisedExponent()
{
    TestRecord rec = SampleRecord(5);
    rec.KMantissaText = QStringLiteral("1.00");
    rec.KExponentText = QStringLiteral("-5");
    auto c = Draw(rec, 0);
    const QList<DrawnItem> texts = c->Texts();
    int at = -1;
    for (int i = 0; i < texts.size(); ++i)
        if (texts[i].text == QStringLiteral("1.00×10"))
            at = i;
    // There must be a text after the mantissa as well, or reading at + 1 would run past the end of
    // the list.
    QVERIFY(at >= 0 && at + 1 < texts.size());
    const DrawnItem &m = texts[at], &e = texts[at + 1];
    QCOMPARE(m.fontSize, 10.0f);
    // The cell of k runs from x = 40 to 80 and from y = 206.9 to 211.6. The mantissa is centred in
    // height, at 209.25, but 1 mm left of the middle, at 59 instead of 60, with the exponent
    // following on its right.
    QVERIFY(Near((m.x1 + m.x2) / 2, 59));
    QVERIFY(Near((m.y1 + m.y2) / 2, 209.25f));
    QCOMPARE(e.text, QStringLiteral("-5"));
    QCOMPARE(e.fontSize, 7.0f);
    // The exponent starts exactly where the mantissa ends, whatever width the mantissa has.
    QVERIFY(Near(e.x1, m.x2));
    QVERIFY(Near(e.y1, m.y1));  // same top: the smaller exponent stands raised

    // The 1995 form gives k in cm/s: the exponent plus 2.
    rec.KMantissaText = QStringLiteral("2.71");
    rec.KExponentText = QStringLiteral("-6");
    c = Draw(rec, 1);
    const DrawnItem *m95 = c->FindText(QStringLiteral("2.71×10"));
    QVERIFY(m95);
    // As on the 2003 form, the mantissa stands 1 mm left of the middle of its cell, which runs
    // from 153 to 180: 166.5 - 1 = 165.5.
    QVERIFY(Near((m95->x1 + m95->x2) / 2, 165.5f));
    const QList<DrawnItem> t95 = c->Texts();
    for (int i = 0; i + 1 < t95.size(); ++i)
        if (t95[i].text == QStringLiteral("2.71×10")) {
            // 2.71×10^-6 m/s is 2.71×10^-4 cm/s, so the stored -6 is printed as -4 while the
            // mantissa is unchanged.
            QCOMPARE(t95[i + 1].text, QStringLiteral("-4"));
            QCOMPARE(t95[i + 1].fontSize, 7.0f);
        }
}

// A record without a result for k must leave the cell blank on both forms. Any text that contains
// "×10" fails the test, so a bare power of ten is caught wherever it stands on the page.
void TstSheetPages::emptyKDrawsNoPowerOfTen()
{
    TestRecord rec = SampleRecord(5);
    rec.KMantissaText.clear();
    rec.KExponentText.clear();
    for (qint16 v : {qint16(0), qint16(1)}) {
        auto c = Draw(rec, v);
        for (const QString &t : c->TextStrings())
            QVERIFY2(!t.contains(QStringLiteral("×10")), qPrintable(t));
    }
}

void TstSheetPages::timeLabels1000()
{
    TestRecord rec = SampleRecord(10);
    // Readings are numbered from 1, here 1 to 10, at 100 s to 1000 s.
    for (int k = 1; k <= 10; ++k)
        rec.Readings[size_t(k)].ElapsedTime = float(100 * k);
    auto c = Draw(rec, 0);
    // The labels go on past the last reading, in steps of 200. On the 2003 form 1400 s lies 70 mm
    // along an axis of 75 mm, so the axis ends at 1500 s and a label 1600 would fall outside it.
    const QStringList expected = {"0", "200", "400", "600", "800", "1000", "1200", "1400"};
    QCOMPARE(TextsWithTop(*c, 132), expected);  // under the upper graph
    QCOMPARE(TextsWithTop(*c, 217), expected);  // under the lower graph
    const DrawnItem *l1400 = c->FindText(QStringLiteral("1400"));
    QVERIFY(l1400);
    QVERIFY(Near((l1400->x1 + l1400->x2) / 2, 170));  // 70 mm along the 75 mm axis
    c = Draw(rec, 1);
    // The 1995 form has a single graph, so the same labels are looked for at one height.
    QCOMPARE(TextsWithTop(*c, 222.2f), expected);
}

void TstSheetPages::flowLabels2003()
{
    TestRecord rec = SampleRecord(6);
    // The readings are given in cm3/s and the 2003 form labels the axis in m3/s: the greatest
    // flow, 24 cm3/s, is 2.4E-5 m3/s and lies between the labels 2.0E-5 and 3.0E-5.
    for (int k = 1; k <= 6; ++k)
        rec.Readings[size_t(k)].FlowRate = 4.0f * float(k);  // up to 24 cm3/s
    auto c = Draw(rec, 0);
    QStringList labels;
    // The flow labels end at x = 99, 1 mm left of the axis at 100. The labels of the water-level
    // graph above end near the same x, so the limits on y keep the lower graph apart.
    for (const DrawnItem &t : c->Texts())
        if (Near(t.x2, 99) && t.y1 > 160 && t.y1 < 220)
            labels << t.text;
    QCOMPARE(labels, QStringList({"0.0E0", "1.0E-5", "2.0E-5", "3.0E-5", "4.0E-5"}));
}

void TstSheetPages::flowLabels1995_data()
{
    QTest::addColumn<float>("flow");  // cm3/s
    QTest::addColumn<QStringList>("labels");
    // This form labels flows in cm3/s, so 170 stands for 1.7e-4 m3/s and needs labels up to 200.
    // Zero is printed as "0.0" though the other labels are whole numbers.
    QTest::newRow("1.7e-4, f 2") << 170.0f << QStringList({"0.0", "50", "100", "150", "200"});
    QTest::newRow("9e-6, f 16") << 9.0f << QStringList({"0.0", "5", "10", "15"});
}

void TstSheetPages::flowLabels1995()
{
    QFETCH(float, flow);
    TestRecord rec = SampleRecord(6, 1);
    // The flow rises in equal steps and reaches the value of the row at reading 6, so that value
    // is the greatest one the axis has to hold.
    for (int k = 1; k <= 6; ++k)
        rec.Readings[size_t(k)].FlowRate = flow * float(k) / 6;
    auto c = Draw(rec, 1);
    // The flow axis stands at the right end of the graph, x = 166, and its labels start 1 mm
    // beyond it.
    QTEST(TextsFromLeft(*c, 167), "labels");
}

void TstSheetPages::dimensionTexts()
{
    TestRecord rec = SampleRecord(5);
    // An empty distance must still print its label and unit, with four spaces where the number
    // would stand.
    rec.BoundaryDistance[0].clear();
    rec.BoundaryDistance[1].clear();
    rec.SectionDepth[0] = 10;
    // The length L is the difference of the two section depths: 11.5 - 10 = 1.50 m on both forms.
    rec.SectionDepth[1] = 11.5f;
    auto c = Draw(rec, 0);
    for (const char *t : {"L1'=    m", "L2'=    m", "L  =1.50m"}) {
        const DrawnItem *d = c->FindText(QString::fromUtf8(t));
        QVERIFY2(d, t);
        QCOMPARE(d->fontName, FontNames::Gothic);
        // The texts must fit a width of 10 mm. The extra thousandth allows for rounding in the
        // float coordinates.
        QVERIFY(d->x2 - d->x1 <= 10.001f);
        QVERIFY(Near((d->x1 + d->x2) / 2, 15 + 8 + 10));
    }
    // Only the second distance is filled in now, so the 1995 form must show one empty pair of
    // brackets and one with a number.
    rec.BoundaryDistance[1] = QStringLiteral("3.00");
    c = Draw(rec, 1);
    const DrawnItem *empty = c->FindText(QStringLiteral("(    )m"));
    QVERIFY(empty);
    // 248.7 is the height of the upper distance in the diagram, so the empty brackets have to
    // belong to the first distance and not to the second.
    QVERIFY(Near((empty->y1 + empty->y2) / 2, 248.7f));
    QVERIFY(c->FindText(QStringLiteral("(3.00)m")));
    QVERIFY(c->FindText(QStringLiteral("(1.50)m")));
}

// The limits of the remarks box for the start of a character, in mm. The bottom is the lowest
// place where a row may begin, not where it must end.
void TstSheetPages::remarksFlowAndStop_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<float>("left");
    QTest::addColumn<float>("right");
    QTest::addColumn<float>("top");
    QTest::addColumn<float>("bottom");
    QTest::newRow("2003") << 0 << 50.0f << 173.0f << 240.1f << 265.6f;
    QTest::newRow("1995") << 1 << 5.0f << 90.0f << 238.2f << 260.7f;
}

void TstSheetPages::remarksFlowAndStop()
{
    QFETCH(int, version);
    QFETCH(float, left);
    QFETCH(float, right);
    QFETCH(float, top);
    QFETCH(float, bottom);
    TestRecord rec = SampleRecord(5, qint16(version));

    // Lines broken by CR LF start again at the left edge; more lines than
    // the box holds stop at its bottom.
    // (An edit box's bare LF breaks a line as CR LF does.)
    QStringList lines;
    // Nine lines are written, which is more than either box holds: six rows fit.
    for (int i = 1; i <= 9; ++i)
        lines << QStringLiteral("行%1").arg(i);
    rec.Remarks = lines.join(QStringLiteral("\r\n"));
    // One of the breaks is turned into a bare LF, so that both kinds of line break occur in the
    // same text.
    rec.Remarks.replace(QStringLiteral("行3\r\n"), QStringLiteral("行3\n"));
    auto c = Draw(rec, qint16(version));
    QList<DrawnItem> chars = RemarkChars(*c, left, top);
    // The set holds each distinct top once, so its size is the number of rows. This needs the
    // characters of a row to have exactly the same y1.
    QSet<float> rows;
    for (const DrawnItem &ch : chars) {
        rows.insert(ch.y1);
        QVERIFY(ch.y1 <= bottom);
        // Each line begins with this character and has it nowhere else, so it must stand at the
        // left edge. The digit after it may stand further right.
        if (ch.text == QStringLiteral("行"))
            QVERIFY(Near(ch.x1, left));
    }
    // Rows are 4.5 mm apart and the first one stands at the top itself, hence the + 1. For 2003,
    // 25.5 / 4.5 = 5.67 gives 5 + 1 = 6 rows; for 1995, 22.5 / 4.5 = 5 gives 6 as well, with the
    // last row exactly at the limit.
    const int fit = int(std::floor((bottom - top) / 4.5f)) + 1;
    QCOMPARE(int(rows.size()), fit);
    QCOMPARE(chars.first().text, QStringLiteral("行"));
    QVERIFY(Near(chars.first().y1, top));

    // One long line wraps at the right limit.
    rec.Remarks = QString(60, QChar(0x3042));
    c = Draw(rec, qint16(version));
    chars = RemarkChars(*c, left, top);
    float lastX = 0;
    int wraps = 0;
    for (const DrawnItem &ch : chars) {
        QVERIFY(ch.x1 <= right + 0.01f);
        // Within a row x only grows, so a step back to the left means that a new row has begun.
        // That row must start at the left edge.
        if (ch.x1 < lastX) {
            ++wraps;
            QVERIFY(Near(ch.x1, left));
        }
        lastX = ch.x1;
    }
    QVERIFY(wraps >= 1);
}

// A long name is set in a smaller size until it is narrower than its space of 87 mm, from x = 20
// to 107, and stays centred there at 63.5. The normal size is 12 pt and the smallest 5 pt.
void TstSheetPages::longSurveyNameShrinks()
{
    TestRecord rec = SampleRecord(5);
    rec.SurveyName = QStringLiteral("一級河川○○川水系□□川広域河川改修事業に伴う地質調査");
    for (qint16 v : {qint16(0), qint16(1)}) {
        auto c = Draw(rec, v);
        const DrawnItem *t = c->FindText(rec.SurveyName);
        QVERIFY(t);
        QVERIFY2(t->fontSize < 12 && t->fontSize >= 5, qPrintable(QString::number(double(t->fontSize))));
        QVERIFY(t->x2 - t->x1 < 87);
        QVERIFY(Near((t->x1 + t->x2) / 2, 63.5f));
        // The first size that fits: one step larger would not.
        RecordingCanvas m;
        // A second canvas measures the name at the next larger size. It needs the same scale and
        // font as the page, or the widths could not be compared.
        m.SetScaleMode(Canvas::ScaleMillimetres);
        m.SetFontName(FontNames::PGothic);
        // The 2003 form shrinks in steps of 1 pt and the 1995 form in steps of 0.1 pt. At one step
        // more the name must reach 87 mm, which shows that the shrinking did not go further than
        // needed.
        m.SetFontSize(t->fontSize + (v == 0 ? 1.0f : 0.1f));
        QVERIFY(m.TextWidth(rec.SurveyName) >= 87);
    }
    // 80 full-width characters at 5 pt take about 141 mm, far more than 87. The size must stop at
    // 5 pt all the same, and the name is drawn too wide instead of smaller.
    rec.SurveyName = QString(80, QChar(0x6F22));  // still too wide at the floor
    auto c = Draw(rec, 0);
    QCOMPARE(c->FindText(rec.SurveyName)->fontSize, 5.0f);
}

// A page of the 2003 form has 26 rows, so 30 readings need two pages and page 2 begins with
// reading 27. The readings of the sample are 60 s apart: 27 × 60 = 1620.
void TstSheetPages::secondPageRows2003()
{
    TestRecord rec = SampleRecord(30);
    auto c = Draw(rec, 0, 2);
    QVERIFY(c->FindText(QStringLiteral("2/2")));
    const DrawnItem *first = c->FindText(QStringLiteral("1620.0"));  // reading 27
    QVERIFY(first);
    // Rows are 4.7 mm high and start at y = 80, so the centre of row n is 80 + 4.7 × (n - 0.5):
    // 82.35 for row 1 and 96.45 for row 4.
    QVERIFY(Near((first->y1 + first->y2) / 2, 80 + 4.7f * 0.5f));
    QVERIFY(Near(first->x2, 16));
    const DrawnItem *last = c->FindText(QStringLiteral("1800.0"));  // reading 30 in row 4
    QVERIFY(last);
    QVERIFY(Near((last->y1 + last->y2) / 2, 80 + 4.7f * 3.5f));
    // 1560 s is reading 26, the last one on page 1. It must not be repeated here.
    QVERIFY(!c->FindText(QStringLiteral("1560.0")));
    // The graphs still carry every reading.
    QCOMPARE(int(c->TextStrings().count(QStringLiteral("●"))), 30);
}

// A page of the 1995 form has two halves of 12 lines, 24 readings in all, so 25 readings just need
// a second page. That page starts again in the left half.
void TstSheetPages::halves1995()
{
    TestRecord rec = SampleRecord(25, 1);
    auto c = Draw(rec, 1, 1);
    const DrawnItem *r13 = c->FindText(QStringLiteral("780.0"));  // reading 13: right half, line 1
    QVERIFY(r13);
    // The halves are 90 mm apart: the time ends at 18.5 in the left one and at 108.5 in the right
    // one.
    QVERIFY(Near(r13->x2, 108.5f));
    // Lines are 5.8 mm high and start at y = 65, so the first one has its centre 2.9 mm lower.
    QVERIFY(Near((r13->y1 + r13->y2) / 2, 65 + 2.9f));
    QVERIFY(!c->FindText(QStringLiteral("1500.0")));
    QVERIFY(c->FindText(QStringLiteral("1/2")));
    c = Draw(rec, 1, 2);
    const DrawnItem *r25 = c->FindText(QStringLiteral("1500.0"));
    QVERIFY(r25);
    QVERIFY(Near(r25->x2, 18.5f));
    QVERIFY(Near((r25->y1 + r25->y2) / 2, 65 + 2.9f));
    QVERIFY(c->FindText(QStringLiteral("2/2")));
}

void TstSheetPages::levels1995InCentimetres()
{
    TestRecord rec = SampleRecord(3, 1);
    // Levels are kept in metres and this form prints centimetres with one decimal: -3.604 m
    // becomes -360.4.
    rec.Readings[1].WaterLevel = -3.604f;
    // The record is evaluated again after the level has changed and before the page is drawn and
    // HeadDiff is read below.
    Evaluate(rec, 1);
    auto c = Draw(rec, 1);
    const DrawnItem *h = c->FindText(QStringLiteral("-360.4"));
    QVERIFY(h);
    // The number ends 4 mm before the right rule of the third column, 3 × 22.5 - 4 = 63.5.
    QVERIFY(Near(h->x2, 63.5f));
    const QString s = QString::number(double(rec.Readings[1].HeadDiff) * 100, 'f', 1);
    QVERIFY2(c->FindText(s), qPrintable(s));
    // The axis labels are centimetres too: levels near -4.8 m end the axis at -800.
    QVERIFY(c->FindText(QStringLiteral("-800")) || c->FindText(QStringLiteral("-400")));
}

void TstSheetPages::tableRowLines2003()
{
    TestRecord rec = SampleRecord(3);
    auto c = Draw(rec, 0);
    int rows = 0;
    // Counts horizontal lines over the width of the table, x = 0 to 80. The limits on y are the
    // first and the last rule, 80 and 202.2, each widened by a hundredth for rounding.
    for (const DrawnItem &l : c->Lines())
        if (l.x1 == 0 && Near(l.x2, 80) && l.y1 == l.y2 && l.y1 >= 79.99f && l.y1 <= 202.21f)
            ++rows;
    // 26 rows have 27 rules, and they are drawn even if the record has just three readings to fill
    // them.
    QCOMPARE(rows, 27);
}

void TstSheetPages::unscalableSheetsStillDraw_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("kind");
    for (int v = 0; v < 2; ++v) {
        const QString f = v == 0 ? QStringLiteral("2003 ") : QStringLiteral("1995 ");
        QTest::newRow(qPrintable(f + "flat levels, no flow")) << v << 0;
        QTest::newRow(qPrintable(f + "one reading")) << v << 1;
        QTest::newRow(qPrintable(f + "last time negative")) << v << 2;
        QTest::newRow(qPrintable(f + "huge values")) << v << 3;
    }
}

void TstSheetPages::unscalableSheetsStillDraw()
{
    QFETCH(int, version);
    QFETCH(int, kind);
    // Kind 1 is the record with a single reading. The other kinds start from four readings, which
    // are then changed below.
    TestRecord rec = SampleRecord(kind == 1 ? 1 : 4, qint16(version));
    if (kind == 0) {
        for (int k = 1; k <= 4; ++k) {
            rec.Readings[size_t(k)].WaterLevel = 0;
            rec.Readings[size_t(k)].FlowRate = 0;
        }
        rec.EquilibriumLevel = 0;
        // With equal ends the level axis has no length, and with flows of zero the flow axis has
        // none either. Scaling by such a range must not divide by zero.
        rec.LevelAxisTop = rec.LevelAxisBottom = 0;
        Evaluate(rec, qint16(version));
    } else if (kind == 2) {
        // The times run backwards from -1 to -4, so the last and the greatest time are both below
        // zero.
        for (int k = 1; k <= 4; ++k)
            rec.Readings[size_t(k)].ElapsedTime = -float(k);
    } else if (kind == 3) {
        // 3e38 is close to the largest float, about 3.4e38, so even doubling it gives infinity.
        // The drawing has to cope with such results on the way to the coordinates.
        rec.Readings[4].FlowRate = 3e38f;
        rec.Readings[4].ElapsedTime = 3e38f;
        rec.Readings[4].WaterLevel = -3e38f;
        Evaluate(rec, qint16(version));
    }
    auto c = Draw(rec, qint16(version));
    // The form itself must still be there, with its rules and texts, and not just an empty or
    // broken-off page.
    QVERIFY(c->Items().size() > 300);
    // Each coordinate must be finite and within 20000 mm of the origin, whatever the readings are.
    // The texts are checked too, since a value that cannot be shown would be printed as "nan" or
    // "inf".
    for (const DrawnItem &it : c->Items()) {
        for (float v : {it.x1, it.y1, it.x2, it.y2})
            QVERIFY2(std::isfinite(v) && std::fabs(v) <= 20000, qPrintable(it.text));
        QVERIFY(!it.text.contains(QStringLiteral("nan"), Qt::CaseInsensitive));
        QVERIFY(!it.text.contains(QStringLiteral("inf"), Qt::CaseInsensitive));
    }
    // The time axis always carries labels from 0.
    QVERIFY(c->FindText(QStringLiteral("0")));
}

// Versions 0 and 1 are the two forms. For another number not even the frame is drawn.
void TstSheetPages::otherVersionDrawsNothing()
{
    TestRecord rec = SampleRecord(5);
    auto c = Draw(rec, 2);
    QVERIFY(c->Items().isEmpty());
}

void TstSheetPages::pageDoesNotDependOnCanvasState()
{
    TestRecord rec = SampleRecord(12);
    for (qint16 v : {qint16(0), qint16(1)}) {
        auto clean = Draw(rec, v);
        RecordingCanvas messy;
        // Font, size, bold, line width, line style and colour are all set to values that would
        // show on the page. The drawing has to set each of them itself before it relies on it.
        messy.SetFontName(FontNames::VerticalGothic);
        messy.SetFontSize(31);
        messy.SetFontBold(true);
        messy.SetDrawWidth(9);
        messy.SetDrawStyle(Canvas::StyleDot);
        messy.SetForeColor(Qt::red);
        // The page goes onto messy, so the canvas returned here is empty and is dropped.
        Draw(rec, v, 1, &messy);
        const QList<DrawnItem> &a = clean->Items(), &b = messy.Items();
        // The lengths are compared first, since the loop below uses one index for both lists.
        QCOMPARE(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i) {
            QCOMPARE(b[i].kind, a[i].kind);
            QCOMPARE(b[i].text, a[i].text);
            // Texts are compared by font and lines by width and style. The colour and the first
            // point are compared for both kinds.
            if (a[i].kind == DrawnItem::TextItem) {
                QCOMPARE(b[i].fontName, a[i].fontName);
                QCOMPARE(b[i].fontSize, a[i].fontSize);
                QCOMPARE(b[i].bold, a[i].bold);
            } else {
                QCOMPARE(b[i].drawWidth, a[i].drawWidth);
                QCOMPARE(b[i].drawStyle, a[i].drawStyle);
            }
            QCOMPARE(b[i].color, a[i].color);
            QCOMPARE(b[i].x1, a[i].x1);
            QCOMPARE(b[i].y1, a[i].y1);
        }
    }
}

// Where the texts of the 2003 form stand: each row names a text (its first
// occurrence), its font and base size, and the point that places it: "c" the
// centre of its cell, "l" its left edge and vertical centre, "r" its right
// end and vertical centre, "lt" its top-left corner, "ct" its horizontal
// centre and top, "lb" its left edge and bottom, "rt" its right end and top.
void TstSheetPages::layout2003_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    QTest::addColumn<float>("size");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    const QString M = FontNames::Mincho, P = FontNames::PGothic, G = FontNames::Gothic;
    // Adds one row to the table. The anchor is given in plain letters and is turned into a QString
    // to match the type of its column.
    auto row = [](const char *name, const QString &text, const QString &font, float size,
                  const char *anchor, float x, float y) {
        QTest::newRow(name) << text << font << size << QString::fromLatin1(anchor) << x << y;
    };
    // Title and header rows.
    row("standard", QStringLiteral("ＪＧＳ　１３１４"), M, 10, "c", 16.5f, 5);
    row("title", QStringLiteral("単孔を利用した透水試験(定常法)"), M, 13, "c", 89, 5);
    row("survey label", QStringLiteral("調査件名"), M, 10, "l", 1, 15);
    row("point label", QStringLiteral("地点番号　(地盤高)"), M, 10, "l", 1, 25);
    row("date label", QStringLiteral("試験年月日"), M, 10, "r", 129, 15);
    row("tester label", QStringLiteral("試　験　者"), M, 10, "r", 129, 25);
    // The centre of the space between x = 20 and 107, the same space that limits long names.
    row("survey", QStringLiteral("○○川河川改修に伴う地質調査業務"), P, 12, "c", 63.5f, 15);
    row("point", QStringLiteral("No.3 (GH=12.35m)"), P, 12, "c", 70, 25);
    row("date", QStringLiteral("2024/5/14"), P, 12, "c", 153.5f, 15);
    row("tester", QStringLiteral("山田　太郎"), P, 12, "c", 153.5f, 25);
    // Test conditions.
    row("conditions", QStringLiteral("試験条件"), M, 9, "c", 10, 45.75f);
    row("method label", QStringLiteral("試　験　方　法"), M, 9, "c", 35, 32.25f);
    row("method", QStringLiteral("揚水／注水"), M, 9, "c", 82, 32.25f);
    row("weather label", QStringLiteral("天　　　　　候"), M, 9, "c", 114, 32.25f);
    row("weather", QStringLiteral("晴"), P, 10, "c", 161, 32.25f);
    row("depth", QStringLiteral("12.50～13.50"), P, 10, "c", 82, 36.75f);
    row("pipe unit", QStringLiteral("GL ｍ"), M, 9, "r", 143, 36.75f);
    row("pipe top", QStringLiteral("0.50"), P, 10, "c", 161, 36.75f);
    row("upper unit", QStringLiteral("Ｌ1' ｍ"), M, 9, "r", 143, 41.25f);
    row("timing", QStringLiteral("試験前／試験後"), M, 9, "c", 82, 45.75f);
    row("h0", QStringLiteral("-3.250"), P, 10, "c", 82, 50.25f);
    row("diameter", QStringLiteral("0.066"), P, 10, "c", 161, 50.25f);
    row("s0 label", QStringLiteral("定常時の水位差"), M, 9, "c", 114, 59.25f);
    // Section titles, k and the table header.
    row("records", QStringLiteral("試　　　験　　　記　　　録"), M, 9, "c", 89, 63.75f);
    // The centre of the title row between the last table rule at 202.2 and the next rule at 206.9.
    row("results", QStringLiteral("試　　　験　　　結　　　果"), M, 9, "c", 40, 204.55f);
    row("k label", QStringLiteral("透水係数 ｋ"), M, 9, "c", 15, 209.25f);
    row("k unit", QStringLiteral("m/s"), M, 9, "r", 39, 209.25f);
    row("time head", QStringLiteral("経過時間"), M, 9, "c", 10, 69.5f);
    row("time head 2", QStringLiteral("ｔ"), M, 9, "c", 10, 73);
    // The header of the table is 14 mm high, from 66 to 80. This text stands at a third of it, 66
    // + 4.67 = 70.67.
    row("flow head", QStringLiteral("流 量 Ｑ"), M, 9, "c", 30, 66 + 14.0f / 3);
    row("level head", QStringLiteral("水位測定管内"), M, 8, "c", 50, 69.5f);
    row("level head 2", QStringLiteral("水位　ｈ"), M, 8, "c", 50, 73);
    row("level head 3", QStringLiteral("ＧＬ　ｍ"), M, 9, "c", 50, 76.5f);
    row("diff head 2", QStringLiteral("(=h0-h)"), M, 9, "c", 70, 73);
    row("remarks label", QStringLiteral("特記事項"), M, 9, "lt", 1, 235.6f);
    // Graphs.
    row("time title", QStringLiteral("時　　間　ｔ sec"), M, 9, "ct", 137.5f, 137);
    // An axis title is spread over the 50 mm height of its graph, one character to a step. The
    // first stands one step down: a seventh here, at 88.14, and a sixth for the flow, at 174.33.
    row("level name", QStringLiteral("管"), M, 9, "c", 85, 81 + 50.0f / 7);
    row("flow name", QStringLiteral("流"), M, 9, "c", 85, 166 + 50.0f / 6);
    // Five readings 60 s apart end at 300 s. On the 75 mm axis that starts at x = 100, 250 s lies
    // at 100 + 75 × 250 / 300 = 162.5.
    row("time 250", QStringLiteral("250"), P, 9, "ct", 162.5f, 132);  // an axis of 300 s
    // Formula, diagram and organisation.
    row("2.3Q", QStringLiteral("2.3Ｑ"), M, 9, "lb", 27.5f, 222.7f);
    row("k=", QStringLiteral("ｋ＝"), M, 9, "l", 19, 223.2f);
    row("log", QStringLiteral("log"), M, 9, "l", 40, 223.2f);
    row("2L", QStringLiteral("2L"), M, 9, "lb", 48, 222.7f);
    row("denominator", QStringLiteral("2πs L"), M, 9, "lt", 27, 223.7f);
    row("D", QStringLiteral("D"), M, 9, "lt", 49, 223.7f);
    row("aquitard", QStringLiteral("難透水層"), M, 8, "lt", 3, 243.1f);
    row("aquifer", QStringLiteral("帯水層"), M, 8, "lt", 7, 254.1f);
    row("up arrow", QStringLiteral("↑"), M, 5, "lt", 26.5f, 249.2f);
    // The name ends 5 mm inside the right edge of the frame at 178, so a longer one grows to the
    // left.
    row("organisation", QStringLiteral("株式会社　メルコ地質"), M, 8, "rt", 173, 270.1f);
}

void TstSheetPages::layout2003()
{
    QFETCH(QString, text);
    QFETCH(QString, font);
    QFETCH(float, size);
    QFETCH(QString, anchor);
    QFETCH(float, x);
    QFETCH(float, y);
    TestRecord rec = SampleRecord(5);
    // Class 1 selects the formula with 2L, which the table expects. With class 0 the row "2L"
    // would find no text.
    rec.AquiferClass = 1;
    auto c = Draw(rec, 0);
    const DrawnItem *t = c->FindText(text);
    QVERIFY2(t, qPrintable(text));
    QCOMPARE(t->fontName, font);
    QVERIFY2(Near(t->fontSize, size, 1e-3f), qPrintable(QString::number(double(t->fontSize))));
    // The centre is the starting point for both directions. The letters l and r then replace x,
    // and a final t or b replaces y, so "c" keeps both and "l" keeps the vertical centre.
    const float cx = (t->x1 + t->x2) / 2, cy = (t->y1 + t->y2) / 2;
    float ax = cx, ay = cy;
    if (anchor == QLatin1String("l") || anchor == QLatin1String("lt") || anchor == QLatin1String("lb"))
        ax = t->x1;
    else if (anchor == QLatin1String("r") || anchor == QLatin1String("rt"))
        ax = t->x2;
    if (anchor.endsWith(QLatin1Char('t')))
        ay = t->y1;
    else if (anchor.endsWith(QLatin1Char('b')))
        ay = t->y2;
    QVERIFY2(Near(ax, x) && Near(ay, y),
             qPrintable(QStringLiteral("at %1, %2").arg(double(ax)).arg(double(ay))));
}

// The rules of the 2003 form, with the widths the printer draws them at.
void TstSheetPages::frameLines2003_data()
{
    QTest::addColumn<float>("x1");
    QTest::addColumn<float>("y1");
    QTest::addColumn<float>("x2");
    QTest::addColumn<float>("y2");
    QTest::addColumn<bool>("thick");
    QTest::addColumn<int>("style");
    // The heavy rules run over the full width of the form, from x = 0 to 178, so their heights are
    // enough to describe them.
    const float ys[7] = {0, 10, 30, 61.5f, 66, 235.1f, 269.1f};
    for (float y : ys)
        QTest::newRow(qPrintable(QStringLiteral("thick %1").arg(double(y)))) << 0.0f << y << 178.0f << y << true << 0;
    auto thin = [](const char *name, float x1, float y1, float x2, float y2) {
        QTest::newRow(name) << x1 << y1 << x2 << y2 << false << 0;
    };
    thin("title 33", 33, 0, 33, 10);
    thin("title 145", 145, 0, 145, 10);
    // The rules between the columns end with the last row: 80 + 26 × 4.7 = 202.2.
    thin("table 20", 20, 66, 20, 202.2f);
    thin("table 60", 60, 66, 60, 202.2f);
    thin("divider 80", 80, 66, 80, 235.1f);
    thin("conditions 20", 20, 30, 20, 61.5f);
    thin("conditions 65", 65, 30, 65, 61.5f);
    thin("conditions 99", 99, 30, 99, 61.5f);
    thin("conditions 144", 144, 30, 144, 61.5f);
    // The rows of the conditions are 4.5 mm high from y = 30: row 1 ends at 34.5, row 6 at 57 and
    // the last, row 7, at the heavy rule at 61.5.
    thin("condition row 1", 20, 34.5f, 178, 34.5f);
    thin("condition row 6", 20, 57, 178, 57);
    thin("table row 0", 0, 80, 80, 80);
    thin("table row 26", 0, 202.2f, 80, 202.2f);
    thin("result row 1", 0, 206.9f, 80, 206.9f);
    thin("result row 2", 0, 211.6f, 80, 211.6f);
    thin("k divider", 40, 206.9f, 40, 211.6f);
    QTest::newRow("dotted left") << 20.0f << 20.0f << 107.0f << 20.0f << false << 2;
    QTest::newRow("dotted right") << 129.0f << 20.0f << 178.0f << 20.0f << false << 2;
}

void TstSheetPages::frameLines2003()
{
    QFETCH(float, x1);
    QFETCH(float, y1);
    QFETCH(float, x2);
    QFETCH(float, y2);
    QFETCH(bool, thick);
    QFETCH(int, style);
    TestRecord rec = SampleRecord(5);
    auto c = Draw(rec, 0);
    const AppSettings set = SampleSettings(0);
    // Dotted rules, style 2, have width 1 whatever the settings say. The others take one of the
    // two widths from the settings, without any fraction.
    const int width = style == 2 ? 1 : int(thick ? set.WakuWidth2 : set.WakuWidth1);
    int found = 0;
    for (const DrawnItem &l : c->Lines())
        if (Near(l.x1, x1) && Near(l.y1, y1) && Near(l.x2, x2) && Near(l.y2, y2) && l.drawWidth == width
            && l.drawStyle == style && l.color == PaletteColor(0))
            ++found;
    // Exactly one line must match, so a rule that is missing and a rule drawn twice both fail. The
    // ends are compared in the order drawn: a line from right to left would not match.
    QCOMPARE(found, 1);
}

// Frame and texts first, then the graphs, then the formula, the diagram,
// the remarks and the organisation line.
void TstSheetPages::drawingOrder2003()
{
    TestRecord rec = SampleRecord(5);
    auto c = Draw(rec, 0);
    const QStringList t = c->TextStrings();
    const QList<DrawnItem> items = c->Items();
    QCOMPARE(items.first().kind, DrawnItem::LineItem);
    QCOMPARE(t.first(), QStringLiteral("ＪＧＳ　１３１４"));
    // Each entry is the position of the first text equal to the whole string, or -1 if there is
    // none. The entries stand in the order in which the parts must be drawn.
    const int steps[] = {
        int(t.indexOf(QStringLiteral("調査件名"))),
        int(t.indexOf(QStringLiteral("試験条件"))),
        int(t.indexOf(QStringLiteral("試　　　験　　　記　　　録"))),
        int(t.indexOf(QStringLiteral("経過時間"))),
        int(t.indexOf(QStringLiteral("60.0"))),
        int(t.indexOf(QStringLiteral("特記事項"))),
        int(t.indexOf(QStringLiteral("時　　間　ｔ sec"))),
        int(t.indexOf(QStringLiteral("●"))),
        int(t.indexOf(QStringLiteral("2.3Ｑ"))),
        int(t.indexOf(QStringLiteral("難透水層"))),
        int(t.indexOf(QStringLiteral("L  =1.00m"))),
        int(t.indexOf(QStringLiteral("↑"))),
        int(t.indexOf(QStringLiteral("孔"))),  // the remarks
        int(t.indexOf(Organisation)),
    };
    // Each position must be larger than the one before it. The last entry needs no check of its
    // own for -1, as it must be larger than a position that is at least 0.
    for (int i = 0; i + 1 < int(std::size(steps)); ++i)
        QVERIFY2(steps[i] >= 0 && steps[i] < steps[i + 1], qPrintable(QString::number(i)));
    QCOMPARE(t.last(), Organisation);
    QCOMPARE(c->FontSize(), 10.0f);  // the page ends at 10 pt
}

void TstSheetPages::organisationLine2003()
{
    TestRecord rec = SampleRecord(5);
    const AppSettings set = SampleSettings(0);
    // With an empty name nothing may be drawn under the frame, not even an empty text.
    for (const QString &org : {QString(), QStringLiteral("地質")}) {
        RecordingCanvas c;
        c.SetScaleMode(Canvas::ScaleMillimetres);
        SheetState s;
        // The page is prepared here and not by Draw, because Draw always passes the fixed name.
        PrepareDataSheet(s, rec, set, SheetPaper(), 1);
        SetPrinterValues(s, set);
        DrawDataSheet(SheetPage(c, s), s, rec, set, org);
        QList<DrawnItem> below;
        // The lowest rule of the frame is at y = 269.1. Whatever reaches below 269.2 can therefore
        // only be the line with the name.
        for (const DrawnItem &it : c.Items())
            if (it.y1 > 269.2f || it.y2 > 269.2f)
                below << it;
        QCOMPARE(int(below.size()), org.isEmpty() ? 0 : 1);
        if (!org.isEmpty()) {
            QCOMPARE(below.first().text, org);
            QVERIFY(Near(below.first().x2, 173));
        }
    }
}

// Two readings: one flow step and one water-level segment between two marks.
void TstSheetPages::twoReadingsGraph2003()
{
    TestRecord rec = SampleRecord(2);
    // On an axis of 60 s over 75 mm from x = 100, 30 s lies at 137.5 and 60 s at 175. These are
    // the ends expected for both curves.
    rec.Readings[1].ElapsedTime = 30;
    rec.Readings[2].ElapsedTime = 60;  // the time axis ends at 60 s (r 6, f 6)
    const AppSettings set = SampleSettings(0);
    auto c = Draw(rec, 0);
    QList<DrawnItem> flow, level;
    // The curves are told apart from the form and from each other by the colour and width given to
    // them in the settings.
    for (const DrawnItem &l : c->Lines()) {
        if (l.color == PaletteColor(set.QLineCol) && l.drawWidth == set.QLineWid)
            flow << l;
        if (l.color == PaletteColor(set.GraphLineCol) && l.drawWidth == set.GraphLineWid)
            level << l;
    }
    QCOMPARE(int(flow.size()), 1);
    QVERIFY(Near(flow[0].x1, 137.5f) && Near(flow[0].x2, 175));
    QCOMPARE(flow[0].y1, flow[0].y2);
    // The step between the two readings has the height of the later one, so the flow of reading 2
    // is used.
    const float q2 = SheetFlowM3s(rec, 2);
    // The axes are scaled again on a state of their own, because Draw does not give back the one
    // it used. Only the greatest flow of the axis is read from it.
    SheetState axes;
    ScaleSheetGraphs(axes, rec);
    // The lower graph has its zero at y = 216 and is 50 mm high, so a flow of half the axis would
    // lie at 191.
    QVERIFY(Near(flow[0].y1, 216 - 50 * q2 / axes.SheetFlowMax));
    QCOMPARE(int(level.size()), 1);
    QVERIFY(Near(level[0].x1, 137.5f) && Near(level[0].x2, 175));
    QCOMPARE(int(c->TextStrings().count(QStringLiteral("●"))), 2);
}

// Where the texts of the 1995 form stand, on page 1 of a test of two pages;
// the anchors read as in layout2003.
void TstSheetPages::layout1995_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    QTest::addColumn<float>("size");
    QTest::addColumn<QString>("anchor");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    const QString M = FontNames::Mincho, P = FontNames::PGothic, G = FontNames::Gothic;
    auto row = [](const char *name, const QString &text, const QString &font, float size,
                  const char *anchor, float x, float y) {
        QTest::newRow(name) << text << font << size << QString::fromLatin1(anchor) << x << y;
    };
    // Title and header rows.
    row("standard", QStringLiteral("ＪＧＳ　１３１４"), M, 10, "c", 16.5f, 5);
    // The centre of the title cell between the rules at x = 33 and 147.
    row("title", QStringLiteral("ボーリング孔を利用した透水試験(定常法)"), M, 15, "c", 90, 5);
    row("page label", QStringLiteral("1/2"), P, 10, "c", 163.5f, 5);
    row("survey label", QStringLiteral("調査件名"), M, 10, "l", 1, 15);
    row("date label", QStringLiteral("試験年月日"), M, 10, "r", 130, 15);
    row("point label", QStringLiteral("地点番号　(地盤高)"), M, 10, "l", 1, 25);
    row("tester label", QStringLiteral("試　験　者"), M, 10, "r", 130, 25);
    row("survey", QStringLiteral("○○川河川改修に伴う地質調査業務"), P, 12, "c", 63.5f, 15);
    row("date", QStringLiteral("2024/5/14"), P, 12, "c", 155, 15);
    row("point", QStringLiteral("No.3 (GH=12.35m)"), P, 12, "c", 70, 25);
    row("tester", QStringLiteral("山田　太郎"), P, 12, "c", 155, 25);
    // Test conditions: label, unit and value of each triple.
    row("start label", QStringLiteral("試験開始時間"), M, 9, "c", 72, 32.9f);
    // Values are centred between the rules of their cell: (93 + 120) / 2 = 106.5. The units end 1
    // mm before the rule on the left of that cell, at 92.
    row("start", QStringLiteral("10:30"), P, 10, "c", 106.5f, 32.9f);
    row("weather label", QStringLiteral("天　　　　候"), M, 9, "c", 132, 32.9f);
    row("section unit", QStringLiteral("ｍ"), M, 9, "r", 32, 38.7f);
    row("section", QStringLiteral("12.50～13.50"), P, 10, "c", 46.5f, 38.7f);
    row("length unit", QStringLiteral("Ｌ cm"), M, 9, "r", 92, 38.7f);
    row("length", QStringLiteral("100.0"), P, 10, "c", 106.5f, 38.7f);
    row("diameter unit", QStringLiteral("Ｄ cm"), M, 9, "r", 152, 38.7f);
    row("diameter", QStringLiteral("6.6"), P, 10, "c", 166.5f, 38.7f);
    row("Q0 unit", QStringLiteral("Q0cm/s"), M, 9, "r", 32, 44.5f);
    // The 3 of cm3 is a text of its own in 5 pt. Its bottom is at the centre of the row, which
    // makes it stand raised over the unit.
    row("cube of Q0", QStringLiteral("3"), M, 5, "lb", 28.5f, 44.5f);
    row("s0 unit", QStringLiteral("s0 cm"), M, 9, "r", 92, 44.5f);
    row("h0", QStringLiteral("-325.0"), P, 10, "c", 166.5f, 44.5f);
    row("aquifer", QStringLiteral("不　圧"), P, 10, "c", 46.5f, 50.3f);
    row("k unit", QStringLiteral("ｋcm/s"), M, 9, "r", 152, 50.3f);
    // Readings table: header lines and the first line of each half.
    row("time head", QStringLiteral("経過時間ｔ"), M, 9, "c", 11.25f, 53.2f + 11.8f / 3);
    row("diff head 1", QStringLiteral("地下水位との"), M, 9, "c", 78.75f, 56.15f);
    row("diff head 2", QStringLiteral("水　位　差ｓ"), M, 9, "c", 78.75f, 59.1f);
    row("reading 1 time", QStringLiteral("60.0"), P, 10, "r", 18.5f, 67.9f);
    row("reading 13 time", QStringLiteral("780.0"), P, 10, "r", 108.5f, 67.9f);
    row("remarks label", QStringLiteral("特記事項"), M, 9, "lt", 1, 233.7f);
    // Graph: axis titles and labels (time axis of 3000 s, levels 0 to -800 cm,
    // flows 0 to 40 cm3/s).
    row("time title", QStringLiteral("時　　間　ｔ sec"), M, 9, "ct", 91, 227.2f);
    // 30 readings end at 1800 s and the axis goes on to 3000 s, whose label is centred on the
    // right end of the graph at x = 166.
    row("time 3000", QStringLiteral("3000"), P, 9, "ct", 166, 222.2f);
    // The graph is 80 mm high from y = 141.2, and the title is spread over it in sevenths: the
    // first character at 152.63, the unit at the sixth step, 209.77.
    row("level name", QStringLiteral("孔"), M, 9, "c", 4, 141.2f + 80.0f / 7);
    row("level unit", QStringLiteral("(cm)"), M, 9, "c", 4, 141.2f + 80.0f * 6 / 7);
    row("flow name", QStringLiteral("流"), M, 9, "c", 178, 157.2f);
    row("level -800", QStringLiteral("-800"), P, 9, "r", 15, 221.2f);
    row("flow 0", QStringLiteral("0.0"), P, 9, "l", 167, 221.2f);
    row("flow 40", QStringLiteral("40"), P, 9, "l", 167, 141.2f);
    // Formula.
    row("formula title", QStringLiteral("透水係数算定式"), M, 8, "l", 143, 236.2f);
    row("unconfined", QStringLiteral("不圧状態にある地盤"), M, 8, "l", 145, 241.2f);
    // The fraction bar is at y = 247.7, again with half a millimetre free above and below it.
    row("numerator", QStringLiteral("1.15･Q0"), M, 8, "lb", 151.7f, 247.2f);
    row("k=", QStringLiteral("k="), M, 8, "l", 146, 247.7f);
    row("log 2L", QStringLiteral("log(2L/D)"), M, 8, "l", 164, 247.7f);
    row("denominator", QStringLiteral("π･s0･L"), M, 8, "lt", 151.5f, 248.2f);
    row("confined", QStringLiteral("被圧状態にある地盤"), M, 8, "l", 145, 254.2f);
    row("log 4L", QStringLiteral("log(4L/D)"), M, 8, "l", 164, 260.2f);
    // Test-hole diagram, its dimensions and span names; organisation.
    row("diagram title", QStringLiteral("試験孔の状態"), M, 8, "lt", 94, 233.7f);
    row("upper distance", QStringLiteral("(2.50)m"), G, 8, "c", 116, 248.7f);
    // The distance below the test section is centred between the end of the section at 256.2 and
    // the bottom of the aquifer at 261.2. The record has no value for it, so the brackets stay
    // empty.
    row("lower distance", QStringLiteral("(    )m"), G, 8, "c", 116, 258.7f);
    row("length in diagram", QStringLiteral("(1.00)m"), G, 8, "c", 116, 253.7f);
    row("up arrow", QStringLiteral("↑"), M, 5, "lt", 109.5f, 246.3f);
    row("down arrow", QStringLiteral("↓"), M, 5, "lb", 109.5f, 251.1f);
    row("span upper", QStringLiteral("試験区間上端と帯水層"), M, 5, "l", 122, 247.45f);
    row("span distance", QStringLiteral("境 界 面 と の 距 離"), M, 5, "l", 122, 249.95f);
    row("span length", QStringLiteral("試 験 区 間 の 長 さ"), M, 5, "l", 122, 253.7f);
    row("span lower", QStringLiteral("試験区間下端と帯水層"), M, 5, "l", 122, 257.45f);
    row("organisation", QStringLiteral("株式会社　メルコ地質"), M, 8, "rt", 175, 265.2f);
}

void TstSheetPages::layout1995()
{
    QFETCH(QString, text);
    QFETCH(QString, font);
    QFETCH(float, size);
    QFETCH(QString, anchor);
    QFETCH(float, x);
    QFETCH(float, y);
    // 30 readings are more than the 24 of a page, which gives the page label "1/2" and fills the
    // right half, where reading 13 is expected.
    TestRecord rec = SampleRecord(30, 1);
    auto c = Draw(rec, 1);
    const DrawnItem *t = c->FindText(text);
    QVERIFY2(t, qPrintable(text));
    QCOMPARE(t->fontName, font);
    QVERIFY2(Near(t->fontSize, size, 1e-3f), qPrintable(QString::number(double(t->fontSize))));
    float ax = (t->x1 + t->x2) / 2, ay = (t->y1 + t->y2) / 2;
    if (anchor.startsWith(QLatin1Char('l')))
        ax = t->x1;
    else if (anchor.startsWith(QLatin1Char('r')))
        ax = t->x2;
    // A second letter is what moves the check to the top or the bottom. An anchor of one letter
    // keeps the vertical centre.
    if (anchor.size() == 2 && anchor.endsWith(QLatin1Char('t')))
        ay = t->y1;
    else if (anchor.size() == 2 && anchor.endsWith(QLatin1Char('b')))
        ay = t->y2;
    QVERIFY2(Near(ax, x) && Near(ay, y),
             qPrintable(QStringLiteral("at %1, %2").arg(double(ax)).arg(double(ay))));
    QCOMPARE(c->FontSize(), 10.0f);  // the page ends at 10 pt
}

// The black lines of the 1995 form at the printer's widths: thick and thin
// rules, the dotted rules, the fraction bars and the casing of the diagram.
void TstSheetPages::frameLines1995_data()
{
    QTest::addColumn<float>("x1");
    QTest::addColumn<float>("y1");
    QTest::addColumn<float>("x2");
    QTest::addColumn<float>("y2");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("style");
    const AppSettings set = SampleSettings(1);
    // The widths in the settings are rounded to whole numbers before they are compared with the
    // drawn ones.
    const int thick = qRound(set.WakuWidth2), thin = qRound(set.WakuWidth1);
    auto line = [](const QString &name, float x1, float y1, float x2, float y2, int w, int st) {
        QTest::newRow(qPrintable(name)) << x1 << y1 << x2 << y2 << w << st;
    };
    for (float y : {0.0f, 10.0f, 30.0f, 134.6f, 233.2f, 264.2f})
        line(QStringLiteral("thick %1").arg(double(y)), 0, y, 180, y, thick, 0);
    line(QStringLiteral("band top"), 0, 53.2f, 180, 53.2f, thin, 0);
    line(QStringLiteral("band bottom"), 0, 65, 180, 65, thin, 0);
    line(QStringLiteral("title 33"), 33, 0, 33, 10, thin, 0);
    line(QStringLiteral("title 147"), 147, 0, 147, 10, thin, 0);
    // Eight columns of 22.5 mm make up the width of 180, so there are seven rules between them.
    for (int k = 1; k <= 7; ++k)
        line(QStringLiteral("column %1").arg(k), 22.5f * float(k), 53.2f, 22.5f * float(k), 134.6f, thin, 0);
    for (float x : {33.0f, 60.0f, 93.0f, 120.0f, 153.0f})
        line(QStringLiteral("conditions %1").arg(double(x)), x, 30, x, 53.2f, thin, 0);
    line(QStringLiteral("dotted survey"), 20, 20, 107, 20, 1, 2);
    line(QStringLiteral("dotted date"), 130, 20, 180, 20, 1, 2);
    // The rows of the conditions are 5.8 mm high from y = 30: the first ends at 35.8, the third at
    // 47.4 and the fourth at the header band, 53.2.
    line(QStringLiteral("dotted condition 1"), 0, 35.8f, 180, 35.8f, 1, 2);
    line(QStringLiteral("dotted condition 3"), 0, 47.4f, 180, 47.4f, 1, 2);
    line(QStringLiteral("dotted reading 1"), 0, 70.8f, 180, 70.8f, 1, 2);
    line(QStringLiteral("dotted reading 11"), 0, 128.8f, 180, 128.8f, 1, 2);
    line(QStringLiteral("fraction unconfined"), 150.4f, 247.7f, 163, 247.7f, thin, 0);
    line(QStringLiteral("fraction confined"), 150.4f, 260.2f, 163, 260.2f, thin, 0);
    // The casing and the edge of the aquifer are one unit wider than a thin rule, so their width
    // follows the setting.
    line(QStringLiteral("casing left"), 103, 237.2f, 103, 251.2f, thin + 1, 0);
    line(QStringLiteral("aquifer bottom"), 98, 261.2f, 123, 261.2f, thin + 1, 0);
    line(QStringLiteral("test section"), 103, 251.2f, 103, 256.2f, 1, 2);
    line(QStringLiteral("extension"), 107, 256.2f, 114, 256.2f, 1, 0);
}

void TstSheetPages::frameLines1995()
{
    QFETCH(float, x1);
    QFETCH(float, y1);
    QFETCH(float, x2);
    QFETCH(float, y2);
    QFETCH(int, width);
    QFETCH(int, style);
    TestRecord rec = SampleRecord(5, 1);
    auto c = Draw(rec, 1);
    int found = 0;
    for (const DrawnItem &l : c->Lines())
        if (Near(l.x1, x1) && Near(l.y1, y1) && Near(l.x2, x2) && Near(l.y2, y2) && l.drawWidth == width
            && l.drawStyle == style && l.color == PaletteColor(0))
            ++found;
    QCOMPARE(found, 1);
}

// The legends under the axis titles: the flow's line at the right, the
// level's line and mark at the left, in the curves' colours and widths.
void TstSheetPages::legends1995()
{
    TestRecord rec = SampleRecord(5, 1);
    const AppSettings set = SampleSettings(1);
    auto c = Draw(rec, 1);
    // Counts the lines at the height of the legends with the given ends, colour and width. The
    // ends are compared in drawing order.
    auto count = [&c](float x1, float x2, int colour, int width) {
        int n = 0;
        for (const DrawnItem &l : c->Lines())
            if (Near(l.x1, x1) && Near(l.x2, x2) && Near(l.y1, 216.2f) && Near(l.y2, 216.2f)
                && l.color == PaletteColor(colour) && l.drawWidth == width)
                ++n;
        return n;
    };
    QCOMPARE(count(174, 180, set.QLineCol, set.QLineWid), 1);
    // The line of the level legend is drawn from right to left, from 7 to 1, so the ends must be
    // given in that order.
    QCOMPARE(count(7, 1, set.GraphLineCol, set.GraphLineWid), 1);
    const QList<DrawnItem> texts = c->Texts();
    QList<DrawnItem> marks;
    for (const DrawnItem &t : texts)
        if (t.text == QStringLiteral("●"))
            marks << t;
    QCOMPARE(int(marks.size()), 6);  // five readings and the legend's
    // The mark of the legend is drawn after those of the readings, so it is the last one. It sits
    // in the middle of its line: (1 + 7) / 2 = 4.
    const DrawnItem &legend = marks.last();
    QVERIFY(Near((legend.x1 + legend.x2) / 2, 4) && Near((legend.y1 + legend.y2) / 2, 216.2f));
    QCOMPARE(legend.fontSize, set.GraphMarkSize);
    QCOMPARE(legend.color, PaletteColor(set.GraphLineCol));
}

// A test recorded in litres a minute prints the sheet of the same test
// recorded in cubic centimetres a second: table, labels and curves.
void TstSheetPages::litresPerMinute1995()
{
    TestRecord cc = SampleRecord(30, 1);
    TestRecord litres = cc;
    // The unit codes are changed and the numbers below are converted to match, so both records
    // describe the same test.
    litres.QuantityUnit = 1;
    litres.TimeUnit = 1;
    for (int k = 1; k <= 30; ++k) {
        Reading &r = litres.Readings[size_t(k)];
        r.ElapsedTime = cc.Readings[size_t(k)].ElapsedTime / 60;
        // One cm3/s is 60 cm3 a minute, or 0.06 litres: 20 cm3/s becomes 1.2 l/min. The times
        // above go from seconds to minutes.
        r.FlowRate = cc.Readings[size_t(k)].FlowRate * 60 / 1000;
    }
    // The values worked out from the readings must be renewed after the units and numbers have
    // changed, or they would still be those copied from cc.
    Evaluate(litres, 1);
    for (int page = 1; page <= 2; ++page) {
        auto a = Draw(cc, 1, page), b = Draw(litres, 1, page);
        // The texts must be equal to the last digit, as the sheet prints the same units for both
        // records.
        QCOMPARE(b->TextStrings(), a->TextStrings());
        const QList<DrawnItem> la = a->Lines(), lb = b->Lines();
        QCOMPARE(lb.size(), la.size());
        // The conversion there and back rounds in float, so the lines may differ by a thousandth
        // of a millimetre.
        for (int i = 0; i < la.size(); ++i)
            QVERIFY2(Near(lb[i].x1, la[i].x1, 1e-3f) && Near(lb[i].y1, la[i].y1, 1e-3f)
                         && Near(lb[i].x2, la[i].x2, 1e-3f) && Near(lb[i].y2, la[i].y2, 1e-3f),
                     qPrintable(QString::number(i)));
    }
}

void TstSheetPages::pagesDrawnOnThreadsAtOnce()
{
    // Worker threads drawing pages of both forms at the same time each get
    // the page drawn alone on the GUI thread, item for item.
    TestRecord rec03 = SampleRecord(40, 0), rec95 = SampleRecord(40, 1);
    const auto alone03 = Draw(rec03, 0, 2), alone95 = Draw(rec95, 1, 1);
    constexpr int Workers = 6;
    // The list has its full size before the threads start. Each thread writes to its own element,
    // and the list never moves while they run.
    std::vector<std::unique_ptr<RecordingCanvas>> drawn(Workers);
    // Draw takes the record by a reference it may write through, so each thread has a copy of its
    // own. The copies are complete before the first thread starts.
    std::vector<TestRecord> records;
    for (int i = 0; i < Workers; ++i)
        records.push_back(i % 2 ? rec95 : rec03);
    std::vector<std::thread> threads;
    // Odd workers draw page 1 of the 1995 form and even ones page 2 of the 2003 form, so both
    // kinds run side by side. The index is captured by value because the loop goes on changing it;
    // the rest is shared by reference and outlives the threads.
    for (int i = 0; i < Workers; ++i)
        threads.emplace_back([&, i] { drawn[i] = Draw(records[i], qint16(i % 2), i % 2 ? 1 : 2); });
    // The threads are joined before the first comparison. A failing QCOMPARE leaves the function,
    // and destroying a thread that has not been joined ends the program.
    for (std::thread &t : threads)
        t.join();
    for (int i = 0; i < Workers; ++i) {
        const QList<DrawnItem> &want = (i % 2 ? alone95 : alone03)->Items();
        const QList<DrawnItem> &got = drawn[i]->Items();
        QCOMPARE(got.size(), want.size());
        for (int k = 0; k < want.size(); ++k) {
            QCOMPARE(got[k].text, want[k].text);
            QCOMPARE(got[k].fontSize, want[k].fontSize);
            QCOMPARE(got[k].devA, want[k].devA);
            QCOMPARE(got[k].devB, want[k].devB);
            QCOMPARE(got[k].devTextWidth, want[k].devTextWidth);
        }
    }

    // Rendered to images as well: the same pixels as a page rendered alone.
    const AppSettings set = SampleSettings(0);
    // The record is taken by value, so each call works on its own copy. Unlike Draw, this way of
    // drawing does not call SetPrinterValues and prepares the sheet with 0.5 instead of 1.
    auto render = [&](TestRecord rec) {
        // An A4 page at 96 dots an inch: 210 / 25.4 × 96 = 793.7 and 297 / 25.4 × 96 = 1122.5. The
        // scale below then makes one unit a millimetre.
        ImageCanvas img(QSize(794, 1123));
        img.SetScaleWidth(210);
        img.SetScaleHeight(297);
        SheetState s;
        PrepareDataSheet(s, rec, set, SheetPaper(), 0.5f);
        DrawDataSheet(SheetPage(img, s), s, rec, set, Organisation);
        // The copy has pixels of its own, so the image stays valid after the canvas is destroyed
        // at the end of the call.
        return img.Image().copy();
    };
    const QImage alone = render(rec03);
    std::vector<QImage> images(4);
    // The old threads can be dropped here because they have been joined above.
    threads.clear();
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] { images[i] = render(rec03); });
    for (std::thread &t : threads)
        t.join();
    // The images are compared pixel by pixel without any tolerance, after the last thread has
    // ended.
    for (const QImage &img : images)
        QVERIFY(img == alone);
}

// Supplies main(), which creates the application object before the tests run. The .moc file is
// included after it because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(TstSheetPages)
#include "tst_sheetpages.moc"
