// The analysis pane: how it opens, where it sits, what it shows and how it keeps up with typing.
#include "analysis/AnalysisChart.h"
#include "analysis/AnalysisPane.h"
#include "analysis/AnalysisRunner.h"
#include "core/analysis/Analysis.h"
#include "core/walk/Covers.h"
#include "core/numbers/NumberText.h"
#include "cli/ReportCommand.h"
#include "analysis/WhatIfTable.h"
#include "tests/support/WindowDriver.h"

#include <QAbstractAxis>
#include <QAccessible>
#include <QChart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLegend>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

namespace {

// Generous: a computation at 24 events, 12 per bet, in a debug or sanitizer build.
constexpr int FreshTimeout = 60000;

// Converts the core's std::string texts to QString, so that they compare directly with the label
// and model texts in QCOMPARE.
QString qtext(const std::string &text) { return QString::fromStdString(text); }

// Names the window's direct child widgets in the order of its child list. Comparing the list
// before and after the pane has opened and closed shows whether anything was left behind.
QStringList directChildNames(const QWidget &widget)
{
    QStringList names;
    for (const QWidget *child : widget.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        names << child->objectName();
    return names;
}

// The controls the Tab key visits, in order, from the events grid round to it again.
QStringList tabOrder(const QWidget &window)
{
    QStringList names;
    // The walk starts and ends at the events grid, found by its object name "Grid".
    const QWidget *first = window.findChild<QWidget *>(QStringLiteral("Grid"));
    const QWidget *widget = first;
    // A do-while loop, so the grid itself is tested before the stop check. A control counts only
    // if it takes Tab focus, would be visible, is enabled and is a direct child of the window, so
    // the editors inside the grids drop out. The loop stops when the focus chain comes back round
    // to the grid.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(&window) && widget->isEnabled()
            && widget->parentWidget() == &window)
            names << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != first);
    return names;
}

QStringList accessibleChildren(QWidget &widget)
{
    QStringList names;
    // The window's accessible interface gives what a screen reader finds: one name for each of its
    // accessible children.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&widget);
    for (int i = 0; i < window->childCount(); ++i)
        names << window->child(i)->text(QAccessible::Name);
    return names;
}

// Each figure is a QLabel found by its object name, and the figure is the label's text.
QString figure(const analysis::AnalysisPane &pane, const char *name)
{
    return pane.findChild<QLabel *>(QString::fromLatin1(name))->text();
}

QStringList tableRow(const analysis::AnalysisPane &pane, int row)
{
    QStringList texts;
    // Reads the model rather than the painted cells. Each cell gives its display text, so an empty
    // cell gives "", as in the worked case's lost-events columns.
    const QAbstractItemModel *model = pane.whatIfTable()->model();
    for (int column = 0; column < model->columnCount(); ++column)
        texts << model->index(row, column).data().toString();
    return texts;
}

// Gives the keyboard back to the window, where a desktop leaves it when the pane opens: the
// offscreen platform activates every window it shows.
void activate(QWidget &window)
{
    window.activateWindow();
    // Only warns. Under init's failOnWarning, though, this warning fails the running test and says
    // why.
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("The window did not become active");
}

// Opens the pane from its key and waits for its first figures, the keyboard in the window.
analysis::AnalysisPane *openAndWait(test::Window &window)
{
    // The key is pressed on the window itself, not on one of its controls.
    QTest::keyClick(&window.form, analysis::AnalysisKey);
    analysis::AnalysisPane *pane = window.form.analysisPane();
    // Waits for the pane to become active first, so the window's activation that follows comes
    // after it. A null pane is left for the caller's QVERIFY.
    if (pane && !QTest::qWaitForWindowActive(pane))
        qWarning("The pane did not open");
    activate(window.form);
    // The pane is stale until its first result arrives. FreshTimeout bounds the wait even for the
    // largest computations.
    if (pane && !QTest::qWaitFor([pane] { return !pane->isStale(); }, FreshTimeout))
        qWarning("The pane's figures did not arrive");
    return pane;
}

} // namespace

// Each case builds its own test::Window and, where it checks messages, its own MessageRecorder, so
// nothing carries over from one case to the next. init runs before every case.
class tst_AnalysisPane : public QObject {
    Q_OBJECT
private slots:
    // Any warning fails, but the offscreen platform's own: it cannot raise a window, which showing
    // a tool window asks of it.
    void init() { QTest::failOnWarning(QRegularExpression("^(?!This plugin does not support raise\\(\\)$)")); }

    void closedPaneLeavesTheWindowAsItWas();
    void opens_data();
    void opens();
    void keyMovesTheKeyboardBetweenTheWindows();
    void escapeInTheWindowClosesThePane_data();
    void escapeInTheWindowClosesThePane();
    void staysOutOfTheWay_data();
    void staysOutOfTheWay();
    void everyFigureIsOnTheScreen();
    void showsTheFiguresOfAWorkedCase();
    void everyFigureIsTheReports_data();
    void everyFigureIsTheReports();
    void followsTypingAndEvents();
    void newerInputSupersedesARunningComputation();
    void runnerDeliversOnlyTheNewestResult();
    void emptyEditsShowWhatCanBeShown();
    void anEmptyNumberOfEventsShowsTheWindowsSystem();
    void negativeOddsShowTheNote();
    void anEmptyChartShowsOnlyItsTitle_data();
    void anEmptyChartShowsOnlyItsTitle();
    void separatorFollowsTheLocale();
    void screenReadersHearWhatEachFigureIs();
};

