// The drawing idioms of the sheets and list pages, checked on the recording
// canvas in page millimetres, as the page routines use them.
#include <QtTest>

#include "canvas/canvas.h"
#include "record/previewcaptions.h"
#include "support/recordingcanvas.h"

namespace {

// A printer-like page in millimetres with the page origin moved, as the
// page routines do.
std::unique_ptr<RecordingCanvas> page()
{
    // The left margin becomes -20 and the top -13, so that a test can tell a return to ScaleLeft
    // from a return to x = 0. Mincho at 9 points holds until a test sets its own font.
    auto c = std::make_unique<RecordingCanvas>();
    c->SetScaleMode(Canvas::ScaleMillimetres);
    c->SetScaleLeft(-20);
    c->SetScaleTop(-13);
    c->SetFontName(FontNames::Mincho);
    c->SetFontSize(9);
    return c;
}

}  // namespace

// The drawing tests run an idiom on a fresh page() and compare the recorded items with positions
// worked out by hand or from TextWidth, so no font, position or item passes from one test to
// another. Qt Test runs a slot once for each row of the slot with the same name plus "_data", so
// such pairs must be renamed together.
class TstIdioms : public QObject {
    Q_OBJECT
private slots:
    void centring_data();
    void centring();
    void emptyTextCentresPositionAndDrawsNothing();
    void rowCentre();
    void rightAlignment();
    void shrinkToFit_data();
    void shrinkToFit();
    void shrinkToFitUsesFontScale();
    void raisedCharacters();
    void powerOfTen();
    void textFlow_data();
    void textFlow();
    void verticalText();
    void pointMarkCentred();
    void spreadDown();
    void lineContinuesFromPreviousEnd();
    void printTextAdvance();
    void itemsKeepPenAndFont();
    void palette_data();
    void palette();
    void endDocAndClsOnRecording();
    void previewCaptions();
};

void TstIdioms::centring_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    QTest::addColumn<float>("size");
    QTest::newRow("mincho label") << QStringLiteral("調査件名") << FontNames::Mincho << 9.0f;
    QTest::newRow("proportional number") << QStringLiteral("12.50") << FontNames::PGothic << 10.0f;
    QTest::newRow("gothic mixed") << QStringLiteral("Ｌ＝1.00m") << FontNames::Gothic << 6.3f;
}

void TstIdioms::centring()
{
    QFETCH(QString, text);
    QFETCH(QString, font);
    QFETCH(float, size);
    auto c = page();
    c->SetFontName(font);
    c->SetFontSize(size);
    // The four numbers are left, top, right and bottom: the middle is (20 + 60) / 2 = 40 across
    // and (30 + 35.8) / 2 = 32.9 down.
    PrintCentred(*c, text, 20, 30, 60, 35.8f);
    const QList<DrawnItem> t = c->Texts();
    QCOMPARE(t.size(), 1);
    const DrawnItem &it = t.first();
    QCOMPARE(it.text, text);
    // The text cell's middle sits on the cell's middle.
    QVERIFY(qAbs((it.x1 + it.x2) / 2 - 40) < 1e-3);
    QVERIFY(qAbs((it.y1 + it.y2) / 2 - 32.9f) < 1e-3);
    QVERIFY(it.x2 - it.x1 > 0);
    QCOMPARE(it.fontName, font);
}

void TstIdioms::emptyTextCentresPositionAndDrawsNothing()
{
    auto c = page();
    QCOMPARE(c->TextWidth(QString()), 0.0f);
    PrintCentred(*c, QString(), 0, 0, 30, 10);
    QVERIFY(c->Items().isEmpty());
    // Without keep-on-line the position moves to the next line at ScaleLeft.
    QCOMPARE(c->CurrentX(), c->ScaleLeft());
}

