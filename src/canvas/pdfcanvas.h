#pragma once
// A PDF document drawn through the canvas: the pages of a data sheet or a
// results list written as one file by Qt's own PDF writer, with the fonts
// embedded as TrueType subsets (the text can be searched and copied).
//
// The page is A4 portrait at the program printer's resolution (600 dpi),
// with the 10-point margins of Qt's PDF printer, the printer a machine
// without a printer of its own prints to; the sheet and the list lie on it
// as on a printed page.
//
// Everything of a document belongs to the thread that made the canvas, so
// documents can be drawn on several threads at once.
#include "canvas.h"

#include <QHash>
#include <QRawFont>
#include <QString>
#include <functional>
#include <memory>

struct FileError;

class QIODevice;
class QPdfWriter;

// "Melkova 1.0.15": the creator named in the documents the program writes.
QString ProgramPdfCreator();

class PdfCanvas : public Canvas {
public:
    // Writes to `device`, which must be open for writing and outlive the
    // canvas. `title` and `creator` go into the document information.
    PdfCanvas(QIODevice *device, const QString &title, const QString &creator);
    ~PdfCanvas() override;

    float Width() const override;  // paper in twips, as the printer gives it
    float Height() const override;

    void Cls() override {}
    // Ends the page drawn so far; the next drawing begins a new page of the
    // same document. A page with nothing drawn is not a page.
    bool EndPage();
    // What ends a printed page's job ends a page here, so that one drawing
    // routine serves paper and PDF alike: EndPage.
    bool EndDoc() override { return EndPage(); }
    // Ends the document. False when it could not be written; ErrorText()
    // says why. Nothing can be drawn afterwards.
    bool Finish();
    QString ErrorText() const override { return m_error; }
    int PageCount() const { return m_pages; }

protected:
    QRectF drawableDeviceRect() const override;
    double dotsPerInch() const override;
    void output(const DrawnItem &item) override;

private:
    void drawText(const DrawnItem &item);

    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    QRectF m_drawable;
    QSizeF m_paperMm;
    bool m_pageOpen = false;
    bool m_failed = false;
    bool m_finished = false;
    int m_pages = 0;
    QString m_error;
};

// A whole document in memory: `drawPages` draws its pages, each ended by
// EndPage (or EndDoc, as a page drawn for paper is). Empty, with *error saying why, when it could not be made.
QByteArray PdfDocumentBytes(const QString &title, const std::function<void(PdfCanvas &)> &drawPages,
                            QString *error);

// A document made in memory written to `path`, the file replaced atomically;
// an empty document fails with `why`.
bool WritePdfFile(const QString &path, const QByteArray &bytes, const QString &why, FileError *err);
