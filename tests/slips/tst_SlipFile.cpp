// Slip files: the round trip to the bit, every kind of bad file refused with its reason, and the
// atomic save that never loses the old file.
#include "core/events/OddsEntry.h"
#include "slips/Slip.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <bit>
#include <cmath>
#include <limits>
#include <unistd.h>

namespace {

// A slip with every field away from its default: all 24 events, k of 12, a stake with many digits,
// odds at both limits, zero and negative odds, the three results and bankers at both ends.
slips::Slip variedSlip()
{
    slips::Slip slip;
    slip.n = 24;
    slip.k = 12;
    slip.stake = 987654321.09; // every digit a stake can have: only a whole round trip keeps its double
    for (std::size_t e = 0; e < slip.events.size(); ++e) {
        // e * 3791 + 101 hundredths, each held as 100 units of the stored odds; event 4 gets 15265
        // hundredths and event 23 gets 87294, so no two events share odds.
        slip.events[e].Odds = static_cast<std::int64_t>(e * 3791 + 101) * 100;
        // e % 3 - 1 cycles through the codes -1, 0 and 1, so each of the three appears eight
        // times.
        slip.events[e].Outcome = static_cast<core::OutcomeCode>(static_cast<int>(e % 3) - 1);
    }
    // The greatest odds a slip can write, and below it their negative.
    slip.events[0].Odds = slips::SlipOddsLimit * 100;
    slip.events[1].Odds = -slips::SlipOddsLimit * 100;
    // Zero and negative odds stay as they are written.
    slip.events[2].Odds = 0;
    slip.events[3].Odds = -200;
    // Marks count from 1, so 1 and 24 are the first and last events.
    for (const int event : {1, 7, 12, 24})
        slip.bankers.mark(event, true);
    return slip;
}

// The same slip as version 1 wrote it: no banker marks.
QByteArray versionOneJson(const slips::Slip &slip)
{
    // The pattern takes each banker field together with the space before it and the comma after
    // it, so the rest of each event stays valid JSON; a banker field matches only when another
    // field follows it.
    QString json = QString::fromUtf8(slips::slipJson(slip));
    json.replace(QRegularExpression(QStringLiteral("\\s*\"banker\": (true|false),")), QString());
    // Only the label changes: the slips given here are written as version 2.
    json.replace(QStringLiteral("\"version\": 2"), QStringLiteral("\"version\": 1"));
    return json.toUtf8();
}

// The JSON of a valid slip with one field replaced by raw JSON text.
QByteArray withField(const QString &key, const QByteArray &raw)
{
    // Starts from a default slip, so every field but the replaced one stays valid.
    QByteArray json = slips::slipJson(slips::Slip{});
    const QByteArray marker = "\"" + key.toUtf8() + "\": ";
    const qsizetype at = json.indexOf(marker);
    Q_ASSERT(at >= 0);
    const qsizetype from = at + marker.size();
    qsizetype to = from;
    int depth = 0;
    // The value ends at the first comma or line end outside any list or object, and counting
    // brackets keeps a whole list such as "events" in one piece; for "k": 3, the scan stops at the
    // comma and only 3 is replaced.
    while (depth > 0 || (json[to] != ',' && json[to] != '\n')) {
        depth += json[to] == '[' || json[to] == '{';
        depth -= json[to] == ']' || json[to] == '}';
        ++to;
    }
    return json.replace(from, to - from, raw);
}

// The JSON of a valid slip with the first event replaced by raw JSON text.
QByteArray withFirstEvent(const QByteArray &raw)
{
    QByteArray json = slips::slipJson(slips::Slip{});
    // The first event is the first object after the "events" key and ends at its first closing
    // brace, which holds because an event holds no nested object.
    const qsizetype from = json.indexOf('{', json.indexOf("\"events\""));
    const qsizetype to = json.indexOf('}', from) + 1;
    return json.replace(from, to - from, raw);
}

// A slip's JSON, compacted, with the text `from` (found once) replaced by raw JSON text, which no
// reader has rounded.
QByteArray compactWith(const QByteArray &json, const QByteArray &from, const QByteArray &to)
{
    // The compact form has no spaces, so a short text such as [1,2,3,4] can be found; the
    // replacement is made in the text, so the reader gets the digits as written and not a double
    // rounded from them.
    QByteArray compact = QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact);
    // Q_ASSERT checks this in debug builds only.
    Q_ASSERT(compact.count(from) == 1);
    return compact.replace(from, to);
}

// Gives back the path so callers need not build it again; failing to open or to write every byte
// ends the whole run.
QString writeFile(const QTemporaryDir &folder, const QString &name, const QByteArray &contents)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("Cannot write %s", qPrintable(path));
    return path;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_SlipFile : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function; a warning matching any text then fails that test, so reading
    // and writing slips must emit none.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void roundTripKeepsEveryBit();
    void formatIsNamedAndVersioned();
    void versionOneIsReadWithoutBankers();
    void sizesAndStakeModeMakeVersionThree();
    void badSizesAndStakeModesAreRefused_data();
    void badSizesAndStakeModesAreRefused();
    void exactOddsAndNewerResultsMakeVersionFour();
    void badVersionFourSlipsAreRefused_data();
    void badVersionFourSlipsAreRefused();
    void exactDecimalsAreKeptInTenThousandths();
    void stakesInWholeCentsAreRead_data();
    void stakesInWholeCentsAreRead();
    void wholeNumbersWrittenExactlyAreRead();
    void badFilesAreRefusedWithTheirReason_data();
    void badFilesAreRefusedWithTheirReason();
    void hugeFileIsRefusedUnread();
    void missingFileAndFolderAreNamed();
    void failedSaveKeepsTheOldFile_data();
    void failedSaveKeepsTheOldFile();
};

