#include "datasheet.h"

#include <QApplication>
#include <QWidget>

#include "melsheet.h"
#include "sheet/sheetpdf.h"
#include "sheet/sheetstate.h"
#include "printing/printer.h"
#include "printing/pageprint.h"
#include "widgets/savepath.h"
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

void SaveDataSheetPdf(QWidget *owner, const TestRecord &rec, qint16 form)
{
    const MelkoState &m = MdlMelko();
    const QString source = rec.SavePath.isEmpty() ? rec.OpenPath : rec.SavePath;
    const QString path = ChoosePdfPath(owner, SheetPdfPathFor(source), QStringLiteral("データシートのPDF保存"));
    if (path.isEmpty())
        return;
    FileError err;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = WriteSheetPdf(rec, m.Settings, form, m.OrganisationName, path, &err);
    QApplication::restoreOverrideCursor();
    if (!ok)
        Prompt::ShowFileError(owner, err);
}
