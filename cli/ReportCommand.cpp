// The report command: reads its options as the window reads its edits and its events grid, runs
// the analysis and writes every figure as JSON.
#include "cli/ReportCommand.h"

#include "core/analysis/Analysis.h"
#include "core/output/BetListCsv.h"
#include "slips/BetListExport.h"
#include "core/walk/Covers.h"
#include "slips/EditLimits.h"
#include "core/events/EventTable.h"
#include "core/numbers/Failure.h"
#include "core/output/JsonWriter.h"
#include "core/numbers/NumberText.h"
#include "core/events/OddsEntry.h"
#include "slips/NativePath.h"
#include "slips/Slip.h"
#include "slips/AtomicFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <signal.h>

#ifndef SORVANTA_VERSION
#define SORVANTA_VERSION "0"
#endif

namespace cli {

namespace {

// Input the command refuses; the text names the option and the problem.
struct BadInput : std::runtime_error {
    explicit BadInput(const QString &message) : std::runtime_error(message.toStdString()) { }
};

// A failure of the calculation that the value of one option brings; the text names the option.
struct OptionFailure : std::runtime_error {
    explicit OptionFailure(const QString &message) : std::runtime_error(message.toStdString()) { }
};

// The name of standard input as a slip and of standard output as the bet list.
const QString StandardStream = QStringLiteral("-");

// Options read as numbers take "." as the separator, as the events grid does with odds.
constexpr char Separator = '.';

QString quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

long double numberOf(const QString &text)
{
    return core::numberEntry(text.toStdString(), std::numeric_limits<long double>::quiet_NaN(), Separator);
}

// Decision: a whole-number option is written in the digits 0 to 9 alone, spaces around them
// aside; "2.0", "1e0" and "+2" are refused, as they are no way to write a count or an event number.
int wholeNumber(const QString &option, const QString &text, int least, int most)
{
    const QString digits = text.trimmed();
    bool whole = !digits.isEmpty()
        && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const qlonglong value = whole ? digits.toLongLong(&whole) : 0;
    if (!whole || value < least || value > most)
        throw BadInput(QStringLiteral("--%1: %2 is not a whole number from %3 to %4")
                           .arg(option, quoted(text))
                           .arg(least)
                           .arg(most));
    return static_cast<int>(value);
}

// Decision: an empty --stake is the empty stake edit: every money figure is null, as the window
// shows none. Otherwise the stake must be one the stake edit holds: 0.01 to 1000000000, cents.
core::EditValue stakeOf(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const long double value = numberOf(text);
    // Judged in cents: the nearest whole cents, and the amount no further from them than reading
    // in binary puts it.
    const std::optional<std::int64_t> cents = slips::stakeCents(value);
    if (!cents || std::fabs(value * 100.0L - static_cast<long double>(*cents)) > 1e-6L)
        throw BadInput(QStringLiteral("--stake: %1 is not an amount from %2 with at most two decimals")
                           .arg(quoted(text), slips::stakeRangeText()));
    return slips::stakeOfCents(*cents);
}

// Decision: the comma-separated values of a list option, no more than there are events; the
// events after them keep their start values.
QStringList listOf(const QCommandLineParser &parser, const QString &option, int events)
{
    if (!parser.isSet(option) || parser.value(option).isEmpty())
        return {};
    const QStringList values = parser.value(option).split(QLatin1Char(','));
    if (values.size() > events)
        throw BadInput(QStringLiteral("--%1: %2 values for %3 events").arg(option).arg(values.size()).arg(events));
    return values;
}

// Decision: the bankers are event numbers from 1 to the number of events, each named once. More
// bankers than events per bet is no bad input: the report is the window's, with no bet.
core::Bankers bankersOf(const QStringList &events, int eventCount)
{
    core::Bankers bankers;
    for (const QString &text : events) {
        const int event = wholeNumber(QStringLiteral("bankers"), text, 1, eventCount);
        if (bankers.holds(event))
            throw BadInput(QStringLiteral("--bankers: event %1 is named twice").arg(event));
        bankers.mark(event, true);
    }
    return bankers;
}

// Decision: --sizes lists sizes and ranges of sizes ("2-4", "1,3,4", "1,3-5"), each from 1 to the
// number of events and each named once.
std::uint32_t sizesOf(const QString &text, int eventCount)
{
    const QString option = QStringLiteral("sizes");
    if (text.trimmed().isEmpty())
        throw BadInput(QStringLiteral("--sizes: no size given"));
    const int most = std::min(slips::MostPerBet, eventCount);
    std::uint32_t sizes = 0;
    for (const QString &item : text.split(QLatin1Char(','))) {
        // From the second character on, so that "-1" is read as a number, and refused as one.
        const qsizetype dash = item.indexOf(QLatin1Char('-'), 1);
        const int smallest = wholeNumber(option, dash < 0 ? item : item.left(dash), slips::FewestPerBet, most);
        const int largest = dash < 0 ? smallest : wholeNumber(option, item.mid(dash + 1), slips::FewestPerBet, most);
        if (largest < smallest)
            throw BadInput(QStringLiteral("--sizes: the range %1 runs backwards; write it %2")
                               .arg(quoted(item), quoted(QStringLiteral("%1-%2").arg(largest).arg(smallest))));
        for (int k = smallest; k <= largest; ++k) {
            const std::uint32_t size = std::uint32_t{1} << (k - 1);
            if ((sizes & size) != 0)
                throw BadInput(
                    QStringLiteral("--sizes: %1 is named twice")
                        .arg(k == 1 ? QStringLiteral("1 event per bet") : QStringLiteral("%1 events per bet").arg(k)));
            sizes |= size;
        }
    }
    return sizes;
}

core::StakeBasis stakeBasisOf(const QString &text)
{
    if (text == QLatin1StringView("total"))
        return core::StakeBasis::Total;
    if (text == QLatin1StringView("per-bet"))
        return core::StakeBasis::PerBet;
    throw BadInput(QStringLiteral("--stake-mode: %1 is neither \"total\" nor \"per-bet\"").arg(quoted(text)));
}

// The names --cover knows, as --help and a name it does not know list them.
QString coverNames()
{
    QStringList names;
    for (const core::NamedCover &cover : core::NamedCovers) {
        names << QString::fromUtf8(cover.commandName.data(), static_cast<qsizetype>(cover.commandName.size()));
        if (!cover.alias.empty())
            names << QString::fromUtf8(cover.alias.data(), static_cast<qsizetype>(cover.alias.size()));
    }
    return names.join(QStringLiteral(", "));
}

// The report's figures as JSON: numbers with 17 significant digits, which read back as the same
// doubles, written as the bet list writes its figures, whatever the locale's decimal point; a
// figure beyond the double range, or one absent, is null.
void money(core::JsonWriter &out, core::Money value)
{
    if (value)
        out.number(*value);
    else
        out.null();
}

void count(core::JsonWriter &out, std::optional<int> value)
{
    if (value)
        out.integer(*value);
    else
        out.null();
}

void eventList(core::JsonWriter &out, const std::vector<int> &events)
{
    out.beginArray();
    for (const int event : events)
        out.integer(event);
    out.endArray();
}

std::string json(const core::Analysis &analysis, core::OddsFormat oddsFormat)
{
    core::JsonWriter out;
    using Layout = core::JsonWriter::Layout;
    out.beginObject(Layout::Lines);
    // Decision: the report names its format and version first; version 1 was the report before
    // them, which had neither, nor the sizes, the stake mode or the total stake. Version 3 adds
    // the odds format; a report of decimal odds says nothing of it and stays version 2, as it was.
    const bool decimal = oddsFormat == core::OddsFormat::Decimal;
    out.key("format").string("sorvanta-report");
    out.key("version").integer(decimal ? 2 : 3);
    out.key("events").integer(analysis.eventCount);
    out.key("perBet");
    if (analysis.sizes.size() > 1)
        out.null();
    else
        out.integer(analysis.perBet);
    eventList(out.key("sizes"), analysis.sizes);
    eventList(out.key("bankers"), analysis.bankers);
    out.key("bets").integer(analysis.bets);
    money(out.key("stake"), analysis.stake);
    out.key("stakeMode").string(analysis.stakeBasis == core::StakeBasis::PerBet ? "perBet" : "total");
    if (!decimal)
        out.key("oddsFormat").string(core::oddsFormatName(oddsFormat));
    money(out.key("stakePerBet"), analysis.stakePerBet);
    money(out.key("totalStake"), analysis.totalStake);
    money(out.key("totalReturn"), analysis.totalReturn);
    out.key("totalText");
    if (analysis.totalReturn)
        out.string(core::moneyText(analysis.totalReturn, Separator));
    else
        out.null();
    money(out.key("profit"), analysis.profit);
    money(out.key("returnOnStake"), analysis.returnOnStake);
    money(out.key("maxReturn"), analysis.maxReturn);
    // Decision: with negative odds the what-if table and the break-even are null and this says why.
    out.key("negativeOdds").boolean(analysis.negativeOdds);
    out.key("whatIf");
    if (analysis.negativeOdds) {
        out.null();
    } else {
        out.beginArray(Layout::Lines);
        for (const core::WhatIfRow &row : analysis.whatIf) {
            out.beginObject();
            out.key("losing").integer(row.losing);
            money(out.key("minReturn"), row.minReturn);
            eventList(out.key("minLosers"), row.minLosers);
            out.key("minWinningBets").integer(row.minWinningBets);
            money(out.key("maxReturn"), row.maxReturn);
            eventList(out.key("maxLosers"), row.maxLosers);
            out.key("maxWinningBets").integer(row.maxWinningBets);
            money(out.key("minProfit"), row.minProfit);
            money(out.key("maxProfit"), row.maxProfit);
            out.endObject();
        }
        out.endArray();
    }
    out.key("breakEven");
    if (analysis.breakEven) {
        out.beginObject();
        count(out.key("possible"), analysis.breakEven->possible);
        count(out.key("certain"), analysis.breakEven->certain);
        out.endObject();
    } else {
        out.null();
    }
    out.endObject();
    return out.text() + '\n';
}

// The odds formats by their names on the command line, which spell the exact decimals with a
// hyphen as --stake-mode spells "per-bet".
struct OddsFormatOption {
    core::OddsFormat format;
    const char *name;
};
constexpr std::array<OddsFormatOption, 4> OddsFormatOptions{{{core::OddsFormat::Decimal, "decimal"},
                                                             {core::OddsFormat::Fractional, "fractional"},
                                                             {core::OddsFormat::American, "american"},
                                                             {core::OddsFormat::DecimalExact, "decimal-exact"}}};

QString optionName(core::OddsFormat format)
{
    for (const OddsFormatOption &option : OddsFormatOptions)
        if (option.format == format)
            return QLatin1StringView(option.name);
    return {};
}

// The odds format --odds-format names.
core::OddsFormat oddsFormatOf(const QString &text)
{
    QStringList names;
    for (const OddsFormatOption &option : OddsFormatOptions) {
        if (text == QLatin1StringView(option.name))
            return option.format;
        names << quoted(QLatin1StringView(option.name));
    }
    throw BadInput(
        QStringLiteral("--odds-format: %1 is none of %2").arg(quoted(text), names.join(QStringLiteral(", "))));
}

// Reads event e's --odds text as the events grid reads a cell typed in the format. Decision: text
// the format cannot read is bad input, where the grid would store odds of 0 and the report would
// count them silently; odds beyond the stored range fail as in the window, with the event named.
void enterOddsOf(core::EventRecord &event, const QString &text, int e, core::OddsFormat format)
{
    bool read = false;
    try {
        read = core::enterOdds(event, text.toStdString(), format, Separator);
    } catch (const core::FloatingPointError &failure) {
        throw OptionFailure(QStringLiteral("--odds: event %1: %2")
                                .arg(e)
                                .arg(QString::fromStdString(core::reportText(failure.what()))));
    }
    if (!read)
        throw BadInput(QStringLiteral("--odds: event %1: %2 cannot be read as %3 odds")
                           .arg(e)
                           .arg(quoted(text), optionName(format)));
}

// The ticket the slip and the options ask for, with the format its odds are read and named in.
// Bad input, a slip that cannot be read included, throws BadInput before anything is computed;
// odds beyond the stored range throw the failure the window reports.
core::Ticket inputOf(const QCommandLineParser &parser)
{
    core::Ticket input{.stake = core::StartStake}; // the window's start values
    core::setDefaults(input.events);
    // Decision: the slip gives the start values and every option given overrides it, wherever
    // it stands on the command line.
    if (!parser.positionalArguments().isEmpty()) {
        try {
            // Decision: a slip named "-" is read from standard input, as many commands read "-".
            const QString path = parser.positionalArguments().front();
            input = path == StandardStream ? slips::readSlipFromStandardInput() : slips::readSlip(path);
        } catch (const slips::SlipFileError &unread) {
            throw BadInput(QString::fromStdString(unread.what()));
        }
    }
    if (parser.isSet(QStringLiteral("events")))
        input.n = wholeNumber(QStringLiteral("events"), parser.value(QStringLiteral("events")), slips::FewestEvents,
                              slips::MostEvents);
    const bool sizesGiven = parser.isSet(QStringLiteral("sizes"));
    const bool perBetGiven = parser.isSet(QStringLiteral("per-bet"));
    if (sizesGiven && perBetGiven)
        throw BadInput(QStringLiteral("--sizes and --per-bet: one at a time"));
    // Decision: a cover sets the events and the sizes; an --events that agrees with it may stand
    // beside it, sizes of its own may not.
    if (parser.isSet(QStringLiteral("cover"))) {
        const QString name = parser.value(QStringLiteral("cover"));
        if (sizesGiven || perBetGiven)
            throw BadInput(QStringLiteral("--cover: it sets the sizes, so --%1 cannot stand beside it")
                               .arg(sizesGiven ? QStringLiteral("sizes") : QStringLiteral("per-bet")));
        const core::NamedCover *cover = core::findCover(name.toStdString());
        if (cover == nullptr)
            throw BadInput(QStringLiteral("--cover: %1 is no cover known (%2)").arg(quoted(name), coverNames()));
        if (parser.isSet(QStringLiteral("events")) && input.n != cover->n)
            throw BadInput(QStringLiteral("--events: %1 events, but the cover %2 has %3")
                               .arg(input.n)
                               .arg(quoted(name))
                               .arg(cover->n));
        input.n = cover->n;
        input.sizes = cover->sizes;
    } else if (sizesGiven) {
        input.sizes = sizesOf(parser.value(QStringLiteral("sizes")), input.n);
    } else if (perBetGiven) {
        // Decision: --per-bet names the one size, so it sets aside sizes a slip may carry.
        input.sizes = 0;
        input.k = wholeNumber(QStringLiteral("per-bet"), parser.value(QStringLiteral("per-bet")), slips::FewestPerBet,
                              std::min(slips::MostPerBet, input.n));
    } else if (input.sizes == 0 && input.k > input.n) {
        throw BadInput(
            QStringLiteral("--per-bet: the start value %1 is more than %2 events").arg(input.k).arg(input.n));
    }
    // A slip's sizes must still fit when --events lowers the number of events.
    if (input.sizes >> input.n != 0)
        throw BadInput(QStringLiteral("--events: the slip's bets of %1 events are more than %2 events")
                           .arg(std::bit_width(input.sizes))
                           .arg(input.n));
    // Decision: --odds-format overrides the slip's format, which is the start value, so --odds are
    // read as the window reads cells typed in that slip.
    if (parser.isSet(QStringLiteral("odds-format")))
        input.oddsFormat = oddsFormatOf(parser.value(QStringLiteral("odds-format")));
    if (parser.isSet(QStringLiteral("stake-mode")))
        input.stakeBasis = stakeBasisOf(parser.value(QStringLiteral("stake-mode")));
    if (parser.isSet(QStringLiteral("stake")))
        input.stake = stakeOf(parser.value(QStringLiteral("stake")));
    // Decision: --bankers replaces the slip's marks whole, and an empty --bankers "" clears them,
    // as an empty --stake empties the stake.
    if (parser.isSet(QStringLiteral("bankers")))
        input.bankers = bankersOf(listOf(parser, QStringLiteral("bankers"), input.n), input.n);
    const QStringList odds = listOf(parser, QStringLiteral("odds"), input.n);
    const QStringList results = listOf(parser, QStringLiteral("results"), input.n);

    // As the events grid stores a typed cell in the odds format: in decimal, odds entry with "."
    // rounded to hundredths; the result by its code, or else by its first character.
    for (qsizetype e = 0; e < odds.size(); ++e)
        enterOddsOf(input.events[static_cast<std::size_t>(e)], odds[e], static_cast<int>(e + 1), input.oddsFormat);
    for (qsizetype e = 0; e < results.size(); ++e) {
        const std::string result = results[e].toStdString();
        // Decision: a text that names no result is bad input here, where the grid would take it
        // for lost: "won" or "p" typed on a command line are meant as something else.
        if (!core::namesResult(result))
            throw BadInput(QStringLiteral("--results: event %1: %2 is not a result (+, -, 1, h+, h-, dh2, dh3 or dh4)")
                               .arg(e + 1)
                               .arg(quoted(results[e])));
        input.events[static_cast<std::size_t>(e)].Outcome = core::ParseOutcome(result);
    }
    return input;
}

// The signal that asked the export to stop, or 0; set by the handler, read between blocks of rows.
volatile std::sig_atomic_t stopSignal = 0;

// A second signal while the first is being honoured ends the program at once, as it would
// without the handler.
void noteStopSignal(int signal)
{
    if (stopSignal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    stopSignal = signal;
}

// While it lives, Ctrl+C (SIGINT) and SIGTERM only note that the export is to stop; the handlers
// before it come back when it ends.
class StopSignals {
public:
    StopSignals()
    {
        stopSignal = 0;
        struct sigaction action { };
        action.sa_handler = noteStopSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < Signals.size(); ++i)
            sigaction(Signals[i], &action, &previous_[i]);
    }
    ~StopSignals()
    {
        for (std::size_t i = 0; i < Signals.size(); ++i)
            sigaction(Signals[i], &previous_[i], nullptr);
    }
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

private:
    static constexpr std::array<int, 2> Signals{SIGINT, SIGTERM};
    std::array<struct sigaction, 2> previous_{};
};

// Writes the bet list of the system to path; a list that cannot be written is bad input, as the
// file it names is. Decision: exit status 2, like any file named on the command line. Returns the
// signal that stopped the export, or 0 when the list was written whole.
int exportList(const QString &path, const core::Ticket &input)
{
    // Decision: an export stopped by Ctrl+C or SIGTERM leaves neither the list nor its temporary
    // file, and the target as it was; the command exits 130 or 143, as a shell reports a command
    // the signal ended.
    const StopSignals stopping;
    try {
        const core::ListEnd end = slips::exportBetList(path, input, [] { return stopSignal != 0; });
        return end == core::ListEnd::Cancelled ? static_cast<int>(stopSignal) : 0;
    } catch (const slips::ExportError &unwritten) {
        throw BadInput(QString::fromStdString(unwritten.what()));
    }
}

} // namespace

bool wantsCommandLine(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QLatin1StringView argument(argv[i]);
        for (const char *option : {"--report", "--export", "--help", "-h", "--help-all", "--version", "-v"})
            if (argument == QLatin1StringView(option))
                return true;
        if (argument.startsWith(QLatin1StringView("--export=")))
            return true;
    }
    return false;
}