void TstIdioms::rowCentre()
{
    // Rows count from 0 and the result is top + height × (row + 0.5): row 0 gives 65 + 2.9 = 67.9,
    // row 3 gives 80 + 16.45 = 96.45.
    QCOMPARE(RowCentre(65, 5.8f, 0), 65 + 2.9f);
    QVERIFY(qAbs(RowCentre(80, 4.7f, 3) - (80 + 4.7f * 3.5f)) < 1e-4);
}

void TstIdioms::rightAlignment()
{
    auto c = page();
    c->SetFontName(FontNames::PGothic);
    c->SetCurrentY(40);
    // Without a fourth argument the top is CurrentY, here 40; the later call passes its own top,
    // 20.
    PrintRight(*c, QStringLiteral("112.50"), 60);
    const DrawnItem it = c->Texts().first();
    QVERIFY(qAbs(it.x2 - 59) < 1e-3);  // ends 1 mm left of the edge
    QCOMPARE(it.y1, 40.0f);
    PrintRight(*c, QStringLiteral("m/s"), 40, 20);
    QVERIFY(qAbs(c->Texts().last().x2 - 39) < 1e-3);
    QCOMPARE(c->Texts().last().y1, 20.0f);
}

void TstIdioms::shrinkToFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("width");
    QTest::addColumn<int>("expect");  // 0 start size, 1 between, 2 floor
    QTest::newRow("fits at the start size") << QStringLiteral("短い") << 28.0f << 0;
    QTest::newRow("shrinks") << QStringLiteral("透水係数の長いラベル") << 28.0f << 1;
    QTest::newRow("too long, ends at the floor") << QStringLiteral("とても長い長い長い長い長い調査件名の場合の表示です") << 28.0f << 2;
    // An empty text is 0 wide and 0 < 0 fails, so no size counts as fitting and the search runs
    // down to the floor.
    QTest::newRow("exactly as wide is not narrower") << QString() << 0.0f << 2;
}

void TstIdioms::shrinkToFit()
{
    QFETCH(QString, text);
    QFETCH(float, width);
    QFETCH(int, expect);
    auto c = page();
    const float a = 9, d = 0.5f, b = 3;
    // The sizes tried go from 9 in steps of 0.5 down to 3. The last argument scales the font set
    // on the canvas; at 1, the returned size and FontSize() agree.
    const float size = ShrinkToFit(*c, text, a, d, b, width, 1);
    QCOMPARE(c->FontSize(), size);
    if (expect == 0) {
        QCOMPARE(size, a);
    } else if (expect == 2) {
        QCOMPARE(size, b);
    } else {
        QVERIFY(size < a && size > b);
        // The first size narrower than the width stays, one step larger was not.
        QVERIFY(c->TextWidth(text) < width);
        // One step larger must be too wide, which shows that the search stopped at the first
        // fitting size. This changes the canvas font, so the checks on the chosen size have to
        // come before it.
        c->SetFontSize(size + d);
        QVERIFY(c->TextWidth(text) >= width);
    }
}

void TstIdioms::shrinkToFitUsesFontScale()
{
    auto c = page();
    // The returned size is the unscaled 9, while the canvas is set to 9 × 0.5 = 4.5.
    const float size = ShrinkToFit(*c, QStringLiteral("短い"), 9, 0.5f, 3, 28, 0.5f);
    QCOMPARE(size, 9.0f);
    QCOMPARE(c->FontSize(), 4.5f);
    // Steps of 0.1 land on the floor rather than stopping just above it.
    const float floor = ShrinkToFit(*c, QStringLiteral("とても長い長い長い長い文章"), 6, 0.1f, 4, 1, 1);
    // No size fits into 1 mm, so the search takes 20 steps from 6 to 4. As 0.1 has no exact float
    // value the steps drift a little; QCOMPARE allows floats a small relative difference.
    QCOMPARE(floor, 4.0f);
    QCOMPARE(c->FontSize(), 4.0f);
}

