// SPDX-License-Identifier: MIT
// The text a screen reader speaks for an accessibility event of the window's announcer, or
// an empty text for any other event: with Qt 6.8 and later an announcement, with older Qt
// the hidden notification shown anew.
#pragma once

#include <QAccessible>
#include <QString>

inline QString SpokenText(QAccessibleEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        return static_cast<QAccessibleAnnouncementEvent *>(event)->message();
#else
    QAccessibleInterface *iface = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && iface != nullptr &&
        iface->role() == QAccessible::Notification)
        return iface->text(QAccessible::Name);
#endif
    return {};
}