void tst_SlipFile::roundTripKeepsEveryBit()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("weekend.sorvanta"));
    // Bankers beyond n and more bankers than k are kept as they are, as the window keeps them.
    slips::Slip bankersBeyond{6, 2, 5.0, {}};
    for (const int event : {2, 3, 5, 20, 24})
        bankersBeyond.bankers.mark(event, true);
    // The cases cover no stake, the greatest stake 1e9, the least 0.01, k equal to n and marks
    // beyond n.
    for (const slips::Slip &slip : {variedSlip(), slips::Slip{3, 1, std::nullopt, {}}, slips::Slip{6, 3, 1e9, {}},
                                    slips::Slip{6, 6, 0.01, {}}, bankersBeyond}) {
        slips::writeSlip(path, slip);
        const slips::Slip read = slips::readSlip(path);
        QVERIFY(slips::sameSlip(read, slip));
        // Compares the marks of all MaxEvents events, those beyond n included.
        QCOMPARE(read.bankers.among(core::MaxEvents), slip.bankers.among(core::MaxEvents));
        QCOMPARE(read.events[0].Odds, slip.events[0].Odds);
        QCOMPARE(read.stake.has_value(), slip.stake.has_value());
        if (slip.stake)
            QCOMPARE(std::bit_cast<std::uint64_t>(*read.stake), std::bit_cast<std::uint64_t>(*slip.stake));
    }
    // Each change is one small step from variedSlip: 100 units on the last event's odds, the next
    // double below the stake, the last banker mark cleared.
    slips::Slip changed = variedSlip();
    changed.events[23].Odds += 100;
    QVERIFY(!slips::sameSlip(changed, variedSlip()));
    changed = variedSlip();
    // nextafter toward 1.0 from 987654321.09 gives the next double below it.
    changed.stake = std::nextafter(*changed.stake, 1.0);
    QVERIFY(!slips::sameSlip(changed, variedSlip()));
    changed = variedSlip();
    changed.bankers.mark(24, false);
    QVERIFY(!slips::sameSlip(changed, variedSlip()));
}

void tst_SlipFile::formatIsNamedAndVersioned()
{
    slips::Slip slip;
    slip.stake = 20.0;
    slip.events[1].Outcome = core::OutcomeCode::Lost;
    slip.bankers.mark(2, true);
    slip.bankers.mark(20, true);
    const QJsonObject root = QJsonDocument::fromJson(slips::slipJson(slip)).object();
    QCOMPARE(root.value(QStringLiteral("format")).toString(), QStringLiteral("sorvanta-slip"));
    // Version 2: the slip has no sizes, stake mode, odds form or newer result that would need a
    // later one.
    QCOMPARE(root.value(QStringLiteral("version")).toInteger(), 2);
    QCOMPARE(root.value(QStringLiteral("n")).toInteger(), 6);
    QCOMPARE(root.value(QStringLiteral("k")).toInteger(), 3);
    QCOMPARE(root.value(QStringLiteral("stake")).toDouble(), 20.0);
    const QJsonArray events = root.value(QStringLiteral("events")).toArray();
    QCOMPARE(events.size(), 24);
    QCOMPARE(events[0].toObject().value(QStringLiteral("odds")).toInteger(), 125); // hundredths of 1.25
    QCOMPARE(events[0].toObject().value(QStringLiteral("outcome")).toString(), QStringLiteral("won"));
    QCOMPARE(events[1].toObject().value(QStringLiteral("outcome")).toString(), QStringLiteral("lost"));
    // Every event carries its mark as a JSON true or false, those beyond n too.
    for (qsizetype e = 0; e < events.size(); ++e) {
        const QJsonValue banker = events[e].toObject().value(QStringLiteral("banker"));
        QVERIFY(banker.isBool());
        // mark(2) and mark(20) show at indexes 1 and 19, as marks count from 1.
        QCOMPARE(banker.toBool(), e == 1 || e == 19);
        // Odds, outcome and banker, and no other field.
        QCOMPARE(events[e].toObject().size(), 3);
    }
    // A default slip has no stake, which is written as JSON null.
    QVERIFY(QJsonDocument::fromJson(slips::slipJson(slips::Slip{})).object().value(QStringLiteral("stake")).isNull());
}

void tst_SlipFile::versionOneIsReadWithoutBankers()
{
    const slips::Slip slip = variedSlip();
    const QByteArray json = versionOneJson(slip);
    QVERIFY(!json.contains("banker"));
    // parseSlip reads the text directly, with no file.
    const slips::Slip read = slips::parseSlip(json);
    // No marks at all, not even those variedSlip set.
    QCOMPARE(read.bankers.among(core::MaxEvents), 0u);
    slips::Slip unmarked = slip;
    unmarked.bankers = {};
    // Apart from the marks, nothing is lost.
    QVERIFY(slips::sameSlip(read, unmarked));
    // Written again, it is a version 2 slip with every mark false.
    QVERIFY(slips::slipJson(read).contains("\"version\": 2"));
    // Writing and reading again keeps the slip as it was read.
    QVERIFY(slips::sameSlip(slips::parseSlip(slips::slipJson(read)), unmarked));
}

namespace {

// A version 3 slip of a Lucky 15, with "sizes" or "stakeMode" given the JSON `value`.
QByteArray luckyFifteenWith(const char *field, const QByteArray &value)
{
    // Four events, k of 1 and all four sizes: the sizes differ from the one size k, so slipJson
    // writes version 3.
    slips::Slip slip{4, 1, 10.0, {}};
    slip.sizes = 0b1111;
    QJsonObject root = QJsonDocument::fromJson(slips::slipJson(slip)).object();
    // The value is wrapped in brackets because QJsonDocument::fromJson reads only an array or an
    // object at the top; the first element is then the bare number, string or list.
    root.insert(QLatin1String(field), QJsonDocument::fromJson("[" + value + "]").array().at(0));
    // Written indented again, as the rows that replace "\"version\": 3" expect.
    return QJsonDocument(root).toJson();
}

} // namespace