int runCommandLine(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("sorvanta"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SORVANTA_VERSION));
    QTextStream out(stdout);
    QTextStream error(stderr);
    const ExitStatus status = runReport(slips::nativeArguments(argc, argv), out, error);
    out.flush();
    // Output that standard output could not take is a failure, not a report: a full disk, a
    // closed descriptor, a reader that went away.
    if (status == ExitStatus::Done
        && (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout))) {
        error << "sorvanta: the output could not be written: " << slips::systemReason(errno) << '\n';
        return static_cast<int>(ExitStatus::OutputFailure);
    }
    error.flush();
    // Decision: an export stopped by a signal ends by that signal once it has cleaned up, so the
    // shell running it stops too, as for any command the signal ended.
    if (status == ExitStatus::Interrupted || status == ExitStatus::Terminated) {
        const int signal = status == ExitStatus::Interrupted ? SIGINT : SIGTERM;
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
    return static_cast<int>(status);
}

namespace {

// The help and version options, which the command line answers before anything else.
struct Answered {
    QCommandLineOption help;
    QCommandLineOption version;
};

// Every option of the command line, as --help lists them; the window takes the same.
Answered describeOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Sorvanta, the calculator of system bets. With --report, prints every figure of the analysis of "
                       "a system as one "
                       "JSON object and exits; with --export, writes every bet as CSV; with neither, opens the window "
                       "on that system, unsaved. A slip gives the start values, "
                       "options override "
                       "it; options left out take the slip's values, or the window's start values."));
    parser.addPositionalArgument(
        QStringLiteral("slip"),
        QStringLiteral("A slip file (.sorvanta) to start from; \"-\" reads it from standard input."),
        QStringLiteral("[SLIP]"));
    Answered answered{parser.addHelpOption(), parser.addVersionOption()};
    parser.addOptions({
        {QStringLiteral("report"), QStringLiteral("Print the analysis as JSON instead of opening the window.")},
        {QStringLiteral("export"),
         QStringLiteral("Write every bet as CSV to FILE (\"-\": standard output) instead of opening the window."),
         QStringLiteral("FILE")},
        {QStringLiteral("events"),
         QStringLiteral("Number of events, %1 to %2 (start value 6).").arg(slips::FewestEvents).arg(slips::MostEvents),
         QStringLiteral("N")},
        {QStringLiteral("per-bet"),
         QStringLiteral("Events in each bet, %1 to N (start value 3). The one size of the bets; not with --sizes.")
             .arg(slips::FewestPerBet),
         QStringLiteral("K")},
        {QStringLiteral("sizes"),
         QStringLiteral("Several sizes of bets at once: events per bet, bankers included, as a list and ranges, "
                        "such as 2-4 or 1,3,4; each from 1 to N. Not with --per-bet."),
         QStringLiteral("LIST")},
        {QStringLiteral("cover"),
         QStringLiteral("A named cover, which sets the events and the sizes: %1. Not with --sizes or --per-bet.")
             .arg(coverNames()),
         QStringLiteral("NAME")},
        {QStringLiteral("stake"),
         QStringLiteral("The stake, %1, or empty (start value 20): the total, or each bet's with --stake-mode per-bet.")
             .arg(slips::stakeRangeText()),
         QStringLiteral("S")},
        {QStringLiteral("stake-mode"),
         QStringLiteral("What the stake is: \"total\", shared evenly by the bets (the start value), or \"per-bet\", "
                        "each bet's own."),
         QStringLiteral("MODE")},
        {QStringLiteral("odds"),
         QStringLiteral("Odds of events 1, 2, ..., separated by commas, in the odds format, with \".\" as the decimal "
                        "separator (start value 1.25)."),
         QStringLiteral("O1,O2,...")},
        {QStringLiteral("odds-format"),
         QStringLiteral("How --odds are written: \"decimal\" (2.50, the start value), \"fractional\" (3/2, evens), "
                        "\"american\" (+150, -200) or \"decimal-exact\" (1.825, kept to four decimals)."),
         QStringLiteral("FORMAT")},
        {QStringLiteral("results"),
         QStringLiteral("Results of events 1, 2, ...: \"+\" won, \"1\" stake returned, \"h+\" half won, \"h-\" half "
                        "lost, \"dh2\", \"dh3\" or \"dh4\" a dead heat of 2, 3 or 4; any other text by its first "
                        "character, \"+\" won, \"1\" returned, \"-\" lost, and a text that begins "
                        "otherwise is bad input (start value +)."),
         QStringLiteral("R1,R2,...")},
        {QStringLiteral("bankers"),
         QStringLiteral(
             "Event numbers of the bankers, the events every bet holds, separated by commas, or empty for none "
             "(start value none)."),
         QStringLiteral("E1,E2,...")},
    });
    return answered;
}