void TstIdioms::raisedCharacters()
{
    auto c = page();
    c->SetFontSize(9);
    c->SetCurrentX(10);
    c->SetCurrentY(50);
    PrintRaised(*c, QStringLiteral("ｍ3/s"));
    const QList<DrawnItem> t = c->Texts();
    QCOMPARE(t.size(), 4);
    QCOMPARE(t[1].text, QStringLiteral("3"));
    // The digit is drawn at 0.7 of the size, 9 × 0.7 = 6.3. It shares the top of its neighbours
    // and, being smaller, ends higher, which makes it look raised.
    QVERIFY(qAbs(t[1].fontSize - 6.3f) < 1e-4);
    for (int i : {0, 2, 3})
        QCOMPARE(t[i].fontSize, 9.0f);
    // One line: each character starts where the one before ended, all at the same top.
    for (int i = 1; i < 4; ++i) {
        QVERIFY(qAbs(t[i].x1 - t[i - 1].x2) < 1e-4);
        QCOMPARE(t[i].y1, 50.0f);
    }
    // The smaller size must not carry over to what is printed next.
    QCOMPARE(c->FontSize(), 9.0f);
    QCOMPARE(c->CurrentY(), 50.0f);
}

void TstIdioms::powerOfTen()
{
    auto c = page();
    c->SetFontName(FontNames::PGothic);
    c->SetCurrentX(50);
    c->SetCurrentY(100);
    // The last argument scales both sizes: 10 × 0.8 = 8 for the base and 7 × 0.8 = 5.6 for the
    // exponent, which starts at the base's right end with the same top.
    PrintPowerOfTen(*c, QStringLiteral("2.35×10"), QStringLiteral("-5"), 10, 7, 0.8f);
    const QList<DrawnItem> t = c->Texts();
    QCOMPARE(t.size(), 2);
    QCOMPARE(t[0].fontSize, 8.0f);
    QVERIFY(qAbs(t[1].fontSize - 5.6f) < 1e-4);
    QVERIFY(qAbs(t[1].x1 - t[0].x2) < 1e-4);
    QCOMPARE(t[1].y1, t[0].y1);
}

void TstIdioms::textFlow_data()
{
    // Full-width Mincho at 9 pt is about 3.16 mm wide: a box from 0 to 20
    // holds 7 characters a line (the 7th starts left of 20).
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("bottom");
    QTest::addColumn<QList<int>>("lines");  // line index (from the first) of each drawn character
    // Line breaks count too, two characters for each "\r\n": the row with two breaks uses 1 + 2 +
    // 2 + 1 = 6.
    QTest::addColumn<int>("consumed");
    const QString abc = QStringLiteral("一二三四五六七八九");
    // The 7th character starts at about 6 × 3.16 = 19 and stays although it ends past 20; the 8th
    // would start at about 22 and wraps.
    QTest::newRow("wraps past the right limit")
        << abc << 100.0f << QList<int>{0, 0, 0, 0, 0, 0, 0, 1, 1} << 9;
    QTest::newRow("starts with a line break")
        << (QStringLiteral("\r\n") + QStringLiteral("一二")) << 100.0f << QList<int>{1, 1} << 4;
    QTest::newRow("two line breaks")
        << QStringLiteral("一\r\n\r\n二") << 100.0f << QList<int>{0, 2} << 6;
    // The second line would start at 10 + 4.5 = 14.5, below the bottom of 14.4, so the flow ends
    // after the first line's 7 characters.
    QTest::newRow("stops below the bottom, no ellipsis")
        << abc << 10.0f + 4.4f << QList<int>{0, 0, 0, 0, 0, 0, 0} << 7;
    // A line whose top equals the bottom is still drawn. The break is consumed before the next
    // line, at 14.5, is refused: 1 + 2 = 3.
    QTest::newRow("break then stop")
        << QStringLiteral("一\r\n二") << 10.0f << QList<int>{0} << 3;
}

