// SPDX-License-Identifier: MIT
// The window icon drawn from the phase angle.
#include "phase_icon.h"

#include "moon_drawing.h"

#include <QPainter>
#include <QPixmap>

#include <array>
#include <cmath>

namespace {

constexpr std::array<int, 6> kIconSizes{16, 24, 32, 48, 64, 128};
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

} // namespace

QImage PhaseIconImage(float phaseAngle, int size)
{
    if (size < 1)
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double angle = static_cast<double>(phaseAngle);
    const double litShare = (1.0 - std::cos(angle * kRadiansPerDegree)) / 2.0;
    QPainter painter(&image);
    MoonDrawing::PaintMoon(painter, QRectF(0.0, 0.0, size, size), litShare, angle < 180.0);
    return image;
}

QIcon PhaseIcon(float phaseAngle)
{
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addPixmap(QPixmap::fromImage(PhaseIconImage(phaseAngle, size)));
    return icon;
}
