// Several sizes at once, the named covers and the stake per bet in the window: the button's
// gestures and texts, the rows found from their numbers, the total, and a system of every size
// of 24 events listed without a table.
#include "tests/support/WindowDriver.h"

#include "analysis/AnalysisPane.h"
#include "core/walk/Covers.h"
#include "core/numbers/NumberText.h"
#include "slips/Slip.h"
#include "slips/actions/SlipActions.h"
#include "ui/SizesButton.h"
#include "core/returns/SystemReturns.h"

#include <QAccessible>
#include <QActionGroup>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>

class tst_Sizes : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void oneSizeIsTodaysWindow();
    void luckyFifteenIsTwoGestures();
    void aStakePerBetMultipliesTheTotalStake();
    void everySizeOfTwentyFourEventsNeedsNoTable();
    void changingTheEventsPerBetReturnsToOneSize();
    void aSlipKeepsTheSizesAndTheStakesBasis();
    void aRowFollowsItsSystemAndEvents();
    void undoInAnEditStopsAtAChangeMadeElsewhere_data();
    void undoInAnEditStopsAtAChangeMadeElsewhere();
    void aSystemOfSeveralSizesWidensTheWindow();
    void theAnalysisStaysBesideTheWidenedWindow();
    void aLongListOfSizesKeepsTheButtonNarrow_data();
    void theSizesAreOneChoice_data();
    void theSizesAreOneChoice();
    void aStakePerBetShowsTheTotalStake_data();
    void aStakePerBetShowsTheTotalStake();
    void aLongListOfSizesKeepsTheButtonNarrow();
};

namespace {

// Opens the sizes button's menu as a click does, and chooses the entry that starts with `text`.
void choose(ui::TForm1 &form, const QString &text)
{
    QMenu *menu = form.sizesButtonWidget()->menu();
    emit menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->text().startsWith(text)) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu entry \"%1\"").arg(text)));
}

QString text(const std::string &s) { return QString::fromStdString(s); }

} // namespace

void tst_Sizes::oneSizeIsTodaysWindow()
{
    test::Window window;
    QCOMPARE(window.form.sizesButtonWidget()->text(), QStringLiteral("One size"));
    QCOMPARE(window.form.sizesButtonWidget()->accessibleDescription(),
             QStringLiteral("One size: 3 of 6 events per bet; the stake is the total"));
    QCOMPARE(window.form.sizesButtonWidget()->focusPolicy(), Qt::NoFocus); // the tab order is as it was
    QCOMPARE(window.form.label5()->text(), QStringLiteral("$ bet"));
    QVERIFY(!window.form.listsBySizes());
    QCOMPARE(window.form.analysisInput().sizes, 0u);
    QVERIFY(window.form.analysisInput().stakeBasis == core::StakeBasis::Total);
}

void tst_Sizes::theSizesAreOneChoice_data()
{
    QTest::addColumn<int>("events");
    QTest::addColumn<int>("perBet");
    QTest::addColumn<QString>("entry"); // empty: none chosen
    QTest::addColumn<QString>("marked");
    // clang-format off
    QTest::newRow("at start") << 6 << 3 << "" << "One size (3)";
    QTest::newRow("a run of sizes") << 6 << 3 << "3 to 6" << "3 to 6";
    // The same bets under several entries: the one the button names.
    QTest::newRow("a Lucky 15") << 6 << 3 << "Lucky 15" << "Lucky 15 (4 events, 15 bets)";
    QTest::newRow("a full cover that is a Heinz") << 6 << 3 << "Full cover (2" << "Heinz (6 events, 57 bets)";
    QTest::newRow("a run that is a Canadian") << 5 << 2 << "2 to 5" << "Canadian (5 events, 26 bets)";
    QTest::newRow("a run that is the full cover") << 9 << 2 << "2 to 9" << "Full cover (2 to 9)";
    // clang-format on
}