// Reads the arguments into the parser. An option it does not know, one without its value and,
// Decision: one given twice are bad input; the parser alone would take a repeated option's last
// value without a word.
void parse(QCommandLineParser &parser, const QStringList &arguments)
{
    if (!parser.parse(arguments))
        throw BadInput(parser.errorText());
    QStringList seen;
    for (const QString &name : parser.optionNames()) {
        if (seen.contains(name))
            throw BadInput(QStringLiteral("%1%2: given more than once").arg(name.size() == 1 ? "-" : "--", name));
        seen << name;
    }
}

void oneSlipAtMost(const QCommandLineParser &parser)
{
    if (parser.positionalArguments().size() > 1)
        throw BadInput(
            QStringLiteral("unexpected argument %1: one slip at most").arg(quoted(parser.positionalArguments().at(1))));
}

} // namespace

std::optional<core::Ticket> windowSystem(const QStringList &arguments)
{
    QCommandLineParser parser;
    describeOptions(parser);
    try {
        parse(parser, arguments);
        oneSlipAtMost(parser);
        // A slip on standard input has no file to be the window's slip, so it opens unsaved too.
        if (parser.optionNames().isEmpty() && !parser.positionalArguments().contains(StandardStream))
            return std::nullopt;
        core::Ticket ticket = inputOf(parser);
        // As the window keeps sizes: one size is its k alone, and with several the k edit shows
        // the smallest, as choosing a cover in the window does.
        if (ticket.sizes != 0)
            ticket.k = std::countr_zero(ticket.sizes) + 1;
        ticket.sizes = core::keptSizes(ticket.sizes, ticket.k);
        return ticket;
    } catch (const BadInput &bad) {
        throw CommandLineError(bad.what());
    } catch (const OptionFailure &failure) {
        throw CommandLineError(failure.what());
    } catch (const std::exception &failure) {
        throw CommandLineError(core::reportText(failure.what()));
    }
}

