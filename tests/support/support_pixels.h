#pragma once
// Where a drawing left ink on an image.
#include <QImage>
#include <QRect>

// Bounding box of the pixels that differ from the background.
QRect InkBox(const QImage &img, QRgb background);
