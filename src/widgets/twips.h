#pragma once
// Window layouts are kept in twips, as the forms were drawn: 1440 twips are
// one inch of the screen's logical resolution, 15 twips a pixel at 96 dpi.
#include <QRect>

class TwipScale {
public:
    explicit TwipScale(double logicalDpi = 96) : m_dpi(logicalDpi) {}
    int operator()(double twips) const { return qRound(twips * m_dpi / 1440.0); }
    QRect rect(double left, double top, double width, double height) const
    {
        return QRect((*this)(left), (*this)(top), (*this)(width), (*this)(height));
    }
    double dpi() const { return m_dpi; }
    double twipsPerPixel() const { return 1440.0 / m_dpi; }

private:
    double m_dpi;
};
