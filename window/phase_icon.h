// SPDX-License-Identifier: MIT
// The window icon: the Moon at a phase angle, its disc filling the square.
#pragma once

#include <QIcon>
#include <QImage>

// A size x size image, transparent outside the disc, lit on the right below 180 degrees
// and on the left from 180 on; the lit share of the disc's area is the illumination
// (1 - cos angle) / 2. Angles beyond 0..360 (a tiny negative one just before a new moon,
// up to about 364 in a long lunation) are read the same way. An empty image for a size
// below 1.
QImage PhaseIconImage(float phaseAngle, int size);

// One icon with the 16, 24, 32, 48, 64 and 128 pixel images of that phase.
QIcon PhaseIcon(float phaseAngle);