void TstIdioms::textFlow()
{
    QFETCH(QString, text);
    QFETCH(float, bottom);
    QFETCH(QList<int>, lines);
    QFETCH(int, consumed);
    auto c = page();
    c->SetFontSize(9);
    c->SetCurrentX(0);
    c->SetCurrentY(10);
    QCOMPARE(FlowText(*c, text, 0, 20, bottom), consumed);
    const QList<DrawnItem> t = c->Texts();
    QCOMPARE(t.size(), lines.size());
    for (int i = 0; i < t.size(); ++i) {
        QVERIFY2(qAbs(t[i].y1 - (10 + 4.5f * lines[i])) < 1e-3, qPrintable(t[i].text));
        QCOMPARE(t[i].text.size(), 1);
        // A wrap returns to the left limit passed in, 0, and not to the page's ScaleLeft of -20.
        if (i == 0 || lines[i] != lines[i - 1])
            QCOMPARE(t[i].x1, 0.0f);  // a new line starts at the left edge
    }
}

void TstIdioms::verticalText()
{
    auto c = page();
    const QString name = QStringLiteral("株式会社ABC");
    PrintUpward(*c, name, -19, 180, 8);
    const QList<DrawnItem> t = c->Texts();
    QCOMPARE(t.size(), name.size());
    // Measure each prefix in the horizontal form, as the idiom does.
    c->SetFontName(FontNames::Gothic);
    c->SetFontSize(8);
    for (int i = 0; i < t.size(); ++i) {
        QCOMPARE(t[i].text, name.mid(i, 1));
        QCOMPARE(t[i].fontName, FontNames::VerticalGothic);
        QVERIFY(t[i].vertical);
        QCOMPARE(t[i].fontSize, 8.0f);
        QCOMPARE(t[i].x1, -19.0f);
        // A character's top is the bottom line minus the width of the text up to and including it.
        // At 8 points a full-width character is about 2.8 mm wide, so the first lies near 177.2
        // and the second near 174.4.
        QVERIFY(qAbs(t[i].y1 - (180 - c->TextWidth(name.left(i + 1)))) < 1e-3);
        if (i > 0)
            QVERIFY(t[i].y1 < t[i - 1].y1);  // first character lowest
    }
    // The last character ends the text's whole width above the bottom line.
    QVERIFY(qAbs(t.last().y1 - (180 - c->TextWidth(name))) < 1e-3);
}

void TstIdioms::pointMarkCentred()
{
    auto c = page();
    c->SetFontName(FontNames::Mincho);
    c->SetFontSize(4);
    PrintMark(*c, QStringLiteral("●"), 100, 150);
    const DrawnItem it = c->Texts().first();
    QVERIFY(qAbs((it.x1 + it.x2) / 2 - 100) < 1e-3);
    QVERIFY(qAbs((it.y1 + it.y2) / 2 - 150) < 1e-3);
    QCOMPARE(it.fontSize, 4.0f);
}

void TstIdioms::spreadDown()
{
    auto c = page();
    PrintSpreadDown(*c, QStringLiteral("水位"), QStringLiteral("(m)"), 8, 100, 180);
    const QList<DrawnItem> t = c->Texts();
    QCOMPARE(c->TextStrings(), (QStringList{QStringLiteral("水"), QStringLiteral("位"), QStringLiteral("(m)")}));
    // L = 2: centres at top + 80·j/4 for j = 1, 2, the unit at j = 3.
    const float centres[] = {120, 140, 160};
    for (int i = 0; i < 3; ++i) {
        QVERIFY(qAbs((t[i].x1 + t[i].x2) / 2 - 8) < 1e-3);
        QVERIFY(qAbs((t[i].y1 + t[i].y2) / 2 - centres[i]) < 1e-3);
    }
    // Without the first call's items, the count of 2 shows that an empty unit adds none.
    c->Cls();
    PrintSpreadDown(*c, QStringLiteral("流量"), QString(), 8, 100, 180);
    QCOMPARE(c->Texts().size(), 2);
}

