/*
 * Opens the data-sheet preview for the current record and checks that the printer's paper suits
 * it. OpenDataSheet evaluates the record, shows a new or existing MelDSheet, runs the installed
 * grid refresh and last looks at the paper. PaperOf derives the paper's size and direction from
 * the canvas measurements.
 */
#include "datasheet.h"

#include <QWidget>
#include <cmath>

#include "melsheet.h"
#include "sheetstate.h"
#include "canvas/canvas.h"
#include "canvas/printer.h"
#include "dialogs/prompt.h"
#include "record/evaluate.h"
#include "record/mdlmelko.h"

namespace {

// A static inside a function is built at its first use, so a callback can be installed at any
// time.
std::function<void()> &gridRefresh()
{
    static std::function<void()> refresh;
    return refresh;
}

}  // namespace

void SetDataSheetGridRefresh(std::function<void()> refresh)
{
    gridRefresh() = std::move(refresh);
}

SheetPaper PaperOf(Canvas &printer)
{
    SheetPaper p;
    printer.SetScaleMode(Canvas::ScaleTwips);
    const double w = printer.Width(), h = printer.Height();
    const double sw = printer.ScaleWidth(), sh = printer.ScaleHeight();
    // With no printable size the ratio is 1, which avoids a division by zero.
    const double rW = sw > 0 ? w / sw : 1, rH = sh > 0 ? h / sh : 1;
    printer.SetScaleMode(Canvas::ScaleMillimetres);
    p.PrintableWidth = printer.ScaleWidth();
    p.PrintableHeight = printer.ScaleHeight();
    p.PaperWidth = p.PrintableWidth * rW;
    p.PaperHeight = p.PrintableHeight * rH;
    // The codes of the paper the printer reports: 9 for A4, 1 for portrait.
    const bool a4 = std::fabs(std::min(p.PaperWidth, p.PaperHeight) - 210) < 1
        && std::fabs(std::max(p.PaperWidth, p.PaperHeight) - 297) < 1;
    // The shorter and longer sides were compared, each within 1 mm, so A4 lying sideways also gets
    // 9 and only Orientation tells the two apart.
    p.PaperSize = a4 ? 9 : 0;
    p.Orientation = p.PaperHeight >= p.PaperWidth ? 1 : 2;
    return p;
}

bool IsA4Portrait(const SheetPaper &paper)
{
    return paper.PaperSize == 9 && paper.Orientation == 1;
}

void OpenDataSheet(QWidget *owner)
{
    MelkoState &m = MdlMelko();
    // Every reader of the results evaluates first.
    EvaluateTest(m.Record, m.Settings);
    // With one reading or none, no window opens and no message appears.
    if (m.Record.ReadingCount <= 1)
        return;

    if (MelDSheet *open = MelDSheet::instance()) {
        // Brought forward as it is; a preview the user minimised comes back.
        open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
        open->show();
        open->raise();
        open->activateWindow();
    } else {
        auto *w = new MelDSheet(owner, m.Record);
        w->show();
    }

    // The callback may be unset; calling an empty std::function would throw.
    if (gridRefresh())
        gridRefresh()();

    // Checked after the preview is up: unsuitable paper brings a message but does not keep the
    // sheet from being shown.
    if (!IsA4Portrait(PaperOf(PrinterTarget())))
        Prompt::message(owner, QStringLiteral("用紙設定をしてください(Ａ４縦)。"),
                        QStringLiteral("データシート印刷メッセージ"), Prompt::Buttons::Ok);
}
