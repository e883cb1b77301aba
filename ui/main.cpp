// The program entry: the window, or on the command line a report or the bet list for scripts,
// decided before any application object exists, so neither needs a display.
#include "Application.h"
#include "NativePath.h"
#include "ReportCommand.h"
#include "WindowSlips.h"
#include "uMain.h"

int main(int argc, char **argv)
{
    if (ui::wantsCommandLine(argc, argv))
        return ui::runCommandLine(argc, argv);
    ui::Application application(argc, argv);
    ui::TForm1 Form1;
    Form1.show();
    ui::openSlipArgument(Form1, ui::nativeArguments(argc, argv));
    return ui::Application::exec();
}