void TstIdioms::lineContinuesFromPreviousEnd()
{
    auto c = page();
    c->LineBox(0, 0, 50, 30);
    // LineTo starts where the last figure ended: at the box's second corner (50, 30) here, and at
    // (3, 4) after the Line below.
    c->LineTo(60, 40);
    c->Line(1, 2, 3, 4);
    c->LineTo(5, 6, PaletteColor(12));
    const QList<DrawnItem> &it = c->Items();
    QCOMPARE(it.size(), 4);
    QCOMPARE(it[0].kind, DrawnItem::BoxItem);
    QCOMPARE(QPointF(it[1].x1, it[1].y1), QPointF(50, 30));
    QCOMPARE(QPointF(it[1].x2, it[1].y2), QPointF(60, 40));
    QCOMPARE(QPointF(it[3].x1, it[3].y1), QPointF(3, 4));
    QCOMPARE(it[3].color, QColor(255, 0, 0));
    QCOMPARE(it[2].color, QColor(0, 0, 0));  // ForeColor when none is given
    QCOMPARE(c->CurrentX(), 5.0f);
    QCOMPARE(c->CurrentY(), 6.0f);
}

void TstIdioms::printTextAdvance()
{
    auto c = page();
    c->SetCurrentX(10);
    c->SetCurrentY(20);
    const float w = c->TextWidth(QStringLiteral("試験"));
    const float h = c->TextHeight(QStringLiteral("試験"));
    c->PrintText(QStringLiteral("試験"), true);
    QVERIFY(qAbs(c->CurrentX() - (10 + w)) < 1e-4);
    QCOMPARE(c->CurrentY(), 20.0f);
    c->PrintText(QStringLiteral("試験"));
    QCOMPARE(c->CurrentX(), -20.0f);  // back to ScaleLeft
    // One height is added and not two: the first text was kept on the line, so only the second
    // moved down.
    QVERIFY(qAbs(c->CurrentY() - (20 + h)) < 1e-4);
    // A full-width character of the fixed-pitch fonts is one em wide.
    c->SetFontName(FontNames::Gothic);
    c->SetFontSize(10);
    // A point is 1/72 inch, so 10 points are 10 × 25.4 / 72 = 3.53 mm.
    QVERIFY(qAbs(c->TextWidth(QStringLiteral("試")) - 10 * 25.4f / 72) < 0.05f);
    QVERIFY(qAbs(c->TextWidth(QStringLiteral("A")) * 2 - c->TextWidth(QStringLiteral("試"))) < 1e-3);
}

void TstIdioms::itemsKeepPenAndFont()
{
    auto c = page();
    c->SetDrawWidth(4);
    c->SetDrawStyle(Canvas::StyleSolid);
    c->Line(0, 0, 10, 0);
    c->SetDrawWidth(0);  // never below one pixel
    c->SetDrawStyle(Canvas::StyleDot);
    c->Line(0, 5, 10, 5, PaletteColor(9));
    c->SetForeColor(PaletteColor(4));
    c->SetFontName(FontNames::PGothic);
    c->SetFontSize(6.3f);
    c->SetCurrentX(0);
    c->SetCurrentY(0);
    c->PrintText(QStringLiteral("値"));
    // An item keeps the pen, colour and font in force when it was drawn; the later setters must
    // leave the earlier items as they were.
    const QList<DrawnItem> &it = c->Items();
    QCOMPARE(it[0].drawWidth, 4);
    QCOMPARE(it[0].drawStyle, 0);
    QCOMPARE(it[1].drawWidth, 1);
    QCOMPARE(it[1].drawStyle, 2);
    QCOMPARE(it[1].color, QColor(0, 0, 255));
    QCOMPARE(it[2].color, QColor(128, 0, 0));
    QCOMPARE(it[2].fontName, FontNames::PGothic);
    QCOMPARE(it[2].fontSize, 6.3f);
    QCOMPARE(it[2].bold, false);
    QCOMPARE(it[2].scaleLeft, -20.0f);
    QCOMPARE(it[2].scaleTop, -13.0f);
}

