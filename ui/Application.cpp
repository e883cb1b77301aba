// Every event passes through the general error report.
#include "Application.h"

#include "ErrorReport.h"

#include <malloc.h>

namespace ui {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // Decision: blocks freed by the heap stay with the process. A recalculation at full scale
    // gives the combinations grid's header millions of sections anew; taking that memory fresh
    // from the system each time costs more in page faults than the whole enumeration.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace ui
