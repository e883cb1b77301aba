// Bankers in the window: the gestures that mark them, how a banker's row shows and is spoken, and
// how the count, the combinations grid, the total and the note follow.
#include "tests/support/WindowDriver.h"

#include "analysis/AnalysisPane.h"
#include "core/walk/Combinations.h"
#include "core/numbers/NumberText.h"
#include "core/returns/Returns.h"
#include "analysis/WhatIfTable.h"
#include "ui/WindowLayout.h"

#include <QAccessible>
#include <QAccessibleTableInterface>

class tst_Bankers : public QObject {
    Q_OBJECT
private slots:
    // Any warning fails, but the offscreen platform's own when the analysis opens: it cannot raise
    // a window, which showing a tool window asks of it.
    void init() { QTest::failOnWarning(QRegularExpression("^(?!This plugin does not support raise\\(\\)$)")); }

    void gesturesMarkAndUnmark_data();
    void gesturesMarkAndUnmark();
    void ctrlBCommitsWhatWasTyped();
    void aBankersRowStandsOutAndIsSpoken();
    void unmarkedTheGridIsAsBefore();
    void theFiguresAreTheCoresForTheBetsThatHoldTheBankers();
    void aHiddenBankerKeepsItsMark();
    void moreBankersThanPerBetLeaveNoBetAndSayWhy();
    void markingWithAnEmptyKReportsAsCalcDoes();
    void theAnalysisFollowsTheBankers();
    void theAnalysisSaysWhyTooManyBankersLeaveNoBet();
};

namespace {

enum class Gesture { ClickOnTheNumber, SpaceOnTheNumber, CtrlBInTheOdds, CtrlBInTheOutcome };

// Marks or unmarks the event of `row` as a user does.
void toggle(test::Window &window, int row, Gesture gesture = Gesture::ClickOnTheNumber)
{
    ui::EventsGrid *grid = window.form.grid();
    switch (gesture) {
    case Gesture::ClickOnTheNumber:
        window.clickCell(row, 0);
        break;
    case Gesture::SpaceOnTheNumber:
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->model()->index(row, 0));
        QTest::keyClick(grid, Qt::Key_Space);
        break;
    case Gesture::CtrlBInTheOdds:
    case Gesture::CtrlBInTheOutcome:
        window.clickCell(row, gesture == Gesture::CtrlBInTheOdds ? 1 : 2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
        break;
    }
}

// Opens the analysis from its key, the keyboard staying in the window.
const analysis::AnalysisPane *openAnalysis(ui::TForm1 &form)
{
    QTest::keyClick(&form, analysis::AnalysisKey);
    return form.analysisPane();
}

QString figureOf(const analysis::AnalysisPane &pane, const char *name)
{
    return pane.findChild<QLabel *>(QString::fromLatin1(name))->text();
}

// Every cell of the events grid as the view and a screen reader get it: text, colour, description.
QStringList eventsGridCells(const ui::TForm1 &form)
{
    QStringList cells;
    const QAbstractItemModel *model = form.grid()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            cells << index.data().toString() + '|' + index.data(Qt::BackgroundRole).value<QColor>().name() + '|'
                    + index.data(Qt::AccessibleDescriptionRole).toString();
        }
    }
    return cells;
}

// The events of every bet in the combinations grid.
QList<QList<int>> betsShown(const ui::TForm1 &form)
{
    QList<QList<int>> bets;
    const QAbstractItemModel *model = form.gridV()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QList<int> events;
        for (int column = 1; column < model->columnCount() - 2; ++column)
            events << model->index(row, column).data().toString().toInt();
        bets << events;
    }
    return bets;
}

// Whether the note beside the count says there are too many bankers (it is made when first needed).
bool noteShown(const ui::TForm1 &form) { return form.bankersNoteLabel() && form.bankersNoteLabel()->isVisible(); }

core::Bankers bankersOf(std::initializer_list<int> events)
{
    core::Bankers bankers;
    for (const int event : events)
        bankers.mark(event, true);
    return bankers;
}

} // namespace