ExitStatus runReport(const QStringList &arguments, QTextStream &out, QTextStream &error)
{
    QCommandLineParser parser;
    const auto [help, version] = describeOptions(parser);
    try {
        parse(parser, arguments);
        if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
            out << parser.helpText();
            return ExitStatus::Done;
        }
        if (parser.isSet(version)) {
            out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
            return ExitStatus::Done;
        }
        oneSlipAtMost(parser);
        const bool report = parser.isSet(QStringLiteral("report"));
        const bool exporting = parser.isSet(QStringLiteral("export"));
        if (report && exporting)
            throw BadInput(QStringLiteral("--report and --export: one at a time"));
        if (!report && !exporting)
            throw BadInput(QStringLiteral("--report: the options print a report only with --report"));
        if (exporting && parser.value(QStringLiteral("export")).isEmpty())
            throw BadInput(QStringLiteral("--export: no file named"));
        const core::Ticket input = inputOf(parser);
        if (exporting) {
            const QString path = parser.value(QStringLiteral("export"));
            // Decision: --export - writes the list to standard output, as it is made, for a
            // pipe; an interrupted list there is cut short, since what is written stays written.
            if (path == StandardStream) {
                core::writeBetListCsv(input, [&out](std::string_view text) {
                    out << QLatin1StringView(text.data(), static_cast<qsizetype>(text.size()));
                });
                return ExitStatus::Done;
            }
            if (const int signal = exportList(path, input)) {
                error << "sorvanta: The bet list " << quoted(slips::shownPath(path))
                      << " was not written: it was interrupted.\n";
                return signal == SIGTERM ? ExitStatus::Terminated : ExitStatus::Interrupted;
            }
            return ExitStatus::Done;
        }
        out << QString::fromStdString(json(*core::analyse(input), input.oddsFormat));
        return ExitStatus::Done;
    } catch (const BadInput &bad) {
        error << "sorvanta: " << QString::fromStdString(bad.what()) << '\n';
        return ExitStatus::BadInput;
    } catch (const OptionFailure &failure) {
        error << "sorvanta: " << QString::fromStdString(failure.what()) << '\n';
        return ExitStatus::CalculationFailure;
    } catch (const std::exception &failure) {
        error << QString::fromStdString(core::reportText(failure.what())) << '\n';
        return ExitStatus::CalculationFailure;
    }
}

} // namespace cli
