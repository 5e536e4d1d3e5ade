// The main window's graph box picture: its upward scale, a mark centred on
// its point, and Cls back to white with the scale kept.
#include <QtTest>

#include "support/support_pixels.h"
#include "canvas/canvas.h"
#include "mainwindow/frmmelkoma.h"

// Each test builds a canvas with MakePicture1Canvas, draws on it in scale units and reads the
// result back as device pixels. At 750 by 400 pixels one unit is two pixels both ways, with height
// 0 at the bottom edge and 200 at the top.
class TstPicture1 : public QObject {
    Q_OBJECT
private slots:
    void picture1ScaleRunsUpwards();
    void picture1MarkCentredOnPoint();
    void clsClearsToBackground();
};

void TstPicture1::picture1ScaleRunsUpwards()
{
    auto pic = MakePicture1Canvas(QSize(750, 400));
    QCOMPARE(pic->ScaleMode(), int(Canvas::ScaleUser));
    QCOMPARE(pic->ScaleLeft(), 0.0f);
    QCOMPARE(pic->ScaleTop(), 200.0f);
    QCOMPARE(pic->ScaleWidth(), 375.0f);
    QCOMPARE(pic->ScaleHeight(), -200.0f);
    QCOMPARE(pic->ToDevice(0, 200), QPointF(0, 0));
    QCOMPARE(pic->ToDevice(375, 0), QPointF(750, 400));
    // x is 25 / 375 * 750 = 50, and y is (50 - 200) / -200 * 400 = 300, measured down from the top
    // edge.
    QCOMPARE(pic->ToDevice(25, 50), QPointF(50, 300));
    // Heights count in the scale's direction.
    pic->SetFontName(FontNames::Mincho);
    pic->SetFontSize(9);
    QVERIFY(pic->TextHeight(QStringLiteral("○")) < 0);
    QVERIFY(pic->TextWidth(QStringLiteral("○")) > 0);

    pic->SetDrawWidth(1);
    pic->Line(0, 50, 375, 50, PaletteColor(12));  // a quarter up from the bottom
    const QImage img = pic->Image();
    QCOMPARE(img.pixelColor(100, 300), QColor(255, 0, 0));
    // Height 50 counted downwards from the top would have put the line at y = 100, so this pixel
    // must stay white.
    QCOMPARE(img.pixelColor(100, 100), QColor(Qt::white));
}

void TstPicture1::picture1MarkCentredOnPoint()
{
    auto pic = MakePicture1Canvas(QSize(750, 400));
    pic->SetFontName(FontNames::Mincho);
    pic->SetFontSize(12);
    pic->SetForeColor(PaletteColor(12));
    PrintMark(*pic, QStringLiteral("●"), 100, 150);  // device (200, 100)
    const QRect box = InkBox(pic->Image(), qRgb(255, 255, 255));
    QVERIFY(!box.isEmpty());
    // Two pixels of play allow for glyph shape and rasterising. A mark printed from its top left
    // corner would miss by about half a glyph.
    QVERIFY2(qAbs(box.center().x() - 200) <= 2 && qAbs(box.center().y() - 100) <= 2,
             qPrintable(QStringLiteral("mark centre %1,%2").arg(box.center().x()).arg(box.center().y())));
}

void TstPicture1::clsClearsToBackground()
{
    auto pic = MakePicture1Canvas(QSize(100, 60));
    QCOMPARE(pic->Background(), QColor(Qt::white));
    pic->SetDrawWidth(3);
    pic->Line(0, 0, 375, 200);
    // Moved off zero so that the reset by Cls can be seen.
    pic->SetCurrentX(10);
    pic->Cls();
    QVERIFY(InkBox(pic->Image(), qRgb(255, 255, 255)).isEmpty());
    QCOMPARE(pic->CurrentX(), 0.0f);
    QCOMPARE(pic->ScaleHeight(), -200.0f);  // the scale survives Cls
}

QTEST_MAIN(TstPicture1)
#include "tst_picture1.moc"
