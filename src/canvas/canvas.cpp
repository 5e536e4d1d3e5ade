#include "canvas.h"
#include "fonts_platform.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- fonts

namespace {

// Both names are held as UTF-8 bytes and decoded at each use. Lookup is by exact match, so the
// full-width and the Latin spelling of one font need a row each.
struct FontMapping {
    const char *name;
    const char *family;
};

// The MS names the sheets ask for, and the installed fonts that stand in.
const FontMapping FontMap[] = {
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"MS Mincho", "IPAMincho"},
    {"MS PGothic", "IPAPGothic"},
    {"MS Gothic", "IPAGothic"},
};

// Per entry of FontMap: the system has the MS font itself (Windows), so it
// is used as named. Filled once with the substitutes.
bool SystemFont[sizeof FontMap / sizeof FontMap[0]] = {};

// Fonts smaller than this are drawn at this size: a zero mark size in a
// damaged settings file must not reach the font engine.
constexpr float SmallestPointSize = 0.5f;

}  // namespace

void InstallFontSubstitutes()
{
    static const bool installed = [] {
        LoadShippedFonts();
        int i = 0;
        for (const FontMapping &m : FontMap) {
            QFont::insertSubstitution(QString::fromUtf8(m.name), QString::fromUtf8(m.family));
            SystemFont[i++] = SystemHasFont(QString::fromUtf8(m.name));
        }
        return true;
    }();
    Q_UNUSED(installed);
}

// Every program and test that draws has an application object: the stand-ins
// are in place from its construction on, before the first page is drawn.
Q_COREAPP_STARTUP_FUNCTION(InstallFontSubstitutes)

bool IsVerticalFontName(const QString &fontName)
{
    return fontName.startsWith(QLatin1Char('@'));
}

QString StandInFamily(const QString &fontName)
{
    const QString name = IsVerticalFontName(fontName) ? fontName.mid(1) : fontName;
    int i = 0;
    for (const FontMapping &m : FontMap) {
        if (name == QString::fromUtf8(m.name))
            return SystemFont[i] ? name : QString::fromUtf8(m.family);
        ++i;
    }
    return name;
}

QFont ProgramFont(const QString &fontName, float pointSize, bool bold)
{
    QFont f(StandInFamily(fontName));
    f.setPointSizeF(std::max(pointSize, SmallestPointSize));
    f.setBold(bold);
    // Unhinted outlines: the advance widths then scale with the size, so a
    // page measures the same on the screen image and on the printer.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    // RawTextAdvance takes a text's width as the plain sum of its glyph advances, which matches
    // the drawn text only while kerning is off.
    f.setKerning(false);
    return f;
}

// ---------------------------------------------------------------- colours

QColor PaletteColor(int number)
{
    static const QRgb table[PaletteSize] = {
        qRgb(0, 0, 0),       qRgb(0, 0, 128),     qRgb(0, 128, 0),     qRgb(0, 128, 128),
        qRgb(128, 0, 0),     qRgb(128, 0, 128),   qRgb(128, 128, 0),   qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(0, 0, 255),     qRgb(0, 255, 0),     qRgb(0, 255, 255),
        qRgb(255, 0, 0),     qRgb(255, 0, 255),   qRgb(255, 255, 0),   qRgb(255, 255, 255),
    };
    // Checked before indexing, since the number may be negative or past the table's end.
    if (number < 0 || number >= PaletteSize)
        return QColor(table[0]);
    return QColor(table[number]);
}

// ---------------------------------------------------------------- raw fonts

QRawFont ProgramRawFonts::fontFor(const QFont &font, const QPaintDevice *device)
{
    const int dpi = device->logicalDpiY();
    // Qt's font database takes a size in points to whole pixels so.
    // A size beyond any page (a mark size of 6.5E+30 in a damaged settings
    // file) is held at a million pixels, where the whole number still exists.
    const double scaled = std::floor(font.pointSizeF() * dpi / 72 * 100 + 0.5) / 100;
    const double pixels = font.pixelSize() > 0 ? double(font.pixelSize())
                          : scaled < 1e6      ? double(qRound(scaled))
                                              : 1e6;
    const QString base = font.family() + QLatin1Char('|') + QString::number(font.weight())
        + QLatin1Char('|') + QString::number(font.italic()) + QLatin1Char('|') + QString::number(dpi);
    const QString sized = base + QLatin1Char('|') + QString::number(pixels, 'g', 9);
    auto it = m_sized.constFind(sized);
    if (it != m_sized.constEnd())
        return *it;
    auto b = m_bases.constFind(base);
    if (b == m_bases.constEnd()) {
        QRawFont made = QRawFont::fromFont(QFont(font, device));
        // Only the stand-ins for the MS fonts (and the MS fonts themselves,
        // on Windows) are known to lay out one glyph after another; any
        // other font (a machine without them) is left to Qt's text layout,
        // which may join letters of it.
        bool standIn = false;
        for (const FontMapping &m : FontMap)
            standIn = standIn || made.familyName() == QString::fromUtf8(m.family)
                      || made.familyName() == QString::fromUtf8(m.name);
        b = m_bases.insert(base, standIn ? made : QRawFont());
    }
    QRawFont raw = *b;
    if (raw.isValid() && raw.pixelSize() != pixels)
        raw.setPixelSize(pixels);
    if (raw.isValid() && raw.pixelSize() != pixels)
        raw = QRawFont();
    m_sized.insert(sized, raw);
    return raw;
}