void tst_AnalysisPane::closedPaneLeavesTheWindowAsItWas()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    const QStringList before{"Grid",   "vrnt",    "Label2",       "strok",      "Label4",     "Label3",
                             "WWW",    "Button1", "Label5",       "Summ",       "Label6",     "Label7",
                             "Label8", "GridV",   "analysisLink", "SlipButton", "sizesButton"}; // the one control the sizes add, last and outside the tab order
    // Before the pane has ever opened, the window has exactly these direct children, in this
    // order.
    QCOMPARE(directChildNames(form), before);
    QCOMPARE(form.size(), QSize(512, 445));
    // Of all the children, only these six are reached by Tab. The link and the sizes button are
    // outside the tab order.
    QCOMPARE(tabOrder(form), (QStringList{"Grid", "vrnt", "strok", "Summ", "Button1", "GridV"}));
    QCOMPARE(form.analysisLinkLabel()->focusPolicy(), Qt::NoFocus);
    QVERIFY(!form.analysisPane());
    const QStringList accessibleBefore = accessibleChildren(form);
    // There is one accessible child for each direct child widget, and one of them is named
    // "Analysis".
    QCOMPARE(accessibleBefore.size(), before.size());
    QVERIFY(accessibleBefore.contains(QStringLiteral("Analysis")));

    // The link sits at the right of "Full enumeration", inside the window, clear of the grid.
    const QRect link = form.analysisLinkLabel()->geometry();
    // The link's top matches the "Full enumeration" label's top, and its left edge lies past that
    // label's right edge.
    QCOMPARE(link.y(), form.label8()->y());
    QVERIFY(link.left() > form.label8()->geometry().right());
    QVERIFY(form.rect().contains(link));
    QVERIFY(!link.intersects(form.gridV()->geometry()));
    // Every other visible direct child must stay clear of the link. Hidden controls may overlap
    // it, and the failure message names the control.
    for (const QWidget *control : form.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        QVERIFY2(control == form.analysisLinkLabel() || !control->isVisible() || !link.intersects(control->geometry()),
                 qPrintable(control->objectName()));
    // The tooltip names the key in the platform's own text, so it reads as the menus show it.
    QVERIFY(form.analysisLinkLabel()->toolTip().contains(
        QKeySequence(analysis::AnalysisKey).toString(QKeySequence::NativeText)));

    // Opened and closed again, the pane leaves nothing behind.
    QTest::keyClick(&form, analysis::AnalysisKey);
    QVERIFY(form.analysisPane());
    form.analysisPane()->close();
    // The window's pointer to the pane clears only after events have been processed, so the check
    // retries.
    QTRY_VERIFY(!form.analysisPane());
    QCOMPARE(directChildNames(form), before);
    QCOMPARE(accessibleChildren(form), accessibleBefore);
    // The window's size stays as it was before the pane opened.
    QCOMPARE(form.size(), QSize(512, 445));
}

void tst_AnalysisPane::opens_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("from the link") << false;
    QTest::newRow("from the key") << true;
}

void tst_AnalysisPane::opens()
{
    QFETCH(bool, byKey);
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    if (byKey) {
        // The key is sent to the stake edit, one of the window's controls, and not to the window,
        // so the key still has to reach the window's shortcut from a control.
        QTest::keyClick(form.summ(), analysis::AnalysisKey); // from any control of the window
    } else {
        // Clicks the middle of the link label.
        QTest::mouseClick(form.analysisLinkLabel(), Qt::LeftButton, {}, form.analysisLinkLabel()->rect().center());
    }
    analysis::AnalysisPane *pane = form.analysisPane();
    QVERIFY(pane);
    QVERIFY(pane->isVisible());
    // The pane is its own top-level tool window, not a widget inside the window.
    QVERIFY(pane->isWindow());
    QCOMPARE(pane->windowType(), Qt::Tool);
    QVERIFY(pane->testAttribute(Qt::WA_ShowWithoutActivating)); // typing goes on in the window

    // Opening again brings the same pane to the front; Escape in the pane closes it.
    QTest::mouseClick(form.analysisLinkLabel(), Qt::LeftButton, {}, form.analysisLinkLabel()->rect().center());
    QCOMPARE(form.analysisPane(), pane);
    QTest::keyClick(pane, Qt::Key_Escape);
    QTRY_VERIFY(!form.analysisPane());
    // No message reached the recorder while the pane opened and closed.
    QVERIFY(recorder.messages.isEmpty());
}

void tst_AnalysisPane::keyMovesTheKeyboardBetweenTheWindows()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    QTest::keyClick(&form, analysis::AnalysisKey);
    analysis::AnalysisPane *pane = form.analysisPane();
    QVERIFY(pane);
    // Waits for the offscreen platform's activation of the pane before handing the keyboard back
    // to the window.
    QVERIFY(QTest::qWaitForWindowActive(pane));
    activate(form);
    // With the window active, the key makes the pane the active window.
    QTest::keyClick(&form, analysis::AnalysisKey);
    QTRY_COMPARE(QApplication::activeWindow(), pane);
    // The same key, pressed in the pane's table, gives the keyboard back to the window. The pane
    // stays open and is the same object.
    QTest::keyClick(pane->whatIfTable(), analysis::AnalysisKey);
    QTRY_COMPARE(QApplication::activeWindow(), &form);
    QCOMPARE(form.analysisPane(), pane);
}

