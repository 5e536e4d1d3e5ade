/*
 * Stores what is drawn as a list of items that tests can search, in place of pixels. Drawing
 * arrives in output(), which breaks curves and rows of marks into single lines and texts and adds
 * them to the current page. EndDoc moves that page to the finished ones, while Cls throws it away.
 * The search functions look at the current page only, so a test reads them before EndDoc or goes
 * through Pages() afterwards. Paper size, margins and resolution are fixed at construction.
 */
#include "recordingcanvas.h"

#include "canvas/paper.h"

#include <QStringList>

RecordingCanvas::RecordingCanvas(QSizeF paperMm, QMarginsF unprintableMm, double dpi)
    : m_paperMm(paperMm)
    , m_marginsMm(unprintableMm)
    , m_dpi(dpi > 0 ? dpi : 600)
{
    // Done in the body, when the sizes are set and virtual calls already reach this class's
    // overrides.
    ResetScale();
}

std::unique_ptr<RecordingCanvas> RecordingCanvas::Screen(QSize pixels, double dpi)
{
    // Turns pixels into the millimetres the constructor takes: at 96 dpi, 960 pixels are 254 mm.
    const double mmPerPixel = 25.4 / (dpi > 0 ? dpi : 96);
    return std::make_unique<RecordingCanvas>(
        QSizeF(pixels.width() * mmPerPixel, pixels.height() * mmPerPixel), QMarginsF(), dpi);
}

float RecordingCanvas::Width() const
{
    return float(MillimetresToTwips(m_paperMm.width()));
}

float RecordingCanvas::Height() const
{
    return float(MillimetresToTwips(m_paperMm.height()));
}

// The printable area in device dots, with its corner at 0,0. A4 with margins of 4.2 mm at 600 dpi
// leaves 201.6 mm, about 4762 dots across.
QRectF RecordingCanvas::drawableDeviceRect() const
{
    const double px = m_dpi / 25.4;
    const double w = m_paperMm.width() - m_marginsMm.left() - m_marginsMm.right();
    const double h = m_paperMm.height() - m_marginsMm.top() - m_marginsMm.bottom();
    return QRectF(0, 0, w * px, h * px);
}

void RecordingCanvas::output(const DrawnItem &item)
{
    // A curve and a row of marks are kept as the lines and texts they stand
    // for, so that a test sees the same items however they were drawn.
    if (item.kind == DrawnItem::PolylineItem) {
        // The copy keeps the other attributes of the curve for every piece. Points and device
        // points are read in step, so both lists need the same length. Four points give three
        // lines, and a single point gives none.
        DrawnItem line = item;
        line.kind = DrawnItem::LineItem;
        line.points.clear();
        line.devPoints.clear();
        for (qsizetype i = 1; i < item.points.size(); ++i) {
            line.x1 = float(item.points[i - 1].x());
            line.y1 = float(item.points[i - 1].y());
            line.x2 = float(item.points[i].x());
            line.y2 = float(item.points[i].y());
            line.devA = item.devPoints[i - 1];
            line.devB = item.devPoints[i];
            m_items.append(line);
        }
        return;
    }
    if (item.kind == DrawnItem::MarksItem) {
        DrawnItem text = item;
        text.kind = DrawnItem::TextItem;
        text.points.clear();
        text.devPoints.clear();
        // Measured once, because all marks of the row share one text.
        const float w = TextWidth(item.text), h = TextHeight(item.text);
        for (qsizetype i = 0; i < item.points.size(); ++i) {
            text.x1 = float(item.points[i].x());
            text.y1 = float(item.points[i].y());
            text.x2 = text.x1 + w;
            text.y2 = text.y1 + h;
            text.devA = item.devPoints[i];
            text.devB = ToDevice(text.x2, text.y2);
            m_items.append(text);
        }
        return;
    }
    m_items.append(item);
}

void RecordingCanvas::Cls()
{
    m_items.clear();
    ++m_clsCount;
    Canvas::Cls();
}

bool RecordingCanvas::EndDoc()
{
    // A set failure drops the page and adds nothing to the finished ones, so EndDocCount counts
    // successes only.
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

// The pointer leads into the current page's list; further drawing, Cls or EndDoc can make it
// invalid.
const DrawnItem *RecordingCanvas::FindText(const QString &s) const
{
    for (const DrawnItem &it : m_items)
        if (it.kind == DrawnItem::TextItem && it.text == s)
            return &it;
    return nullptr;
}
