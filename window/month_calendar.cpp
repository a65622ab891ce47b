#include "month_calendar.h"

#include "qt_dates.h"

#include <QAbstractItemView>
#include <QColor>
#include <QEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTableView>

#include <algorithm>

namespace {

const QColor kLightGrey(224, 224, 224);

} // namespace

MonthCalendar::MonthCalendar(QWidget *parent) : QCalendarWidget(parent)
{
    setDateRange(kFirstDay, kLastDay);

    // Window alone leaves the day grid near white; Base and AlternateBase colour it.
    QPalette greyGrid = palette();
    greyGrid.setColor(QPalette::Window, kLightGrey);
    greyGrid.setColor(QPalette::Base, kLightGrey);
    greyGrid.setColor(QPalette::AlternateBase, kLightGrey);
    setPalette(greyGrid);

    // The day grid is the calendar's only table view. Its viewport receives the mouse
    // gestures, the view itself the keys.
    if (auto *view = findChild<QTableView *>())
    {
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
    }

    connect(this, &QCalendarWidget::selectionChanged, this, &MonthCalendar::OnSelectionChanged);
    connect(this, &QCalendarWidget::clicked, this, &MonthCalendar::OnClicked);
}

MoonPhase::OaDate MonthCalendar::Value() const
{
    return OaDateOf(selectedDate());
}

void MonthCalendar::setValue(MoonPhase::OaDate value)
{
    const QDate day = std::clamp(DateOf(value), kFirstDay, kLastDay);
    settingFromCode_ = true;
    setSelectedDate(day);
    settingFromCode_ = false;
    setCurrentPage(day.year(), day.month());
}

bool MonthCalendar::eventFilter(QObject *watched, QEvent *event)
{
    // A left-button release on a day selects it (selectionChanged, if it differs) and
    // then raises clicked, both before the release returns. The click announces the
    // pick, so the selection change of the same release stays silent. Any press or key
    // ends that state, also after a release that hit no day and raised no click.
    switch (event->type())
    {
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            mouseReleasePending_ = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
        mouseReleasePending_ = false;
        break;
    default:
        break;
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void MonthCalendar::OnSelectionChanged()
{
    if (settingFromCode_ || mouseReleasePending_)
        return;
    emit picked();
}

void MonthCalendar::OnClicked()
{
    mouseReleasePending_ = false;
    emit picked();
}
