#pragma once
// The drawing surface. Every page, preview and the main window's graph is
// drawn through a Canvas; a page routine is handed its target (a PageTarget:
// the canvas and where the page lies on it), so one routine serves preview
// and paper, and two pages can be drawn at once on different threads.
//
// Coordinates are in the canvas's current unit (ScaleMode): twips, pixels,
// millimetres or a user scale installed with ScaleWidth/ScaleHeight or Scale.
// Text is placed by the top-left corner of its cell. DrawWidth counts device
// pixels (printer dots on the printer).
//
// A canvas belongs to the thread that made it: even its const methods fill
// caches of text measures, and the raw fonts it holds are bound to that
// thread. Draw on it, measure with it and destroy it there only; pages drawn
// at once on several threads take a canvas each.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

class QPaintDevice;
class QPainter;
class QPen;

// ---------------------------------------------------------------- fonts

// The four font names the drawing routines use.
namespace FontNames {
inline const QString Mincho = QStringLiteral("ＭＳ 明朝");
inline const QString PGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString Gothic = QStringLiteral("ＭＳ ゴシック");
inline const QString VerticalGothic = QStringLiteral("@ＭＳ ゴシック");
}

// Maps the MS font names onto the IPA fonts ("ＭＳ 明朝" →
// IPAMincho, "ＭＳ Ｐゴシック" → IPAPGothic, "ＭＳ ゴシック" → IPAGothic).
// Done once when the application object is made, before any drawing (Qt's
// substitution table is not guarded against drawing threads); calling it
// again does nothing.
void InstallFontSubstitutes();

// The family that stands in for a program font name ("@" prefix ignored):
// the MS font itself where the system has it, else its IPA font; a name we
// do not know is returned unchanged.
QString StandInFamily(const QString &fontName);

// A name with the "@" prefix asks for the vertical-writing form.
bool IsVerticalFontName(const QString &fontName);

// The font a canvas uses for a program font name and a size in points.
QFont ProgramFont(const QString &fontName, float pointSize, bool bold = false);

// ---------------------------------------------------------------- colours

// The 16-colour palette, colour numbers 0-15. A number outside 0-15 (a
// damaged settings file) gives black.
QColor PaletteColor(int number);
constexpr int PaletteSize = 16;

// ---------------------------------------------------------------- items

// One drawing operation as the canvas hands it to its target. The recording
// canvas keeps these; the image and printer targets render them.
struct DrawnItem {
    // PolylineItem and MarksItem carry many points at once (the graphs of a
    // long test); the recording canvas keeps them as the lines and texts
    // they stand for.
    enum Kind { LineItem, BoxItem, PointItem, CircleItem, TextItem, PolylineItem, MarksItem };
    Kind kind = LineItem;
    // Canvas units as the caller gave them. Line/box: the two corners.
    // Text: (x1, y1) the top-left of the cell, (x2, y2) = (x1 + TextWidth,
    // y1 + TextHeight). Point: (x1, y1). Circle: centre (x1, y1), radius x2.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
    QString fontName;      // the program's name, e.g. "ＭＳ 明朝" or "@ＭＳ ゴシック"
    float fontSize = 0;    // points, as set
    bool bold = false;
    QColor color;
    int drawWidth = 1;
    int drawStyle = 0;
    bool vertical = false;  // drawn in the vertical-writing form
    float scaleLeft = 0, scaleTop = 0;  // origin in force when it was drawn
    // Device geometry (pixels of the target), filled by the canvas.
    QPointF devA, devB;
    double devRadiusX = 0, devRadiusY = 0;
    double devTextWidth = 0, devAscent = 0, devHeight = 0;
    double textScale = 1;  // device pixels per pixel of the font measurement
    // Polyline: its points. Marks: the top-left corner of each mark's cell,
    // (x1, y1)-(x2, y2) then being the first mark's cell. Canvas units and
    // device pixels.
    QList<QPointF> points, devPoints;
};

// Resolution at which the screen targets measure and lay out text.
constexpr double TextMetricResolution = 600;

// The program's fonts as raw fonts, for measuring and drawing texts on
// several threads at once. Every font Qt resolves through its font database
// takes the database's one lock, and a new size is a new font engine set up
// under it (a fontconfig match each time); pages drawn at once then queue
// for that lock. Here only one size of a family and weight is resolved
// through the database; every other size is that engine copied at its size,
// which is the engine the database would make (the same face, hinting and
// emboldening, the size in whole pixels as Qt rounds it).
class ProgramRawFonts {
public:
    // `font` (a program font) on `device`; invalid when Qt has no raw font
    // for it or it is not one of the stand-ins for the MS fonts.
    QRawFont fontFor(const QFont &font, const QPaintDevice *device);
    void clear();

private:
    QHash<QString, QRawFont> m_bases;  // family, weight, resolution
    QHash<QString, QRawFont> m_sized;  // the same and the pixel size
};

