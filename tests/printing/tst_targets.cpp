// The scales of the three targets, the font stand-ins, the turned glyphs of
// the vertical form, and the persistent images of the preview.
#include <QtTest>

#include <QFontInfo>
#include <QPrinter>

#include "support/support_pixels.h"
#include "canvas/canvas.h"
#include "printing/printer.h"
#include "support/recordingcanvas.h"

namespace {

// Dark pixels in a rectangle.
int ink(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++n;
    return n;
}

void drawSamplePage(Canvas &c, float fontScale = 1)
{
    c.SetScaleLeft(-10);
    c.SetScaleTop(-10);
    c.SetDrawWidth(2);
    c.LineBox(0, 0, 150, 100);
    c.SetDrawWidth(1);
    c.SetDrawStyle(Canvas::StyleDot);
    for (int k = 1; k < 10; ++k)
        c.Line(0, 10 * k, 150, 10 * k, PaletteColor(9));
    c.SetDrawStyle(Canvas::StyleSolid);
    c.SetFontName(FontNames::Mincho);
    c.SetFontSize(9 * fontScale);
    PrintCentred(c, QStringLiteral("単孔を利用した透水試験"), 0, 0, 150, 10);
    c.SetCurrentX(5);
    c.SetCurrentY(20);
    FlowText(c, QStringLiteral("備考：試験区間は砂礫層。\r\n水位は試験前に測定。"), 5, 70, 60);
    PrintUpward(c, QStringLiteral("メルコ地質"), 120, 90, 8 * fontScale);
    c.SetFontSize(4 * fontScale);
    c.SetForeColor(PaletteColor(12));
    PrintMark(c, QStringLiteral("●"), 100, 50);
    c.SetForeColor(PaletteColor(0));
}

}  // namespace

class TstTargets : public QObject {
    Q_OBJECT
private slots:
    void scaleModesOnPrinterLikeTarget();
    void previewScaleInstalledInMillimetres();
    void fontStandIns_data();
    void fontStandIns();
    void metricsAgreeAcrossTargets();
    void previewTextKeepsItsShareOfThePage();
    void verticalFormTurnsGlyphCounterClockwise();
    void pageDrawnTwiceAfterClsIsTheSame();
};

void TstTargets::scaleModesOnPrinterLikeTarget()
{
    RecordingCanvas c(QSizeF(210, 297), QMarginsF(5, 4, 5, 4));
    c.SetScaleMode(Canvas::ScaleTwips);
    QVERIFY(qAbs(c.Width() - 210 / 25.4f * 1440) < 0.5f);
    QVERIFY(qAbs(c.Height() - 297 / 25.4f * 1440) < 0.5f);
    QVERIFY(qAbs(c.ScaleWidth() - 200 / 25.4f * 1440) < 0.5f);
    QVERIFY(qAbs(c.ScaleHeight() - 289 / 25.4f * 1440) < 0.5f);
    c.SetScaleMode(Canvas::ScaleMillimetres);
    QVERIFY(qAbs(c.ScaleWidth() - 200) < 1e-3);
    QVERIFY(qAbs(c.ScaleHeight() - 289) < 1e-3);
    // Moving the origin: page x = 0 lies 7.5 mm into the printable area.
    c.SetScaleLeft(-7.5f);
    c.SetScaleTop(-13);
    const QPointF d = c.ToDevice(0, 0);
    QVERIFY(qAbs(d.x() - 7.5 * 600 / 25.4) < 1e-6);
    QVERIFY(qAbs(d.y() - 13 * 600 / 25.4) < 1e-6);
    // Setting the mode again resets the origin.
    c.SetScaleMode(Canvas::ScaleMillimetres);
    QCOMPARE(c.ScaleLeft(), 0.0f);
}

void TstTargets::previewScaleInstalledInMillimetres()
{
    auto previewImage = MakePreviewCanvas(QSize(600, 848));
    ImageCanvas &preview = *previewImage;
    QCOMPARE(preview.ScaleMode(), int(Canvas::ScaleTwips));
    QCOMPARE(preview.ScaleWidth(), 600.0f * 15);  // 15 twips a screen pixel
    preview.SetScaleWidth(210);
    preview.SetScaleHeight(297);
    QCOMPARE(preview.ScaleMode(), int(Canvas::ScaleUser));
    QCOMPARE(preview.ToDevice(210, 297), QPointF(600, 848));
    QCOMPARE(preview.ToDevice(105, 0), QPointF(300, 0));
    // A new size keeps the millimetre scale over the new area.
    preview.Resize(QSize(300, 424));
    QCOMPARE(preview.ToDevice(210, 297), QPointF(300, 424));
}

void TstTargets::fontStandIns_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("mincho") << FontNames::Mincho << QStringLiteral("IPAMincho");
    QTest::newRow("proportional gothic") << FontNames::PGothic << QStringLiteral("IPAPGothic");
    QTest::newRow("gothic") << FontNames::Gothic << QStringLiteral("IPAGothic");
    QTest::newRow("vertical gothic") << FontNames::VerticalGothic << QStringLiteral("IPAGothic");
}

void TstTargets::fontStandIns()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(StandInFamily(name), family);
    QCOMPARE(QFontInfo(ProgramFont(name, 10)).family(), family);
    // The substitution also serves a plain QFont of the MS name.
    InstallFontSubstitutes();
    if (!IsVerticalFontName(name))
        QCOMPARE(QFontInfo(QFont(name, 10)).family(), family);
}