void tst_Sizes::theSizesAreOneChoice()
{
    QFETCH(int, events);
    QFETCH(int, perBet);
    QFETCH(QString, entry);
    QFETCH(QString, marked);
    test::Window window;
    window.retype(window.form.strokEdit(), QString::number(events));
    window.retype(window.form.vrntEdit(), QString::number(perBet));
    if (!entry.isEmpty())
        choose(window.form, entry);
    choose(window.form, QStringLiteral("Stake per bet"));

    QMenu *menu = window.form.sizesButtonWidget()->menu();
    emit menu->aboutToShow();
    QStringList checked;
    for (QAction *action : menu->actions()) {
        if (!action->isCheckable())
            continue;
        if (action->isChecked())
            checked << action->text();
        // The sizes as radio entries of one group; the stake's basis a check box of its own.
        const bool sizes = action->text() != u"Stake per bet";
        QCOMPARE(action->actionGroup() != nullptr, sizes);
        if (sizes)
            QVERIFY(action->actionGroup()->isExclusive());
    }
    QCOMPARE(checked, (QStringList{marked, QStringLiteral("Stake per bet")}));

    // Back to the total stake, a screen reader hears one entry checked.
    choose(window.form, QStringLiteral("Stake per bet"));
    emit menu->aboutToShow();
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(menu);
    QStringList heard;
    for (int child = 0; child < list->childCount(); ++child)
        if (list->child(child)->state().checked)
            heard << list->child(child)->text(QAccessible::Name);
    QCOMPARE(heard, QStringList{marked});
}

void tst_Sizes::luckyFifteenIsTwoGestures()
{
    test::Window window;
    choose(window.form, QStringLiteral("Lucky 15"));
    QCOMPARE(window.form.strokEdit()->value(), 4.0);
    QCOMPARE(window.form.label3()->text(), QStringLiteral("15"));
    QCOMPARE(window.form.sizesButtonWidget()->text(), QStringLiteral("Lucky 15"));
    QCOMPARE(window.form.sizesButtonWidget()->accessibleDescription(),
             QStringLiteral("Lucky 15: bets of 1 to 4 of 4 events; the stake is the total"));
    // The four singles, the six doubles, the four trebles and the four-fold, each short row with
    // empty cells for the events it lacks.
    // clang-format off
    const QList<QStringList> events{{"1", "", "", ""},        {"2", "", "", ""},       {"3", "", "", ""},
                                    {"4", "", "", ""},        {"1", "2", "", ""},      {"1", "3", "", ""},
                                    {"1", "4", "", ""},       {"2", "3", "", ""},      {"2", "4", "", ""},
                                    {"3", "4", "", ""},       {"1", "2", "3", ""},     {"1", "2", "4", ""},
                                    {"1", "3", "4", ""},      {"2", "3", "4", ""},     {"1", "2", "3", "4"}};
    // clang-format on
    QCOMPARE(window.form.gridV()->model()->rowCount(), 15);
    QCOMPARE(window.form.gridV()->model()->columnCount(), 7);
    const core::BetSystem lucky = core::NamedCovers[3].system();
    for (int row = 0; row < 15; ++row) {
        const QStringList cells = window.gridVRow(row);
        QCOMPARE(cells.mid(0, 5), QStringList{QString::number(row + 1)} + events[row]);
        QCOMPARE(cells[5], text(core::productText(core::rowProduct(lucky, window.form.events(), row), '.')));
    }
    const core::Stake stake{core::StakeBasis::Total, 20.0};
    QCOMPARE(window.gridV(0, 6),
             text(core::returnText(core::rowReturn(lucky, window.form.events(), 0, 20.0 / 15), '.')));
    QVERIFY(window.form.label7()->isVisible());
    QCOMPARE(window.form.label7()->text(),
             text(core::totalText(*core::systemTotalReturn(lucky, window.form.events(), stake), '.')));
    QCOMPARE(window.form.analysisInput().sizes, core::sizesFrom(1, 4));
}

