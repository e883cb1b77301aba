// The program entry: the window, or on the command line a report or the bet list for scripts,
// decided before any application object exists, so neither needs a display.
#include "Application.h"
#include "ReportCommand.h"
#include "SlipActions.h"
#include "uMain.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Decision: blocks freed by the heap stay with the process. A recalculation at full scale gives
// the combinations grid's header millions of sections anew; taking that memory fresh from the
// system each time costs more in page faults than the whole enumeration. The thresholds are the
// GNU C library's; another C library keeps its own behaviour.
void keepFreedHeapBlocks()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
#endif
}

} // namespace

int main(int argc, char **argv)
{
    if (ui::wantsCommandLine(argc, argv))
        return ui::runCommandLine(argc, argv);
    keepFreedHeapBlocks();
    ui::Application application(argc, argv);
    ui::TForm1 Form1;
    Form1.show();
    ui::openSlipArgument(Form1, ui::Application::arguments());
    return ui::Application::exec();
}
