// The program entry: the window, or on the command line a report or the bet list for scripts,
// decided before any application object exists, so neither needs a display.
#include "ui/Application.h"
#include "slips/NativePath.h"
#include "ui/OddsFormatSetting.h"
#include "cli/ReportCommand.h"
#include "ui/WindowSlips.h"
#include "ui/uMain.h"

#include <QSettings>

#include <cstdio>
#include <optional>

int main(int argc, char **argv)
{
    if (cli::wantsCommandLine(argc, argv))
        return cli::runCommandLine(argc, argv);
    ui::Application application(argc, argv);
    // Qt has taken its own options (-style, -platform, ...) out of the arguments by now; the rest
    // are the report's options, which the window takes too, or a slip. Decision: options the
    // window cannot start from are refused in one line before any window opens.
    const QStringList arguments = slips::nativeArguments(argc, argv);
    std::optional<core::Ticket> system;
    try {
        system = cli::windowSystem(arguments);
    } catch (const cli::CommandLineError &bad) {
        std::fprintf(stderr, "sorvanta: %s\n", bad.what());
        return static_cast<int>(cli::ExitStatus::BadInput);
    }
    // The user's settings: ~/.config/Sorvanta/Sorvanta.conf on Linux.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Sorvanta"),
                       QStringLiteral("Sorvanta"));
    ui::TForm1 Form1;
    ui::rememberOddsFormat(Form1, settings);
    Form1.show();
    if (system)
        ui::showSystemArgument(Form1, *system);
    else
        ui::openSlipArgument(Form1, arguments);
    return ui::Application::exec();
}
