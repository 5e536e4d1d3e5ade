/*
 * Keeps drawn items in a list in place of painting them, so that they can be looked up afterwards.
 * Items gather for the current page until EndDoc moves them to the finished pages; the lookups
 * search only the current page, so they find nothing right after EndDoc.
 */
#include "recordingcanvas.h"

#include <QStringList>

RecordingCanvas::RecordingCanvas(QSizeF paperMm, QMarginsF unprintableMm, double dpi)
    : m_paperMm(paperMm)
    , m_marginsMm(unprintableMm)
    , m_dpi(dpi > 0 ? dpi : 600)
{
    ResetScale();
}

std::unique_ptr<RecordingCanvas> RecordingCanvas::Screen(QSize pixels, double dpi)
{
    // At 96 dpi, 960 pixels become 254 mm, which drawableDeviceRect turns back into 960 dots.
    const double mmPerPixel = 25.4 / (dpi > 0 ? dpi : 96);
    return std::make_unique<RecordingCanvas>(
        QSizeF(pixels.width() * mmPerPixel, pixels.height() * mmPerPixel), QMarginsF(), dpi);
}

float RecordingCanvas::Width() const
{
    return float(m_paperMm.width() * 1440.0 / 25.4);
}

float RecordingCanvas::Height() const
{
    return float(m_paperMm.height() * 1440.0 / 25.4);
}

QRectF RecordingCanvas::drawableDeviceRect() const
{
    const double px = m_dpi / 25.4;
    const double w = m_paperMm.width() - m_marginsMm.left() - m_marginsMm.right();
    const double h = m_paperMm.height() - m_marginsMm.top() - m_marginsMm.bottom();
    return QRectF(0, 0, w * px, h * px);
}

void RecordingCanvas::output(const DrawnItem &item)
{
    m_items.append(item);
}

void RecordingCanvas::Cls()
{
    // Drops only the current page's items; finished pages stay.
    m_items.clear();
    ++m_clsCount;
    Canvas::Cls();
}

bool RecordingCanvas::EndDoc()
{
    // With a failure text set, the page is thrown away and not counted among the finished ones.
    if (!m_failure.isEmpty()) {
        m_items.clear();
        return false;
    }
    m_pages.append(m_items);
    m_items.clear();
    return true;
}

void RecordingCanvas::Clear()
{
    // The failure text is left alone, so EndDoc goes on failing if it did before.
    m_items.clear();
    m_pages.clear();
    m_clsCount = 0;
}

namespace {
QList<DrawnItem> ofKind(const QList<DrawnItem> &items, DrawnItem::Kind kind)
{
    QList<DrawnItem> out;
    for (const DrawnItem &it : items)
        if (it.kind == kind)
            out.append(it);
    return out;
}
}  // namespace

QList<DrawnItem> RecordingCanvas::Texts() const
{
    return ofKind(m_items, DrawnItem::TextItem);
}

QStringList RecordingCanvas::TextStrings() const
{
    QStringList out;
    for (const DrawnItem &it : m_items)
        if (it.kind == DrawnItem::TextItem)
            out.append(it.text);
    return out;
}

QList<DrawnItem> RecordingCanvas::Lines() const
{
    return ofKind(m_items, DrawnItem::LineItem);
}

QList<DrawnItem> RecordingCanvas::Boxes() const
{
    return ofKind(m_items, DrawnItem::BoxItem);
}

// Matches the whole string and gives the first hit. The pointer leads into the current page's
// list, so don't keep it past the next drawing, Cls, EndDoc or Clear.
const DrawnItem *RecordingCanvas::FindText(const QString &s) const
{
    for (const DrawnItem &it : m_items)
        if (it.kind == DrawnItem::TextItem && it.text == s)
            return &it;
    return nullptr;
}