void tst_AnalysisPane::escapeInTheWindowClosesThePane_data()
{
    // For the events grid, the row names a column rather than an object: "odds" or "outcome" opens
    // that column's editor.
    QTest::addColumn<QString>("control"); // an object name, or the events grid's column: "odds", "outcome"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("firstEscapeCloses");
    // clang-format off
    QTest::newRow("the combinations grid") << "GridV" << QString() << true;
    QTest::newRow("the Calc button") << "Button1" << QString() << true;
    QTest::newRow("a number edit as it was") << "Summ" << QString() << true;
    // With "35" typed, the first Escape restores the stake edit's text, and only a second Escape
    // closes the pane.
    QTest::newRow("a number edit with typed text: undone first") << "Summ" << "35" << false;
    QTest::newRow("an events grid's editor as it was") << "odds" << QString() << true;
    QTest::newRow("an events grid's editor with typed text: cancelled first") << "odds" << "4" << false;
    QTest::newRow("the pick list's editor with typed text: cancelled first") << "outcome" << "-" << false;
    // clang-format on
}

void tst_AnalysisPane::escapeInTheWindowClosesThePane()
{
    QFETCH(QString, control);
    QFETCH(QString, typed);
    QFETCH(bool, firstEscapeCloses);
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    QTest::keyClick(&form, analysis::AnalysisKey);
    const QPointer<analysis::AnalysisPane> pane = form.analysisPane();
    QVERIFY(pane);
    activate(form); // where the key leaves the keyboard on a desktop
    // The two grid columns are told apart from the object names here, because they are checked
    // against the grid's cells later.
    const bool inTheGrid = control == u"odds" || control == u"outcome";
    QVERIFY(window.focusOn(control));
    const QString stake = form.summ()->text();
    // An empty `typed` types nothing, so Escape goes to the control as it was.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    if (!firstEscapeCloses) {
        // The control had a use for Escape: what was typed is gone, and the pane stays.
        QVERIFY(pane && pane->isVisible());
        if (inTheGrid)
            QCOMPARE(window.editorText(), window.grid(1, control == u"odds" ? 1 : 2));
        else
            QCOMPARE(form.summ()->text(), stake);
        // The second Escape finds no further use in the control and closes the pane.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
    // The QPointer clears only when the pane object is destroyed, so this waits for the pane to be
    // deleted and not just hidden.
    QTRY_VERIFY(!pane);
    // Once the pane has closed, the keyboard is left in the window.
    QCOMPARE(QApplication::activeWindow(), &form);
    QVERIFY(recorder.messages.isEmpty());
}

void tst_AnalysisPane::staysOutOfTheWay_data()
{
    // The offscreen screen is 800 pixels wide: too narrow for both windows side by side.
    QTest::addColumn<QPoint>("windowAt");
    QTest::addColumn<QString>("side");
    // "inside" expects the pane at the left edge of the screen's available area, with the window
    // left where it stands.
    QTest::newRow("too narrow for both: inside the screen, at the side with more room") << QPoint(241, 232) << "inside";
    // At x = 720 on the 800-pixel screen the window runs past the right edge, so only the left
    // side has room for the pane.
    QTest::newRow("room at the left only: at the left") << QPoint(720, 10) << "left";
}

void tst_AnalysisPane::staysOutOfTheWay()
{
    QFETCH(QPoint, windowAt);
    QFETCH(QString, side);
    test::Window window;
    ui::TForm1 &form = window.form;
    form.move(windowAt);
    QTest::keyClick(&form, analysis::AnalysisKey);
    const analysis::AnalysisPane *pane = form.analysisPane();
    QVERIFY(pane);
    const QRect paneFrame = pane->frameGeometry();
    QCOMPARE(form.size(), QSize(512, 445));
    // The window is never moved, whether or not a side has room.
    QCOMPARE(form.pos(), windowAt); // on a screen too narrow for both, or with room, the window stays
    QVERIFY(form.screen()->availableGeometry().contains(paneFrame));
    if (side == u"inside") {
        // In the "inside" case only the left edge is checked, and the overlap checks below are
        // skipped.
        QCOMPARE(paneFrame.left(), form.screen()->availableGeometry().left());
        return;
    }
    QVERIFY(!paneFrame.intersects(form.frameGeometry()));
    // The grids are mapped to global coordinates, because the pane's frame is in screen
    // coordinates.
    for (const QWidget *grid : {static_cast<const QWidget *>(form.grid()), static_cast<const QWidget *>(form.gridV())})
        QVERIFY(!paneFrame.intersects(QRect(grid->mapToGlobal(QPoint(0, 0)), grid->size())));
    // Beside the window, top edges level.
    QCOMPARE(paneFrame.top(), form.frameGeometry().top());
    if (side == u"right")
        QCOMPARE(paneFrame.left(), form.frameGeometry().right() + 1 + 8);
    else
        QCOMPARE(paneFrame.right(), form.frameGeometry().left() - 1 - 8);
}