void tst_SlipFile::sizesAndStakeModeMakeVersionThree()
{
    // A Lucky 15 with a per-bet stake, a Yankee of sizes 2 to 4, one size with a per-bet stake,
    // and a slip with sizes far apart.
    slips::Slip luckyFifteen{4, 1, 0.5, {}};
    luckyFifteen.sizes = 0b1111;
    luckyFifteen.stakeBasis = core::StakeBasis::PerBet;
    slips::Slip yankee{4, 2, 10.0, {}};
    yankee.sizes = 0b1110;
    slips::Slip oneSizePerBet{6, 3, 2.0, {}};
    oneSizePerBet.stakeBasis = core::StakeBasis::PerBet;
    slips::Slip gaps = variedSlip();
    // Bit i is size i + 1, so bits 0, 11 and 23 are sizes 1, 12 and 24.
    gaps.sizes = 1u << 0 | 1u << 11 | 1u << 23;
    struct Case {
        slips::Slip slip;
        QList<int> sizes;
        QString stakeMode;
    };
    // oneSizePerBet keeps sizes of 0, yet its per-bet stake has it written as version 3 with sizes
    // [3], the one size k.
    for (const Case &c : {Case{luckyFifteen, {1, 2, 3, 4}, "perBet"}, Case{yankee, {2, 3, 4}, "total"},
                          Case{oneSizePerBet, {3}, "perBet"}, Case{gaps, {1, 12, 24}, "total"}}) {
        const QByteArray json = slips::slipJson(c.slip);
        const QJsonObject root = QJsonDocument::fromJson(json).object();
        // Each case needs version 3 for its sizes or for its stake mode.
        QCOMPARE(root.value(QStringLiteral("version")).toInteger(), 3);
        QList<int> sizes;
        for (const QJsonValue &size : root.value(QStringLiteral("sizes")).toArray())
            sizes << size.toInt();
        QCOMPARE(sizes, c.sizes);
        QCOMPARE(root.value(QStringLiteral("stakeMode")).toString(), c.stakeMode);
        const slips::Slip read = slips::parseSlip(json);
        QVERIFY(slips::sameSlip(read, c.slip));
        // The sizes and the stake basis are compared on their own as well as through sameSlip.
        QCOMPARE(read.sizes, c.slip.sizes);
        QVERIFY(read.stakeBasis == c.slip.stakeBasis);
    }
    // Either new field tells two slips apart.
    slips::Slip total = luckyFifteen;
    total.stakeBasis = core::StakeBasis::Total;
    // The two slips differ only in stake basis.
    QVERIFY(!slips::sameSlip(total, luckyFifteen));
    total.sizes = 0b0111;
    QVERIFY(!slips::sameSlip(total, yankee));
    // A version 3 slip of the one size k, total stake, reads as a version 2 slip does.
    const slips::Slip plain = slips::parseSlip(luckyFifteenWith("sizes", "[1]").replace("\"perBet\"", "\"total\""));
    // Reading drops sizes that hold only k, so the slip stores 0.
    QCOMPARE(plain.sizes, 0u);
    // Written again, it needs no more than version 2.
    QVERIFY(slips::slipJson(plain).contains("\"version\": 2"));
}

void tst_SlipFile::badSizesAndStakeModesAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    // The sizes go up to 4 because the slip's n is 4.
    const QString badSizes = QStringLiteral("\"sizes\" must be a list of sizes from 1 to 4, ascending");
    // clang-format off
    QTest::newRow("sizes empty") << luckyFifteenWith("sizes", "[]") << badSizes;
    QTest::newRow("sizes descending") << luckyFifteenWith("sizes", "[3, 2]") << badSizes;
    QTest::newRow("a size twice") << luckyFifteenWith("sizes", "[2, 2]") << badSizes;
    QTest::newRow("a size above n") << luckyFifteenWith("sizes", "[2, 5]") << badSizes;
    QTest::newRow("size zero") << luckyFifteenWith("sizes", "[0, 1]") << badSizes;
    QTest::newRow("sizes as text") << luckyFifteenWith("sizes", "\"1-4\"") << badSizes;
    QTest::newRow("a size only rounding to whole")
        << compactWith(luckyFifteenWith("sizes", "[1, 2, 3, 4]"), "[1,2,3,4]", "[1,2,3,3.99999999999999999999]") << badSizes;
    // Any text other than "total" or "perBet" is refused.
    QTest::newRow("an unknown stake mode") << luckyFifteenWith("stakeMode", "\"each\"")
                                           << QStringLiteral("\"stakeMode\" must be \"total\" or \"perBet\"");
    // clang-format on
    QByteArray versionTwo = luckyFifteenWith("stakeMode", "\"total\"");
    versionTwo.replace("\"version\": 3", "\"version\": 2");
    // Only the start of the message is checked, so either field may be the one named.
    QTest::newRow("sizes in version 2") << versionTwo << QStringLiteral("the slip has an unknown field");
}

void tst_SlipFile::badSizesAndStakeModesAreRefused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, reason);
    // Any row whose text is read without an error fails the test.
    try {
        slips::parseSlip(json);
        QFAIL("the slip was read");
    } catch (const slips::SlipFormatError &error) {
        // The reason is looked for inside the message, which may carry more text around it.
        QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
    }
}

namespace {

// A slip of a fraction won, an American price half won and a decimal in a dead heat of three,
// shown as fractions: version 4.
slips::Slip exactSlip()
{
    // Three events, k of 2 and a stake of 30.
    slips::Slip slip{3, 2, 30.0, {}};
    // "5/6" is kept as the fraction [5, 6] and not turned into hundredths.
    core::enterOdds(slip.events[0], "5/6", core::OddsFormat::Fractional, '.');
    // American -110 is kept as the fraction [10, 11] with the form "american", as the test below
    // checks.
    core::enterOdds(slip.events[1], "-110", core::OddsFormat::American, '.');
    slip.events[1].Outcome = core::OutcomeCode::HalfWon;
    // 40000 units, written as 400 hundredths: decimal odds of 4.00.
    slip.events[2].Odds = 40000;
    slip.events[2].Outcome = core::OutcomeCode::DeadHeat3;
    // The display format of the whole slip, apart from the form in which each event's odds were
    // typed.
    slip.oddsFormat = core::OddsFormat::Fractional;
    return slip;
}

// exactSlip's JSON with its first event, or the slip itself when `event` is empty, given the field.
QByteArray exactSlipWith(const char *field, const QByteArray &value, bool inEvent = true, int version = 4)
{
    // Starts from exactSlip's JSON each time, so each row changes a single field.
    QJsonObject root = QJsonDocument::fromJson(slips::slipJson(exactSlip())).object();
    // Wrapped in brackets so that a bare number or string can be parsed as JSON.
    const QJsonValue json = QJsonDocument::fromJson("[" + value + "]").array().at(0);
    if (inEvent) {
        QJsonArray events = root.value(QStringLiteral("events")).toArray();
        QJsonObject first = events.at(0).toObject();
        first.insert(QLatin1String(field), json);
        events.replace(0, first);
        root.insert(QStringLiteral("events"), events);
    } else {
        root.insert(QLatin1String(field), json);
    }
    // The version is set after the field, so a row can give a version 4 field to a slip that
    // claims version 3.
    root.insert(QStringLiteral("version"), version);
    return QJsonDocument(root).toJson();
}

} // namespace