// ---------------------------------------------------------------- Canvas

Canvas::Canvas()
    : m_fontName(FontNames::Mincho)
{
}

// One entry per font name, size and weight. A dpi of 0 marks an entry not filled yet. The lengths
// are pixels of the metric device, so users multiply them by dotsPerInch() / metricDpi() to get
// device pixels.
struct Canvas::FontMeasures {
    QFont font;  // at the metric device's resolution, so Qt keeps its engine
    int dpi = 0;
    double ascent = 0, height = 0;
    QHash<QString, double> advances;
    // The same font's glyphs and advances, read without Qt's text layout.
    QRawFont raw;
};

// Defined here rather than in the class because destroying m_measures needs the complete
// FontMeasures type.
Canvas::~Canvas() = default;

void ProgramRawFonts::clear()
{
    m_bases.clear();
    m_sized.clear();
}

void Canvas::ReleaseFonts()
{
    m_current = nullptr;
    m_measures.reset();
    m_rawFonts.clear();
    m_fontCache = QFont();
    m_fontValid = false;
}

double Canvas::unitPixels(int mode) const
{
    // At 96 dpi a twip is 1/15 of a pixel and a millimetre about 3.78 pixels. A mode not listed
    // counts as pixels.
    const double dpi = dotsPerInch();
    switch (mode) {
    case ScaleTwips:
        return dpi / 1440.0;
    case ScaleMillimetres:
        return dpi / 25.4;
    case ScalePixels:
    default:
        return 1.0;
    }
}

void Canvas::ResetScale()
{
    if (m_scaleMode == ScaleUser)
        return;  // a user scale keeps its numbers over a new area
    // For example, an area 960 pixels wide at 96 dpi gets a ScaleWidth of 960 / (96 / 1440) =
    // 14400 in twips.
    const QRectF r = drawableDeviceRect();
    const double u = unitPixels(m_scaleMode);
    m_scaleLeft = 0;
    m_scaleTop = 0;
    m_scaleWidth = float(r.width() / u);
    m_scaleHeight = float(r.height() / u);
    // An empty area must not leave a zero size behind, since ToDevice and PixelsPerUnitX divide by
    // it.
    if (m_scaleWidth == 0)
        m_scaleWidth = 1;
    if (m_scaleHeight == 0)
        m_scaleHeight = 1;
}

void Canvas::SetScaleMode(int mode)
{
    if (mode != ScaleUser && mode != ScaleTwips && mode != ScalePixels && mode != ScaleMillimetres)
        return;
    // ScaleUser passes the check too, but ResetScale then returns at once, so the numbers in force
    // simply become the user scale.
    m_scaleMode = mode;
    ResetScale();
}

void Canvas::SetScaleWidth(float v)
{
    if (v == 0)
        return;  // no scale can be zero wide
    // The origin and the height stay as they were. The change of mode is what keeps a later
    // ResetScale from overwriting the new width.
    m_scaleWidth = v;
    m_scaleMode = ScaleUser;
}

void Canvas::SetScaleHeight(float v)
{
    if (v == 0)
        return;
    m_scaleHeight = v;
    m_scaleMode = ScaleUser;
}

void Canvas::Scale(float x1, float y1, float x2, float y2)
{
    // Equal corners would give a zero width or height, which the conversions divide by; the
    // previous scale then stays in force.
    if (x2 == x1 || y2 == y1)
        return;
    m_scaleLeft = x1;
    m_scaleTop = y1;
    // The sizes keep their sign. Scale(0, 100, 50, 0) gives a height of -100, so y = 100 falls on
    // the top edge and y = 0 on the bottom edge.
    m_scaleWidth = x2 - x1;
    m_scaleHeight = y2 - y1;
    m_scaleMode = ScaleUser;
}

float Canvas::Width() const
{
    // Taken from the device alone, so the result is in twips whatever scale is in force.
    return float(drawableDeviceRect().width() * 1440.0 / dotsPerInch());
}

float Canvas::Height() const
{
    return float(drawableDeviceRect().height() * 1440.0 / dotsPerInch());
}

void Canvas::SetFontName(const QString &name)
{
    // Setting the same name again keeps the cached font and measures, which makes it cheap for
    // helpers to set their font at every step.
    if (name == m_fontName)
        return;
    m_fontName = name;
    m_fontValid = false;
    // measures() returns m_current without looking at the font again, so a font setter that left
    // it in place would have texts measured in the old font. The entries in m_measures stay and
    // are found again when the font comes back.
    m_current = nullptr;
}

void Canvas::SetFontSize(float points)
{
    if (points == m_fontSize)
        return;
    m_fontSize = points;
    m_fontValid = false;
    m_current = nullptr;
}

void Canvas::SetFontBold(bool bold)
{
    if (bold == m_fontBold)
        return;
    m_fontBold = bold;
    m_fontValid = false;
    m_current = nullptr;
}

void Canvas::SetDrawWidth(int pixels)
{
    m_drawWidth = std::max(pixels, 1);
}

