// How long a full page of frames and text takes on the preview image: the
// preview redraws a whole page at every page change.
#include <QtTest>

#include "canvas/canvas.h"
#include "support/recordingcanvas.h"

namespace {

// Draws one page for both benchmarks: frame and grid, 40 rows of cells, a remark and an upward
// name. It sets origin, line widths and fonts itself, while the caller must set the units
// beforehand.
void drawTablePage(Canvas &c, float fontScale)
{
    // Puts (0, 0) 15 units right of and 13 below the page corner, leaving room for the upward text
    // at x = -14.
    c.SetScaleLeft(-15);
    c.SetScaleTop(-13);
    c.SetDrawWidth(2);
    c.LineBox(0, 0, 180, 270);
    c.SetDrawWidth(1);
    for (int r = 0; r <= 40; ++r)
        c.Line(0, 10 + 6 * r, 180, 10 + 6 * r);
    for (int k = 1; k < 7; ++k)
        c.Line(25.0f * k, 10, 25.0f * k, 250);
    c.SetFontName(FontNames::Mincho);
    c.SetFontSize(9 * fontScale);
    for (int r = 0; r < 40; ++r) {
        PrintCentred(c, QStringLiteral("試験%1").arg(r), 0, 10 + 6 * r, 25, 16 + 6 * r);
        c.SetFontName(FontNames::PGothic);
        for (int k = 1; k < 7; ++k) {
            c.SetCurrentY(RowCentre(10, 6, r) - c.TextHeight(QStringLiteral("0")) / 2);
            // The right edge is 25 * (k + 1): k = 6 ends at 175, inside the 180 frame.
            PrintRight(c, QString::number(r * 1.25 + k, 'f', 2), 25.0f * (k + 1));
        }
        c.SetFontName(FontNames::Mincho);
    }
    c.SetCurrentX(2);
    c.SetCurrentY(252);
    FlowText(c, QStringLiteral("備考：試験区間は砂礫層で、試験前に平衡水位を測定した。").repeated(4), 2, 176, 268);
    PrintUpward(c, QStringLiteral("株式会社メルコ地質調査"), -14, 250, 8 * fontScale);
}

}  // namespace

class BenchCanvas : public QObject {
    Q_OBJECT
private slots:
    void previewPage()
    {
        auto previewImage = MakePreviewCanvas(QSize(794, 1123));
        ImageCanvas &preview = *previewImage;
        preview.SetScaleWidth(210);
        preview.SetScaleHeight(297);
        // About 1.0003, so fonts nearly match recordingPage's scale of 1.
        const float fontScale = 794.0f * 15 / 11906;
        // Image() is timed too, because it ends the painter and completes the page.
        QBENCHMARK {
            preview.Cls();
            drawTablePage(preview, fontScale);
            preview.Image();
        }
    }
    void recordingPage()
    {
        RecordingCanvas rec;
        rec.SetScaleMode(Canvas::ScaleMillimetres);
        QBENCHMARK {
            rec.Cls();
            drawTablePage(rec, 1);
        }
    }
};

QTEST_MAIN(BenchCanvas)
#include "bench_canvas.moc"