// The width of `text` in `raw` as the sum of its glyphs' advances, for texts
// laid out one glyph after another: every character in the font, no
// combining marks, controls, format characters or surrogates. Qt's text
// layout gives the same width for these (the program's fonts have kerning
// off and no ligatures), but takes the font database's one lock for every
// text. False for any other text: Qt's text layout measures it.
bool RawTextAdvance(const QRawFont &raw, const QString &text, double *width);

// ---------------------------------------------------------------- Canvas

class Canvas {
public:
    enum ScaleModes { ScaleUser = 0, ScaleTwips = 1, ScalePixels = 3, ScaleMillimetres = 6 };
    enum DrawStyles { StyleSolid = 0, StyleDash = 1, StyleDot = 2 };

    Canvas();
    virtual ~Canvas();
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    // Forgets the fonts and text measures kept so far: Qt's font engines
    // belong to the thread that made them. Called on the old thread before
    // another thread draws on the canvas, and by a worker before it ends.
    void ReleaseFonts();

    // --- properties
    int ScaleMode() const { return m_scaleMode; }
    // 1 twips, 3 pixels, 6 millimetres: resets the origin to the drawable
    // area's top-left corner and the size to the drawable area in that unit.
    void SetScaleMode(int mode);
    float ScaleLeft() const { return m_scaleLeft; }
    float ScaleTop() const { return m_scaleTop; }
    float ScaleWidth() const { return m_scaleWidth; }
    float ScaleHeight() const { return m_scaleHeight; }
    void SetScaleLeft(float v) { m_scaleLeft = v; }
    void SetScaleTop(float v) { m_scaleTop = v; }
    // Writing a size installs a user scale (ScaleMode 0) over the drawable area.
    void SetScaleWidth(float v);
    void SetScaleHeight(float v);
    // Installs a user scale: (x1, y1) at the top-left corner of the drawable
    // area, (x2, y2) at its bottom-right corner (y may grow upwards).
    void Scale(float x1, float y1, float x2, float y2);

    // Paper size in twips on the printer; the drawable area in twips elsewhere.
    virtual float Width() const;
    virtual float Height() const;

    float CurrentX() const { return m_currentX; }
    float CurrentY() const { return m_currentY; }
    void SetCurrentX(float v) { m_currentX = v; }
    void SetCurrentY(float v) { m_currentY = v; }

    QString FontName() const { return m_fontName; }
    void SetFontName(const QString &name);
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float points);
    bool FontBold() const { return m_fontBold; }
    void SetFontBold(bool bold);

    int DrawWidth() const { return m_drawWidth; }
    void SetDrawWidth(int pixels);  // values below 1 count as 1
    int DrawStyle() const { return m_drawStyle; }
    void SetDrawStyle(int style);
    QColor ForeColor() const { return m_foreColor; }
    void SetForeColor(const QColor &c) { m_foreColor = c; }

    // --- operations
    // A straight line; afterwards (CurrentX, CurrentY) = (x2, y2).
    void Line(float x1, float y1, float x2, float y2, std::optional<QColor> color = std::nullopt);
    // A continued line from (CurrentX, CurrentY).
    void LineTo(float x2, float y2, std::optional<QColor> color = std::nullopt);
    // Lines from each point to the next, as Line draws them, in one go. A
    // point on the same device dot as the point kept before it is left out,
    // so a long curve costs no more than the device can show. Afterwards
    // (CurrentX, CurrentY) is the last point. Fewer than two points: nothing.
    void Polyline(const QList<QPointF> &points, std::optional<QColor> color = std::nullopt);
    // The text centred on each point as PrintMark prints it, in the current
    // font and colour, measured once; a mark whose centre falls on the device
    // dot of a mark already drawn is left out.
    void PrintMarks(const QString &mark, const QList<QPointF> &centres);
    // The outline of the rectangle with corners (x1, y1) and (x2, y2); never filled.
    void LineBox(float x1, float y1, float x2, float y2, std::optional<QColor> color = std::nullopt);
    // A dot of DrawWidth at (x, y); a circle outline of radius r (x units).
    void PSet(float x, float y, std::optional<QColor> color = std::nullopt);
    void Circle(float x, float y, float r, std::optional<QColor> color = std::nullopt);

    // Draws the text with the top-left of its cell at (CurrentX, CurrentY)
    // on a transparent background. keepOnLine: CurrentX advances by the
    // text's width; otherwise CurrentX = ScaleLeft and CurrentY advances by
    // the text's height.
    void PrintText(const QString &text, bool keepOnLine = false);

    // Extent of the text in the current font, in canvas units (signed as the
    // scale runs: on a y-upwards scale TextHeight is negative). Empty text: 0.
    float TextWidth(const QString &text) const;
    float TextHeight(const QString &text) const;

    // Preview and picture targets: clears the drawing to the background.
    virtual void Cls();
    // Printer: ends the print job of the page drawn since the previous
    // EndDoc. False when the page could not be printed; ErrorText() says why.
    virtual bool EndDoc();
    virtual QString ErrorText() const { return QString(); }

    // --- helpers for the targets and tests
    QFont CurrentFont() const;            // the stand-in font actually used
    QPointF ToDevice(float x, float y) const;
    double DotsPerInch() const { return dotsPerInch(); }
    // Device pixels per canvas unit, signed like the scale.
    double PixelsPerUnitX() const;
    double PixelsPerUnitY() const;