void Canvas::SetDrawStyle(int style)
{
    m_drawStyle = style;
}

QFont Canvas::CurrentFont() const
{
    // Built only when asked for after a change, so several setter calls in a row cost one font.
    if (!m_fontValid) {
        m_fontCache = ProgramFont(m_fontName, m_fontSize, m_fontBold);
        m_fontValid = true;
    }
    return m_fontCache;
}

double Canvas::PixelsPerUnitX() const
{
    // Negative when the scale runs right to left. ScaleWidth is kept from being zero by ResetScale
    // and the setters.
    return drawableDeviceRect().width() / m_scaleWidth;
}

double Canvas::PixelsPerUnitY() const
{
    return drawableDeviceRect().height() / m_scaleHeight;
}

QPointF Canvas::ToDevice(float x, float y) const
{
    // Maps the scale's range linearly onto the drawable area, in double precision. With an area
    // 960 pixels wide from 0 and a scale of 0 to 14400, x = 7200 lands on 480.
    const QRectF r = drawableDeviceRect();
    return QPointF(r.left() + (double(x) - m_scaleLeft) * r.width() / m_scaleWidth,
                   r.top() + (double(y) - m_scaleTop) * r.height() / m_scaleHeight);
}

DrawnItem Canvas::makeItem(DrawnItem::Kind kind, float x1, float y1, float x2, float y2,
                           const std::optional<QColor> &color) const
{
    // A snapshot of the canvas's state: an item kept for later is not changed by font, colour or
    // scale settings made after it. The text fields are left for setText to fill.
    DrawnItem it;
    it.kind = kind;
    it.x1 = x1;
    it.y1 = y1;
    it.x2 = x2;
    it.y2 = y2;
    it.fontName = m_fontName;
    it.fontSize = m_fontSize;
    it.bold = m_fontBold;
    it.color = color ? *color : m_foreColor;
    it.drawWidth = m_drawWidth;
    it.drawStyle = m_drawStyle;
    it.scaleLeft = m_scaleLeft;
    it.scaleTop = m_scaleTop;
    // Converted now, because the scale may be different by the time the item is rendered.
    it.devA = ToDevice(x1, y1);
    it.devB = ToDevice(x2, y2);
    return it;
}

void Canvas::Line(float x1, float y1, float x2, float y2, std::optional<QColor> color)
{
    output(makeItem(DrawnItem::LineItem, x1, y1, x2, y2, color));
    m_currentX = x2;
    m_currentY = y2;
}

void Canvas::LineTo(float x2, float y2, std::optional<QColor> color)
{
    Line(m_currentX, m_currentY, x2, y2, color);
}

namespace {
// The device dot a point falls on. Wild values of a damaged file are counted
// at most a billion dots out, so that no conversion can overflow.
qint64 deviceDot(const QPointF &p)
{
    const auto dot = [](double v) {
        // NaN cannot be converted to an integer, so it is counted as dot 0.
        if (std::isnan(v))
            return qint64(0);
        // Rounded down, not towards zero: -0.5 is dot -1 and 0.5 is dot 0, where truncation would
        // merge the two.
        return qint64(std::floor(qBound(-1.0e9, v, 1.0e9)));
    };
    // Packs both coordinates into one key, e.g. (3, -1) becomes 3 · 2^32 - 1. With each limited to
    // a billion, different dots cannot share a key and the product stays within 64 bits.
    // Multiplying also handles a negative x, which a shift may not.
    return dot(p.x()) * (qint64(1) << 32) + dot(p.y());
}
}  // namespace

void Canvas::Polyline(const QList<QPointF> &points, std::optional<QColor> color)
{
    if (points.size() < 2)
        return;
    // The item's corners are the first and last points given, even when the last one is left out
    // of the lists below.
    DrawnItem it = makeItem(DrawnItem::PolylineItem, float(points.first().x()), float(points.first().y()),
                            float(points.last().x()), float(points.last().y()), color);
    it.points.reserve(points.size());
    it.devPoints.reserve(points.size());
    qint64 lastDot = 0;
    for (const QPointF &p : points) {
        const QPointF d = ToDevice(float(p.x()), float(p.y()));
        const qint64 dot = deviceDot(d);
        // Compared with the last point kept: device x values 10.2, 10.7 and 11.1 on one row keep
        // the first and third. The test for an empty list is needed because dot (0, 0) has the key
        // 0, the starting value of lastDot, and would otherwise be dropped as a first point.
        if (!it.points.isEmpty() && dot == lastDot)
            continue;
        // The two lists grow together, so an index means the same point in both.
        it.points.append(p);
        it.devPoints.append(d);
        lastDot = dot;
    }
    if (it.points.size() == 1) {
        // All on one dot: a line of no length, as Line would draw it.
        it.points.append(points.last());
        it.devPoints.append(ToDevice(float(points.last().x()), float(points.last().y())));
    }
    output(it);
    // Taken from the caller's list, so the position is exact even if the last point was left out
    // as a repeat.
    m_currentX = float(points.last().x());
    m_currentY = float(points.last().y());
}