// Run on the offscreen platform's screen, and by CTest again on screens of 1280 x 1024 and
// 1366 x 768: wherever the window stands, the whole pane is on the screen, and where the screen
// holds both side by side the pane covers nothing of the window, which moves (sideways only)
// when neither of its sides has room.
void tst_AnalysisPane::everyFigureIsOnTheScreen()
{
    test::Window window(false);
    ui::TForm1 &form = window.form;
    const QRect screen = form.screen()->availableGeometry();
    const QSize windowSize = form.frameGeometry().size();
    constexpr int Gap = 8;
    // Rows of positions step by a seventh of the screen's height, as long as half the window stays
    // above the bottom. Columns start with a third of the window off the left edge and end with a
    // third off the right, stepping by an eleventh of the width. On the 800-pixel offscreen screen
    // that step is 72 pixels.
    for (int y = screen.top(); y <= screen.bottom() - windowSize.height() / 2; y += screen.height() / 7) {
        for (int x = screen.left() - windowSize.width() / 3; x <= screen.right() - windowSize.width() * 2 / 3;
             x += screen.width() / 11) {
            // This text goes into every failure message, so a failure names the position that
            // broke.
            const QByteArray where = QStringLiteral("window at %1, %2").arg(x).arg(y).toLatin1();
            form.move(x, y);
            const QRect before = form.frameGeometry();
            form.openAnalysis(false);
            const QPointer<analysis::AnalysisPane> pane = form.analysisPane();
            QVERIFY2(pane, where.constData());
            const QRect paneFrame = pane->frameGeometry();
            QVERIFY2(screen.contains(paneFrame), where.constData());
            const QRect after = form.frameGeometry();
            QVERIFY2(after.top() == before.top(), where.constData());
            // Tells whether a pane of this width, with its left edge at `left`, lies wholly inside
            // the screen across its width.
            const auto fits
                = [&](int left) { return left >= screen.left() && left + paneFrame.width() - 1 <= screen.right(); };
            // There are two candidates: on the right, starting Gap pixels after the window; on the
            // left, ending at `before.left() - Gap - 1`, the same edges that are checked below.
            const bool room = fits(before.right() + 1 + Gap) || fits(before.left() - Gap - paneFrame.width());
            // When the screen is wide enough for both windows side by side, the pane never
            // overlaps the window. The window stays put exactly when one side had room; otherwise
            // it moves but stays on the screen.
            if (before.width() + Gap + paneFrame.width() <= screen.width()) {
                QVERIFY2(!paneFrame.intersects(after), where.constData());
                QVERIFY2((after == before) == room, where.constData());
                QVERIFY2(room || (after.left() >= screen.left() && after.right() <= screen.right()), where.constData());
                QVERIFY2(paneFrame.left() == after.right() + 1 + Gap || paneFrame.right() == after.left() - 1 - Gap,
                         where.constData());
            } else {
                // On a screen too narrow for both windows, the window never moves.
                QVERIFY2(after == before, where.constData());
            }
            // The top edges must be level only where the pane, started at the window's top, would
            // still end above the screen's bottom.
            if (before.top() + paneFrame.height() - 1 <= screen.bottom())
                QVERIFY2(paneFrame.top() == before.top(), where.constData()); // top edges level where they fit
            pane->close();
            // Waits for the pane to be destroyed, so the next position opens a fresh pane.
            QTRY_VERIFY(!pane);
        }
    }
}

void tst_AnalysisPane::showsTheFiguresOfAWorkedCase()
{
    // Two of three events at 1.10, 1.20 and 5.00, stake 3: one per bet. The bets return 1.32,
    // 5.5 and 6; with one event lost the greatest return is 6 (1.10 lost) and the least 1.32
    // (5.00 lost), so a profit is possible with two winners and certain only with all three.
    test::MessageRecorder recorder;
    test::Window window;
    analysis::AnalysisPane *pane = openAndWait(window);
    QVERIFY(pane);
    // Sets three events, two per bet and a stake of 3.
    window.retype(window.form.strokEdit(), QStringLiteral("3"));
    window.retype(window.form.vrntEdit(), QStringLiteral("2"));
    window.retype(window.form.summ(), QStringLiteral("3"));
    const QStringList odds{"1.10", "1.20", "5.00"};
    // Odds go into column 1 of the first three rows.
    for (int row = 0; row < 3; ++row)
        window.typeInCell(row, 1, odds[row]);
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);

    // There are C(3,2) = 3 bets, and 3 / 3 = 1 stake per bet. The return is 1.32 + 5.5 + 6 =
    // 12.82, giving a profit of 12.82 − 3 = 9.82, and 9.82 / 3 = 327.333%.
    QCOMPARE(figure(*pane, "bets"), QStringLiteral("3"));
    QCOMPARE(figure(*pane, "stakePerBet"), QStringLiteral("1"));
    QCOMPARE(figure(*pane, "totalStake"), QStringLiteral("3"));
    QCOMPARE(figure(*pane, "totalReturn"), QStringLiteral("12.82"));
    QCOMPARE(figure(*pane, "profit"), QStringLiteral("9.82"));
    QCOMPARE(figure(*pane, "returnOnStake"), QStringLiteral("327.333%"));
    QCOMPARE(figure(*pane, "maxReturn"), QStringLiteral("12.82"));
    QCOMPARE(figure(*pane, "breakEvenPossible"), QStringLiteral("2 winning events"));
    QCOMPARE(figure(*pane, "breakEvenCertain"), QStringLiteral("3 winning events"));

    // There is one row for each number of losing events, from 0 to 3, so events + 1 rows.
    QCOMPARE(pane->whatIfTable()->rowCount(), 4);
    // Losing; least return, profit, lost events, bets won; greatest return, profit, lost events, bets won.
    QCOMPARE(tableRow(*pane, 0), (QStringList{"0", "12.82", "9.82", "", "3", "12.82", "9.82", "", "3"}));
    // With one event lost, the least return is 1.32 (event 3 lost, one bet still won) and the
    // greatest is 6 (event 1 lost), giving a profit of 6 − 3 = 3.
    QCOMPARE(tableRow(*pane, 1), (QStringList{"1", "1.32", "-1.68", "3", "1", "6", "3", "1", "1"}));
    // With two events lost, every pair contains a lost event, so nothing is returned and the
    // profit is −3.
    QCOMPARE(tableRow(*pane, 2), (QStringList{"2", "0", "-3", "2, 3", "0", "0", "-3", "1, 2", "0"}));
    QCOMPARE(tableRow(*pane, 3), (QStringList{"3", "0", "-3", "1, 2, 3", "0", "0", "-3", "1, 2, 3", "0"}));

    // The chart draws the same returns, one pair of bars for each number of losing events.
    const QList<qreal> least = pane->chart()->leastReturns();
    const QList<qreal> greatest = pane->chart()->greatestReturns();
    QCOMPARE(least.size(), 4);
    QCOMPARE(greatest.size(), 4);
    // Formatted with '.' as the separator, like the pane in the C locale.
    QCOMPARE(qtext(core::totalText(least[1], '.')), QStringLiteral("1.32"));
    QCOMPARE(qtext(core::totalText(greatest[1], '.')), QStringLiteral("6"));
    QCOMPARE(greatest[3], 0.0);

    // The outcome of the last event as lost changes the return as entered, not the what-if table.
    window.typeInCell(2, 2, QStringLiteral("-"));
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);
    // Only the 1.10 × 1.20 bet still wins: 1.32 returned, 1.32 − 3 = −1.68, and −1.68 / 3 = −56%.
    QCOMPARE(figure(*pane, "totalReturn"), QStringLiteral("1.32"));
    QCOMPARE(figure(*pane, "profit"), QStringLiteral("-1.68"));
    QCOMPARE(figure(*pane, "returnOnStake"), QStringLiteral("-56%"));
    QCOMPARE(figure(*pane, "maxReturn"), QStringLiteral("12.82"));
    // The what-if rows stay as they were, since they do not depend on the outcomes entered.
    QCOMPARE(tableRow(*pane, 1), (QStringList{"1", "1.32", "-1.68", "3", "1", "6", "3", "1", "1"}));
    QTest::mouseClick(window.form.button1(), Qt::LeftButton); // the window's total waits for Calc
    // After Calc, the window's total label and the pane agree.
    QCOMPARE(figure(*pane, "totalReturn"), window.form.label7()->text());
    QVERIFY(recorder.messages.isEmpty());
}