void tst_SlipFile::exactOddsAndNewerResultsMakeVersionFour()
{
    const slips::Slip slip = exactSlip();
    const QByteArray json = slips::slipJson(slip);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    QCOMPARE(root.value(QStringLiteral("version")).toInteger(), 4);
    QCOMPARE(root.value(QStringLiteral("oddsFormat")).toString(), QStringLiteral("fractional"));
    const QJsonArray events = root.value(QStringLiteral("events")).toArray();
    // Fractional odds are written as the pair [a, b], not as hundredths.
    QCOMPARE(events[0].toObject().value(QStringLiteral("odds")).toArray(), (QJsonArray{5, 6}));
    QCOMPARE(events[0].toObject().value(QStringLiteral("form")).toString(), QStringLiteral("fractional"));
    QCOMPARE(events[1].toObject().value(QStringLiteral("odds")).toArray(), (QJsonArray{10, 11}));
    QCOMPARE(events[1].toObject().value(QStringLiteral("form")).toString(), QStringLiteral("american"));
    QCOMPARE(events[1].toObject().value(QStringLiteral("outcome")).toString(), QStringLiteral("half-won"));
    // A decimal entry stays a whole number of hundredths.
    QCOMPARE(events[2].toObject().value(QStringLiteral("odds")).toInteger(), 400);
    QCOMPARE(events[2].toObject().value(QStringLiteral("form")).toString(), QStringLiteral("decimal"));
    QCOMPARE(events[2].toObject().value(QStringLiteral("outcome")).toString(), QStringLiteral("dead-heat-3"));
    // The written slip reads back as the same slip.
    QVERIFY(slips::sameSlip(slips::parseSlip(json), slip));

    // Any one of them alone needs version 4; the same odds typed as a decimal do not.
    slips::Slip formatOnly{3, 2, 30.0, {}};
    formatOnly.oddsFormat = core::OddsFormat::American;
    slips::Slip resultOnly{3, 2, 30.0, {}};
    resultOnly.events[23].Outcome = core::OutcomeCode::HalfLost;
    slips::Slip formOnly{3, 2, 30.0, {}};
    core::enterOdds(formOnly.events[23], "1/4", core::OddsFormat::Fractional, '.');
    slips::Slip decimal{3, 2, 30.0, {}};
    // "1.25" typed in the fractional format is kept as decimal odds: the same price as 1/4, but
    // without its form.
    core::enterOdds(decimal.events[23], "1.25", core::OddsFormat::Fractional, '.');
    // The price is the same but the form differs, and sameSlip tells them apart.
    QVERIFY(!slips::sameSlip(formOnly, decimal));
    for (const slips::Slip &one : {formatOnly, resultOnly, formOnly}) {
        const QByteArray written = slips::slipJson(one);
        QCOMPARE(QJsonDocument::fromJson(written).object().value(QStringLiteral("version")).toInteger(), 4);
        QVERIFY(slips::sameSlip(slips::parseSlip(written), one));
        // No slip here equals the decimal one.
        QVERIFY(!slips::sameSlip(one, decimal));
    }
    // The decimal entry alone needs no more than version 2.
    QVERIFY(slips::slipJson(decimal).contains("\"version\": 2"));
}

void tst_SlipFile::badVersionFourSlipsAreRefused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("reason");
    // One message covers every way a pair can fail: a from 0, b from 1, each at most 1000000.
    const QString badFraction = QStringLiteral(
        "the odds of event 1 must be a fraction [a, b] of whole numbers, a from 0 and b from 1, each at most 1000000");
    // clang-format off
    QTest::newRow("fraction over zero") << exactSlipWith("odds", "[5, 0]") << badFraction;
    QTest::newRow("fraction negative") << exactSlipWith("odds", "[-1, 6]") << badFraction;
    QTest::newRow("fraction too large") << exactSlipWith("odds", "[1000001, 1]") << badFraction;
    // 5.5 is not whole, and so it is no fraction part.
    QTest::newRow("fraction not whole") << exactSlipWith("odds", "[5.5, 6]") << badFraction;
    QTest::newRow("fraction of three") << exactSlipWith("odds", "[5, 6, 7]") << badFraction;
    QTest::newRow("fraction as text") << exactSlipWith("odds", "\"5/6\"") << badFraction;
    // A plain number, as a decimal slip writes, is refused in the fractional form.
    QTest::newRow("fraction as hundredths") << exactSlipWith("odds", "183") << badFraction;
    QTest::newRow("fraction part only rounding to whole")
        << compactWith(slips::slipJson(exactSlip()), "\"odds\":[5,6]", "\"odds\":[5,5.99999999999999999999]") << badFraction;
    // The message gives the pair in lowest terms: 10 and 12 share 2, which gives [5, 6], and zero
    // is written only as [0, 1].
    QTest::newRow("fraction not in lowest terms") << exactSlipWith("odds", "[10, 12]")
                                                  << QStringLiteral("the odds of event 1 must be a fraction in lowest terms: [5, 6], not [10, 12]");
    QTest::newRow("zero not over one") << exactSlipWith("odds", "[0, 5]")
                                       << QStringLiteral("the odds of event 1 must be a fraction in lowest terms: [0, 1], not [0, 5]");
    // A form of "decimal" with a pair as its odds: decimal odds must be a whole number.
    QTest::newRow("decimal as a fraction") << exactSlipWith("form", "\"decimal\"")
                                           << QStringLiteral("the odds of event 1 must be a whole number of hundredths");
    // "moneyline" is none of the four form names.
    QTest::newRow("an unknown form") << exactSlipWith("form", "\"moneyline\"")
                                     << QStringLiteral("the form of the odds of event 1 must be \"decimal\", \"fractional\", \"american\" or \"decimalExact\"");
    QTest::newRow("an unknown result") << exactSlipWith("outcome", "\"half\"")
                                       << QStringLiteral("the outcome of event 1 must be one of \"won\", \"lost\", \"returned\", \"half-won\", \"half-lost\", \"dead-heat-2\", \"dead-heat-3\", \"dead-heat-4\"");
    // Names are matched as written, so "Fractional" with a capital is refused.
    QTest::newRow("an unknown odds format") << exactSlipWith("oddsFormat", "\"Fractional\"", false)
                                            << QStringLiteral("\"oddsFormat\" must be \"decimal\", \"fractional\", \"american\" or \"decimalExact\"");
    // clang-format on
    QByteArray noFormat = exactSlipWith("oddsFormat", "\"decimal\"", false);
    // QJsonObject writes its keys in sorted order, so the text to remove ends in the comma before
    // the next key.
    noFormat.replace("\"oddsFormat\": \"decimal\",", "");
    QTest::newRow("no odds format") << noFormat << QStringLiteral("the slip has no field \"oddsFormat\"");
    QByteArray noForm = exactSlipWith("form", "\"decimal\"");
    // The same holds in the first event, where "odds" follows "form".
    noForm.replace("\"form\": \"decimal\",", "");
    // clang-format off
    QTest::newRow("no form") << noForm << QStringLiteral("event 1 has no field \"form\"");
    // A version 3 slip that carries the version 4 field oddsFormat.
    QTest::newRow("odds format in version 3") << exactSlipWith("oddsFormat", "\"decimal\"", false, 3) << QStringLiteral("the slip has an unknown field \"oddsFormat\"");
    // clang-format on
    // A version 3 slip knows only the three results of old.
    QJsonObject halfWon
        = QJsonDocument::fromJson(
              slips::slipJson(slips::Slip{4, 2, 10.0, {}}).replace("\"outcome\": \"won\"", "\"outcome\": \"half-won\""))
              .object();
    // clang-format off
    QTest::newRow("a newer result in version 2") << QJsonDocument(halfWon).toJson()
                                                 << QStringLiteral("the outcome of event 1 must be \"won\", \"lost\" or \"returned\"");
    // clang-format on
}

