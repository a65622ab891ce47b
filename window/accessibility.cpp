// SPDX-License-Identifier: MIT
#include "accessibility.h"

#include "calendar_accessible.h"
#include "label_accessible.h"
#include "qt_dates.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCalendarWidget>
#include <QColor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QSpinBox>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTime>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace {

// Heard, not shown: these keep their accents.
const QString kCalendarName = QStringLiteral("Calendario");
const QString kDayGridName = QStringLiteral("Días del mes");
const QString kPreviousMonthName = QStringLiteral("Mes anterior");
const QString kNextMonthName = QStringLiteral("Mes siguiente");
const QString kYearFieldName = QStringLiteral("Año");
const QString kMonthButtonDescription = QStringLiteral("Elegir mes");
const QString kYearButtonDescription = QStringLiteral("Elegir año");

// One sRGB channel (0..255) as linear light.
double LinearChannel(int channel)
{
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * LinearChannel(rgb.red()) + 0.7152 * LinearChannel(rgb.green()) +
           0.0722 * LinearChannel(rgb.blue());
}

QAccessibleInterface *RoleFactory(const QString &className, QObject *object)
{
    // Asked for each class from the most derived one up; only the classes named here get an
    // interface of their own, every other object keeps Qt's.
    if (!object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (QAccessibleInterface *grid = CalendarAccessible::DayGridInterface(className, object))
        return grid;
    if (QAccessibleInterface *label = LabelAccessible::TextLabelInterface(className, object))
        return label;
    if (className == QLatin1String("frmMain"))
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("QWidget") && object->objectName() == Announcer::kNoticeName)
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

const QColor kFocusFrame(255, 255, 255); // on the navigation bar's dark blue

// The navigation buttons that join the tab order. The previous and next month buttons stay
// out of it: they never draw a focus frame, and PageUp and PageDown in the grid do their job.
constexpr std::array<const char *, 2> kNavigationButtons{"qt_calendar_monthbutton",
                                                         "qt_calendar_yearbutton"};

// The application's style, but with a focus frame that stands out on a dark bar: the usual
// frame of Fusion is a darker shade of the bar itself.
class FocusFrameStyle : public QProxyStyle
{
public:
    FocusFrameStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (element != PE_FrameFocusRect)
        {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (!option->state.testFlag(State_KeyboardFocusChange))
            return; // as usual, no frame after a mouse click
        painter->save();
        painter->setPen(QPen(kFocusFrame, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// Space presses a focused tool button; Return and Enter do nothing on their own.
class PressOnReturn : public QObject
{
public:
    PressOnReturn() = default;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return QObject::eventFilter(watched, event);
        auto *button = static_cast<QToolButton *>(watched);
        if (button->menu() != nullptr)
            button->showMenu();
        else
            button->click();
        return true;
    }
};

template <typename Child> Child *Part(QCalendarWidget *calendar, const char *name)
{
    auto *part = calendar->findChild<Child *>(QLatin1String(name));
    Q_ASSERT(part != nullptr);
    return part;
}

} // namespace

namespace Accessibility {

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void InstallRoles()
{
    QAccessible::installFactory(RoleFactory); // a second install of the same factory is ignored
}

void DescribeCalendar(QCalendarWidget *calendar)
{
    calendar->setAccessibleName(kCalendarName);
    Part<QAbstractItemView>(calendar, "qt_calendar_calendarview")->setAccessibleName(kDayGridName);
    // The arrow buttons show only an icon: the same words serve as name and tooltip.
    auto *previous = Part<QToolButton>(calendar, "qt_calendar_prevmonth");
    previous->setAccessibleName(kPreviousMonthName);
    previous->setToolTip(kPreviousMonthName);
    auto *next = Part<QToolButton>(calendar, "qt_calendar_nextmonth");
    next->setAccessibleName(kNextMonthName);
    next->setToolTip(kNextMonthName);
    Part<QToolButton>(calendar, "qt_calendar_monthbutton")
        ->setAccessibleDescription(kMonthButtonDescription);
    Part<QToolButton>(calendar, "qt_calendar_yearbutton")
        ->setAccessibleDescription(kYearButtonDescription);
    Part<QSpinBox>(calendar, "qt_calendar_yearedit")->setAccessibleName(kYearFieldName);
}

void OpenCalendarToKeyboard(QCalendarWidget *calendar)
{
    // The grid would otherwise take Tab to move from day to day.
    Part<QAbstractItemView>(calendar, "qt_calendar_calendarview")->setTabKeyNavigation(false);
    // Both belong to the calendar.
    auto *style = new FocusFrameStyle;
    style->setParent(calendar);
    auto *pressOnReturn = new PressOnReturn;
    pressOnReturn->setParent(calendar);
    for (const char *name : kNavigationButtons)
    {
        // Tab only: a click keeps the focus in the day grid.
        auto *button = Part<QToolButton>(calendar, name);
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyle(style);
        button->installEventFilter(pressOnReturn);
    }
    // The month menu opens on the month shown, so that Up and Down start from it.
    if (QMenu *months = Part<QToolButton>(calendar, "qt_calendar_monthbutton")->menu())
        QObject::connect(months, &QMenu::aboutToShow, calendar, [calendar, months] {
            for (QAction *month : months->actions())
                if (month->data().toInt() == calendar->monthShown())
                    months->setActiveAction(month);
        });
}

void DescribeLabel(QLabel *label, const QString &description)
{
    // An accessible name would replace the text a screen reader reads from the label.
    label->setAccessibleDescription(description);
}

} // namespace Accessibility

Announcer::Announcer(QWidget *window) : QObject(window), window_(window)
{
    window_->installEventFilter(this);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, [this] {
        if (!pending_.isEmpty() && window_->isVisible() && QAccessible::isActive())
            Present(std::exchange(pending_, QString()));
    });
}

Announcer *Announcer::Of(const QWidget *widget)
{
    if (widget == nullptr)
        return nullptr;
    return widget->window()->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly);
}

void Announcer::AnnounceResult(const QDate &picked, MoonPhase::OaDate moment,
                               const QString &dateLine, const QString &caption)
{
    if (!QAccessible::isActive())
        return;
    // Spoken over the grid's own reading of the row, so it carries the whole result: the day
    // picked, and the moment the labels describe, which the date line gives without its time.
    const QLocale locale;
    const MoonPhase::DateParts parts = MoonPhase::SplitOaDate(moment);
    const QString time = locale.toString(
        QTime(static_cast<int>(parts.hour), static_cast<int>(parts.minute)), QLocale::ShortFormat);
    const QString described = dateLine + u' ' + time + QStringLiteral(". ") + caption;
    if (picked.isValid() && DateOf(moment) == picked.addDays(1))
        Queue(QStringLiteral("%1 de %2: %3")
                  .arg(picked.day())
                  .arg(locale.monthName(picked.month()), described));
    else
        Queue(QStringLiteral("Ahora: ") + described);
}

void Announcer::AnnouncePage(int year, int month)
{
    if (!QAccessible::isActive())
        return;
    Queue(QStringLiteral("%1 de %2").arg(QLocale().standaloneMonthName(month)).arg(year));
}

void Announcer::AnnounceNow(const QString &message)
{
    if (!QAccessible::isActive() || !window_->isVisible())
        return;
    Present(message);
}

void Announcer::Queue(const QString &message)
{
    pending_ = message;
    if (window_->isVisible())
        settle_.start(); // said when the user pauses
    else
        settle_.stop(); // said when the window appears
}

bool Announcer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Show && !pending_.isEmpty() &&
        QAccessible::isActive())
    {
        settle_.stop();
        Present(std::exchange(pending_, QString()));
    }
    return QObject::eventFilter(watched, event);
}

void Announcer::Present(const QString &message)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(window_, message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    if (notice_.isNull())
    {
        // Never drawn and never in the way: no size, no focus. Its name is set before Qt
        // first asks for its interface, so the role factory sees it.
        notice_ = new QWidget(window_);
        notice_->setObjectName(kNoticeName);
        notice_->setGeometry(0, 0, 0, 0);
        notice_->setFocusPolicy(Qt::NoFocus);
        notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    notice_->hide();
    notice_->setAccessibleName(message);
    notice_->show();
#endif
}