void TstIdioms::palette_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QColor>("colour");
    // The numbers add up from 1 for blue, 2 for green and 4 for red, and 8 more raises 128 to 255:
    // 12 = 8 + 4 gives (255, 0, 0). 7 and 8 depart from this as two greys, 192 and 128.
    QTest::newRow("0 black") << 0 << QColor(0, 0, 0);
    QTest::newRow("1 blue") << 1 << QColor(0, 0, 128);
    QTest::newRow("2 green") << 2 << QColor(0, 128, 0);
    QTest::newRow("3 cyan") << 3 << QColor(0, 128, 128);
    QTest::newRow("4 red") << 4 << QColor(128, 0, 0);
    QTest::newRow("5 magenta") << 5 << QColor(128, 0, 128);
    QTest::newRow("6 yellow") << 6 << QColor(128, 128, 0);
    QTest::newRow("7 white") << 7 << QColor(192, 192, 192);
    QTest::newRow("8 grey") << 8 << QColor(128, 128, 128);
    QTest::newRow("9 light blue") << 9 << QColor(0, 0, 255);
    QTest::newRow("10 light green") << 10 << QColor(0, 255, 0);
    QTest::newRow("11 light cyan") << 11 << QColor(0, 255, 255);
    QTest::newRow("12 light red") << 12 << QColor(255, 0, 0);
    QTest::newRow("13 light magenta") << 13 << QColor(255, 0, 255);
    QTest::newRow("14 light yellow") << 14 << QColor(255, 255, 0);
    QTest::newRow("15 bright white") << 15 << QColor(255, 255, 255);
    // Numbers on either side of 0 to 15 give black.
    QTest::newRow("16 out of range") << 16 << QColor(0, 0, 0);
    QTest::newRow("-1 out of range") << -1 << QColor(0, 0, 0);
}

void TstIdioms::palette()
{
    QFETCH(int, number);
    QFETCH(QColor, colour);
    QCOMPARE(PaletteColor(number), colour);
}

void TstIdioms::endDocAndClsOnRecording()
{
    auto c = page();
    c->Line(0, 0, 1, 1);
    QVERIFY(c->EndDoc());
    c->Line(0, 0, 2, 2);
    c->Line(0, 0, 3, 3);
    QVERIFY(c->EndDoc());
    // EndDoc files the items drawn so far as a page and leaves the canvas empty. Pages() counts
    // from 0, so [1] is the second page with its two lines.
    QCOMPARE(c->EndDocCount(), 2);
    QCOMPARE(c->Pages()[1].size(), 2);
    QVERIFY(c->Items().isEmpty());
    // With a failure set, EndDoc returns false and the attempt is not counted.
    c->SetFailure(QStringLiteral("印刷を開始できません。"));
    c->Line(0, 0, 1, 1);
    QVERIFY(!c->EndDoc());
    QCOMPARE(c->EndDocCount(), 2);
    c->Line(0, 0, 1, 1);
    c->Cls();
    QVERIFY(c->Items().isEmpty());
    QCOMPARE(c->ClsCount(), 1);
}

// Both preview windows, the data sheet's and the list's, carry these buttons.
void TstIdioms::previewCaptions()
{
    // The position in this list is the index passed to PreviewCaptions. "&" marks the letter that
    // works with Alt, so B, N, P, A and C must stay distinct within a window.
    const QStringList expected = {QStringLiteral("前ページ(&B)"), QStringLiteral("次ページ(&N)"),
                                  QStringLiteral("表示頁印刷(&P)"), QStringLiteral("全頁印刷(&A)"),
                                  QStringLiteral("閉じる(&C)")};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(PreviewCaptions(i), expected[i]);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code is included
// after it, where the full definition is known.
QTEST_MAIN(TstIdioms)
#include "tst_idioms.moc"