// Runs the other test's body: QFETCH reads the current row of this test's data, whose columns have
// the same names and types.
void tst_SlipFile::badVersionFourSlipsAreRefused() { badSizesAndStakeModesAreRefused(); }

void tst_SlipFile::exactDecimalsAreKeptInTenThousandths()
{
    // Odds in the exact decimal form are held in ten-thousandths: "1.825" is 18250 and "-0.1255"
    // is -1255.
    slips::Slip slip{3, 2, 30.0, {}};
    slip.oddsFormat = core::OddsFormat::DecimalExact;
    core::enterOdds(slip.events[0], "1.825", core::OddsFormat::DecimalExact, '.');
    // Odds at OddsLimit and at its negative, the bounds of this form.
    core::setExactDecimalOdds(slip.events[1], core::OddsLimit);
    core::setExactDecimalOdds(slip.events[2], -core::OddsLimit);
    core::enterOdds(slip.events[3], "-0.1255", core::OddsFormat::DecimalExact, '.');
    const QByteArray json = slips::slipJson(slip);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    QCOMPARE(root.value(QStringLiteral("version")).toInteger(), 4);
    QCOMPARE(root.value(QStringLiteral("oddsFormat")).toString(), QStringLiteral("decimalExact"));
    const QJsonArray events = root.value(QStringLiteral("events")).toArray();
    for (const auto &[e, odds] : {std::pair{0, std::int64_t{18250}}, std::pair{1, core::OddsLimit},
                                  std::pair{2, -core::OddsLimit}, std::pair{3, std::int64_t{-1255}}}) {
        QCOMPARE(events[e].toObject().value(QStringLiteral("odds")).toInteger(), odds);
        QCOMPARE(events[e].toObject().value(QStringLiteral("form")).toString(), QStringLiteral("decimalExact"));
    }
    // Event 5 was left alone: its default of 1.25 keeps the decimal form and is written as 125
    // hundredths.
    QCOMPARE(events[4].toObject().value(QStringLiteral("odds")).toInteger(), 125);
    QCOMPARE(events[4].toObject().value(QStringLiteral("form")).toString(), QStringLiteral("decimal"));
    const slips::Slip read = slips::parseSlip(json);
    QVERIFY(slips::sameSlip(read, slip));
    // 1.825 reads back as exactly 18250 units.
    QCOMPARE(read.events[0].Odds, 18250);

    // Odds in that form are whole ten-thousandths within the range the table stores.
    const auto withExactOdds = [&json](const QByteArray &odds) {
        QJsonObject changed = QJsonDocument::fromJson(json).object();
        QJsonArray all = changed.value(QStringLiteral("events")).toArray();
        QJsonObject first = all.at(0).toObject();
        first.insert(QStringLiteral("odds"), QJsonDocument::fromJson("[" + odds + "]").array().at(0));
        all.replace(0, first);
        changed.insert(QStringLiteral("events"), all);
        return QJsonDocument(changed).toJson();
    };
    const QString notWhole = QStringLiteral("the odds of event 1 must be a whole number of ten-thousandths");
    const QString beyond = QStringLiteral(
        "the odds of event 1 are beyond the range odds can hold (9223372036854775800 ten-thousandths either way)");
    for (const auto &[odds, reason] :
         {std::pair{QByteArray("18250.5"), notWhole}, std::pair{QByteArray("[33, 40]"), notWhole},
          std::pair{QByteArray("\"1.825\""), notWhole}, std::pair{QByteArray("9223372036854775801"), beyond},
          std::pair{QByteArray("-9223372036854775801"), beyond}, std::pair{QByteArray("1e19"), beyond}}) {
        try {
            slips::parseSlip(withExactOdds(odds));
            QFAIL(odds.constData());
        } catch (const slips::SlipFormatError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
        }
    }
}

void tst_SlipFile::stakesInWholeCentsAreRead_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<double>("stake");
    // Each row writes a stake in a way JSON allows and gives the double it must read as.
    QTest::newRow("the least") << QByteArray("0.01") << 0.01;
    QTest::newRow("the least with a zero after") << QByteArray("0.010") << 0.01;
    QTest::newRow("the least as an exponent") << QByteArray("1e-2") << 0.01;
    QTest::newRow("the greatest") << QByteArray("1000000000") << 1000000000.0;
    QTest::newRow("a cent below the greatest") << QByteArray("999999999.99") << 999999999.99;
    // 0.29 has no exact double, so the reader must land on the same double that the literal 0.29
    // gives.
    QTest::newRow("cents no double holds exactly") << QByteArray("0.29") << 0.29;
    QTest::newRow("cents with zeros after") << QByteArray("0.2900") << 0.29;
    // 29e-2 is 0.29 written with an exponent.
    QTest::newRow("cents as an exponent") << QByteArray("29e-2") << 0.29;
}