void Canvas::PrintMarks(const QString &mark, const QList<QPointF> &centres)
{
    if (centres.isEmpty() || mark.isEmpty())
        return;
    const FontMeasures &fm = measures();
    // Device pixels per pixel of the font measurement, e.g. 96 / 600 = 0.16 on a 96 dpi image.
    const double k = dotsPerInch() / metricDpi();
    const double devWidth = advance(mark) * k;
    const float w = float(devWidth / PixelsPerUnitX());
    const float h = float(fm.height * k / PixelsPerUnitY());
    DrawnItem it;
    QSet<qint64> dots;
    // Only a first guess, capped at 65536 so that a huge list does not reserve memory for repeats;
    // the set grows if it must.
    dots.reserve(int(qMin<qsizetype>(centres.size(), 1 << 16)));
    float y1 = 0;
    for (const QPointF &c : centres) {
        // The cell's corner exactly as PlaceCentred and PrintText place it.
        const float x1 = float(c.x()) - w / 2;
        // Declared outside the loop because the last mark's cell sets CurrentY afterwards, even
        // when that mark itself was left out.
        y1 = float(c.y()) - h / 2;
        // True only for the first centre, which is always kept because the set is still empty. Its
        // cell becomes the item's corners.
        if (it.points.isEmpty()) {
            it = makeItem(DrawnItem::MarksItem, x1, y1, x1 + w, y1 + h, std::nullopt);
            setText(it, mark, devWidth);
        }
        // Repeats are judged by the centre, while the lists store the cell's corner, which is
        // where rendering starts.
        const qint64 dot = deviceDot(ToDevice(float(c.x()), float(c.y())));
        if (!dots.contains(dot)) {
            dots.insert(dot);
            it.points.append(QPointF(x1, y1));
            it.devPoints.append(ToDevice(x1, y1));
        }
    }
    output(it);
    // Ends as PrintText does without keepOnLine: at the left of the scale, one text height below
    // the last mark's top.
    m_currentX = m_scaleLeft;
    m_currentY = y1 + h;
}

void Canvas::LineBox(float x1, float y1, float x2, float y2, std::optional<QColor> color)
{
    output(makeItem(DrawnItem::BoxItem, x1, y1, x2, y2, color));
    m_currentX = x2;
    m_currentY = y2;
}

void Canvas::PSet(float x, float y, std::optional<QColor> color)
{
    // Both corners are the same point, so the size of the dot comes from the pen's width alone.
    output(makeItem(DrawnItem::PointItem, x, y, x, y, color));
    m_currentX = x;
    m_currentY = y;
}

void Canvas::Circle(float x, float y, float r, std::optional<QColor> color)
{
    DrawnItem it = makeItem(DrawnItem::CircleItem, x, y, r, 0, color);
    // For a circle makeItem was given the radius as x2, so the device point it made of it means
    // nothing; it is replaced by the centre.
    it.devB = it.devA;
    // The radius is measured in x units, so the circle stays round on any scale.
    it.devRadiusX = std::abs(double(r) * PixelsPerUnitX());
    it.devRadiusY = it.devRadiusX;
    output(it);
    m_currentX = x;
    m_currentY = y;
}

namespace {
// Made once (the first measuring thread makes it, the others wait) and only
// read afterwards.
const QPaintDevice *referenceMetricDevice()
{
    static const QImage *const image = [] {
        auto *img = new QImage(1, 1, QImage::Format_RGB32);
        // Dots per metre must be whole: 600 / 0.0254 rounds to 23622, which reads back as 600 dpi.
        img->setDotsPerMeterX(qRound(TextMetricResolution / 0.0254));
        img->setDotsPerMeterY(qRound(TextMetricResolution / 0.0254));
        return img;
    }();
    return image;
}
}  // namespace

bool RawTextAdvance(const QRawFont &raw, const QString &text, double *width)
{
    // On a false return *width is left untouched, so callers must test the result before using it.
    if (!raw.isValid() || text.isEmpty())
        return false;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Refuses characters that may take no width of their own or change a neighbour. In the
        // punctuation block the visible ones pass: the dash U+2013 is accepted, the zero-width
        // space U+200B is not.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || c.isSurrogate() || c.isMark()
            || u == 0x00AD || (u >= 0x2000 && u <= 0x206F && u != 0x2010 && !(u >= 0x2013 && u <= 0x203B))
            || (u >= 0xFE00 && u <= 0xFE0F) || u == 0xFEFF)
            return false;
    }
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    // Glyph 0 stands for a character the font lacks, which Qt's layout would take from another
    // font with another width. A differing count means characters and glyphs do not match one to
    // one.
    if (glyphs.size() != text.size() || glyphs.contains(0u))
        return false;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    if (advances.size() != glyphs.size())
        return false;
    double w = 0;
    for (const QPointF &a : advances)
        w += a.x();
    *width = w;
    return true;
}

const QPaintDevice *Canvas::metricDevice() const
{
    // A target that overrides this must override metricDpi() to match, since widths measured on
    // this device are scaled by that number.
    return referenceMetricDevice();
}

double Canvas::metricDpi() const
{
    return TextMetricResolution;
}

