#include "datasheet.h"

#include <QWidget>

#include "melsheet.h"
#include "sheet/sheetstate.h"
#include "printing/printer.h"
#include "printing/pageprint.h"
#include "widgets/prompt.h"
#include "widgets/onewindow.h"
#include "record/evaluate.h"
#include "record/mdlmelko.h"

void OpenDataSheet(QWidget *owner, const std::function<void()> &redisplayGrid)
{
    MelkoState &m = MdlMelko();
    // Every reader of the results evaluates first.
    EvaluateTest(m.Record, m.Settings);
    if (m.Record.ReadingCount <= 1)
        return;

    if (MelDSheet *open = MelDSheet::instance()) {
        // Brought forward as it is; a preview the user minimised comes back.
        BringForward(open);
    } else {
        auto *w = new MelDSheet(owner, m.Record);
        w->show();
    }

    if (redisplayGrid)
        redisplayGrid();

    const SheetPaper paper = PaperOf(PrinterTarget());
    AskForA4PortraitUnless(owner, paper.PaperSize, paper.Orientation, QStringLiteral("データシート印刷メッセージ"));
}