void tst_SlipFile::stakesInWholeCentsAreRead()
{
    QFETCH(QByteArray, written);
    QFETCH(double, stake);
    // Only the stake of a default slip is replaced.
    const slips::Slip slip = slips::parseSlip(withField(QStringLiteral("stake"), written));
    QVERIFY(slip.stake.has_value());
    // Compared bit for bit, so a stake that rounded differently on the way in would fail.
    QCOMPARE(std::bit_cast<std::uint64_t>(*slip.stake), std::bit_cast<std::uint64_t>(stake));
}

void tst_SlipFile::wholeNumbersWrittenExactlyAreRead()
{
    // A whole number may have a point, zeros after it or an exponent, as long as it is whole as written.
    for (const char *six : {"6.0", "6e0", "0.6e1", "600E-2", "6.000e+0"})
        QCOMPARE(slips::parseSlip(withField(QStringLiteral("n"), six)).n, 6);
    const slips::Slip odds
        = slips::parseSlip(withFirstEvent("{\"odds\": 1.25e2, \"outcome\": \"won\", \"banker\": false}"));
    // Hundredths are held at the scale of the stored odds: 125 times OddsScale / 100.
    QCOMPARE(odds.events[0].Odds, 125 * (core::OddsScale / 100));
    const slips::Slip fraction
        = slips::parseSlip(compactWith(slips::slipJson(exactSlip()), "\"odds\":[5,6]", "\"odds\":[5.0,0.6e1]"));
    QVERIFY(slips::sameSlip(fraction, exactSlip()));
}