Canvas::FontMeasures &Canvas::measures() const
{
    const QPaintDevice *device = metricDevice();
    const int dpi = device->logicalDpiY();
    // The usual path. The font setters clear m_current, so only a metric device of another
    // resolution has to be checked for here.
    if (m_current && m_current->dpi == dpi)
        return *m_current;
    if (!m_measures)
        m_measures = std::make_unique<QHash<QString, FontMeasures>>();
    // Nine significant digits are enough to tell any two float sizes apart, so different sizes
    // cannot share an entry.
    const QString key = m_fontName + QLatin1Char('|') + QString::number(double(m_fontSize), 'g', 9)
        + (m_fontBold ? QLatin1String("|b") : QLatin1String("|"));
    FontMeasures &m = (*m_measures)[key];
    // True for an entry just created, whose dpi is 0, and for one filled at another resolution,
    // which is measured afresh.
    if (m.dpi != dpi) {
        m.font = QFont(CurrentFont(), device);
        m.dpi = dpi;
        m.raw = m_rawFonts.fontFor(CurrentFont(), device);
        if (m.raw.isValid()) {
            m.ascent = m.raw.ascent();
            m.height = m.raw.ascent() + m.raw.descent();
        } else {
            const QFontMetricsF fm(m.font, device);
            m.ascent = fm.ascent();
            m.height = fm.height();
        }
        // The remembered widths belong to the previous resolution and would be wrong beside the
        // new font.
        m.advances.clear();
    }
    // Inserting into the hash can move its entries, so a reference or pointer from here holds only
    // until another font is measured. Insertion happens in this method alone, and m_current is set
    // again after it.
    m_current = &m;
    return m;
}

void Canvas::setText(DrawnItem &it, const QString &text, double devWidth) const
{
    const FontMeasures &fm = measures();
    // The same ratio scales the measures to device pixels here and is stored as textScale, from
    // which rendering works back to the measuring resolution.
    const double k = dotsPerInch() / metricDpi();
    it.text = text;
    it.vertical = IsVerticalFontName(m_fontName);
    it.devTextWidth = devWidth;
    it.devAscent = fm.ascent * k;
    it.devHeight = fm.height * k;
    it.textScale = k;
}

double Canvas::advance(const QString &text) const
{
    // The result is in pixels of the metric device; callers scale it themselves. Keeping it so
    // makes the cache independent of the canvas scale.
    FontMeasures &m = measures();
    const auto it = m.advances.constFind(text);
    if (it != m.advances.constEnd())
        return *it;
    // Numbers of a long test are many; the labels of a page are few.
    if (m.advances.size() > 4096)
        m.advances.clear();
    double w = 0;
    // The raw font is tried first; texts it refuses, and fonts without a raw form, go through Qt's
    // text layout. Either result is remembered.
    if (!RawTextAdvance(m.raw, text, &w))
        w = QFontMetricsF(m.font, metricDevice()).horizontalAdvance(text);
    m.advances.insert(text, w);
    return w;
}

float Canvas::TextWidth(const QString &text) const
{
    if (text.isEmpty())
        return 0;
    // For example, a text 75 pixels wide at 600 dpi is 75 · 0.16 = 12 pixels on a 96 dpi image,
    // and 180 units there in twips.
    const double k = dotsPerInch() / metricDpi();
    return float(advance(text) * k / PixelsPerUnitX());
}

float Canvas::TextHeight(const QString &) const
{
    // The height is the font's, whatever the text is.
    const double k = dotsPerInch() / metricDpi();
    return float(measures().height * k / PixelsPerUnitY());
}

void Canvas::PrintText(const QString &text, bool keepOnLine)
{
    const FontMeasures &fm = measures();
    const double k = dotsPerInch() / metricDpi();
    const double devWidth = text.isEmpty() ? 0.0 : advance(text) * k;
    const float w = float(devWidth / PixelsPerUnitX());
    const float h = float(fm.height * k / PixelsPerUnitY());
    // Empty text makes no item, but the position still moves below, so printing an empty string
    // gives a blank line.
    if (!text.isEmpty()) {
        DrawnItem it = makeItem(DrawnItem::TextItem, m_currentX, m_currentY, m_currentX + w,
                                m_currentY + h, std::nullopt);
        setText(it, text, devWidth);
        output(it);
    }
    if (keepOnLine) {
        m_currentX += w;
    } else {
        // Returns to the left of the scale, not to where this text began.
        m_currentX = m_scaleLeft;
        m_currentY += h;
    }
}

void Canvas::Cls()
{
    // Moves to (0, 0) even when the scale's origin lies elsewhere. Clearing the picture is left to
    // the target's override.
    m_currentX = 0;
    m_currentY = 0;
}

bool Canvas::EndDoc()
{
    // A canvas without a print job has nothing that could fail here.
    return true;
}

// ---------------------------------------------------------------- rendering

