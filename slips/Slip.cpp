// Slip files: the JSON form, its validation, reading and atomic writing.
#include "slips/Slip.h"

#include "slips/AtomicFile.h"
#include "slips/EditLimits.h"
#include "slips/NativePath.h"
#include "core/events/OddsEntry.h"
#include "core/events/Results.h"
#include "core/numbers/WideRatio.h"
#include "slips/RepeatedJsonKey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace slips {

namespace {

// Deeper than any slip needs (an object of a list of objects), shallow enough that no parser
// recursion is ever at risk.
constexpr int NestingLimit = 8;

[[noreturn]] void refuse(const QString &problem) { throw SlipFormatError(problem.toStdString()); }

// The deepest nesting of arrays and objects in a JSON text, strings skipped; stops counting as
// soon as the limit is passed.
int nestingDepth(const QByteArray &json)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (qsizetype i = 0; i < json.size() && deepest <= NestingLimit; ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The decimals each number of the slip is written with, by its place ("n", "events/0/odds/1"). The
// JSON reader gives doubles, which would take 0.99999999999999999999 for 1 and 0.300000000000000001
// for the cents 0.30: a whole number must be written whole, and the stake in whole cents.
using WrittenDecimals = QHash<QString, qint64>;

// A JSON number that is a whole number within the signed 64-bit range, written whole at `place`.
std::optional<qint64> wholeNumber(const QJsonValue &value, const WrittenDecimals &written, const QString &place)
{
    if (!value.isDouble() || written.value(place) != 0)
        return std::nullopt;
    // A number that is not whole, or out of range, gives back the default: two defaults tell.
    const qint64 first = value.toInteger(0);
    const qint64 second = value.toInteger(1);
    if (first != second)
        return std::nullopt;
    return first;
}

int wholeNumberIn(const QJsonObject &object, const WrittenDecimals &written, const QString &key, int minimum,
                  int maximum)
{
    const std::optional<qint64> number = wholeNumber(object.value(key), written, key);
    if (!number || *number < minimum || *number > maximum)
        refuse(QStringLiteral("\"%1\" must be a whole number from %2 to %3").arg(key).arg(minimum).arg(maximum));
    return static_cast<int>(*number);
}

// Decision: a field this version does not know, or one it needs and misses, refuses the slip;
// what a later version adds comes with a higher version, never as an extra field.
void onlyKeys(const QJsonObject &object, const QStringList &keys, const QString &where)
{
    for (const QString &key : object.keys())
        if (!keys.contains(key))
            refuse(QStringLiteral("%1 has an unknown field \"%2\"").arg(where, key));
    for (const QString &key : keys)
        if (!object.contains(key))
            refuse(QStringLiteral("%1 has no field \"%2\"").arg(where, key));
}

// Version 1 events hold odds and an outcome; version 2 events add the banker mark; version 3
// slips add the sizes and the stake's basis; version 4 the odds format, each event's form of odds
// and the newer results.
constexpr int FirstVersionWithBankers = 2;
constexpr int FirstVersionWithSizes = 3;
constexpr int FirstVersionWithOddsForms = 4;

// The results versions 1 to 3 know; every other result needs version 4.
bool knownBeforeOddsForms(core::OutcomeCode outcome)
{
    return outcome == core::OutcomeCode::Won || outcome == core::OutcomeCode::Lost
        || outcome == core::OutcomeCode::Returned;
}

QString nameOf(core::OddsFormat format)
{
    const std::string_view name = core::oddsFormatName(format);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// An odds format's name as a slip holds it.
core::OddsFormat oddsFormatOf(const QJsonValue &value, const QString &what)
{
    const std::optional<core::OddsFormat> format
        = value.isString() ? core::oddsFormatNamed(value.toString().toStdString()) : std::nullopt;
    if (!format)
        refuse(QStringLiteral("%1 must be \"decimal\", \"fractional\", \"american\" or \"decimalExact\"").arg(what));
    return *format;
}

// The fraction a/b of odds 1 + a/b kept exactly, in lowest terms: a from 0, b from 1, each at most
// 1,000,000, as every fraction or price typed gives.
std::pair<qint64, qint64> fractionOf(const core::EventRecord &record)
{
    const core::WideInt scale = core::WideInt{core::OddsScale} * record.OddsDenominator;
    const core::WideInt a = core::WideInt{record.Odds} - scale;
    const core::WideInt common = core::greatestCommonDivisor(a, scale);
    return {static_cast<qint64>(a / common), static_cast<qint64>(scale / common)};
}

// The odds of a version 4 event kept exactly: [a, b] for 1 + a/b.
void readFraction(const QJsonValue &odds, const WrittenDecimals &written, const QString &place,
                  core::EventRecord &record, core::OddsFormat form, const QString &where)
{
    const QJsonArray parts = odds.toArray();
    const std::optional<qint64> a
        = parts.size() == 2 ? wholeNumber(parts.at(0), written, place + QStringLiteral("/0")) : std::nullopt;
    const std::optional<qint64> b
        = parts.size() == 2 ? wholeNumber(parts.at(1), written, place + QStringLiteral("/1")) : std::nullopt;
    // Read through value_or, so that no compiler takes a part for unread once both are known present.
    const qint64 top = a.value_or(-1);
    const qint64 bottom = b.value_or(0);
    if (!odds.isArray() || top < 0 || top > core::OddsPartLimit || bottom < 1 || bottom > core::OddsPartLimit)
        refuse(QStringLiteral("the odds of %1 must be a fraction [a, b] of whole numbers, a from 0 and b from 1, "
                              "each at most %2")
                   .arg(where)
                   .arg(core::OddsPartLimit));
    // Decision: in lowest terms, as every slip is written, so that one fraction has one form and a
    // slip reads back as it was written.
    if (const qint64 common = std::gcd(top, bottom); common != 1)
        refuse(QStringLiteral("the odds of %1 must be a fraction in lowest terms: [%2, %3], not [%4, %5]")
                   .arg(where)
                   .arg(top / common)
                   .arg(bottom / common)
                   .arg(top)
                   .arg(bottom));
    core::setOddsRatio(record, top, bottom, form);
}

const QString PerBetName = QStringLiteral("perBet");
const QString TotalName = QStringLiteral("total");

// The "sizes" of a slip of n events: a list of sizes, strictly ascending, each 1 to n.
std::uint32_t sizesOf(const QJsonValue &value, const WrittenDecimals &written, int n)
{
    const QString problem = QStringLiteral("\"sizes\" must be a list of sizes from 1 to %1, ascending").arg(n);
    if (!value.isArray() || value.toArray().isEmpty())
        refuse(problem);
    std::uint32_t sizes = 0;
    qint64 last = 0;
    qsizetype index = 0;
    for (const QJsonValue &entry : value.toArray()) {
        const std::optional<qint64> size = wholeNumber(entry, written, QStringLiteral("sizes/%1").arg(index++));
        if (!size || *size <= last || *size > n)
            refuse(problem);
        sizes |= std::uint32_t{1} << (*size - 1);
        last = *size;
    }
    return sizes;
}

// The odds of a decimal event: a whole number of `unit`s (hundredths, or ten-thousandths for odds
// kept exactly) within `limit` either way, the range the table stores.
qint64 wholeOddsOf(const QJsonValue &odds, const WrittenDecimals &written, const QString &place, const QString &where,
                   qint64 limit, const QString &unit)
{
    const std::optional<qint64> whole = wholeNumber(odds, written, place);
    const bool beyond = whole ? *whole > limit || *whole < -limit
                              : odds.isDouble() && std::abs(odds.toDouble()) > static_cast<double>(limit);
    if (!beyond && !whole)
        refuse(QStringLiteral("the odds of %1 must be a whole number of %2").arg(where, unit));
    if (beyond)
        refuse(QStringLiteral("the odds of %1 are beyond the range odds can hold (%2 %3 either way)")
                   .arg(where)
                   .arg(limit)
                   .arg(unit));
    return *whole;
}

// The slip names of every result, quoted, for a message.
QString outcomeNames()
{
    QStringList names;
    for (const core::ResultEntry &entry : core::resultTable())
        names << QLatin1Char('"')
                + QString::fromLatin1(entry.slipName.data(), static_cast<qsizetype>(entry.slipName.size()))
                + QLatin1Char('"');
    return names.join(QStringLiteral(", "));
}

struct SlipEvent {
    core::EventRecord record;
    bool banker = false;
};

SlipEvent eventOf(const QJsonValue &value, const WrittenDecimals &written, int number, int version)
{
    const QString where = QStringLiteral("event %1").arg(number);
    if (!value.isObject())
        refuse(QStringLiteral("%1 is not an object").arg(where));
    const QJsonObject object = value.toObject();
    const bool withBanker = version >= FirstVersionWithBankers;
    const bool withForm = version >= FirstVersionWithOddsForms;
    QStringList keys{QStringLiteral("odds"), QStringLiteral("outcome")};
    if (withBanker)
        keys << QStringLiteral("banker");
    if (withForm)
        keys << QStringLiteral("form");
    onlyKeys(object, keys, where);

    SlipEvent event;
    const QJsonValue odds = object.value(QStringLiteral("odds"));
    const QString place = QStringLiteral("events/%1/odds").arg(number - 1);
    const core::OddsFormat form = withForm
        ? oddsFormatOf(object.value(QStringLiteral("form")), QStringLiteral("the form of the odds of %1").arg(where))
        : core::OddsFormat::Decimal;
    if (form == core::OddsFormat::DecimalExact)
        core::setExactDecimalOdds(
            event.record, wholeOddsOf(odds, written, place, where, core::OddsLimit, QStringLiteral("ten-thousandths")));
    else if (form != core::OddsFormat::Decimal)
        readFraction(odds, written, place, event.record, form, where);
    else
        event.record.Odds = wholeOddsOf(odds, written, place, where, SlipOddsLimit, QStringLiteral("hundredths"))
            * (core::OddsScale / 100);

    const QString outcome = object.value(QStringLiteral("outcome")).toString();
    const std::optional<core::OutcomeCode> named = core::outcomeOfSlipName(outcome.toStdString());
    if (!named || (!withForm && !knownBeforeOddsForms(*named)))
        refuse(withForm ? QStringLiteral("the outcome of %1 must be one of %2").arg(where, outcomeNames())
                        : QStringLiteral("the outcome of %1 must be \"won\", \"lost\" or \"returned\"").arg(where));
    event.record.Outcome = *named;

    if (withBanker) {
        const QJsonValue banker = object.value(QStringLiteral("banker"));
        // Decision: the mark is a JSON true or false only; 0, 1, "yes" or null are refused, as a
        // number where odds belong is.
        if (!banker.isBool())
            refuse(QStringLiteral("the banker mark of %1 must be true or false").arg(where));
        event.banker = banker.toBool();
    }
    return event;
}

} // namespace

QByteArray slipJson(const core::Ticket &slip)
{
    // Decision: a slip is written in the lowest version that can say it, so that it opens in every
    // Sorvanta that reads that version: 2 for one size with a total stake, else 3, and 4 only for
    // what only version 4 holds.
    const bool withForms = slip.oddsFormat != core::OddsFormat::Decimal
        || std::any_of(slip.events.begin(), slip.events.end(), [](const core::EventRecord &event) {
                               return event.Form != core::OddsFormat::Decimal || !knownBeforeOddsForms(event.Outcome);
                           });
    QJsonArray events;
    for (int e = 1; e <= core::MaxEvents; ++e) {
        const core::EventRecord &event = slip.events[static_cast<std::size_t>(e - 1)];
        const std::string_view outcome = core::resultEntry(event.Outcome).slipName;
        QJsonObject object{
            {QStringLiteral("outcome"), QLatin1String(outcome.data(), static_cast<qsizetype>(outcome.size()))},
            {QStringLiteral("banker"), slip.bankers.holds(e)}};
        if (event.Form == core::OddsFormat::Decimal) {
            object.insert(QStringLiteral("odds"), static_cast<qint64>(event.Odds / (core::OddsScale / 100)));
        } else if (event.Form == core::OddsFormat::DecimalExact) {
            object.insert(QStringLiteral("odds"), static_cast<qint64>(event.Odds));
        } else {
            const auto [a, b] = fractionOf(event);
            object.insert(QStringLiteral("odds"), QJsonArray{a, b});
        }
        if (withForms)
            object.insert(QStringLiteral("form"), nameOf(event.Form));
        events.append(object);
    }
    const bool oneSizeTotal = !withForms && slip.sizes == 0 && slip.stakeBasis == core::StakeBasis::Total;
    const int version = withForms ? FirstVersionWithOddsForms
        : oneSizeTotal            ? FirstVersionWithSizes - 1
                                  : FirstVersionWithSizes;
    QJsonObject root{{QStringLiteral("format"), QLatin1String(SlipFormatName)},
                     {QStringLiteral("version"), version},
                     {QStringLiteral("n"), slip.n},
                     {QStringLiteral("k"), slip.k},
                     {QStringLiteral("stake"), slip.stake ? QJsonValue(*slip.stake) : QJsonValue(QJsonValue::Null)},
                     {QStringLiteral("events"), events}};
    if (!oneSizeTotal) {
        QJsonArray sizes;
        const std::uint32_t mask = core::betSizes(slip);
        for (int size = 1; size <= core::MaxEvents; ++size)
            if ((mask >> (size - 1) & 1u) != 0)
                sizes.append(size);
        root.insert(QStringLiteral("sizes"), sizes);
        root.insert(QStringLiteral("stakeMode"), slip.stakeBasis == core::StakeBasis::PerBet ? PerBetName : TotalName);
    }
    if (withForms)
        root.insert(QStringLiteral("oddsFormat"), nameOf(slip.oddsFormat));
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

core::Ticket parseSlip(const QByteArray &json)
{
    if (json.size() > SlipSizeLimit)
        refuse(QStringLiteral("it is larger than a slip can be (%1 bytes at most)").arg(SlipSizeLimit));
    if (nestingDepth(json) > NestingLimit)
        refuse(QStringLiteral("it is nested too deeply to be a slip (more than %1 levels)").arg(NestingLimit));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        refuse(QStringLiteral("it is not JSON (%1 at character %2)").arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        refuse(QStringLiteral("it is not a Sorvanta slip (no JSON object)"));
    const QJsonObject root = document.object();

    if (root.value(QStringLiteral("format")).toString() != QLatin1String(SlipFormatName))
        refuse(QStringLiteral("it is not a Sorvanta slip (its \"format\" is not \"%1\")")
                   .arg(QLatin1String(SlipFormatName)));
    // Decision: a field given twice in one object refuses the slip, as any malformed slip is;
    // the JSON reader would keep only one of them.
    if (const std::optional<RepeatedJsonKey> repeated = repeatedJsonKey(json)) {
        const QStringList &place = repeated->place;
        const bool inEvent = place.size() == 2 && place.front() == u"events";
        const QString where = place.isEmpty() ? QStringLiteral("the slip")
            : inEvent                         ? QStringLiteral("event %1").arg(place.back().toInt() + 1)
                                              : QStringLiteral("the field \"%1\"").arg(place.front());
        refuse(QStringLiteral("%1 has the field \"%2\" twice").arg(where, repeated->key));
    }
    const WrittenDecimals written = writtenDecimals(json);
    const std::optional<qint64> version
        = wholeNumber(root.value(QStringLiteral("version")), written, QStringLiteral("version"));
    if (!version || *version < 1)
        refuse(QStringLiteral("its \"version\" is not a slip version"));
    if (*version > SlipFormatVersion)
        refuse(QStringLiteral("it was written by a newer Sorvanta (slip version %1; this one reads version %2)")
                   .arg(*version)
                   .arg(SlipFormatVersion));
    QStringList keys{QStringLiteral("format"), QStringLiteral("version"), QStringLiteral("n"),
                     QStringLiteral("k"),      QStringLiteral("stake"),   QStringLiteral("events")};
    const bool withSizes = *version >= FirstVersionWithSizes;
    if (withSizes)
        keys << QStringLiteral("sizes") << QStringLiteral("stakeMode");
    if (*version >= FirstVersionWithOddsForms)
        keys << QStringLiteral("oddsFormat");
    onlyKeys(root, keys, QStringLiteral("the slip"));

    core::Ticket slip;
    slip.n = wholeNumberIn(root, written, QStringLiteral("n"), FewestEvents, MostEvents);
    slip.k = wholeNumberIn(root, written, QStringLiteral("k"), FewestPerBet, std::min(MostPerBet, slip.n));
    if (withSizes) {
        const std::uint32_t sizes = sizesOf(root.value(QStringLiteral("sizes")), written, slip.n);
        // The one size k is kept as the window keeps it: no sizes of its own.
        slip.sizes = core::keptSizes(sizes, slip.k);
        const QJsonValue mode = root.value(QStringLiteral("stakeMode"));
        if (mode == QJsonValue(PerBetName))
            slip.stakeBasis = core::StakeBasis::PerBet;
        else if (mode != QJsonValue(TotalName))
            refuse(QStringLiteral("\"stakeMode\" must be \"total\" or \"perBet\""));
    }
    if (*version >= FirstVersionWithOddsForms)
        slip.oddsFormat = oddsFormatOf(root.value(QStringLiteral("oddsFormat")), QStringLiteral("\"oddsFormat\""));

    const QJsonValue stake = root.value(QStringLiteral("stake"));
    if (!stake.isNull()) {
        const double amount = stake.toDouble(std::nan(""));
        if (!stake.isDouble() || !std::isfinite(amount))
            refuse(QStringLiteral("\"stake\" must be a number or null"));
        // Decision: a stake the stake edit takes from typing, whole cents and the very double
        // typing gives for them, so a slip never shows or computes with a stake typing could not give.
        const std::optional<std::int64_t> cents = stakeCents(amount);
        if (!cents || stakeOfCents(*cents) != amount || written.value(QStringLiteral("stake")) > StakeDecimals)
            refuse(QStringLiteral("\"stake\" must be from %1 in whole cents").arg(stakeRangeText()));
        slip.stake = amount;
    }

    const QJsonValue events = root.value(QStringLiteral("events"));
    if (!events.isArray() || events.toArray().size() != core::MaxEvents)
        refuse(QStringLiteral("\"events\" must be a list of %1 events").arg(core::MaxEvents));
    const QJsonArray list = events.toArray();
    for (int e = 0; e < core::MaxEvents; ++e) {
        const SlipEvent event = eventOf(list.at(e), written, e + 1, static_cast<int>(*version));
        slip.events[static_cast<std::size_t>(e)] = event.record;
        slip.bankers.mark(e + 1, event.banker);
    }
    return slip;
}

namespace {

[[noreturn]] void refuseFile(const QString &path, const char *doing, const QString &reason)
{
    throw SlipFileError(fileMessage(QStringLiteral("slip"), path, QLatin1String(doing), reason).toStdString());
}

// What a descriptor gives until its end, at most one byte past the size limit, so that a slip too
// large is told without reading it all; no value when reading fails (errno says why).
std::optional<QByteArray> slipBytesOf(int descriptor)
{
    QByteArray bytes(SlipSizeLimit + 1, Qt::Uninitialized);
    qsizetype size = 0;
    while (size < bytes.size()) {
        const ssize_t got = ::read(descriptor, bytes.data() + size, static_cast<std::size_t>(bytes.size() - size));
        if (got == 0)
            break;
        if (got < 0 && errno != EINTR)
            return std::nullopt;
        size += std::max<qsizetype>(got, 0);
    }
    bytes.truncate(size);
    return bytes;
}

// The slip's bytes, at most one past the size limit. Only a regular file is read: a pipe or a
// device could block for ever or never end.
QByteArray slipBytes(const QString &path)
{
    const int descriptor = ::open(nativePath(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        refuseFile(path, "opened", systemReason(errno));
    const auto closing = qScopeGuard([descriptor] { ::close(descriptor); });
    struct stat info { };
    if (fstat(descriptor, &info) != 0)
        refuseFile(path, "opened", systemReason(errno));
    if (S_ISDIR(info.st_mode))
        refuseFile(path, "opened", QStringLiteral("it is a folder"));
    if (!S_ISREG(info.st_mode))
        refuseFile(path, "opened", QStringLiteral("it is not a regular file"));
    // The size is judged before anything is read, and the read stops past the limit whatever
    // the file claims its size is.
    if (info.st_size > SlipSizeLimit)
        refuseFile(path, "opened",
                   QStringLiteral("it is larger than a slip can be (%1 bytes; a slip has at most %2)")
                       .arg(info.st_size)
                       .arg(SlipSizeLimit));
    const std::optional<QByteArray> bytes = slipBytesOf(descriptor);
    if (!bytes)
        refuseFile(path, "opened", systemReason(errno));
    return *bytes;
}

} // namespace

core::Ticket readSlip(const QString &path)
{
    const QByteArray json = slipBytes(path);
    try {
        return parseSlip(json);
    } catch (const SlipFormatError &problem) {
        refuseFile(path, "opened", QString::fromStdString(problem.what()));
    }
}

core::Ticket readSlipFromStandardInput()
{
    const auto refuseInput = [](const QString &reason) -> core::Ticket {
        throw SlipFileError(
            QStringLiteral("The slip on standard input cannot be opened: %1.").arg(reason).toStdString());
    };
    const std::optional<QByteArray> json = slipBytesOf(STDIN_FILENO);
    if (!json)
        return refuseInput(systemReason(errno));
    try {
        return parseSlip(*json);
    } catch (const SlipFormatError &problem) {
        return refuseInput(QString::fromStdString(problem.what()));
    }
}

void writeSlip(const QString &path, const core::Ticket &slip)
{
    const QByteArray json = slipJson(slip);
    try {
        AtomicFile file(path);
        file.write(std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
        file.commit();
    } catch (const FileProblem &problem) {
        refuseFile(path, "saved", QString::fromStdString(problem.what()));
    }
}

} // namespace slips
