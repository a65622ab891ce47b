// SPDX-License-Identifier: MIT
// What the main window offers to assistive technology and to eyes that need contrast: the
// roles, names and descriptions a screen reader hears, the spoken message after each
// refresh, and the contrast ratio by which the window picks its label colours.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

QT_BEGIN_NAMESPACE
class QCalendarWidget;
class QColor;
class QEvent;
class QLabel;
class QWidget;
QT_END_NAMESPACE

namespace Accessibility {

// The contrast ratio of two colours, from 1 (equal) to 21 (black and white), by the relative
// luminance of sRGB colours that WCAG 2 defines; alpha is ignored. Readable text needs at
// least 4.5, a state or focus indicator at least 3.
double ContrastRatio(const QColor &a, const QColor &b);

// Gives the window marked by ExposeAsWindow the Window role, so that a screen reader can
// read its title, and the announcer's notice the Notification role. Call before the first
// window is built; later calls do nothing.
void InstallRoles();
// Marks the program's window for the Window role; call before its first accessible
// interface is asked for (in its constructor).
void ExposeAsWindow(QWidget *window);

// Names and describes the parts of a QCalendarWidget that show no text of their own (the
// calendar, its day grid, the previous and next month buttons, the year field) and describes
// the month and year buttons, whose names are the month and year shown.
void DescribeCalendar(QCalendarWidget *calendar);

// Describes a label without replacing its text as its accessible name.
void DescribeLabel(QLabel *label, const QString &description);

} // namespace Accessibility

// Tells a screen reader, politely, what a refresh of the window has shown. With Qt 6.8 and
// later through an announcement event; before that through a hidden child with the
// Notification role that is shown anew with the message as its name, which screen readers
// speak (they ignore name changes of labels). Does nothing while no assistive technology is
// active. A message for a window not yet shown waits until the window is shown.
class Announcer : public QObject
{
    Q_OBJECT

public:
    // The object name of the notice, the child that carries the message before Qt 6.8.
    static inline const QString kNoticeName = QStringLiteral("aviso");

    explicit Announcer(QWidget *window);

    // Says "<date line>. <caption>", the result of a completed refresh.
    void AnnounceResult(const QString &dateLine, const QString &caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Present(const QString &message);

    QWidget *window_;
    QPointer<QWidget> notice_;
    QString pending_;
};