void tst_Sizes::aStakePerBetMultipliesTheTotalStake()
{
    test::Window window;
    choose(window.form, QStringLiteral("Lucky 15"));
    choose(window.form, QStringLiteral("Stake per bet"));
    window.retype(window.form.summ(), QStringLiteral("0.50"));
    window.leave();
    QCOMPARE(window.form.label5()->text(), QStringLiteral("$ each bet"));
    QCOMPARE(window.form.label5()->toolTip(), QStringLiteral("7.50 in all for 15 bets"));
    QVERIFY(
        window.form.sizesButtonWidget()->accessibleDescription().endsWith(QStringLiteral("the stake is each bet's")));
    const core::Stake stake{core::StakeBasis::PerBet, 0.5};
    QCOMPARE(stake.total(15), 7.5);
    const core::BetSystem lucky = core::NamedCovers[3].system();
    QCOMPARE(window.gridV(14, 6), text(core::returnText(core::rowReturn(lucky, window.form.events(), 14, 0.5), '.')));
    QCOMPARE(window.form.label7()->text(),
             text(core::totalText(*core::systemTotalReturn(lucky, window.form.events(), stake), '.')));
    QVERIFY(window.form.analysisInput().stakeBasis == core::StakeBasis::PerBet);
    // Back to the total: the caption is today's again.
    choose(window.form, QStringLiteral("Stake per bet"));
    QCOMPARE(window.form.label5()->text(), QStringLiteral("$ bet"));
}

void tst_Sizes::aStakePerBetShowsTheTotalStake_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("fewBets");  // 20 bets of 20
    QTest::addColumn<QString>("manyBets"); // 16,777,215 bets of 20
    QTest::addColumn<QString>("manyWords");
    // clang-format off
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << "400.00 in all"
                             << "335,544,300.00 in all" << "335,544,300.00 in all for 16,777,215 bets";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "400,00 in all"
                            << "335.544.300,00 in all" << "335.544.300,00 in all for 16.777.215 bets";
    // clang-format on
}

void tst_Sizes::aStakePerBetShowsTheTotalStake()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, fewBets);
    QFETCH(QString, manyBets);
    QFETCH(QString, manyWords);
    test::LocaleScope scope(locale);
    test::Window window(false); // the model tester would visit every one of the 16,777,215 rows
    ui::TForm1 &form = window.form;
    // With the stake the total of every bet, the window is as it always was.
    QVERIFY(!form.stakeTotalLabel());

    choose(form, QStringLiteral("Stake per bet"));
    QVERIFY(form.stakeTotalLabel());
    QVERIFY(form.stakeTotalLabel()->isVisible());
    QCOMPARE(form.stakeTotalLabel()->text(), fewBets);
    QCOMPARE(form.stakeTotalLabel()->accessibleDescription(), QStringLiteral("Total stake"));
    // Under the stake edit, its right edge with the edit's, clear of the other controls.
    QCOMPARE(form.stakeTotalLabel()->geometry().right(), form.summ()->geometry().right());
    QVERIFY(form.stakeTotalLabel()->y() > form.summ()->geometry().bottom());
    for (const QWidget *other : {static_cast<QWidget *>(form.button1()), static_cast<QWidget *>(form.label8()),
                                 static_cast<QWidget *>(form.gridV()), static_cast<QWidget *>(form.label7())})
        QVERIFY2(!form.stakeTotalLabel()->geometry().intersects(other->geometry()), qPrintable(other->objectName()));

    window.retype(form.strokEdit(), QStringLiteral("24"));
    choose(form, QStringLiteral("Full cover with singles"));
    QCOMPARE(form.stakeTotalLabel()->text(), manyBets);
    QCOMPARE(form.label5()->toolTip(), manyWords);

    // Without a stake there is no total to show.
    window.retype(form.summ(), QString());
    QVERIFY(!form.stakeTotalLabel()->isVisible());
    window.retype(form.summ(), QStringLiteral("20"));
    QVERIFY(form.stakeTotalLabel()->isVisible());
    // Back to the total stake, it is gone.
    choose(form, QStringLiteral("Stake per bet"));
    QVERIFY(!form.stakeTotalLabel()->isVisible());
}