void TstTargets::metricsAgreeAcrossTargets()
{
    // Widths depend on the font and the page, not on the target: the
    // recording canvas measures as the printer does, and so does the preview.
    RecordingCanvas rec;
    PrinterCanvas &printer = ProgramPrinterCanvas();
    auto previewImage = MakePreviewCanvas(QSize(794, 1123));
    ImageCanvas &preview = *previewImage;
    for (Canvas *c : {static_cast<Canvas *>(&rec), static_cast<Canvas *>(&printer)})
        c->SetScaleMode(Canvas::ScaleMillimetres);
    preview.SetScaleWidth(210);
    preview.SetScaleHeight(297);
    const QString s = QStringLiteral("透水係数 k = 2.35×10-5 m/s");
    for (const QString &font : {FontNames::Mincho, FontNames::PGothic, FontNames::Gothic}) {
        for (Canvas *c : {static_cast<Canvas *>(&rec), static_cast<Canvas *>(&printer),
                          static_cast<Canvas *>(&preview)}) {
            c->SetFontName(font);
            c->SetFontSize(9);
        }
        QCOMPARE(rec.TextWidth(s), printer.TextWidth(s));
        QCOMPARE(rec.TextHeight(s), printer.TextHeight(s));
        // (794 pixels are 210.08 mm at 96 dpi: the image's own rounding.)
        QVERIFY(qAbs(preview.TextWidth(s) / printer.TextWidth(s) - 1) < 0.001f);
    }
}

void TstTargets::previewTextKeepsItsShareOfThePage()
{
    // FontScale = client width / paper width: the preview's text then covers
    // the same share of its width as on paper.
    auto previewImage = MakePreviewCanvas(QSize(500, 707));
    ImageCanvas &preview = *previewImage;
    RecordingCanvas paper(QSizeF(210, 297), QMarginsF());
    preview.SetScaleMode(Canvas::ScaleTwips);
    paper.SetScaleMode(Canvas::ScaleTwips);
    const float fontScale = preview.ScaleWidth() / paper.Width();
    preview.SetFontName(FontNames::Mincho);
    paper.SetFontName(FontNames::Mincho);
    preview.SetFontSize(9 * fontScale);
    paper.SetFontSize(9);
    const QString s = QStringLiteral("単孔を利用した透水試験(定常法)");
    const float sharePreview = preview.TextWidth(s) / preview.ScaleWidth();
    const float sharePaper = paper.TextWidth(s) / paper.ScaleWidth();
    QVERIFY2(qAbs(sharePreview / sharePaper - 1) < 0.01f,
             qPrintable(QStringLiteral("%1 vs %2").arg(sharePreview).arg(sharePaper)));
}

void TstTargets::verticalFormTurnsGlyphCounterClockwise()
{
    // "Ｌ" upright has its long stroke at the left and its foot at the
    // bottom; a quarter turn counter-clockwise puts the long stroke along the
    // bottom and the foot up the right side, with the top-left empty.
    ImageCanvas img(QSize(300, 300));
    img.SetSmoothText(false);
    img.SetScaleMode(Canvas::ScalePixels);
    img.SetFontName(FontNames::VerticalGothic);
    img.SetFontSize(120);
    img.SetCurrentX(50);
    img.SetCurrentY(50);
    const float w = img.TextWidth(QStringLiteral("Ｌ"));
    const float h = img.TextHeight(QStringLiteral("Ｌ"));
    img.PrintText(QStringLiteral("Ｌ"), true);
    const QImage turned = img.Image();
    const QRect box = InkBox(turned, qRgb(255, 255, 255));
    QVERIFY(!box.isEmpty());
    // The turned glyph stays in its slot: its advance up the page, its
    // height across.
    QVERIFY(box.top() >= 50 - 1 && box.bottom() <= 50 + w + 1);
    QVERIFY(box.left() >= 50 - 1 && box.right() <= 50 + h + 1);
    const QPoint mid = box.center();
    const int topLeft = ink(turned, QRect(box.topLeft(), mid - QPoint(2, 2)));
    const int bottomLeft = ink(turned, QRect(QPoint(box.left(), mid.y() + 2), QPoint(mid.x() - 2, box.bottom())));
    const int topRight = ink(turned, QRect(QPoint(mid.x() + 2, box.top()), QPoint(box.right(), mid.y() - 2)));
    QVERIFY2(topLeft == 0, qPrintable(QString::number(topLeft)));
    QVERIFY(bottomLeft > 0);
    QVERIFY(topRight > 0);

    // The horizontal form of the same character is not turned.
    img.Cls();
    img.SetFontName(FontNames::Gothic);
    img.SetCurrentX(50);
    img.SetCurrentY(50);
    img.PrintText(QStringLiteral("Ｌ"), true);
    const QImage upright = img.Image();
    const QRect ub = InkBox(upright, qRgb(255, 255, 255));
    const QPoint um = ub.center();
    QVERIFY(ink(upright, QRect(ub.topLeft(), um - QPoint(2, 2))) > 0);
    QCOMPARE(ink(upright, QRect(QPoint(um.x() + 2, ub.top()), QPoint(ub.right(), um.y() - 2))), 0);
}

void TstTargets::pageDrawnTwiceAfterClsIsTheSame()
{
    auto previewImage = MakePreviewCanvas(QSize(480, 340));
    ImageCanvas &preview = *previewImage;
    preview.SetScaleWidth(170);
    preview.SetScaleHeight(120);
    preview.Cls();
    drawSamplePage(preview, 0.6f);
    const QImage first = preview.Image().copy();
    preview.Cls();
    drawSamplePage(preview, 0.6f);
    QCOMPARE(preview.Image(), first);
    QVERIFY(InkBox(first, preview.Background().rgb()).width() > 300);
}

QTEST_MAIN(TstTargets)
#include "tst_targets.moc"