void tst_AnalysisPane::everyFigureIsTheReports_data()
{
    QTest::addColumn<int>("events");
    // A nonzero value is passed as given to chooseSizes along with the number of events.
    QTest::addColumn<quint32>("sizes"); // 0: one size of 3
    QTest::addColumn<bool>("perBet");
    QTest::addColumn<QString>("stake");
    QTest::addColumn<QStringList>("reportArguments");
    QTest::addColumn<QString>("totalStake"); // worked out by hand
    // clang-format off
    QTest::newRow("one size, the total") << 6 << 0u << false << "20" << QStringList{} << "20";
    // A Yankee on four events is C(4,2) + C(4,3) + C(4,4) = 6 + 4 + 1 = 11 bets, and 11 × 1 = 11.
    QTest::newRow("a Yankee, a stake per bet") << 4 << core::sizesFrom(2, 4) << true << "1"
                                               << QStringList{"--cover", "yankee"} << "11";
    // Adding the four singles to the Yankee gives 15 bets, and 15 × 10 = 150.
    QTest::newRow("a Lucky 15, a stake per bet") << 4 << core::sizesFrom(1, 4) << true << "10"
                                                 << QStringList{"--cover", "lucky15"} << "150";
    // 16,777,215 bets of 20.
    QTest::newRow("every size of 24, a stake per bet") << 24 << core::sizesFrom(1, 24) << true << "20"
                                                       << QStringList{"--events", "24", "--sizes", "1-24"}
                                                       << "3.35544E0008";
    // clang-format on
}

void tst_AnalysisPane::everyFigureIsTheReports()
{
    QFETCH(int, events);
    QFETCH(quint32, sizes);
    QFETCH(bool, perBet);
    QFETCH(QString, stake);
    QFETCH(QStringList, reportArguments);
    QFETCH(QString, totalStake);
    test::MessageRecorder recorder;
    test::Window window(false); // a model tester would visit every one of 16,777,215 rows
    ui::TForm1 &form = window.form;
    analysis::AnalysisPane *pane = openAndWait(window);
    QVERIFY(pane);
    // With sizes 0, the window's own sizes are left as they are.
    if (sizes != 0)
        form.chooseSizes(events, sizes);
    if (perBet)
        form.chooseStakeBasis(core::StakeBasis::PerBet);
    window.retype(form.summ(), stake);
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);

    // The same system and stake on the command line: the window's start values and these options.
    QStringList arguments{"sorvanta", "--report", "--stake", stake};
    if (perBet)
        arguments << "--stake-mode"
                  << "per-bet";
    QString json;
    QString errors;
    QTextStream out(&json);
    QTextStream error(&errors);
    // The report writes JSON to `out` and any errors to `error`, both into strings.
    QCOMPARE(cli::runReport(arguments + reportArguments, out, error), cli::ExitStatus::Done);
    out.flush();
    const QJsonObject report = QJsonDocument::fromJson(json.toUtf8()).object();
    // A report that failed to parse gives an empty object, and the error text becomes the failure
    // message.
    QVERIFY2(!report.isEmpty(), qPrintable(errors));

    // Formats the report's number with the same money formatting the pane uses, so the strings can
    // be compared exactly.
    const auto money = [&report](const char *key) {
        return qtext(core::moneyText(report.value(QLatin1StringView(key)).toDouble(), '.'));
    };
    QCOMPARE(figure(*pane, "totalStake"), totalStake);
    QCOMPARE(figure(*pane, "bets"), qtext(core::integerText(report.value("bets").toInteger())));
    for (const char *key : {"stakePerBet", "totalStake", "totalReturn", "profit", "maxReturn"})
        QCOMPARE(figure(*pane, key), money(key));
    QCOMPARE(figure(*pane, "returnOnStake"), qtext(core::percentText(report.value("returnOnStake").toDouble(), '.')));
    const QJsonObject breakEven = report.value("breakEven").toObject();
    for (const auto &[name, key] :
         {std::pair{"breakEvenPossible", "possible"}, std::pair{"breakEvenCertain", "certain"}}) {
        const QJsonValue winners = breakEven.value(QLatin1StringView(key));
        // A null value means no number of winners gives a profit. Otherwise "winning event" takes
        // an "s" for any count but 1.
        const QString expected = winners.isNull()
            ? QStringLiteral("no number of winners")
            : QStringLiteral("%1 winning event%2").arg(winners.toInt()).arg(winners.toInt() == 1 ? "" : "s");
        QCOMPARE(figure(*pane, name), expected);
    }
    // The chart's dashed line stands at the total stake too.
    const QList<QPointF> line = pane->chart()->stakeLine();
    // The stake line is drawn from two points, both at the report's total stake.
    QCOMPARE(line.size(), 2);
    for (const QPointF &end : line)
        QCOMPARE(end.y(), report.value("totalStake").toDouble());
    QVERIFY(recorder.messages.isEmpty());
}

