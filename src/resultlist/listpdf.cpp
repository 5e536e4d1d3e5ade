/*
 * Lays the results list out on a PDF canvas and writes the document to a file. ListPdfBytes
 * measures the canvas as a printer page, fills a ListPageState of its own and draws page after
 * page with DrawListPage; WriteListPdf hands the resulting bytes, with the reason if there are
 * none, to WritePdfFile.
 */
#include "listpdf.h"

#include <cmath>

#include "listpage.h"
#include "canvas/pdfcanvas.h"
#include "record/listtable.h"

QByteArray ListPdfBytes(const ListSetup &setup, const ListTable &table, const QString &organisation,
                        QString *error)
{
    return PdfDocumentBytes(setup.ListTitle.trimmed(), [&](PdfCanvas &pdf) {
        // The page as the printer lays it: rows for the printable height,
        // the left edge less the whole millimetres of the margin.
        pdf.SetScaleMode(Canvas::ScaleTwips);
        // Paper width over printable width. It has no unit, so it can be applied to the millimetre
        // sizes below.
        const double widthShare = pdf.Width() / pdf.ScaleWidth();
        pdf.SetScaleMode(Canvas::ScaleMillimetres);
        const double printableW = pdf.ScaleWidth(), printableH = pdf.ScaleHeight();
        // Half of what the paper has beyond the printable width: 200 mm printable and a share of
        // 1.05 give 5 mm, so pageLeft becomes 25 − 5 = 20.
        const float margin = float(printableW * (widthShare - 1) / 2);
        const float pageLeft = ListPageLeft - std::floor(margin + 1e-3f);

        ListPageState page;
        page.ListRowsPerPage = ListRowsPerPageFor(float(printableH));
        page.RowsOnPage = qMin(table.ListRowCount, page.ListRowsPerPage);
        page.FontScale = 1;
        page.ListFrameWidth = 3;
        const int rows = table.ListRowCount;
        const qint16 pageCount = ListPageCount(rows, page.ListRowsPerPage);
        // `first == 0` lets an empty list through once. 80 rows at 39 a page start pages at 0, 39
        // and 78.
        for (int first = 0; first == 0 || first < rows; first += page.ListRowsPerPage) {
            page.FirstListRow = qint16(first);
            page.PageLabel = ListPageLabel(first, page.ListRowsPerPage, pageCount);
            pdf.SetScaleMode(Canvas::ScaleMillimetres);
            DrawListPage(ListPage(pdf, page, pageLeft), page, setup, table, organisation);
            pdf.EndPage();
        }
    }, error);
}

bool WriteListPdf(const ListSetup &setup, const ListTable &table, const QString &organisation,
                  const QString &path, FileError *err)
{
    QString why;
    const QByteArray bytes = ListPdfBytes(setup, table, organisation, &why);
    return WritePdfFile(path, bytes, why, err);
}

QString ListPdfPathFor(const ListSetup &setup)
{
    // The first source with a file prefix decides the folder; with none, the bare name is
    // returned.
    for (const ListSource &s : setup.SourceRow)
        if (!s.FilePrefix.isEmpty())
            return ListFolderWithSeparator(s.Folder) + QStringLiteral("TESTLIST.PDF");
    return QStringLiteral("TESTLIST.PDF");
}
