// SPDX-License-Identifier: MIT
// The month calendar's keyboard behaviour beyond Qt's own: the month and year buttons
// join the tab order, Return and Enter press them, and a focus frame shows on them.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QCalendarWidget;
QT_END_NAMESPACE

namespace CalendarKeyboard {

// Lets the keyboard reach the month and year controls of a QCalendarWidget: Tab and
// Shift+Tab leave the day grid for the month button and the year button and come back;
// Space, Return and Enter press them (the month menu opens on the month shown, the year
// field takes the typed year). A click on them leaves the focus in the day grid. Each of
// them, when the keyboard gave it the focus, shows a white focus frame.
void OpenCalendarToKeyboard(QCalendarWidget *calendar);

} // namespace CalendarKeyboard
