// The program entry: one window, a slip named on the command line, and the event loop.
#include "Application.h"
#include "SlipActions.h"
#include "uMain.h"

int main(int argc, char **argv)
{
    ui::Application application(argc, argv);
    ui::TForm1 Form1;
    Form1.show();
    ui::openSlipArgument(Form1, ui::Application::arguments());
    return ui::Application::exec();
}
