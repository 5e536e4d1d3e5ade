#pragma once
// A canvas for tests: keeps every line, box, point, circle and text with its
// position, font, colour, width and style instead of pixels. It answers
// TextWidth/TextHeight like a real target (the same stand-in font measured at
// the printer's resolution, as every target measures), so layout code behaves
// as on paper.
#include "canvas/canvas.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>

class RecordingCanvas : public Canvas {
public:
    // A printer-like target by default: A4 paper with an unprintable margin
    // on each side, at the printer resolution of the program (600 dpi). Width
    // and Height give the paper in twips; ScaleMode 1 and 6 the printable area.
    explicit RecordingCanvas(QSizeF paperMm = QSizeF(210, 297),
                             QMarginsF unprintableMm = QMarginsF(4.2, 4.2, 4.2, 4.2),
                             double dpi = 600);
    // A screen-like target of so many pixels (preview window, Picture1).
    static std::unique_ptr<RecordingCanvas> Screen(QSize pixels, double dpi = 96);

    float Width() const override;
    float Height() const override;

    // Items drawn since the last Cls or EndDoc.
    const QList<DrawnItem> &Items() const { return m_items; }
    // Pages ended by EndDoc, in order, each with its items.
    const QList<QList<DrawnItem>> &Pages() const { return m_pages; }
    int ClsCount() const { return m_clsCount; }
    int EndDocCount() const { return int(m_pages.size()); }

    // Conveniences for assertions.
    QList<DrawnItem> Texts() const;                 // text items of Items()
    QStringList TextStrings() const;                // their texts, in order
    QList<DrawnItem> Lines() const;                 // line items of Items()
    QList<DrawnItem> Boxes() const;
    // The first text item whose text is `s`, or nullptr.
    const DrawnItem *FindText(const QString &s) const;
    void Clear();                                   // forgets items and pages

    void Cls() override;
    bool EndDoc() override;
    // Makes EndDoc fail with `text` (a printer that cannot be reached).
    void SetFailure(const QString &text) { m_failure = text; }
    QString ErrorText() const override { return m_failure; }

protected:
    QRectF drawableDeviceRect() const override;
    double dotsPerInch() const override { return m_dpi; }
    void output(const DrawnItem &item) override;

private:
    QSizeF m_paperMm;
    QMarginsF m_marginsMm;
    double m_dpi;
    QList<DrawnItem> m_items;
    QList<QList<DrawnItem>> m_pages;
    int m_clsCount = 0;
    QString m_failure;
};
