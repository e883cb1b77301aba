// `sorvanta --report`: every figure of the analysis as one JSON object on standard output, for
// scripts, without a window or a display.
#pragma once

#include "slips/Slip.h"

#include <QStringList>

#include <optional>
#include <stdexcept>

class QTextStream;

namespace cli {

// The exit statuses of the command line; an export stopped by SIGINT or SIGTERM exits as a shell
// reports a command those signals ended.
enum class ExitStatus {
    Done = 0,
    CalculationFailure = 1,
    OutputFailure = 1, // standard output could not take the report
    BadInput = 2,
    Interrupted = 130,
    Terminated = 143
};

// True when the arguments ask for the command line (--report, --help, --version) instead of the
// window; decided before any application object exists.
bool wantsCommandLine(int argc, char **argv);

// Runs the command line on a QCoreApplication, with standard output and error; the exit status.
int runCommandLine(int argc, char **argv);

// The command line for `arguments` (the program's name first): the JSON report, the help or the
// version on `out`; on bad input or a failure one line on `error` and nothing on `out`.
ExitStatus runReport(const QStringList &arguments, QTextStream &out, QTextStream &error);

// Arguments the window cannot start from; the text is the one line standard error is to show.
struct CommandLineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The system the window's arguments (the program's name first) ask for with the options of the
// report, read as the report reads them, the slip if any giving the start values: a slip to show
// unsaved. No value when no option is given and the slip is no "-" (standard input), so that
// `sorvanta FILE` opens the slip itself, or nothing. Options the report does not know, a slip that cannot be read beside options, or any
// other bad input throw CommandLineError.
std::optional<core::Ticket> windowSystem(const QStringList &arguments);

} // namespace cli