void tst_AnalysisPane::followsTypingAndEvents()
{
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    analysis::AnalysisPane *pane = openAndWait(window);
    QVERIFY(pane);
    QCOMPARE(figure(*pane, "totalReturn"), form.label7()->text());

    // Waits for fresh figures, then runs the core analysis on the window's current input and
    // requires the pane to show the same result.
    const auto expectFiguresOf = [&](const char *what) {
        QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);
        const std::optional<core::Analysis> expected = core::analyse(form.analysisInput());
        QVERIFY2(expected, what);
        QVERIFY2(pane->analysis(), what);
        QCOMPARE(figure(*pane, "bets"), qtext(core::integerText(expected->bets)));
        QCOMPARE(figure(*pane, "totalReturn"), qtext(core::moneyText(expected->totalReturn, '.')));
        QCOMPARE(figure(*pane, "maxReturn"), qtext(core::moneyText(expected->maxReturn, '.')));
        QCOMPARE(pane->whatIfTable()->rowCount(), static_cast<int>(expected->whatIf.size()));
        for (std::size_t j = 0; j < expected->whatIf.size(); ++j) {
            // The doubles are compared exactly: the chart must hold the same values the core
            // computes for this input.
            QCOMPARE(pane->chart()->leastReturns().at(static_cast<int>(j)), *expected->whatIf[j].minReturn);
            QCOMPARE(pane->chart()->greatestReturns().at(static_cast<int>(j)), *expected->whatIf[j].maxReturn);
        }
    };

    const QWidget *maxReturn = pane->findChild<QLabel *>(QStringLiteral("maxReturn"));
    const QString before = figure(*pane, "maxReturn");
    window.retype(form.vrntEdit(), QStringLiteral("2"));
    // The pane goes stale at once, in the same call as the edit, before any result can arrive.
    QVERIFY(pane->isStale());
    QVERIFY(!maxReturn->isEnabled()); // greyed until the fresh figures arrive
    expectFiguresOf("after typing the events per bet");
    QVERIFY(maxReturn->isEnabled());
    QVERIFY(figure(*pane, "maxReturn") != before);

    window.retype(form.vrntEdit(), QStringLiteral("5"));
    window.retype(form.strokEdit(), QStringLiteral("4")); // lowers k to 4 as well
    // With four events and four per bet, there is C(4,4) = 1 bet.
    expectFiguresOf("after lowering the number of events below k");
    QCOMPARE(pane->analysis()->eventCount, 4);
    QCOMPARE(pane->analysis()->perBet, 4);
    QCOMPARE(figure(*pane, "bets"), QStringLiteral("1"));
    window.retype(form.vrntEdit(), QStringLiteral("2"));
    window.retype(form.strokEdit(), QStringLiteral("9"));
    expectFiguresOf("after typing the number of events");
    QCOMPARE(pane->analysis()->eventCount, 9);
    window.retype(form.summ(), QStringLiteral("55.5"));
    expectFiguresOf("after typing the stake");
    // Enters odds in column 1 of row 4.
    window.typeInCell(4, 1, QStringLiteral("3.75"));
    QVERIFY(pane->isStale());
    expectFiguresOf("after entering odds");
    // Enters a lost outcome in column 2 of row 1.
    window.typeInCell(1, 2, QStringLiteral("-"));
    expectFiguresOf("after entering an outcome");
    QVERIFY(recorder.messages.isEmpty());
}

