// SPDX-License-Identifier: MIT
// The window's fixed colours. The calendar keeps its own whatever the system colour
// scheme; the labels take the system's background where their text stays readable on it.
// Contrast on the light grey: black 15.9, dark red 5.6, dark grey 5.6 (its thin
// antialiased digits measure 4.7 at least); white on the selection blue 6.9, and the
// selection blue against the grey 5.2 (the selected day).
#pragma once

#include <QColor>

inline const QColor kWhite{255, 255, 255};
inline const QColor kBlack{0, 0, 0};
// The window's grey, which the window's background, the calendar and its day grid share.
inline const QColor kWindowGrey{224, 224, 224};
// The dark blue behind white text of the selected day and the calendar's navigation bar,
// which the report's selected text shares.
inline const QColor kSelectionBlue{29, 95, 138};
// The calendar's Saturday and Sunday.
inline const QColor kDarkRed{176, 0, 0};
// The calendar's days of the previous and next month, and of the days not offered.
inline const QColor kDarkGrey{85, 85, 85};
// The text of the date line and the caption.
inline const QColor kDarkBlue{0, 0, 128};