Q_DECLARE_METATYPE(Gesture)

void tst_Bankers::gesturesMarkAndUnmark_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::newRow("a click on the number") << Gesture::ClickOnTheNumber;
    QTest::newRow("Space on the number") << Gesture::SpaceOnTheNumber;
    QTest::newRow("Ctrl+B in the odds editor") << Gesture::CtrlBInTheOdds;
    QTest::newRow("Ctrl+B in the outcome list") << Gesture::CtrlBInTheOutcome;
}

void tst_Bankers::gesturesMarkAndUnmark()
{
    QFETCH(Gesture, gesture);
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;

    // 3 of 6 with event 2 in every bet: C(5, 2) bets of 1.25³ at 2 each.
    toggle(window, 1, gesture);
    QVERIFY(form.bankers().holds(2));
    QCOMPARE(form.label3()->text(), QStringLiteral("10"));
    const QList<QList<int>> bets = betsShown(form);
    QCOMPARE(bets.size(), 10);
    QCOMPARE(bets.front(), (QList<int>{1, 2, 3}));
    QCOMPARE(bets.back(), (QList<int>{2, 5, 6}));
    for (const QList<int> &bet : bets)
        QVERIFY(bet.contains(2));
    QVERIFY(form.label7()->isVisible()); // marking recalculates as Calc does, total included
    QCOMPARE(form.label7()->text(), QStringLiteral("39.0625"));
    QCOMPARE(window.grid(1, 0), QStringLiteral("2 B"));

    toggle(window, 1, gesture);
    QVERIFY(!form.bankers().holds(2));
    QCOMPARE(form.label3()->text(), QStringLiteral("20"));
    QCOMPARE(window.grid(1, 0), QStringLiteral("2"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Bankers::ctrlBCommitsWhatWasTyped()
{
    test::Window window;
    window.clickCell(2, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3.5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(window.grid(2, 1), QStringLiteral("3.50"));
    QCOMPARE(window.grid(2, 0), QStringLiteral("3 B"));
    // Ten bets, each of 1.25 × 1.25 × 3.50 at 2, recalculated with the odds just typed.
    QCOMPARE(window.form.label7()->text(), QStringLiteral("109.375"));
    QCOMPARE(window.editorText(), QStringLiteral("3.5")); // the editor stays open with what was typed
}

void tst_Bankers::aBankersRowStandsOutAndIsSpoken()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    toggle(window, 2);
    const QAbstractItemModel *model = form.grid()->model();
    for (int column = 0; column < model->columnCount(); ++column) {
        const QColor banker = model->index(2, column).data(Qt::BackgroundRole).value<QColor>();
        for (const int other : {1, 3})
            QVERIFY2(banker != model->index(other, column).data(Qt::BackgroundRole).value<QColor>(),
                     qPrintable(QString::number(column)));
    }

    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(form.grid());
    QVERIFY(grid && grid->tableInterface());
    for (int column = 0; column < model->columnCount(); ++column) {
        QCOMPARE(grid->tableInterface()->cellAt(2, column)->text(QAccessible::Description), QStringLiteral("Banker"));
        QCOMPARE(grid->tableInterface()->cellAt(3, column)->text(QAccessible::Description), QString());
    }
    QCOMPARE(grid->tableInterface()->cellAt(2, 0)->text(QAccessible::Name), QStringLiteral("3 B"));
}

void tst_Bankers::unmarkedTheGridIsAsBefore()
{
    test::Window fresh;
    test::Window window;
    const QStringList before = eventsGridCells(window.form);
    QCOMPARE(before, eventsGridCells(fresh.form));
    for (const int row : {0, 4, 4, 0})
        toggle(window, row);
    QCOMPARE(eventsGridCells(window.form), before);
    QVERIFY(!window.form.bankersNoteLabel()); // never needed, never made: the window has the controls it always had
    QVERIFY(!fresh.form.bankersNoteLabel());
    QCOMPARE(window.form.label3()->text(), fresh.form.label3()->text());
}

void tst_Bankers::theFiguresAreTheCoresForTheBetsThatHoldTheBankers()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    const char separator = form.decimalSeparator();
    const QStringList odds = {"1.85", "2.10", "1.60", "3.25", "2.40", "1.95"};
    for (int row = 0; row < odds.size(); ++row)
        window.typeInCell(row, 1, QString(odds[row]).replace(QLatin1Char('.'), QLatin1Char(separator)));
    window.typeInCell(4, 2, QStringLiteral("1")); // a returned event counts 1.00
    window.retype(form.vrntEdit(), QStringLiteral("4"));
    window.retype(form.summ(), QStringLiteral("10"));
    toggle(window, 0);
    toggle(window, 3);

    // 2 bankers with 2 of 4: C(4, 2) bets.
    core::CombinationTable table;
    core::BuildCombinations(table, 4.0, 6.0, bankersOf({1, 4}));
    QCOMPARE(form.label3()->text(), QStringLiteral("6"));
    QCOMPARE(form.gridV()->model()->rowCount(), 6);
    for (int row = 0; row < 6; ++row) {
        const QString product = QString::fromStdString(
            core::productText(core::CombinationProduct(table, form.events(), row, 4.0), separator));
        const QString bet = QString::fromStdString(
            core::returnText(core::betReturn(table, form.events(), row, 4.0, 10.0), separator));
        QCOMPARE(
            window.gridVRow(row).mid(1, 6),
            (QStringList{QString::number(table.entry(1, row)), QString::number(table.entry(2, row)),
                         QString::number(table.entry(3, row)), QString::number(table.entry(4, row)), product, bet}));
    }
    QVERIFY(form.label7()->isVisible());
    QCOMPARE(form.label7()->text(),
             QString::fromStdString(core::totalText(core::TotalReturn(table, form.events(), 4.0, 10.0), separator)));
}

void tst_Bankers::aHiddenBankerKeepsItsMark()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    window.retype(form.vrntEdit(), QStringLiteral("2"));
    toggle(window, 5);
    QCOMPARE(form.label3()->text(), QStringLiteral("5")); // every pair holds event 6
    window.retype(form.strokEdit(), QStringLiteral("5"));
    window.leave();
    QCOMPARE(form.label3()->text(), QStringLiteral("10")); // event 6 is out of the system
    QVERIFY(form.bankers().holds(6));
    window.retype(form.strokEdit(), QStringLiteral("6"));
    window.leave();
    QCOMPARE(form.label3()->text(), QStringLiteral("5"));
    QCOMPARE(window.grid(5, 0), QStringLiteral("6 B"));
}

void tst_Bankers::moreBankersThanPerBetLeaveNoBetAndSayWhy()
{
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    window.retype(form.vrntEdit(), QStringLiteral("2"));
    toggle(window, 0);
    toggle(window, 1);
    QCOMPARE(form.label3()->text(), QStringLiteral("1"));
    QCOMPARE(betsShown(form), (QList<QList<int>>{{1, 2}}));
    QVERIFY(!noteShown(form));

    toggle(window, 2);
    QCOMPARE(form.label3()->text(), QStringLiteral("0"));
    QCOMPARE(form.gridV()->model()->rowCount(), 0);
    QVERIFY(!form.label7()->isVisible());
    QVERIFY(noteShown(form));
    QCOMPARE(form.bankersNoteLabel()->text(), QStringLiteral("Too many bankers"));
    QVERIFY(!form.bankersNoteLabel()->accessibleDescription().isEmpty());
    QVERIFY(form.bankersNoteLabel()->x() > form.label3()->geometry().right());
    QCOMPARE(form.bankersNoteLabel()->y(), form.label3()->y());
    QVERIFY(form.bankersNoteLabel()->geometry().right() <= ui::layout::RightEdge);
    QVERIFY(form.button1()->isEnabled());
    form.button1()->click(); // Calc changes nothing, and reports nothing
    QCOMPARE(form.label3()->text(), QStringLiteral("0"));
    QVERIFY(!form.label7()->isVisible());

    // Raising k brings the system back, bankers and odds as they were.
    window.retype(form.vrntEdit(), QStringLiteral("3"));
    QCOMPARE(form.label3()->text(), QStringLiteral("1"));
    QCOMPARE(betsShown(form), (QList<QList<int>>{{1, 2, 3}}));
    QVERIFY(!noteShown(form));
    QVERIFY(form.label7()->isVisible());
    QCOMPARE(form.label7()->text(), QStringLiteral("39.0625")); // the one bet of 1.25³ takes the stake of 20
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Bankers::markingWithAnEmptyKReportsAsCalcDoes()
{
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    window.retype(form.vrntEdit(), QString());
    recorder.messages.clear();
    form.button1()->click();
    const QStringList calc = recorder.texts();
    QCOMPARE(calc.size(), 1);
    recorder.messages.clear();
    toggle(window, 0);
    QCOMPARE(recorder.texts(), calc);
    QVERIFY(form.bankers().holds(1)); // the mark stays; the next complete k counts it
    QVERIFY(!noteShown(form));
    window.retype(form.vrntEdit(), QStringLiteral("3"));
    QCOMPARE(form.label3()->text(), QStringLiteral("10"));
}

void tst_Bankers::theAnalysisFollowsTheBankers()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    const analysis::AnalysisPane *pane = openAnalysis(form);
    QVERIFY(pane);
    const auto figure = [pane](const char *name) { return figureOf(*pane, name); };
    QTRY_COMPARE(figure("bets"), QStringLiteral("20"));

    // 2 bankers with 1 of 4: four bets of 1.25³ at 5 each; the greatest with one event lost keeps
    // both bankers (three bets), the least loses a banker (nothing).
    toggle(window, 0);
    toggle(window, 5);
    QTRY_COMPARE(figure("bets"), QStringLiteral("4"));
    QTRY_VERIFY(!pane->isStale());
    QCOMPARE(figure("totalReturn"), form.label7()->text());
    QCOMPARE(figure("totalReturn"), QStringLiteral("39.0625"));
    const QAbstractItemModel *whatIf = pane->whatIfTable()->model();
    bool foundRowOne = false;
    for (int column = 0; column < whatIf->columnCount(); ++column)
        foundRowOne = foundRowOne || whatIf->index(1, column).data().toString() == QStringLiteral("29.2969");
    QVERIFY2(foundRowOne, "the greatest return with one event lost: three bets of 9.765625");
}

void tst_Bankers::theAnalysisSaysWhyTooManyBankersLeaveNoBet()
{
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    const analysis::AnalysisPane *pane = openAnalysis(form);
    QVERIFY(pane);
    const auto figure = [pane](const char *name) { return figureOf(*pane, name); };
    const QLabel *note = pane->findChild<QLabel *>(QStringLiteral("tooManyBankersNote"));
    QVERIFY(note);
    window.retype(form.vrntEdit(), QStringLiteral("2"));
    toggle(window, 0);
    toggle(window, 2);
    toggle(window, 4);
    QVERIFY(noteShown(form));
    QTRY_VERIFY(!pane->isStale());

    // No bet, but the stake typed is still the stake; the pane says why, as the window does.
    QCOMPARE(figure("bets"), QStringLiteral("0"));
    QCOMPARE(figure("totalStake"), QStringLiteral("20"));
    for (const char *name : {"stakePerBet", "totalReturn", "profit", "returnOnStake", "maxReturn", "breakEvenPossible"})
        QCOMPARE(figure(name), QString());
    QVERIFY(note->isVisible());
    QVERIFY(note->text().startsWith(QStringLiteral("Too many bankers")));
    QVERIFY(!pane->whatIfTable()->isVisible());

    toggle(window, 4);
    QTRY_COMPARE(figure("bets"), QStringLiteral("1"));
    QTRY_VERIFY(!pane->isStale());
    QVERIFY(!note->isVisible());
    QVERIFY(pane->whatIfTable()->isVisible());
    QVERIFY(recorder.messages.isEmpty());
}

QTEST_MAIN(tst_Bankers)
#include "tst_Bankers.moc"
