/*
 * Asks for a path, writes the sheet there under a wait cursor and reports a failed write.
 */
#include "sheetpdfsave.h"

#include <QApplication>

#include "sheet/sheetpdf.h"
#include "widgets/prompt.h"
#include "widgets/savepath.h"
#include "record/mdlmelko.h"

void SaveDataSheetPdf(QWidget *owner, const TestRecord &rec, qint16 form)
{
    const MelkoState &m = MdlMelko();
    // The path last saved to goes before the one opened.
    const QString source = rec.SavePath.isEmpty() ? rec.OpenPath : rec.SavePath;
    const QString path = ChoosePdfPath(owner, SheetPdfPathFor(source), QStringLiteral("データシートのPDF保存"));
    if (path.isEmpty())
        return;
    FileError err;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = WriteSheetPdf(rec, m.Settings, form, m.OrganisationName, path, &err);
    // Restored first, so that an error box does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok)
        Prompt::ShowFileError(owner, err);
}