void tst_AnalysisPane::newerInputSupersedesARunningComputation()
{
    test::MessageRecorder recorder;
    test::Window window(false);
    ui::TForm1 &form = window.form;
    // 24 events with 12 per bet makes a long computation, giving the later edits one to overtake.
    window.retype(form.strokEdit(), QStringLiteral("24"));
    window.retype(form.vrntEdit(), QStringLiteral("12"));
    analysis::AnalysisPane *pane = openAndWait(window);
    QVERIFY(pane);
    QVERIFY(!pane->isStale());

    // Counts each time the pane shows a set of figures.
    QSignalSpy shown(pane, &analysis::AnalysisPane::figuresShown);
    // Two edits in quick succession; the pane stays stale through both.
    window.retype(form.vrntEdit(), QStringLiteral("11"));
    QVERIFY(pane->isStale());
    window.retype(form.vrntEdit(), QStringLiteral("10"));
    QVERIFY(pane->isStale());
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);
    QCOMPARE(shown.count(), 1); // the figures for k = 11 never reached the screen

    const std::optional<core::Analysis> expected = core::analyse(form.analysisInput());
    QVERIFY(expected);
    QCOMPARE(expected->perBet, 10);
    QCOMPARE(pane->analysis()->perBet, 10);
    QCOMPARE(pane->analysis()->bets, expected->bets);
    // C(24,10) = 1,961,256 bets.
    QCOMPARE(figure(*pane, "bets"), QStringLiteral("1961256"));
    QCOMPARE(figure(*pane, "maxReturn"), qtext(core::moneyText(expected->maxReturn, '.')));
    // 25 rows, one for each number of losing events from 0 to 24.
    QCOMPARE(pane->whatIfTable()->rowCount(), 25);
    for (int j = 0; j <= 24; ++j) {
        const core::WhatIfRow &row = expected->whatIf[static_cast<std::size_t>(j)];
        // Only the least and greatest return columns are compared, each formatted as money.
        QCOMPARE(tableRow(*pane, j).at(analysis::WhatIfTable::LeastReturn), qtext(core::moneyText(row.minReturn, '.')));
        QCOMPARE(tableRow(*pane, j).at(analysis::WhatIfTable::GreatestReturn),
                 qtext(core::moneyText(row.maxReturn, '.')));
    }
    QVERIFY(recorder.messages.isEmpty());
}

void tst_AnalysisPane::runnerDeliversOnlyTheNewestResult()
{
    analysis::AnalysisRunner runner;
    QSignalSpy finished(&runner, &analysis::AnalysisRunner::finished);
    // A stake of 20 on 24 events with 12 per bet, a heavy request, so it is still running when the
    // next one comes.
    core::Ticket first{.stake = 20.0};
    first.n = 24;
    first.k = 12;
    core::Ticket cancelled = first;
    cancelled.k = 4;
    core::Ticket last = first;
    last.k = 5;
    last.stake = 7.5;

    runner.request(first);
    QVERIFY(runner.busy());
    // The newer request replaces the first, and cancel then drops it, leaving the runner idle at
    // once.
    runner.request(cancelled);
    runner.cancel();
    QVERIFY(!runner.busy());
    runner.request(last);
    QTRY_VERIFY_WITH_TIMEOUT(!runner.busy(), FreshTimeout);
    // Exactly one result arrives, and it belongs to the last request: 5 per bet and a stake of
    // 7.5.
    QCOMPARE(finished.count(), 1);
    const auto analysis = finished.at(0).at(0).value<core::Analysis>();
    QCOMPARE(analysis.perBet, 5);
    QCOMPARE(analysis.stake, core::Money(7.5));
    QCOMPARE(analysis.maxReturn, core::analyse(last)->maxReturn);
}