void tst_Sizes::everySizeOfTwentyFourEventsNeedsNoTable()
{
    test::Window window(false); // the model tester would visit every one of the 16,777,215 rows
    window.retype(window.form.strokEdit(), QStringLiteral("24"));
    window.leave();
    const std::size_t tableBytes = window.form.combinations().capacityBytes();
    choose(window.form, QStringLiteral("Full cover with singles"));
    QCOMPARE(window.form.label3()->text(), QStringLiteral("16777215"));
    QCOMPARE(window.form.gridV()->model()->rowCount(), 16777215);
    QVERIFY(window.form.combinations().capacityBytes() <= tableBytes); // nothing stored per bet
    QStringList last{QStringLiteral("16777215")};
    for (int e = 1; e <= 24; ++e)
        last << QString::number(e);
    QCOMPARE(window.gridVRow(16777214).mid(0, 25), last);
    QCOMPARE(window.gridV(23, 1), QStringLiteral("24"));
    QCOMPARE(window.gridV(24, 2), QStringLiteral("2")); // the first double: 1, 2
    // The total comes from a worker; none is shown until it is made.
    if (window.form.totalPending())
        QVERIFY(window.form.label7()->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(window.form.label7()->isVisible(), 120000);
    const core::Stake stake{core::StakeBasis::Total, 20.0};
    QCOMPARE(
        window.form.label7()->text(),
        text(core::totalText(*core::systemTotalReturn(window.form.listedSystem(), window.form.events(), stake), '.')));
}

void tst_Sizes::changingTheEventsPerBetReturnsToOneSize()
{
    test::Window window;
    choose(window.form, QStringLiteral("Yankee"));
    QCOMPARE(window.form.label3()->text(), QStringLiteral("11"));
    QCOMPARE(window.form.vrntEdit()->value(), 2.0);
    window.retype(window.form.vrntEdit(), QStringLiteral("3"));
    window.leave();
    QCOMPARE(window.form.sizesButtonWidget()->text(), QStringLiteral("One size"));
    QCOMPARE(window.form.label3()->text(), QStringLiteral("4"));
    QCOMPARE(window.form.combinations().CombinationCount, 4);
    // "2 to 4" from the menu: the sizes from the edit's to n, shown at a glance.
    window.retype(window.form.vrntEdit(), QStringLiteral("2"));
    window.leave();
    choose(window.form, QStringLiteral("2 to 4"));
    QCOMPARE(window.form.sizesButtonWidget()->text(), QStringLiteral("Yankee"));
    choose(window.form, QStringLiteral("One size"));
    QCOMPARE(window.form.label3()->text(), QStringLiteral("6"));
}

void tst_Sizes::aSlipKeepsTheSizesAndTheStakesBasis()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("lucky.sorvanta"));
    slips::Slip lucky{4, 1, 0.5, {}};
    lucky.sizes = core::sizesFrom(1, 4);
    lucky.stakeBasis = core::StakeBasis::PerBet;
    slips::writeSlip(path, lucky);
    test::Window window;
    QVERIFY(window.form.findChild<slips::actions::SlipActions *>()->openSlip(path));
    QCOMPARE(window.form.sizesButtonWidget()->text(), QStringLiteral("Lucky 15"));
    QCOMPARE(window.form.label5()->text(), QStringLiteral("$ each bet"));
    QCOMPARE(window.form.label3()->text(), QStringLiteral("15"));
    QVERIFY(!window.form.isWindowModified());
    // A change of the basis alone is a change of the slip, and undoing it is none.
    choose(window.form, QStringLiteral("Stake per bet"));
    QVERIFY(window.form.isWindowModified());
    choose(window.form, QStringLiteral("Stake per bet"));
    QVERIFY(!window.form.isWindowModified());
    choose(window.form, QStringLiteral("Yankee"));
    QVERIFY(window.form.isWindowModified());
}

void tst_Sizes::undoInAnEditStopsAtAChangeMadeElsewhere_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a cover") << "cover";
    QTest::newRow("a slip opened") << "slip";
    QTest::newRow("odds stored") << "odds";
    QTest::newRow("a banker marked") << "banker";
    QTest::newRow("the events per bet typed") << "per bet";
}

