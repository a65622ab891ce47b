// SPDX-License-Identifier: MIT
// The window icon drawn from the phase angle.
#include "phase_icon.h"

#include "moon_drawing.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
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
    const double angle = static_cast<double>(phaseAngle);
    const double litShare = std::clamp((1.0 - std::cos(angle * kRadiansPerDegree)) / 2.0, 0.0, 1.0);
    const bool litOnRight = angle < 180.0;
    const double side = size;

    // The phase on an opaque square, then cut to the disc once: the limb is antialiased a
    // single time, so its pixels keep the lit share of the area they cover. The lit half
    // (beyond the disc too) and the terminator's half-ellipse, lit when more than half is
    // lit, unlit otherwise.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(MoonDrawing::kUnlit);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (litShare >= 1.0)
        image.fill(MoonDrawing::kLit);
    else if (litShare > 0.0)
    {
        const double centre = side / 2.0;
        painter.fillRect(litOnRight ? QRectF(centre, 0.0, side - centre, side)
                                    : QRectF(0.0, 0.0, centre, side),
                         MoonDrawing::kLit);
        const double halfWidth = std::fabs(2.0 * litShare - 1.0) * side / 2.0;
        painter.setBrush(litShare > 0.5 ? MoonDrawing::kLit : MoonDrawing::kUnlit);
        painter.drawEllipse(QRectF(centre - halfWidth, 0.0, 2.0 * halfWidth, side));
    }

    QImage disc(size, size, QImage::Format_ARGB32_Premultiplied);
    disc.fill(Qt::transparent);
    {
        QPainter discPainter(&disc);
        discPainter.setRenderHint(QPainter::Antialiasing);
        discPainter.setPen(Qt::NoPen);
        discPainter.setBrush(Qt::black);
        discPainter.drawEllipse(QRectF(0.0, 0.0, side, side));
    }
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, disc);
    painter.end();
    return image;
}

QIcon PhaseIcon(float phaseAngle)
{
    QIcon icon;
    for (const int size : kIconSizes)
        icon.addPixmap(QPixmap::fromImage(PhaseIconImage(phaseAngle, size)));
    return icon;
}
