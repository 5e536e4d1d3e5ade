#include "pdfcanvas.h"

#include "printer.h"

#include <QPageLayout>
#include <QPageSize>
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
    const QPageLayout layout = m_writer->pageLayout();
    m_paperMm = layout.fullRect(QPageLayout::Millimeter).size();
    const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
    const double px = ProgramPrinterResolution / 25.4;
    m_drawable = QRectF(0, 0, paint.width() * px, paint.height() * px);
    ResetScale();
}

PdfCanvas::~PdfCanvas()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

float PdfCanvas::Width() const
{
    return float(m_paperMm.width() * 1440.0 / 25.4);
}

float PdfCanvas::Height() const
{
    return float(m_paperMm.height() * 1440.0 / 25.4);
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
    RenderItem(*m_painter, item, ProgramPrinterResolution);
}

bool PdfCanvas::EndDoc()
{
    m_pageOpen = false;
    return !m_failed;
}

bool PdfCanvas::Finish()
{
    if (m_finished)
        return !m_failed;
    m_finished = true;
    if (m_failed)
        return false;
    if (!m_painter) {
        m_failed = true;
        m_error = QStringLiteral("PDFファイルに描くページがありません");
        return false;
    }
    if (!m_painter->end()) {
        m_failed = true;
        m_error = QStringLiteral("PDFファイルを作成できません");
        return false;
    }
    return true;
}