QPen ItemPen(const DrawnItem &item, double dotsPerInch)
{
    QPen pen(item.color);
    // At least 1, because Qt treats a width of 0 as a cosmetic pen.
    pen.setWidthF(std::max(item.drawWidth, 1));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (item.drawWidth <= 1 && (item.drawStyle == Canvas::StyleDot || item.drawStyle == Canvas::StyleDash)) {
        // Dots of a screen pixel's length whatever the resolution, so that a
        // dotted line on a 600 dpi page still reads as dotted, not grey.
        const double dot = std::max(1.0, std::round(dotsPerInch / 96.0));
        // Pattern lengths count in pen widths, and the width here is 1, so they are device pixels.
        // At 600 dpi dot is round(6.25) = 6: dotted lines run 6 on and 6 off, dashed ones 36 on
        // and 18 off.
        if (item.drawStyle == Canvas::StyleDot)
            pen.setDashPattern({dot, dot});
        else
            pen.setDashPattern({6 * dot, 3 * dot});
        // Round caps would lengthen each dash at both ends and eat into the gaps.
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

namespace {

// The font of a text item as the painter draws it: made at the measuring
// resolution, the painter being scaled down to the device.
QFont renderFont(const QPainter &p, const DrawnItem &item)
{
    const double k = item.textScale > 0 ? item.textScale : 1.0;
    // Dividing by k undoes the painter's scaling. For 9 pt at k = 0.16 this asks for 56.25 pt,
    // which on a 96 dpi device is 75 pixels, the size 9 pt has at 600 dpi.
    QFont font = ProgramFont(item.fontName, float(item.fontSize / k), item.bold);
    // This call replaces the whole strategy, so PreferOutline has to be given again along with
    // NoAntialias.
    if (!p.testRenderHint(QPainter::TextAntialiasing))
        font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::NoAntialias));
    return font;
}

void renderPolyline(QPainter &p, const DrawnItem &item, double dotsPerInch)
{
    p.setPen(ItemPen(item, dotsPerInch));
    p.setBrush(Qt::NoBrush);
    if (item.drawWidth <= 1 && item.drawStyle != Canvas::StyleSolid) {
        // Each line starts its dots afresh, as single lines do.
        for (qsizetype i = 1; i < item.devPoints.size(); ++i)
            p.drawLine(item.devPoints[i - 1], item.devPoints[i]);
        return;
    }
    // Drawn as one path, so the pen's round joins apply at the corners.
    p.drawPolyline(item.devPoints.constData(), int(item.devPoints.size()));
}

// All marks as one run of the mark's glyphs, laid out once: the glyphs land
// where drawing the text at each mark would put them.
void renderMarks(QPainter &p, const DrawnItem &item)
{
    // Turned glyphs need a rotation each and cannot share one run, so each mark is drawn as a text
    // item of its own. The resolution passed is 0 because the text branch does not use it.
    if (item.vertical) {
        DrawnItem one = item;
        one.kind = DrawnItem::TextItem;
        for (const QPointF &d : item.devPoints) {
            one.devA = d;
            RenderItem(p, one, 0);
        }
        return;
    }
    const double k = item.textScale > 0 ? item.textScale : 1.0;
    const double ascent = item.devAscent / k;
    p.save();
    p.setPen(item.color);
    if (k != 1.0)
        p.scale(k, k);
    QTextLayout layout(item.text, renderFont(p, item), p.device());
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    Q_UNUSED(line);
    // A run holds glyphs of a single font, so a mark needing more than one font gives several
    // runs. The copy keeps its font while its glyphs and positions are replaced below.
    for (QGlyphRun run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> offsets = run.positions();
        QList<quint32> allGlyphs;
        QList<QPointF> allPositions;
        allGlyphs.reserve(glyphs.size() * item.devPoints.size());
        allPositions.reserve(allGlyphs.capacity());
        // Device positions are divided by k because the painter is scaled: at k = 0.16 a corner at
        // (16, 32) becomes (100, 200) before the ascent is added.
        for (const QPointF &d : item.devPoints) {
            // The baseline one ascent below the cell's top.
            const QPointF origin(d.x() / k, d.y() / k + ascent);
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                allGlyphs.append(glyphs[g]);
                // The layout counts glyph positions from the top of its line. Taking off the
                // line's ascent leaves the offset from the baseline, which is what the origin
                // marks.
                allPositions.append(origin + QPointF(offsets[g].x(), offsets[g].y() - line.ascent()));
            }
        }
        run.setGlyphIndexes(allGlyphs);
        run.setPositions(allPositions);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    p.restore();
}

}  // namespace

