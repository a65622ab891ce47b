// SPDX-License-Identifier: MIT
// Starts the program: the main window, centred, until the user closes it.
#include "hemisphere.h"
#include "main_window.h"

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// When no display can be opened, Qt reports it with a few warnings and a fatal message
// while QApplication is being built, and then aborts. The messages of that phase are
// held back; on the fatal one the program prints one line and ends with exit code 1.
struct HeldMessage
{
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler g_previousHandler = nullptr;
std::vector<HeldMessage> g_heldMessages;

void StartUpMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg)
    {
        g_heldMessages.push_back({type, context.category ? context.category : "", text});
        return;
    }
    // The first warning names the cause ("could not connect to display :1"); the fatal
    // message itself is a long general hint.
    const QString cause = g_heldMessages.empty() ? text.section(QLatin1Char('\n'), 0, 0)
                                                 : g_heldMessages.front().text;
    std::fprintf(stderr, "fases-de-la-luna: no window can be opened: %s\n",
                 cause.simplified().toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

// Passes the held messages on once the display is open, as Qt would have printed them.
void ReleaseHeldMessages()
{
    qInstallMessageHandler(g_previousHandler);
    for (const HeldMessage &message : g_heldMessages)
    {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        if (g_previousHandler)
            g_previousHandler(message.type, context, message.text);
        else
            std::fprintf(
                stderr, "%s\n",
                qFormatLogMessage(message.type, context, message.text).toLocal8Bit().constData());
    }
    g_heldMessages.clear();
}

} // namespace

int main(int argc, char *argv[])
{
    g_previousHandler = qInstallMessageHandler(StartUpMessageHandler);
    QApplication app(argc, argv);
    ReleaseHeldMessages();
    // On Wayland the window's id, by which the desktop finds the entry and its icon,
    // whatever the executable is called.
    QGuiApplication::setDesktopFileName(QStringLiteral("fases-de-la-luna"));

    frmMain window;
    if (window.HasFailed())
        return 1;
    window.SetHemisphere(SystemHemisphere());
    QApplication::setWindowIcon(window.windowIcon());
    window.show();
    // Without a window manager (as under Xvfb) a window is not activated on its own, and
    // an inactive window shows no tooltips.
    window.activateWindow();
    const int exitCode = QApplication::exec();
    return window.HasFailed() ? 1 : exitCode;
}
