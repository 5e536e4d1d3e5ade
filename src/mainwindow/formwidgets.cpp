/*
 * Paints captions that stand vertically or wrap character by character, and turns a click on a
 * label into a click on a button. The vertical label splits its caption with the same function for
 * its size hint and its painting, so both follow one set of line rules. Both painting labels read
 * the access-key marks out of the text themselves and underline the key.
 */
#include "formwidgets.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QPainter>

namespace {
// One line of a narrow label; `underline` is the index of the access-key
// character in it, or -1.
struct Glyph {
    QString text;
    int underline = -1;
};

bool isHalfWidth(QChar c)
{
    return c.unicode() < 0x0100 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F);
}

// "&X" becomes X (the access key), "&&" a plain ampersand. Half-width
// characters share a line while they fit the width; a half-width blank
// breaks the line and is dropped, as a narrow label wraps its words.
QList<Glyph> stackedLines(const QString &caption, const QFontMetrics &fm, int width)
{
    QList<Glyph> lines;
    bool lastHalf = false;
    for (int i = 0; i < caption.size(); ++i) {
        QChar c = caption[i];
        bool key = false;
        // An ampersand at the very end has no partner and stays an ordinary character.
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            c = caption[++i];
            key = c != QLatin1Char('&');
        }
        if (c == QLatin1Char(' ')) {
            lastHalf = false;
            continue;
        }
        const bool half = isHalfWidth(c);
        // lastHalf is true only after a line was appended, so last() never meets an empty list.
        if (half && lastHalf && fm.horizontalAdvance(lines.last().text + c) <= width) {
            // The length before appending is the key's index: "(&N)" in a wide enough label gives
            // "(N)" with underline 1.
            if (key)
                lines.last().underline = int(lines.last().text.size());
            lines.last().text += c;
            continue;
        }
        lines.append({QString(c), key ? 0 : -1});
        lastHalf = half;
    }
    return lines;
}
}  // namespace

QSize VerticalLabel::sizeHint() const
{
    const QFontMetrics fm(font());
    // Room for at least one full-width character, even while the label is still narrower.
    const int w = qMax(width(), fm.horizontalAdvance(QChar(0x3042)));
    return QSize(w, int(stackedLines(text(), fm, w).size()) * fm.height());
}

void VerticalLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const QList<Glyph> lines = stackedLines(text(), fm, width());
    // Lines closer together rather than characters cut off at the bottom.
    const int pitch = lines.isEmpty() ? fm.height() : qMin(fm.height(), height() / int(lines.size()));
    int y = 0;
    QFont underlined = font();
    underlined.setUnderline(true);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (const Glyph &line : lines) {
        int x = (width() - fm.horizontalAdvance(line.text)) / 2;
        for (int i = 0; i < line.text.size(); ++i) {
            p.setFont(i == line.underline ? underlined : font());
            // drawText takes the baseline, hence the ascent added to the line's top.
            p.drawText(x, y + fm.ascent(), QString(line.text[i]));
            x += fm.horizontalAdvance(line.text[i]);
        }
        // Five lines of 16 pixels in a height of 60 advance by 60 / 5 = 12.
        y += pitch;
    }
}

void CharWrapLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QFontMetrics fm(font());
    QFont underlined = font();
    underlined.setUnderline(true);
    const QString caption = text();
    int x = 0, y = fm.ascent();
    for (int i = 0; i < caption.size(); ++i) {
        QChar c = caption[i];
        bool underline = false;
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            c = caption[++i];
            underline = c != QLatin1Char('&');
        }
        const int w = fm.horizontalAdvance(c);
        // Without x > 0, a character wider than the label would first leave an empty line.
        if (x > 0 && x + w > width()) {
            x = 0;
            y += fm.height();
        }
        p.setFont(underline ? underlined : font());
        p.drawText(x, y, QString(c));
        x += w;
    }
}

// The target is not owned and may be null; otherwise it must exist whenever the label is clicked.
ClickLabel::ClickLabel(const QString &text, QAbstractButton *target, QWidget *parent)
    : QLabel(text, parent), m_target(target)
{
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_target && m_target->isEnabled())
        m_target->click();
    QLabel::mousePressEvent(event);
}
