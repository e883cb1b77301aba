// The program entry: one window, its event loop, and nothing read from outside.
#include "Application.h"
#include "uMain.h"

int main(int argc, char **argv)
{
    ui::Application application(argc, argv);
    ui::TForm1 Form1;
    Form1.show();
    return ui::Application::exec();
}