void RenderItem(QPainter &p, const DrawnItem &item, double dotsPerInch)
{
    switch (item.kind) {
    case DrawnItem::PolylineItem:
        renderPolyline(p, item, dotsPerInch);
        break;
    case DrawnItem::MarksItem:
        renderMarks(p, item);
        break;
    case DrawnItem::LineItem:
        p.setPen(ItemPen(item, dotsPerInch));
        p.setBrush(Qt::NoBrush);
        p.drawLine(item.devA, item.devB);
        break;
    case DrawnItem::BoxItem:
        p.setPen(ItemPen(item, dotsPerInch));
        p.setBrush(Qt::NoBrush);
        // Normalised because reversed corners, or a scale whose y grows upwards, give a negative
        // width or height.
        p.drawRect(QRectF(item.devA, item.devB).normalized());
        break;
    case DrawnItem::PointItem:
        p.setPen(ItemPen(item, dotsPerInch));
        p.drawPoint(item.devA);
        break;
    case DrawnItem::CircleItem:
        p.setPen(ItemPen(item, dotsPerInch));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(item.devA, item.devRadiusX, item.devRadiusY);
        break;
    case DrawnItem::TextItem: {
        // The font is made at the measuring resolution and the painter
        // scaled down to the device, so the glyphs land where the metrics
        // put them.
        const double k = item.textScale > 0 ? item.textScale : 1.0;
        const QFont font = renderFont(p, item);
        const double ascent = item.devAscent / k;
        // The translation and scaling below would otherwise carry over to items drawn later with
        // the same painter.
        p.save();
        p.setFont(font);
        p.setPen(item.color);
        // Moved before scaling, because devA is in device pixels; what follows is in pixels of the
        // font measurement.
        p.translate(item.devA);
        if (k != 1.0)
            p.scale(k, k);
        if (!item.vertical) {
            // drawText at a point places the baseline, so the text starts one ascent below the
            // cell's top.
            p.drawText(QPointF(0, ascent), item.text);
            p.restore();
            break;
        }
        // The vertical-writing form: each glyph turned a quarter turn
        // counter-clockwise. Its advance then runs up the page and its top
        // faces left: the glyph fills the slot from the cell's top down to
        // the top plus its advance, with its baseline one ascent right of
        // the cell's left edge. Turning the page a quarter turn clockwise
        // stands the text upright, reading from left to right.
        const QFontMetricsF fm(font, p.device());
        double advance = 0;
        for (int i = 0; i < item.text.size(); ++i) {
            const QString ch = item.text.mid(i, 1);
            const double w = fm.horizontalAdvance(ch);
            p.save();
            // With an ascent of 66 and advances of 75, the first glyph's baseline stands at x = 66
            // and runs from y = 75 up to 0; the second glyph's stands at x = 141. Moving down by w
            // first keeps the turned glyph from rising above the cell.
            p.translate(advance + ascent, w);
            p.rotate(-90);
            p.drawText(QPointF(0, 0), ch);
            p.restore();
            advance += w;
        }
        p.restore();
        break;
    }
    }
}

// ---------------------------------------------------------------- idioms

void PlaceCentred(Canvas &c, const QString &s, float xc, float yc)
{
    // Uses the font in force now, so the size must be set before placing. The extents carry the
    // scale's sign, so centring also works when y grows upwards.
    c.SetCurrentX(xc - c.TextWidth(s) / 2);
    c.SetCurrentY(yc - c.TextHeight(s) / 2);
}

void PrintCentred(Canvas &c, const QString &s, float x1, float y1, float x2, float y2)
{
    PlaceCentred(c, s, (x1 + x2) / 2, (y1 + y2) / 2);
    // Ends at the left of the scale, one line down, so text meant to follow on the same line needs
    // its position set again.
    c.PrintText(s);
}

void PrintRight(Canvas &c, const QString &s, float xr)
{
    // The gap of 1 is in canvas units, so it is a millimetre only on a millimetre scale. With xr =
    // 100 and a text 20 wide, printing starts at 79.
    c.SetCurrentX(xr - 1 - c.TextWidth(s));
    c.PrintText(s);
}

void PrintRight(Canvas &c, const QString &s, float xr, float y)
{
    // Set first, since the shorter form prints at whatever CurrentY is in force.
    c.SetCurrentY(y);
    PrintRight(c, s, xr);
}

float ShrinkToFit(Canvas &c, const QString &s, float a, float d, float b, float w, float fontScale)
{
    // Sizes are counted from the start size (a − k·d) rather than lowered
    // step by step, so that single-precision steps such as 0.1 land on the
    // floor instead of passing just above it; a step past the floor stops
    // at the floor.
    constexpr float eps = 1e-3f;
    float size = a;
    c.SetFontSize(size * fontScale);
    int k = 0;
    // A width equal to w still counts as too wide. A step of zero or less would never end, so it
    // keeps the start size, as does a start size at or below the floor.
    while (d > 0 && c.TextWidth(s) >= w && size > b + eps) {
        ++k;
        // With a = 9, d = 2 and b = 6 the sizes tried are 9, 7 and 6, the last being 5 raised to
        // the floor. At the floor the text may still be wider than w.
        size = std::max(a - k * d, b);
        c.SetFontSize(size * fontScale);
    }
    // Returned without fontScale, while the canvas is left at the scaled size.
    return size;
}

void PrintRaised(Canvas &c, const QString &unit, float ratio)
{
    const float size = c.FontSize();
    for (const QChar ch : unit) {
        if (ch == QLatin1Char('3')) {
            // Text is placed by its cell's top, so a smaller character printed at the same
            // CurrentY stands higher than its neighbours' baseline.
            c.SetFontSize(size * ratio);
            c.PrintText(QString(ch), true);
            c.SetFontSize(size);
        } else {
            c.PrintText(QString(ch), true);
        }
    }
}

void PrintPowerOfTen(Canvas &c, const QString &mantissaAndTimes, const QString &exponent, float size,
                     float exponentSize, float fontScale)
{
    c.SetFontSize(size * fontScale);
    c.PrintText(mantissaAndTimes, true);
    // CurrentY has not moved, so the smaller exponent shares the cell top of the text before it
    // and appears raised.
    c.SetFontSize(exponentSize * fontScale);
    c.PrintText(exponent, true);
}

