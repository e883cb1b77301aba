// The program entry: the window, or on the command line a report or the bet list for scripts,
// decided before any application object exists, so neither needs a display.
#include "Application.h"
#include "NativePath.h"
#include "OddsFormatSetting.h"
#include "ReportCommand.h"
#include "WindowSlips.h"
#include "uMain.h"

#include <QSettings>

int main(int argc, char **argv)
{
    if (ui::wantsCommandLine(argc, argv))
        return ui::runCommandLine(argc, argv);
    ui::Application application(argc, argv);
    // The user's settings: ~/.config/Sorvanta/Sorvanta.conf on Linux.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Sorvanta"),
                       QStringLiteral("Sorvanta"));
    ui::TForm1 Form1;
    ui::rememberOddsFormat(Form1, settings);
    Form1.show();
    ui::openSlipArgument(Form1, ui::nativeArguments(argc, argv));
    return ui::Application::exec();
}
