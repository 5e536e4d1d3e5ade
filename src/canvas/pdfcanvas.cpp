/*
 * Paints the canvas's drawn items into one PDF document through a painter on Qt's PDF writer. The
 * painter is started by the first item, and EndPage only marks the page as over, so a page comes
 * into being when something is drawn on it. A failure is kept with its text: later items are
 * dropped, and EndPage and Finish report it. Finish must come before the device's bytes are used,
 * which is the order PdfDocumentBytes keeps; WritePdfFile then puts those bytes on disk.
 */
#include "pdfcanvas.h"

#include "paper.h"
#include "record/textfile.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>

QString ProgramPdfCreator()
{
    return QStringLiteral("Melkova %1.%2.%3").arg(MELKO_VERSION_MAJOR).arg(MELKO_VERSION_MINOR).arg(MELKO_VERSION_PATCH);
}

PdfCanvas::PdfCanvas(QIODevice *device, const QString &title, const QString &creator)
    : m_writer(std::make_unique<QPdfWriter>(device))
{
    m_writer->setResolution(ProgramPrinterResolution);
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(10, 10, 10, 10), QPageLayout::Point));
    m_writer->setTitle(title);
    m_writer->setCreator(creator);
    // Read back from the writer, so the sizes are those of the layout it really uses. 10 points
    // are about 3.53 mm, which leaves 202.9 mm of A4's 210 mm, or about 4794 dots at 600 dpi. The
    // rectangle starts at 0,0 because the painter's origin is the corner inside the margins.
    const QPageLayout layout = m_writer->pageLayout();
    m_paperMm = layout.fullRect(QPageLayout::Millimeter).size();
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    const double px = ProgramPrinterResolution / 25.4;
    m_drawable = QRectF(0, 0, paint.width() * px, paint.height() * px);
    ResetScale();
}

PdfCanvas::~PdfCanvas()
{
    // A canvas dropped without Finish still has a running painter; it is ended here while the
    // writer exists.
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

float PdfCanvas::Width() const
{
    // The whole sheet, margins included: 210 mm give about 11906 twips.
    return float(MillimetresToTwips(m_paperMm.width()));
}

float PdfCanvas::Height() const
{
    return float(MillimetresToTwips(m_paperMm.height()));
}

QRectF PdfCanvas::drawableDeviceRect() const
{
    return m_drawable;
}

double PdfCanvas::dotsPerInch() const
{
    return ProgramPrinterResolution;
}

void PdfCanvas::output(const DrawnItem &item)
{
    if (m_failed || m_finished)
        return;
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>();
        // Starting the painter also opens the first page, so newPage is called only for later
        // ones; calling it here too would leave a blank page in front.
        if (!m_painter->begin(m_writer.get())) {
            m_failed = true;
            m_error = QStringLiteral("PDFファイルを作成できません");
            return;
        }
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
        m_pageOpen = true;
        ++m_pages;
    } else if (!m_pageOpen) {
        if (!m_writer->newPage()) {
            m_failed = true;
            m_error = QStringLiteral("PDFファイルを作成できません");
            return;
        }
        m_pageOpen = true;
        ++m_pages;
    }
    if ((item.kind == DrawnItem::TextItem || item.kind == DrawnItem::MarksItem) && !item.vertical)
        drawText(item);
    else
        RenderItem(*m_painter, item, ProgramPrinterResolution);
}

void PdfCanvas::drawText(const DrawnItem &item)
{
    // As RenderItem draws it: the font at the measuring resolution, the
    // glyphs on the baseline one ascent below the cell's top, one advance
    // after another (the program's fonts have kerning off); marks as one run
    // of the mark's glyphs. Vertical text is left to RenderItem.
    const double k = item.textScale > 0 ? item.textScale : 1.0;
    // With a textScale of 2.5, a fontSize of 30 asks for a font of 12, and the painter's scale
    // brings it back to 30. The ascent and the mark points are divided by k for the same reason.
    const QRawFont raw = m_rawFonts.fontFor(ProgramFont(item.fontName, float(item.fontSize / k), item.bold), m_writer.get());
    const QList<quint32> glyphs = raw.glyphIndexesForString(item.text);
    if (glyphs.isEmpty() || glyphs.contains(0u)) {
        // A character the font lacks: Qt's text drawing finds a font that has it.
        RenderItem(*m_painter, item, ProgramPrinterResolution);
        return;
    }
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    const double ascent = item.devAscent / k;
    QGlyphRun run;
    run.setRawFont(raw);
    m_painter->save();
    m_painter->setPen(item.color);
    if (item.kind == DrawnItem::MarksItem) {
        if (k != 1.0)
            m_painter->scale(k, k);
        QList<quint32> all;
        QList<QPointF> positions;
        all.reserve(glyphs.size() * item.devPoints.size());
        positions.reserve(all.capacity());
        for (const QPointF &d : item.devPoints) {
            // The painter is scaled about the page's origin here, so the whole device position has
            // to be divided by k, not just the glyph sizes.
            QPointF at(d.x() / k, d.y() / k + ascent);
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                all << glyphs[g];
                positions << at;
                at += advances[g];
            }
        }
        run.setGlyphIndexes(all);
        run.setPositions(positions);
        m_painter->drawGlyphRun(QPointF(0, 0), run);
    } else {
        QList<QPointF> positions;
        positions.reserve(glyphs.size());
        QPointF at(0, ascent);
        for (const QPointF &a : advances) {
            positions << at;
            at += a;
        }
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        // Moved before scaling, since devA is in unscaled device dots; the other order would put
        // the text at k times its position.
        m_painter->translate(item.devA);
        if (k != 1.0)
            m_painter->scale(k, k);
        m_painter->drawGlyphRun(QPointF(0, 0), run);
    }
    m_painter->restore();
}

bool PdfCanvas::EndPage()
{
    // No page is added here, so two calls in a row leave no blank page.
    m_pageOpen = false;
    return !m_failed;
}

bool PdfCanvas::Finish()
{
    if (m_finished)
        return !m_failed;
    // Set before the outcome is known: even after a failed end, output draws nothing more and a
    // second Finish gives the same answer.
    m_finished = true;
    if (m_failed)
        return false;
    if (!m_painter) {
        m_failed = true;
        m_error = QStringLiteral("PDFファイルに描くページがありません");
        return false;
    }
    // Ending the painter writes the closing part of the PDF, without which the file cannot be
    // read.
    if (!m_painter->end()) {
        m_failed = true;
        m_error = QStringLiteral("PDFファイルを作成できません");
        return false;
    }
    return true;
}

QByteArray PdfDocumentBytes(const QString &title, const std::function<void(PdfCanvas &)> &drawPages,
                            QString *error)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool ok = false;
    QString why;
    {
        // The inner block destroys the canvas before its buffer is read; the error text is copied
        // out first.
        PdfCanvas pdf(&buffer, title, ProgramPdfCreator());
        drawPages(pdf);
        ok = pdf.Finish();
        why = pdf.ErrorText();
    }
    if (!ok) {
        if (error)
            *error = why;
        return QByteArray();
    }
    return buffer.data();
}

bool WritePdfFile(const QString &path, const QByteArray &bytes, const QString &why, FileError *err)
{
    // Returns before the file at the path is touched, so an earlier one stays.
    if (bytes.isEmpty()) {
        if (err)
            *err = FileError{path, why, QString()};
        return false;
    }
    return WriteFileAtomic(path, bytes, err);
}