int FlowText(Canvas &c, const QString &text, float xl, float xr, float yb, float pitch)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        // A line break uses up two characters and prints nothing. A lone carriage return or line
        // feed is not taken as a break and goes on to be printed.
        if (text.at(i) == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n')) {
            i += 2;
            c.SetCurrentX(xl);
            c.SetCurrentY(c.CurrentY() + pitch);
            continue;
        }
        // Tests where the character would start, not where it would end, so one starting at or
        // before xr may reach past it.
        if (c.CurrentX() > xr) {
            c.SetCurrentX(xl);
            c.SetCurrentY(c.CurrentY() + pitch);
        }
        // Checked after both kinds of line change. The index returned is that of the first
        // character not drawn, so a caller can continue from text.mid(i).
        if (c.CurrentY() > yb)
            return i;
        c.PrintText(text.mid(i, 1), true);
        ++i;
    }
    return n;
}

void PrintUpward(Canvas &c, const QString &text, float xv, float yb, float size)
{
    for (int i = 1; i <= text.size(); ++i) {
        // Set again for each character, because the loop leaves the vertical font in force and the
        // measuring is done in the upright one.
        c.SetFontName(FontNames::Gothic);
        c.SetFontSize(size);
        c.SetCurrentX(xv);
        // The prefix includes the character about to be printed, so its cell ends where the
        // previous one began: with characters 3 wide and yb = 100 the tops are 97, 94 and 91. A
        // width is used as a vertical distance, so x and y units must be of equal size.
        c.SetCurrentY(yb - c.TextWidth(text.left(i)));
        // Switched only after measuring. The vertical font and the given size stay set when the
        // text is done.
        c.SetFontName(FontNames::VerticalGothic);
        c.PrintText(text.mid(i - 1, 1), true);
    }
}

void PrintMark(Canvas &c, const QString &mark, float x, float y)
{
    PlaceCentred(c, mark, x, y);
    c.PrintText(mark);
}

void PrintSpreadDown(Canvas &c, const QString &name, const QString &unit, float xc, float top,
                     float bottom)
{
    const int len = int(name.size());
    for (int j = 1; j <= len; ++j) {
        const QString ch = name.mid(j - 1, 1);
        // Divides the side into len + 2 parts: for three characters between 0 and 50 the centres
        // are 10, 20 and 30, and the unit text is at 40. The name must be measured in the font
        // already set.
        PlaceCentred(c, ch, xc, top + (bottom - top) * j / (len + 2));
        c.PrintText(ch);
    }
    if (!unit.isEmpty()) {
        PlaceCentred(c, unit, xc, top + (bottom - top) * (len + 1) / (len + 2));
        c.PrintText(unit);
    }
}

// ---------------------------------------------------------------- image target

ImageCanvas::ImageCanvas(QSize pixels, double dpi)
    : m_dpi(dpi > 0 ? dpi : 96)
{
    // Makes the image and installs the default twips scale, which the base constructor cannot do
    // because no drawable area exists yet.
    Resize(pixels);
}

ImageCanvas::~ImageCanvas()
{
    // The painter must be finished with m_image before the image goes.
    if (m_painter)
        m_painter->end();
}

void ImageCanvas::Resize(QSize pixels)
{
    // A painter still active on the old image must be ended before that image is replaced.
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    // At least one pixel each way, since an image without pixels cannot be painted on.
    m_image = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // Fonts in points are resolved against the image's own resolution when drawn, so it must agree
    // with m_dpi for the text to match its measured size.
    m_image.setDotsPerMeterX(qRound(m_dpi / 0.0254));
    m_image.setDotsPerMeterY(qRound(m_dpi / 0.0254));
    m_image.fill(m_background);
    // Must follow the new image, because the drawable area is read from it.
    ResetScale();
    if (m_changed)
        m_changed();
}

QSize ImageCanvas::PixelSize() const
{
    return m_image.size();
}

void ImageCanvas::SetBackground(const QColor &c)
{
    // Only stored: pixels already there keep their colour until Cls or Resize fills the image
    // again.
    m_background = c;
}

void ImageCanvas::Cls()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    m_image.fill(m_background);
    // Puts the current position back to (0, 0); scale and font are left as they are.
    Canvas::Cls();
    if (m_changed)
        m_changed();
}

const QImage &ImageCanvas::Image() const
{
    // Ending the painter finishes its drawing and frees the image for reading. The next item
    // starts a new one on the same image, so the reference returned shows later drawing too.
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    return m_image;
}

QRectF ImageCanvas::drawableDeviceRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(m_image.size()));
}

void ImageCanvas::output(const DrawnItem &item)
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        // Applied when a painter is made, so a change of SetSmoothText takes effect after the next
        // Cls, Resize or Image call, not in the middle of a run of items.
        m_painter->setRenderHint(QPainter::TextAntialiasing, m_smoothText);
    }
    RenderItem(*m_painter, item, m_dpi);
    if (m_changed)
        m_changed();
}

std::unique_ptr<ImageCanvas> MakePreviewCanvas(QSize pixels, double dpi)
{
    auto c = std::make_unique<ImageCanvas>(pixels, dpi);
    // Without a GUI application there is no palette to ask, and the image stays white.
    if (qGuiApp) {
        c->SetBackground(QGuiApplication::palette().color(QPalette::Base));
        // The constructor has already filled the image with white, so it must be cleared again for
        // the new background to show.
        c->Cls();
    }
    return c;
}