void tst_AnalysisPane::emptyEditsShowWhatCanBeShown()
{
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    analysis::AnalysisPane *pane = openAndWait(window);
    QVERIFY(pane);

    window.retype(form.summ(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);
    // Without a stake the number of bets is still shown, but the money figures are left empty.
    QCOMPARE(figure(*pane, "bets"), QStringLiteral("20"));
    QCOMPARE(figure(*pane, "totalStake"), QString());
    QCOMPARE(figure(*pane, "profit"), QString());
    QVERIFY(recorder.messages.isEmpty());

    // An empty events-per-bet edit brings the window's own report once; the pane adds none.
    window.retype(form.summ(), QStringLiteral("20"));
    window.retype(form.vrntEdit(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);
    // With no events per bet, there are 0 bets and the table has no rows.
    QCOMPARE(figure(*pane, "bets"), QStringLiteral("0"));
    QCOMPARE(pane->whatIfTable()->rowCount(), 0);
    // Exactly one message is recorded, and it comes from the window.
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.front().text,
             QStringLiteral("Could not convert variant of type (Null) into type (Integer)"));
}

void tst_AnalysisPane::anEmptyNumberOfEventsShowsTheWindowsSystem()
{
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    analysis::AnalysisPane *pane = openAndWait(window);
    QVERIFY(pane);
    // Waits for fresh figures and checks that the window and the pane show the same number of
    // bets. The total return is compared only when there is at least one bet.
    const auto expectTheWindowsFigures = [&](const char *what, const QString &bets) {
        QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);
        QVERIFY2(form.label3()->text() == bets, what);
        QVERIFY2(figure(*pane, "bets") == bets, what);
        if (form.label3()->text() != QStringLiteral("0"))
            QVERIFY2(figure(*pane, "totalReturn") == form.label7()->text(), what);
    };

    // Emptied, the number of events leaves the window its last system, and the pane shows it too.
    window.retype(form.strokEdit(), QStringLiteral("5"));
    // Five events give ten bets.
    expectTheWindowsFigures("five events", QStringLiteral("10"));
    window.retype(form.strokEdit(), QString());
    expectTheWindowsFigures("the number of events emptied", QStringLiteral("10"));
    window.typeInCell(0, 1, QStringLiteral("2"));
    // Calc with no number of events ends the system, leaving 0 bets in the window and in the pane.
    QTest::mouseClick(form.button1(), Qt::LeftButton); // the window's total waits for Calc, which ends its system
    expectTheWindowsFigures("Calc without a number of events", QStringLiteral("0"));
    window.retype(form.strokEdit(), QStringLiteral("6"));
    expectTheWindowsFigures("six events", QStringLiteral("20"));
    window.retype(form.strokEdit(), QString());
    // A change of stake recalculates as well, and with no number of events it also leaves 0 bets.
    window.retype(form.summ(), QStringLiteral("30")); // a stake recalculates, without a number of events
    expectTheWindowsFigures("a stake without a number of events", QStringLiteral("0"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_AnalysisPane::negativeOddsShowTheNote()
{
    test::MessageRecorder recorder;
    test::Window window;
    analysis::AnalysisPane *pane = openAndWait(window);
    QVERIFY(pane);
    const QLabel *note = pane->findChild<QLabel *>(QStringLiteral("negativeOddsNote"));
    QVERIFY(!note->isVisible());
    QVERIFY(pane->whatIfTable()->isVisible());

    // Key_Down commits the cell by moving to the next row.
    window.typeInCell(2, 1, QStringLiteral("-2"), Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);
    QVERIFY(note->isVisible());
    // The note's text is the core's own constant.
    QCOMPARE(note->text(), qtext(std::string(core::NegativeOddsNote)));
    // With negative odds the table is hidden and the chart has no returns.
    QVERIFY(!pane->whatIfTable()->isVisible());
    QVERIFY(pane->chart()->leastReturns().isEmpty());

    // Positive odds again bring the table back and hide the note.
    window.typeInCell(2, 1, QStringLiteral("2"), Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);
    QVERIFY(!note->isVisible());
    QVERIFY(pane->whatIfTable()->isVisible());
    QVERIFY(recorder.messages.isEmpty());
}

void tst_AnalysisPane::anEmptyChartShowsOnlyItsTitle_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("figures to draw") << QString() << true;
    // An empty stake or negative odds leave the chart with nothing to draw.
    QTest::newRow("an empty stake") << "stake" << false;
    QTest::newRow("negative odds") << "odds" << false;
}

void tst_AnalysisPane::anEmptyChartShowsOnlyItsTitle()
{
    QFETCH(QString, change);
    QFETCH(bool, drawn);
    test::Window window;
    analysis::AnalysisPane *pane = openAndWait(window);
    QVERIFY(pane);
    if (change == u"stake")
        window.retype(window.form.summ(), QString());
    else if (change == u"odds")
        window.typeInCell(2, 1, QStringLiteral("-2"));
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);
    // Without categories the losing-events axis would draw its title outside the plot, top left.
    const QChart *chart = pane->chart()->chart();
    // Both axes stay on the chart and are only hidden, together with the legend, when there is
    // nothing to draw.
    QCOMPARE(chart->axes().size(), 2);
    for (const QAbstractAxis *axis : chart->axes())
        QCOMPARE(axis->isVisible(), drawn);
    QCOMPARE(chart->legend()->isVisible(), drawn);
    QCOMPARE(pane->chart()->leastReturns().isEmpty(), !drawn);
    // The title is shown whether or not anything is drawn.
    QVERIFY(!chart->title().isEmpty());
}

void tst_AnalysisPane::separatorFollowsTheLocale()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    analysis::AnalysisPane *pane = openAndWait(window);
    QVERIFY(pane);
    // In the start locale the separator is '.'.
    QCOMPARE(figure(*pane, "totalReturn"), QStringLiteral("39.0625"));

    test::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // Tells the window the locale has changed, and the pane recomputes its figures.
    test::announceLocaleChange(form);
    QTRY_VERIFY_WITH_TIMEOUT(!pane->isStale(), FreshTimeout);
    QCOMPARE(figure(*pane, "totalReturn"), QStringLiteral("39,0625"));
    // The window's label, with its '.' swapped for ',', gives the pane's figure.
    QCOMPARE(figure(*pane, "totalReturn"), form.label7()->text().replace(QLatin1Char('.'), QLatin1Char(',')));
    QCOMPARE(tableRow(*pane, 0).at(analysis::WhatIfTable::GreatestReturn), QStringLiteral("39,0625"));
}

void tst_AnalysisPane::screenReadersHearWhatEachFigureIs()
{
    test::Window window;
    analysis::AnalysisPane *pane = openAndWait(window);
    QVERIFY(pane);

    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(pane->whatIfTable());
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("What if"));
    QVERIFY(table->tableInterface());
    // Seven rows, one for each number of losing events from 0 to 6.
    QCOMPARE(table->tableInterface()->rowCount(), 7);
    QCOMPARE(table->tableInterface()->columnCount(), int(analysis::WhatIfTable::ColumnCount));

    QStringList described;
    for (const char *name : {"bets", "stakePerBet", "totalStake", "totalReturn", "profit", "returnOnStake", "maxReturn",
                             "breakEvenPossible", "breakEvenCertain"}) {
        QAccessibleInterface *value
            = QAccessible::queryAccessibleInterface(pane->findChild<QLabel *>(QString::fromLatin1(name)));
        // The label's accessible name is the figure itself, and its description says what the
        // figure is.
        QCOMPARE(value->text(QAccessible::Name), figure(*pane, name)); // the figure itself is read
        described << value->text(QAccessible::Description);
    }
    QCOMPARE(described,
             (QStringList{"Bets", "Stake per bet", "Total stake", "Total return", "Profit", "Return on stake",
                          "Maximum return", "Break-even: profit possible from", "Break-even: profit certain from"}));
    // The chart has an accessible name of its own.
    QVERIFY(!pane->chart()->accessibleName().isEmpty());
}

// Builds the application object and runs every slot in order.
QTEST_MAIN(tst_AnalysisPane)
#include "tst_AnalysisPane.moc"
