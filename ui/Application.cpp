// Every event passes through the general error report.
#include "ui/Application.h"

#include "errors/ErrorReport.h"

namespace ui {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // The desktop entry the windows belong to, so that a Wayland desktop shows its name and icon.
    setDesktopFileName(QStringLiteral(SORVANTA_APP_ID));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    errors::guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace ui
