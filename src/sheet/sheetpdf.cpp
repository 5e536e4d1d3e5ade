/*
 * Turns a test record into the bytes of a PDF data sheet and writes them to a file. The record is
 * evaluated first, then the sheet is prepared for the PDF canvas's own paper and its pages are
 * drawn. The caller's record and settings stay unchanged, because the work is done on copies.
 */
#include "sheetpdf.h"

#include <QDir>
#include <QFileInfo>

#include "sheetdraw.h"
#include "sheetstate.h"
#include "canvas/pdfcanvas.h"
#include "record/evaluate.h"
#include "record/settings.h"
#include "record/tables.h"
#include "record/testrecord.h"

QString SheetPdfTitle(const TestRecord &rec, qint16 form)
{
    // A point name of blanks alone counts as none, so no separator trails the title.
    const QString point = rec.PointName.trimmed();
    const QString title = SheetTitles(form, 1);
    return point.isEmpty() ? title : title + QStringLiteral("　") + point;
}

QString SheetPdfPathFor(const QString &testFilePath)
{
    if (testFilePath.isEmpty())
        return QString();
    const QFileInfo fi(testFilePath);
    // Only the last suffix is replaced: "site.v2.dat" becomes "site.v2.PDF".
    const QString base = fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName();
    return fi.dir().filePath(base + QStringLiteral(".PDF"));
}

QByteArray SheetPdfBytes(const TestRecord &rec, const AppSettings &settings, qint16 form,
                         const QString &organisation, QString *error)
{
    // The sheet's preparation writes the sheet's Q0 into the record, and the
    // form decides the evaluation: both on copies of our own.
    AppSettings set = settings;
    set.SheetVersion = form;
    TestRecord own = rec;
    EvaluateTest(own, set);

    // The sheet is prepared inside the callback because PaperOf needs the canvas.
    return PdfDocumentBytes(SheetPdfTitle(own, form), [&](PdfCanvas &pdf) {
        SheetState s;
        PrepareDataSheet(s, own, set, PaperOf(pdf), 1);
        DrawPrintedPages(pdf, s, own, set, organisation);
    }, error);
}

bool WriteSheetPdf(const TestRecord &rec, const AppSettings &settings, qint16 form,
                   const QString &organisation, const QString &path, FileError *err)
{
    QString why;
    // The reason goes on to WritePdfFile together with the bytes, which are empty on failure.
    const QByteArray bytes = SheetPdfBytes(rec, settings, form, organisation, &why);
    return WritePdfFile(path, bytes, why, err);
}