void tst_SlipFile::badFilesAreRefusedWithTheirReason_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    // Text that does not parse as JSON at all.
    const QString notJson = QStringLiteral("it is not JSON");
    // clang-format off
    QTest::newRow("not JSON") << QByteArray("n = 6, k = 3") << notJson;
    // An empty file is not JSON either.
    QTest::newRow("empty file") << QByteArray() << notJson;
    // The first 200 bytes of a valid slip stop in the middle of it.
    QTest::newRow("cut short") << slips::slipJson(slips::Slip{}).left(200) << notJson;
    QTest::newRow("a list, not an object") << QByteArray("[6, 3]") << QStringLiteral("not a Sorvanta slip (no JSON object)");
    QTest::newRow("another format") << withField(QStringLiteral("format"), "\"spreadsheet\"")
                                    << QStringLiteral("not a Sorvanta slip (its \"format\" is not \"sorvanta-slip\")");
    // A version above 4, the newest this reader knows, and the message names both.
    QTest::newRow("a newer version") << withField(QStringLiteral("version"), "5")
                                     << QStringLiteral("written by a newer Sorvanta (slip version 5; this one reads version 4)");
    QTest::newRow("version as text") << withField(QStringLiteral("version"), "\"1\"") << QStringLiteral("its \"version\" is not a slip version");
    // Version 0 and a version given as text are not slip versions.
    QTest::newRow("version zero") << withField(QStringLiteral("version"), "0") << QStringLiteral("its \"version\" is not a slip version");
    // clang-format on
    const QString badN = QStringLiteral("\"n\" must be a whole number from 3 to 24");
    // clang-format off
    QTest::newRow("n as text") << withField(QStringLiteral("n"), "\"6\"") << badN;
    QTest::newRow("n not whole") << withField(QStringLiteral("n"), "6.5") << badN;
    // 5.99999999999999999999 rounds to 6 as a double, but the text decides, so it is refused.
    QTest::newRow("n only rounding to whole") << withField(QStringLiteral("n"), "5.99999999999999999999") << badN;
    // As a double this rounds to 6, but its digits show that it is not whole.
    QTest::newRow("n whole only by rounding an exponent") << withField(QStringLiteral("n"), "60000000000000000000001e-22") << badN;
    // k is above 3 by less than a double can show.
    QTest::newRow("k a hair above whole") << withField(QStringLiteral("k"), "3.0000000000000000001") << QStringLiteral("\"k\" must be a whole number from 1 to 6");
    QTest::newRow("version only rounding to whole") << withField(QStringLiteral("version"), "1.99999999999999999999") << QStringLiteral("its \"version\" is not a slip version");
    QTest::newRow("n below 3") << withField(QStringLiteral("n"), "2") << badN;
    QTest::newRow("n above 24") << withField(QStringLiteral("n"), "25") << badN;
    QTest::newRow("n null") << withField(QStringLiteral("n"), "null") << badN;
    QTest::newRow("k zero") << withField(QStringLiteral("k"), "0") << QStringLiteral("\"k\" must be a whole number from 1 to 6");
    // The upper bound for k is n, here 6.
    QTest::newRow("k above n") << withField(QStringLiteral("k"), "7") << QStringLiteral("\"k\" must be a whole number from 1 to 6");
    QTest::newRow("k a list") << withField(QStringLiteral("k"), "[3]") << QStringLiteral("\"k\" must be a whole number from 1 to 6");
    // clang-format on
    const QString badStake = QStringLiteral("\"stake\" must be a number or null");
    // clang-format off
    QTest::newRow("stake as text") << withField(QStringLiteral("stake"), "\"20\"") << badStake;
    // A stake written as a string is refused whatever it says.
    QTest::newRow("stake NaN as text") << withField(QStringLiteral("stake"), "\"NaN\"") << badStake;
    // NaN and Infinity are not JSON tokens, and 1e999 is beyond any double; each is refused as not
    // JSON rather than as a bad stake.
    QTest::newRow("stake NaN") << withField(QStringLiteral("stake"), "NaN") << notJson;
    QTest::newRow("stake Infinity") << withField(QStringLiteral("stake"), "Infinity") << notJson;
    QTest::newRow("stake beyond the double range") << withField(QStringLiteral("stake"), "1e999") << notJson;
    // The check is by contains, so the longer whole-cents message also matches this text.
    QTest::newRow("stake below the minimum") << withField(QStringLiteral("stake"), "0.001") << QStringLiteral("\"stake\" must be from 0.01 to 1000000000");
    QTest::newRow("stake above the maximum") << withField(QStringLiteral("stake"), "1000000000.01") << QStringLiteral("\"stake\" must be from 0.01 to 1000000000");
    // clang-format on
    const QString wholeCents = QStringLiteral("\"stake\" must be from 0.01 to 1000000000 in whole cents");
    // clang-format off
    QTest::newRow("stake below a cent") << withField(QStringLiteral("stake"), "1.005") << wholeCents;
    // Off from whole cents in its last digits.
    QTest::newRow("stake a hair off its cents") << withField(QStringLiteral("stake"), "0.30000000000000004") << wholeCents;
    // This rounds to the double of 0.3, so only its text shows the extra digit.
    QTest::newRow("stake only rounding to cents") << withField(QStringLiteral("stake"), "0.300000000000000001") << wholeCents;
    // 3000000000000000001e-19 is 0.3000000000000000001, which again rounds to the double of 0.3.
    QTest::newRow("stake in cents only by rounding an exponent") << withField(QStringLiteral("stake"), "3000000000000000001e-19") << wholeCents;
    // A negative stake gets the whole-cents message.
    QTest::newRow("stake negative") << withField(QStringLiteral("stake"), "-20") << wholeCents;
    // Removes the null stake of a default slip together with its comma.
    QTest::newRow("no stake field") << QByteArray(slips::slipJson(slips::Slip{})).replace("\"stake\": null,", "") << QStringLiteral("the slip has no field \"stake\"");
    // Text after k's value adds a top-level "bankers" field, which the slip does not know.
    QTest::newRow("an unknown field") << withField(QStringLiteral("k"), "3, \"bankers\": [1]") << QStringLiteral("the slip has an unknown field \"bankers\"");
    // clang-format on
    const QString eventList = QStringLiteral("\"events\" must be a list of 24 events");
    // clang-format off
    QTest::newRow("events an object") << withField(QStringLiteral("events"), "{}") << eventList;
    // 22 repeats and one more make 23 events, one short of 24.
    QTest::newRow("23 events") << withField(QStringLiteral("events"), QByteArray("[") + QByteArray("{\"odds\": 125, \"outcome\": \"won\"}, ").repeated(22) + "{\"odds\": 125, \"outcome\": \"won\"}]") << eventList;
    QTest::newRow("event a number") << withFirstEvent("125") << QStringLiteral("event 1 is not an object");
    QTest::newRow("odds as text") << withFirstEvent("{\"odds\": \"1.25\", \"outcome\": \"won\", \"banker\": false}") << QStringLiteral("the odds of event 1 must be a whole number of hundredths");
    // Rounds to 125 as a double, but is not whole as written.
    QTest::newRow("odds only rounding to hundredths") << withFirstEvent("{\"odds\": 124.99999999999999999, \"outcome\": \"won\", \"banker\": false}") << QStringLiteral("the odds of event 1 must be a whole number of hundredths");
    QTest::newRow("odds not whole hundredths") << withFirstEvent("{\"odds\": 125.5, \"outcome\": \"won\", \"banker\": false}") << QStringLiteral("the odds of event 1 must be a whole number of hundredths");
    // clang-format on
    const QString beyond = QStringLiteral(
        "the odds of event 1 are beyond the range odds can hold (92233720368547758 hundredths either way)");
    // clang-format off
    QTest::newRow("odds one past the range") << withFirstEvent("{\"odds\": 92233720368547759, \"outcome\": \"won\", \"banker\": false}") << beyond;
    QTest::newRow("odds one below the range") << withFirstEvent("{\"odds\": -92233720368547759, \"outcome\": \"won\", \"banker\": false}") << beyond;
    // 1e30 is far past any 64-bit integer.
    QTest::newRow("odds far beyond 64 bits") << withFirstEvent("{\"odds\": 1e30, \"outcome\": \"won\", \"banker\": false}") << beyond;
    // An outcome given as a sign, not a name.
    QTest::newRow("outcome a sign") << withFirstEvent("{\"odds\": 125, \"outcome\": \"+\", \"banker\": false}") << QStringLiteral("the outcome of event 1 must be \"won\", \"lost\" or \"returned\"");
    QTest::newRow("outcome missing") << withFirstEvent("{\"odds\": 125, \"banker\": false}") << QStringLiteral("event 1 has no field \"outcome\"");
    // clang-format on
    const QString badMark = QStringLiteral("the banker mark of event 1 must be true or false");
    // clang-format off
    QTest::newRow("banker a number") << withFirstEvent("{\"odds\": 125, \"outcome\": \"won\", \"banker\": 1}") << badMark;
    QTest::newRow("banker as text") << withFirstEvent("{\"odds\": 125, \"outcome\": \"won\", \"banker\": \"true\"}") << badMark;
    QTest::newRow("banker null") << withFirstEvent("{\"odds\": 125, \"outcome\": \"won\", \"banker\": null}") << badMark;
    QTest::newRow("banker a list") << withFirstEvent("{\"odds\": 125, \"outcome\": \"won\", \"banker\": [true]}") << badMark;
    // A default slip is version 2, where every event needs its mark.
    QTest::newRow("banker missing in version 2") << withFirstEvent("{\"odds\": 125, \"outcome\": \"won\"}") << QStringLiteral("event 1 has no field \"banker\"");
    // lastIndexOf finds the last event's mark, and 16 is the length of "banker": false, with its
    // quotes and comma, so the 24th event loses its mark.
    QTest::newRow("banker missing in a later event") << QByteArray(slips::slipJson(slips::Slip{})).replace(QByteArray(slips::slipJson(slips::Slip{})).lastIndexOf("\"banker\": false,"), 16, "") << QStringLiteral("event 24 has no field \"banker\"");
    // A banker field is added to an event of a version 1 slip.
    QTest::newRow("banker in a version 1 slip") << QByteArray(versionOneJson(slips::Slip{})).replace("\"odds\": 125,", "\"odds\": 125, \"banker\": false,") << QStringLiteral("event 1 has an unknown field \"banker\"");
    // Repeats are refused whatever their values, and a name written with a JSON escape counts as
    // the name it stands for.
    QTest::newRow("a field twice") << withField(QStringLiteral("n"), "6, \"n\": 7") << QStringLiteral("the slip has the field \"n\" twice");
    QTest::newRow("a field twice, the same value") << withField(QStringLiteral("stake"), "null, \"stake\": null") << QStringLiteral("the slip has the field \"stake\" twice");
    QTest::newRow("a field twice, one written with escapes") << withField(QStringLiteral("k"), "3, \"\\u006b\": 2") << QStringLiteral("the slip has the field \"k\" twice");
    QTest::newRow("a field twice in an event") << withFirstEvent("{\"odds\": 125, \"outcome\": \"won\", \"odds\": 150, \"banker\": false}") << QStringLiteral("event 1 has the field \"odds\" twice");
    // 15 is the length of "banker": false without the comma, so a second mark follows the last
    // event's first.
    QTest::newRow("a field twice in a later event") << QByteArray(slips::slipJson(slips::Slip{})).replace(QByteArray(slips::slipJson(slips::Slip{})).lastIndexOf("\"banker\": false"), 15, "\"banker\": false, \"banker\": true") << QStringLiteral("event 24 has the field \"banker\" twice");
    // Half a million opening brackets are refused for their depth rather than as text that is not
    // JSON.
    QTest::newRow("deeply nested") << QByteArray(500000, '[') << QStringLiteral("it is nested too deeply to be a slip (more than 8 levels)");
    // Twenty levels inside k, beyond the limit of 8 even though the file is small.
    QTest::newRow("nested in a field") << withField(QStringLiteral("k"), QByteArray(20, '[') + QByteArray(20, ']'))
                                       << QStringLiteral("it is nested too deeply to be a slip (more than 8 levels)");
    // clang-format on
}