// Ctrl+Z in the stake edit undoes its own typing, never past a change made elsewhere since: the
// stake typed as 100, then 10, stays 10 after the change, and so does every figure.
void tst_Sizes::undoInAnEditStopsAtAChangeMadeElsewhere()
{
    QFETCH(QString, change);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("stake.sorvanta"));
    slips::writeSlip(path, slips::Slip{5, 2, 10, {}});
    test::Window window;
    window.retype(window.form.summ(), QStringLiteral("100"));
    window.retype(window.form.summ(), QStringLiteral("10"));
    if (change == u"cover")
        choose(window.form, QStringLiteral("Goliath"));
    else if (change == u"slip")
        QVERIFY(window.form.findChild<slips::actions::SlipActions *>()->openSlip(path));
    else if (change == u"odds")
        window.typeInCell(0, 1, QStringLiteral("2"));
    else if (change == u"banker")
        window.form.toggleBanker(0);
    else
        window.retype(window.form.vrntEdit(), QStringLiteral("2"));
    const QString total = window.form.label7()->text();
    const QString lastReturn = window.gridV(0, window.form.gridV()->model()->columnCount() - 1);
    window.form.summ()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.form.summ(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.form.summ()->text(), QStringLiteral("10"));
    QCOMPARE(window.form.summ()->value(), 10.0);
    QCOMPARE(window.form.label7()->text(), total);
    QCOMPARE(window.gridV(0, window.form.gridV()->model()->columnCount() - 1), lastReturn);
    // The edit's own typing since is undone as ever.
    QTest::keyClick(window.form.summ(), Qt::Key_Backspace);
    QTest::keyClick(window.form.summ(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.form.summ()->text(), QStringLiteral("10"));

    // The events grid's editor keeps its text as well: odds typed and stored, then a cover.
    window.typeInCell(1, 1, QStringLiteral("3"));
    choose(window.form, QStringLiteral("Yankee"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.editorText(), QStringLiteral("3"));
}

namespace {

// Every column of the combinations grid shows at once: nothing is left to a sideways scroll.
bool showsEveryColumn(const ui::CombinationsGrid &grid)
{
    return grid.horizontalHeader()->length() <= grid.viewport()->width();
}

} // namespace

// The window widens itself, within the screen, while a system of several sizes needs more width
// than it has, and returns to its width after; a width the user gave it stays.
void tst_Sizes::aSystemOfSeveralSizesWidensTheWindow()
{
    test::Window window(false);
    ui::TForm1 &form = window.form;
    ui::CombinationsGrid *grid = form.gridV();
    const QRect screen = form.screen()->availableGeometry();
    const int layoutWidth = form.width();
    choose(form, QStringLiteral("Yankee")); // 4 events: fits as it is
    QCOMPARE(form.width(), layoutWidth);
    QVERIFY(showsEveryColumn(*grid));

    choose(form, QStringLiteral("Goliath")); // 8 events: widens
    QVERIFY(form.width() > layoutWidth);
    QVERIFY(showsEveryColumn(*grid));
    QVERIFY(screen.contains(form.frameGeometry()));
    QCOMPARE(form.gridV()->geometry().right(), form.width() - 1 - 3);
    // Ctrl+End reaches the last return with the bet's number in sight.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(grid->currentIndex().row(), 246);
    QCOMPARE(grid->columnViewportPosition(0), 0);

    window.retype(form.vrntEdit(), QStringLiteral("3")); // one size again: the layout's width
    QCOMPARE(form.width(), layoutWidth);

    // Every size of 24 events: as wide as the screen holds, every part of the window on it.
    window.retype(form.strokEdit(), QStringLiteral("24"));
    window.leave();
    choose(form, QStringLiteral("Full cover with singles"));
    QVERIFY(form.width() > layoutWidth);
    QVERIFY(screen.contains(form.frameGeometry()));
    QVERIFY(showsEveryColumn(*grid) || form.frameGeometry().width() == screen.width());
    choose(form, QStringLiteral("One size"));
    QCOMPARE(form.width(), layoutWidth);

    // The user's width stays, wide enough or not.
    form.resize(layoutWidth + 100, form.height());
    choose(form, QStringLiteral("Full cover (2"));
    QVERIFY(form.width() > layoutWidth + 100);
    choose(form, QStringLiteral("One size"));
    QCOMPARE(form.width(), layoutWidth + 100);
}

// Run by CTest on a screen of 1600 x 1200, which holds the widened window and the pane side by side.
void tst_Sizes::theAnalysisStaysBesideTheWidenedWindow()
{
    test::Window window(false);
    ui::TForm1 &form = window.form;
    if (form.screen()->availableGeometry().width() < 1600)
        QSKIP("The screen is too narrow for the window and the pane side by side");
    // The offscreen platform cannot raise the window it shows; nothing else may warn.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    form.openAnalysis(false);
    const analysis::AnalysisPane *pane = form.analysisPane();
    QVERIFY(pane);
    QVERIFY(!pane->frameGeometry().intersects(form.frameGeometry()));
    const int layoutWidth = form.width();
    choose(form, QStringLiteral("Goliath"));
    QVERIFY(form.width() > layoutWidth);
    QVERIFY(!pane->frameGeometry().intersects(form.frameGeometry()));
    QVERIFY(form.screen()->availableGeometry().contains(pane->frameGeometry()));
}

// A row's cells are worked out once for the whole row: the same row number of another system, or
// of other odds, shows that system's bet and figures.
void tst_Sizes::aRowFollowsItsSystemAndEvents()
{
    test::Window window;
    const auto row = [&window](int r) {
        QStringList cells;
        for (int column = 1; column <= 6; ++column)
            cells << window.gridV(r, column);
        return cells;
    };
    const auto figures = [&window](const core::BetSystem &system, int r) {
        return QStringList{
            text(core::productText(core::rowProduct(system, window.form.events(), r), '.')),
            text(core::returnText(core::rowReturn(system, window.form.events(), r, 20.0 / system.betCount()), '.'))};
    };
    choose(window.form, QStringLiteral("Lucky 15"));
    QCOMPARE(row(4), (QStringList{"1", "2", "", ""} + figures(core::NamedCovers[3].system(), 4)));
    choose(window.form, QStringLiteral("Yankee"));
    QCOMPARE(row(4), (QStringList{"2", "4", "", ""} + figures(core::NamedCovers[2].system(), 4)));
    window.typeInCell(1, 1, QStringLiteral("3.75")); // event 2's odds
    QCOMPARE(window.form.events()[1].Odds, 37500);
    QCOMPARE(row(4), (QStringList{"2", "4", "", ""} + figures(core::NamedCovers[2].system(), 4)));
}

void tst_Sizes::aLongListOfSizesKeepsTheButtonNarrow_data()
{
    QTest::addColumn<std::uint32_t>("sizes");
    QTest::addColumn<QString>("shown"); // the text at a glance; empty: shortened, between `first` and `last`
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    std::uint32_t odd = 0;
    for (int size = 1; size <= 23; size += 2)
        odd |= core::sizesFrom(size, size);
    QTest::newRow("a run") << core::sizesFrom(2, 24) << QStringLiteral("2–24") << QString() << QString();
    QTest::newRow("a few") << (core::sizesFrom(1, 1) | core::sizesFrom(3, 4)) << QStringLiteral("1, 3, 4") << QString()
                           << QString();
    QTest::newRow("every odd size") << odd << QString() << QStringLiteral("1, 3, 5") << QStringLiteral("21, 23");
    QTest::newRow("every size but one") << (core::sizesFrom(1, 24) & ~core::sizesFrom(12, 12)) << QString()
                                        << QStringLiteral("1, 2, 3") << QStringLiteral("23, 24");
}

// Sizes that are no run can make a long list: the button keeps to the room beside the link and
// shows both ends of the list, while its tooltip and its words for a screen reader hold it whole.
void tst_Sizes::aLongListOfSizesKeepsTheButtonNarrow()
{
    QFETCH(std::uint32_t, sizes);
    QFETCH(QString, shown);
    QFETCH(QString, first);
    QFETCH(QString, last);
    test::Window window;
    ui::SizesButton &button = *window.form.sizesButtonWidget();
    const QString ordinaryTip = button.toolTip();
    button.showSystem(24, 1, sizes, false);
    const QString whole = ui::SizesButton::glanceText(24, 1, sizes);
    QVERIFY(button.geometry().right() < window.form.www()->x());
    QCOMPARE(button.width(), button.sizeHint().width());
    QCOMPARE(button.accessibleDescription(), ui::SizesButton::wordsFor(24, 1, sizes, false));
    if (!shown.isEmpty()) {
        QCOMPARE(button.text(), shown);
        QCOMPARE(button.toolTip(), ordinaryTip);
        return;
    }
    QVERIFY(button.text().startsWith(first));
    QVERIFY(button.text().endsWith(last));
    QVERIFY(button.text().contains(QChar(0x2026)));
    QCOMPARE(button.toolTip(), whole + QLatin1Char('\n') + ordinaryTip);
    // A short text again brings back the ordinary tooltip.
    button.showSystem(24, 1, core::sizesFrom(2, 4), false);
    QCOMPARE(button.text(), QStringLiteral("2–4"));
    QCOMPARE(button.toolTip(), ordinaryTip);
}

QTEST_MAIN(tst_Sizes)
#include "tst_Sizes.moc"