protected:
    // Geometry of the target: the drawable area in device pixels and the
    // device resolution. Call ResetScale() when these change.
    virtual QRectF drawableDeviceRect() const = 0;
    virtual double dotsPerInch() const = 0;
    // Fonts are measured on this device at this resolution. By default a
    // stand-in at the printer's resolution, so that a screen image lays out
    // text (widths, wraps, shrink steps) as the printed page does, instead of
    // in whole screen pixels; the text is then drawn scaled to the device.
    virtual const QPaintDevice *metricDevice() const;
    virtual double metricDpi() const;
    // Renders or records one item.
    virtual void output(const DrawnItem &item) = 0;
    // Re-installs the current ScaleMode over the drawable area.
    void ResetScale();

private:
    DrawnItem makeItem(DrawnItem::Kind kind, float x1, float y1, float x2, float y2,
                       const std::optional<QColor> &color) const;
    // The current font's measures on the metric device, in its pixels.
    struct FontMeasures;
    FontMeasures &measures() const;
    double advance(const QString &text) const;
    // The text of a text or marks item in the current font, `devWidth` wide.
    void setText(DrawnItem &it, const QString &text, double devWidth) const;
    double unitPixels(int mode) const;  // device pixels per unit of a fixed mode

    int m_scaleMode = ScaleTwips;
    float m_scaleLeft = 0, m_scaleTop = 0, m_scaleWidth = 1, m_scaleHeight = 1;
    float m_currentX = 0, m_currentY = 0;
    QString m_fontName;
    float m_fontSize = 9;
    bool m_fontBold = false;
    int m_drawWidth = 1;
    int m_drawStyle = StyleSolid;
    QColor m_foreColor = Qt::black;
    mutable QFont m_fontCache;
    mutable bool m_fontValid = false;
    // Measures of the fonts used so far. A page measures the same few fonts
    // and texts again and again: remembered here, and taken from raw fonts
    // rather than through Qt's text layout, which takes the font database's
    // one lock for each, so that pages drawn on several threads at once do
    // not wait for each other.
    mutable std::unique_ptr<QHash<QString, FontMeasures>> m_measures;
    mutable FontMeasures *m_current = nullptr;

protected:
    // The raw fonts of this canvas's texts, for measuring and (PdfCanvas)
    // drawing them.
    mutable ProgramRawFonts m_rawFonts;
};

// Device pen for an item: DrawWidth pixels; DrawStyle 2 dotted only at
// width 1 (wider dotted pens draw solid, as the original platform does).
QPen ItemPen(const DrawnItem &item, double dotsPerInch);
// Renders an item with a painter whose device coordinates are the item's.
void RenderItem(QPainter &p, const DrawnItem &item, double dotsPerInch);

// ---------------------------------------------------------------- page target

// What a page routine draws on and where the page lies there. The window
// that draws a page builds one for it; nothing of it is kept between pages.
struct PageTarget {
    Canvas &canvas;
    float FontScale = 1;   // applied to every base font size of the page
    float PageLeft = 0;    // mm, the drawable left edge to the page's x = 0
    float PageTop = 0;     // mm, the like vertical value
    QString PageLabel;     // page number text; empty on a page of one
    // A base size in points times FontScale.
    float ScaledSize(float baseSize) const { return baseSize * FontScale; }
};