void tst_SlipFile::badFilesAreRefusedWithTheirReason()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    // The row's bytes are written as a file, so readSlip puts the file's path in the message.
    const QString path = writeFile(folder, QStringLiteral("bad.sorvanta"), contents);
    try {
        slips::readSlip(path);
        QFAIL("The bad file was read");
    } catch (const slips::SlipFileError &error) {
        const QString message = QString::fromStdString(error.what());
        // Each message starts with the slip's path and the step that failed.
        QVERIFY2(message.startsWith(QStringLiteral("The slip \"%1\" cannot be opened: ").arg(path)),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }
}

void tst_SlipFile::hugeFileIsRefusedUnread()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("huge.sorvanta"));
    QFile huge(path);
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(100 * 1024 * 1024)); // a sparse file of 100 MB: no disk, no memory
    huge.close();
    try {
        slips::readSlip(path);
        QFAIL("The huge file was read");
    } catch (const slips::SlipFileError &error) {
        // 104857600 is 100 * 1024 * 1024, and a slip may have at most 1048576 bytes.
        QCOMPARE(QString::fromStdString(error.what()),
                 QStringLiteral("The slip \"%1\" cannot be opened: it is larger than a slip can be (104857600 bytes; a "
                                "slip has at most 1048576).")
                     .arg(path));
    }
    // A text within the limit but past it in bytes, as a pipe or a growing file may give.
    QVERIFY_THROWS_EXCEPTION(slips::SlipFormatError, slips::parseSlip(QByteArray(slips::SlipSizeLimit + 1, ' ')));
}

void tst_SlipFile::missingFileAndFolderAreNamed()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("gone.sorvanta"));
    // A missing file gives the system's text for a missing file.
    QVERIFY_THROWS_EXCEPTION(slips::SlipFileError, slips::readSlip(missing));
    try {
        slips::readSlip(missing);
    } catch (const slips::SlipFileError &error) {
        QCOMPARE(QString::fromStdString(error.what()),
                 QStringLiteral("The slip \"%1\" cannot be opened: No such file or directory.").arg(missing));
    }
    try {
        // A folder is named as a folder.
        slips::readSlip(folder.path());
    } catch (const slips::SlipFileError &error) {
        QCOMPARE(QString::fromStdString(error.what()),
                 QStringLiteral("The slip \"%1\" cannot be opened: it is a folder.").arg(folder.path()));
    }
}

void tst_SlipFile::failedSaveKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("read-only folder") << "read-only" << "Permission denied";
    // A folder where nobody may create a file, not even the superuser that CI may run as.
    QTest::newRow("folder of the kernel") << "kernel" << "";
    // A folder stands where the file would be.
    QTest::newRow("target is a folder") << "folder" << "it is a folder";
    // clang-format on
}

void tst_SlipFile::failedSaveKeepsTheOldFile()
{
    QFETCH(QString, place);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QString path;
    QByteArray before;
    if (place == u"read-only") {
        // The superuser writes past folder permissions, so the save in this row would not fail.
        if (geteuid() == 0)
            QSKIP("The superuser may write into a read-only folder; the kernel's folder stands in");
        path = writeFile(folder, QStringLiteral("old.sorvanta"), slips::slipJson(variedSlip()));
        // Read and search for the owner but no write, so no new file can be made in it.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    } else if (place == u"kernel") {
        // A file of the kernel, with contents to compare, in a folder where no file can be
        // created.
        path = QStringLiteral("/proc/version");
    } else {
        path = folder.filePath(QStringLiteral("a folder.sorvanta"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("a folder.sorvanta")));
    }
    // Whatever the path held before; a folder or a file that cannot be read gives an empty array.
    before = contentsOf(path);
    try {
        slips::writeSlip(path, slips::Slip{});
        QFAIL("The save did not fail");
    } catch (const slips::SlipFileError &error) {
        const QString message = QString::fromStdString(error.what());
        QVERIFY2(message.startsWith(QStringLiteral("The slip \"%1\" cannot be saved: ").arg(path)),
                 qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        // Longer than the start with an empty cause, so a cause of at least one character follows.
        QVERIFY2(message.size() > QStringLiteral("The slip \"%1\" cannot be saved: .").arg(path).size(),
                 qPrintable(message));
    }
    QCOMPARE(contentsOf(path), before);
    // Write permission is given back so the folder can be listed here and removed when
    // QTemporaryDir goes.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only regular files count: the old slip in the read-only case and none otherwise, so no
    // temporary file was left; the folder of the third case is not a file.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), place == u"read-only" ? 1 : 0);
}

QTEST_GUILESS_MAIN(tst_SlipFile)
#include "tst_SlipFile.moc"
