/*
 * Grows a box over each pixel whose colour differs, ignoring alpha; no ink leaves it null.
 */
#include "support_pixels.h"

QRect InkBox(const QImage &img, QRgb background)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xffffff) != (background & 0xffffff))
                box |= QRect(x, y, 1, 1);
    return box;
}