// ---------------------------------------------------------------- idioms
// The fixed ways the page routines combine the operations, each named for
// what it does (docs/glossary.md lists them).

// Centring in a cell.
void PrintCentred(Canvas &c, const QString &s, float x1, float y1, float x2, float y2);
// Centre of row i (from 0) in a table of pitch p below y0.
inline float RowCentre(float y0, float pitch, int i) { return y0 + pitch * (i + 0.5f); }
// Sets the position so that the text is centred on (xc, yc), without printing.
void PlaceCentred(Canvas &c, const QString &s, float xc, float yc);

// Right alignment: the text ends 1 mm left of xr, at the current CurrentY.
void PrintRight(Canvas &c, const QString &s, float xr);
void PrintRight(Canvas &c, const QString &s, float xr, float y);

// Shrink to fit: base size a, step d, floor b, available width w. Sets the
// font size (base × fontScale) and returns the base size chosen.
float ShrinkToFit(Canvas &c, const QString &s, float a, float d, float b, float w, float fontScale);

// Raised characters: prints the text one character at a time with keep
// on line from the current position, each "3" at `ratio` of the current
// size (m3, cm3); the size is restored.
void PrintRaised(Canvas &c, const QString &unit, float ratio = 0.7f);
// A power of ten: mantissaAndTimes (e.g. "2.35×10") at `size`, then the
// exponent at `exponentSize` (base sizes × fontScale), both keep on line.
// Leaves the exponent size set.
void PrintPowerOfTen(Canvas &c, const QString &mantissaAndTimes, const QString &exponent,
                     float size, float exponentSize, float fontScale);

// Text flow from the current position, left edge xl, right limit xr,
// bottom limit yb. Returns the number of characters of the text consumed
// (the text's length when all of it was drawn).
int FlowText(Canvas &c, const QString &text, float xl, float xr, float yb, float pitch = 4.5f);

// Vertical text written upward along x = xv, first character lowest,
// ending at y = yb, in "ＭＳ ゴシック"/"@ＭＳ ゴシック" at `size` points (the
// caller's already scaled size).
void PrintUpward(Canvas &c, const QString &text, float xv, float yb, float size);

// Point mark centred on (x, y) in the current font size; for many marks
// Canvas::PrintMarks.
void PrintMark(Canvas &c, const QString &mark, float x, float y);

// Spread down a side: the name one character per line between top and
// bottom on the centre line xc, then the unit text (if any) at j = L + 1.
void PrintSpreadDown(Canvas &c, const QString &name, const QString &unit, float xc, float top,
                     float bottom);

// ---------------------------------------------------------------- image target

// An off-screen image that a window shows and repaints from (the preview
// windows, the main window's graph box), or that a page is drawn into away
// from any window. Drawing persists until Cls.

class ImageCanvas : public Canvas {
public:
    // `dpi` is the screen resolution the image stands for (96: 15 twips a
    // pixel). The background is white until SetBackground.
    explicit ImageCanvas(QSize pixels = QSize(1, 1), double dpi = 96);
    ~ImageCanvas() override;

    // New size in pixels: the drawing is cleared and the current ScaleMode
    // re-installed (a user scale keeps its numbers over the new area).
    void Resize(QSize pixels);
    QSize PixelSize() const;
    // The colour Cls and Resize clear to.
    void SetBackground(const QColor &c);
    QColor Background() const { return m_background; }
    // Text drawn smoothed (the default) or with hard edges.
    void SetSmoothText(bool smooth) { m_smoothText = smooth; }

    void Cls() override;
    bool EndDoc() override { return true; }

    // The drawing so far (ends the painter it keeps between operations).
    const QImage &Image() const;
    // Called after every change, e.g. so that the window schedules a repaint.
    void SetChangedCallback(std::function<void()> cb) { m_changed = std::move(cb); }

protected:
    QRectF drawableDeviceRect() const override;
    double dotsPerInch() const override { return m_dpi; }
    void output(const DrawnItem &item) override;

private:
    double m_dpi;
    QColor m_background = Qt::white;
    bool m_smoothText = true;
    mutable QImage m_image;
    mutable std::unique_ptr<QPainter> m_painter;
    std::function<void()> m_changed;
};

// A preview window's page image: the system window colour behind the page.
// For the GUI thread (it reads the application's palette).
std::unique_ptr<ImageCanvas> MakePreviewCanvas(QSize pixels = QSize(1, 1), double dpi = 96);
