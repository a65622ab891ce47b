// SPDX-License-Identifier: MIT
// The month calendar's day grid as a screen reader meets it: a table whose cells are named
// by their whole date and weekday in the user's language, with the day's phase marks; the
// weekday names as column headers and no row headers; the selected day selected and focused.
// Qt's own table interface takes its cell names and headers from the calendar's private
// model, which gives only day numbers and section numbers.
#pragma once

#include <QString>

class MonthCalendar;
class QAccessibleInterface;
class QObject;

namespace CalendarAccessible {

// The interface for the day grid of a MonthCalendar, for the accessibility factory: nullptr
// for any other object. `className` is the class Qt asks for.
QAccessibleInterface *DayGridInterface(const QString &className, QObject *object);

// What the screen reader needs around the grid: when the grid takes the focus, the selected
// day is focused too (so that "where am I" names it); when the month menu or the year field
// closes, the keyboard focus goes back to the grid; the menu's highlighted month and the year
// field's arrows are drawn in the calendar's own colours.
void Follow(MonthCalendar *calendar);

} // namespace CalendarAccessible
