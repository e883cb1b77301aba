// The events grid and the combinations grid, driven as a user does.
#include "tests/support/WindowDriver.h"

#include "core/walk/Covers.h"
#include "ui/WindowLayout.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QStyle>

#include <cmath>
#include <tuple>
#include <utility>

namespace {

// Enters the four-event example: stake 10, two per bet, odds 1.90 won, 2.35 won, 1.45 lost, 1.75 returned.
void enterFourEventExample(test::Window &window)
{
    // n goes in first so the events grid has exactly four rows to type into; k of 2 then makes
    // C(4, 2) = 6 bets, and each return is product × 10 / 6.
    window.retype(window.form.strokEdit(), QStringLiteral("4"));
    window.retype(window.form.vrntEdit(), QStringLiteral("2"));
    window.retype(window.form.summ(), QStringLiteral("10"));
    const QStringList odds{"1.90", "2.35", "1.45", "1.75"};
    const QStringList outcomes{"+", "+", "-", "1"};
    for (int row = 0; row < 4; ++row) {
        // Each cell ends with Return, which stores the text but leaves the current cell and its
        // editor where they are, so the next call's click is what moves on.
        window.typeInCell(row, 1, odds[row]);
        window.typeInCell(row, 2, outcomes[row]);
    }
    // The moves between cells hide the total, so the example ends with Calc, which shows it again
    // for fourEventExample to read.
    QTest::mouseClick(window.form.button1(), Qt::LeftButton);
}

// Types the same odds into the first `count` events.
void enterOdds(test::Window &window, int count, const QString &odds)
{
    // Each call clicks the odds cell, types and presses Return; row i is event i + 1, so the first
    // `count` events get the odds.
    for (int row = 0; row < count; ++row)
        window.typeInCell(row, 1, odds);
}

// Whether a cell of a grid shows its whole text: the cell less its grid line and the text margin
// on each side holds the text's advance, in the fractions of a pixel the view lays text out in.
bool cellShowsWhole(const QTableView *view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    // The view insets text by the focus-frame margin plus one pixel on each side; with a margin
    // metric of 2 and a 60-pixel cell, room is 60 − 2 × 3 = 54.
    const int textMargin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int room = view->visualRect(index).width() - 2 * textMargin;
    // The advance keeps its fractions, so text 53.6 pixels wide fits a room of 54.
    return QFontMetricsF(view->font()).horizontalAdvance(index.data().toString()) <= room;
}

// Checks every cell of some rows of a grid.
void checkRowsShowWhole(const QTableView *view, const QList<int> &rows)
{
    // Every column of each listed row is checked, and a failure names the cell and its text.
    for (int row : rows)
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QString text = view->model()->index(row, column).data().toString();
            QVERIFY2(cellShowsWhole(view, row, column),
                     qPrintable(QStringLiteral("row %1 column %2: %3").arg(row).arg(column).arg(text)));
        }
}

// Drags the right edge of a column's header section by `by` pixels, as a user does.
void dragColumnEdge(QTableView *view, int column, int by)
{
    QHeaderView *header = view->horizontalHeader();
    // The press lands on the section's last pixel, halfway down the header: for a section at 0
    // that is 60 wide it is x = 59, and a drag by 30 releases at 89, leaving the section 90 wide.
    const QPoint edge(header->sectionViewportPosition(column) + header->sectionSize(column) - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    // The move is built by hand so it reports the left button as held, and the header sees a drag
    // between the press and the release.
    QMouseEvent move(QEvent::MouseMove, edge + QPoint(by, 0), header->viewport()->mapToGlobal(edge + QPoint(by, 0)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(by, 0));
}

} // namespace

// Each private slot is a test; init runs before each one, and each `_data` function gives its test
// rows, the test running once per row.
class tst_Grids : public QObject {
    Q_OBJECT
private slots:
    // The pattern matches every message, so any warning during a test fails it, the window
    // driver's note that the window did not become active included.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    // The slots run in the order they are declared here.
    void eventsGridShowsTheEvents();
    void combinationsGridShowsTheDefaults();
    void fourEventExample();
    void separators_data();
    void separators();
    void textThatIsNoNumberStoresZero();
    void choosingLostZeroesItsProducts();
    void anEditRepaintsEveryBetOnScreen();
    void onlyMovesHideTheTotal();
    void escapeUndoesTheTyping();
    void clickOutsideTheCellsCommitsOnce();
    void clickBelowTheRowsKeepsTheEditorAsItWas_data();
    void clickBelowTheRowsKeepsTheEditorAsItWas();
    void aClickOnAScrollBarOnlyScrolls();
    void shiftTabLeavesTheGridAndCommits();
    void anotherWindowTakingTheFocusCommitsNothing();
    void theWheelNeverChangesTheOutcome();
    void keysInTheEditorsMoveOrEditAsInASpreadsheet_data();
    void keysInTheEditorsMoveOrEditAsInASpreadsheet();
    void typingOnAReadOnlyColumnChangesNothing();
    void fewerEventsKeepTheHiddenOnes();
    void largeProductsUseTheScientificForm();
    void oddsOfAHundredOrMoreKeepTheirHundredths();
    void emptyStakeLeavesReturnsEmpty();
    void overflowShowsAMarker();
    void tooLargeOddsAreReportedAndKept();
    void oneTypedTextIsReportedOnce();
    void everyCombinationIsListedAtFullScale();
    void betNumbersShowWhole_data();
    void betNumbersShowWhole();
    void theCurrentCombinationCellKeepsItsBackground();
    void shadedCellsReadUnderADarkPalette();
    void shadedCellsReadUnderALightPalette();
    void wideOddsShowWhole();
    void draggedWidthsStayWhileKStays();
    void extremeFiguresShowWhole_data();
    void extremeFiguresShowWhole();
    void aScreenReaderHearsTheCombinationsColumnsNamed();
};

// The defaults are six events of odds 1.25 with outcome +, so each effective figure in column 3 is
// 1.25 × 1 = 1.25.
void tst_Grids::eventsGridShowsTheEvents()
{
    test::Window window;
    QAbstractItemModel *model = window.form.grid()->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Odd*Rslt"));
    QCOMPARE((QStringList{window.grid(5, 0), window.grid(5, 1), window.grid(5, 2), window.grid(5, 3)}),
             (QStringList{"6", "1.25", "+", "1.25"}));
    // The read-only number and effective columns take silver from the model; the odds column gives
    // no background, so the view's own base shows there.
    QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    QCOMPARE(model->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    QVERIFY(!model->index(0, 1).data(Qt::BackgroundRole).isValid());
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!(model->flags(model->index(0, 3)) & Qt::ItemIsEditable));
    // While its texts are ordinary, the odds column keeps the layout's width.
    QCOMPARE(window.form.grid()->columnWidth(1), ui::layout::EventsColumnWidths[1]);
}

void tst_Grids::combinationsGridShowsTheDefaults()
{
    test::Window window;
    // Six events, three per bet, stake 20: C(6, 3) = 20 bets, each of 1.25³ = 1.953125, shown as
    // 1.9531, at 20 / 20 = 1 each, so product and return read alike.
    QCOMPARE(window.gridVRow(0), (QStringList{"1", "1", "2", "3", "1.9531", "1.9531"}));
    QCOMPARE(window.gridVRow(19), (QStringList{"20", "4", "5", "6", "1.9531", "1.9531"}));
    QAbstractItemModel *model = window.form.gridV()->model();
    // The bet number column is silver like the events grid's read-only columns, while the figure
    // columns take a grey of their own.
    QCOMPARE(model->index(3, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    QCOMPARE(model->index(3, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(207, 207, 207));
    // The layout's widths, grown with the font's digits; a product such as 15.6250 fits whole.
    namespace layout = ui::layout;
    const QList<int> widths{layout::BetNumberWidth,   layout::EventNumberWidth, layout::EventNumberWidth,
                            layout::EventNumberWidth, layout::FigureWidth,      layout::FigureWidth};
    // Widths may grow past the layout's with the font's digits, so only a floor is checked; the
    // event columns stay equal to one another.
    for (int column = 0; column < widths.size(); ++column)
        QVERIFY(window.form.gridV()->columnWidth(column) >= widths[column]);
    QCOMPARE(window.form.gridV()->columnWidth(1), window.form.gridV()->columnWidth(3));
    // This is the same inset that cellShowsWhole uses, counted for both sides.
    const int margins = 2
        * (window.form.gridV()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, window.form.gridV()) + 1);
    QVERIFY(window.form.gridV()->fontMetrics().horizontalAdvance(QStringLiteral("15.6250")) + margins
            <= window.form.gridV()->columnWidth(4));
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString());
    // The bet numbers are column 0, and no row header is shown beside them.
    QVERIFY(window.form.gridV()->verticalHeader()->isHidden());
}

void tst_Grids::fourEventExample()
{
    test::MessageRecorder recorder;
    test::Window window;
    enterFourEventExample(window);
    // Traced: events 1 and 2 give 1.90 × 2.35 = 4.465 and 4.465 × 10 / 6 = 7.4417; events 1 and 4
    // give 1.90 × 1.00 and 3.1667; events 2 and 4 give 3.9167; bets holding event 3 give 0. The
    // total is 7.4417 + 3.1667 + 3.9167 = 14.525.
    QCOMPARE(window.gridVRow(0), (QStringList{"1", "1", "2", "4.4650", "7.4417"}));
    QCOMPARE(window.gridVRow(2), (QStringList{"3", "1", "4", "1.9000", "3.1667"}));
    for (int row : {1, 3, 5})
        QCOMPARE(window.gridVRow(row).mid(3), (QStringList{"0.0000", "0.0000"}));
    // In the effective column a lost event counts 0.00 and a returned one 1.00, whatever its odds.
    QCOMPARE(window.grid(2, 3), QStringLiteral("0.00"));
    QCOMPARE(window.grid(3, 3), QStringLiteral("1.00"));
    QCOMPARE(window.form.label7()->text(), QStringLiteral("14.525"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Grids::separators_data()
{
    // Each row types a text under a locale and expects the stored odds back in that locale's form;
    // text the locale cannot read whole stores 0, as any non-number does.
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("point under a point locale") << english << "2.5"
                                                << "2.50";
    // Under a point locale the comma is not read as the decimal point, so 2,5 stores zero.
    QTest::newRow("comma under a point locale") << english << "2,5"
                                                << "0.00";
    QTest::newRow("comma under a comma locale") << german << "2,5"
                                                << "2,50";
    // A comma locale also takes the point as the decimal point.
    QTest::newRow("point under a comma locale") << german << "2.5"
                                                << "2,50";
    // Under a comma locale the point in 1.234,5 is not read as grouping, so the whole text stores
    // zero.
    QTest::newRow("point as a group separator under a comma locale") << german << "1.234,5"
                                                                     << "0,00";
}

void tst_Grids::separators()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The locale is set before the window is built, and LocaleScope puts the old default back when
    // the test ends.
    test::LocaleScope scope(locale);
    test::Window window;
    // Down commits the typing and moves away; the effective column repeats the odds, since the
    // outcome + counts × 1.
    window.typeInCell(0, 1, typed, Qt::Key_Down);
    QCOMPARE(window.grid(0, 1), shown);
    QCOMPARE(window.grid(0, 3), shown);
}

void tst_Grids::textThatIsNoNumberStoresZero()
{
    test::Window window;
    // abc is no number, so event 2's odds store 0.00, and bet 1 (events 1, 2, 3) becomes 1.25 × 0
    // × 1.25 = 0.
    window.typeInCell(1, 1, QStringLiteral("abc"));
    QCOMPARE(window.grid(1, 1), QStringLiteral("0.00"));
    QCOMPARE(window.gridV(0, 4), QStringLiteral("0.0000")); // (1, 2, 3) holds event 2
    QCOMPARE(window.editorText(), QStringLiteral("abc"));   // Enter keeps the typing in the editor
    // Down commits what is in the editor once more, moves to event 3 and opens its editor with the
    // stored text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(window.form.grid()->currentIndex().row(), 2);
    QCOMPARE(window.editorText(), QStringLiteral("1.25")); // the next cell's editor, all selected
    QCOMPARE(window.grid(1, 1), QStringLiteral("0.00"));
}

void tst_Grids::choosingLostZeroesItsProducts()
{
    test::Window window;
    window.clickCell(0, 2);
    // indexWidget gives the editor open on that cell, here a combo box.
    auto *box = qobject_cast<QComboBox *>(window.form.grid()->indexWidget(window.form.grid()->model()->index(0, 2)));
    QVERIFY(box);
    QCOMPARE(box->count(), 8); // the three of old first, then the five newer results
    QCOMPARE((QStringList{box->itemText(0), box->itemText(1), box->itemText(2)}), (QStringList{"+", "-", "1"}));
    // Index 1 is -, the lost outcome; choosing it sets only the editor, and Return commits it.
    box->setCurrentIndex(1);
    QCOMPARE(window.grid(0, 3), QStringLiteral("1.25")); // choosing only changes the editor
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window.grid(0, 2), QStringLiteral("-"));
    QCOMPARE(window.grid(0, 3), QStringLiteral("0.00"));
    // Bets 1 to 10 are the C(5, 2) = 10 combinations that start with event 1; with it lost,
    // product and return are 0. Bet 11 is events 2, 3, 4, still 1.9531.
    for (int row = 0; row < 10; ++row) // the first ten combinations all hold event 1
        QCOMPARE(window.gridVRow(row).mid(4), (QStringList{"0.0000", "0.0000"}));
    QCOMPARE(window.gridV(10, 4), QStringLiteral("1.9531"));
}

// Gathers the area a widget paints.
class PaintedArea : public QObject {
public:
    // The filter goes on at construction and stays for the object's life; each paint event adds
    // its region to `area`.
    explicit PaintedArea(QWidget *widget) { widget->installEventFilter(this); }
    QRegion area;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            area += static_cast<QPaintEvent *>(event)->region();
        // Returning false lets the widget paint as usual; the filter only watches.
        return false;
    }
};

void tst_Grids::anEditRepaintsEveryBetOnScreen()
{
    test::Window window;
    // The paints left over from showing run first, so only paints caused by the edit are gathered.
    QApplication::processEvents();
    PaintedArea painted(window.form.gridV()->viewport());
    window.typeInCell(0, 1, "3");
    // The edit's repaints are queued, and running the events delivers them before the area is
    // read.
    QApplication::processEvents();
    // Bet 1 holds event 1: 3 × 1.25 × 1.25 = 4.6875.
    QCOMPARE(window.gridV(0, 4), QStringLiteral("4.6875"));
    // Every bet on screen shows its new product and return at once.
    const QAbstractItemModel *bets = window.form.gridV()->model();
    // The first ten bets are those the test takes to be on screen, and the last two columns are
    // product and return.
    for (int row = 0; row < 10; ++row)
        for (int column : {bets->columnCount() - 2, bets->columnCount() - 1}) {
            const QRect cell = window.form.gridV()->visualRect(bets->index(row, column));
            QVERIFY2(painted.area.contains(cell),
                     qPrintable(QStringLiteral("bet %1, column %2").arg(row + 1).arg(column)));
        }
}

void tst_Grids::onlyMovesHideTheTotal()
{
    test::Window window;
    window.form.grid()->setFocus();
    // The current cell starts on event 1's number, so Right moves it to event 1's odds, and the
    // later typing goes there.
    QTest::keyClick(window.form.grid(), Qt::Key_Right); // into the odds column
    QVERIFY(window.form.label7()->isHidden());
    // The move hid the total; Calc shows it again, 20 bets of 1.953125 at 1 each, 39.0625.
    QTest::mouseClick(window.form.button1(), Qt::LeftButton);
    QVERIFY(window.form.label7()->isVisible());

    window.form.grid()->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(window.form.label7()->isVisible());                        // Enter commits without moving
    QCOMPARE(window.form.label7()->text(), QStringLiteral("39.0625")); // and does not recalculate
    // The combinations grid shows the new product already, while the total keeps the figure of the
    // last Calc.
    QCOMPARE(window.gridV(0, 4), QStringLiteral("4.6875"));
    // Tab from the editor leaves the grid for the k edit, next in the tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(window.form.vrntEdit()->hasFocus());
    QVERIFY(window.form.label7()->isVisible()); // leaving the grid is no move

    // A click on another cell is a move: the total hides while the bet count stays.
    window.clickCell(4, 2);
    QVERIFY(window.form.label7()->isHidden());
    QVERIFY(window.form.label3()->isVisible());
}

void tst_Grids::escapeUndoesTheTyping()
{
    test::Window window;
    window.clickCell(0, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    // Escape puts the stored 1.25 back in the editor and keeps it open; Down then commits that
    // same text, so nothing changes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(window.editorText(), QStringLiteral("1.25"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(window.grid(0, 1), QStringLiteral("1.25"));
}

void tst_Grids::clickOutsideTheCellsCommitsOnce()
{
    test::Window window;
    window.clickCell(1, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
    // The spy starts after the typing, so it counts only what the click below the rows commits.
    QSignalSpy commits(window.form.grid()->model(), &QAbstractItemModel::dataChanged);
    // Five pixels in from the left and up from the bottom of the viewport, below the six rows and
    // off every cell.
    QTest::mouseClick(window.form.grid()->viewport(), Qt::LeftButton, {},
                      QPoint(5, window.form.grid()->viewport()->height() - 5));
    QCOMPARE(window.grid(1, 1), QStringLiteral("4.00"));
    // The editor stays open with the typed text.
    QCOMPARE(window.editorText(), QStringLiteral("4"));
    QCOMPARE(commits.count(), 1); // one commit, one repaint
    QVERIFY(window.form.label7()->isHidden());
}

void tst_Grids::clickBelowTheRowsKeepsTheEditorAsItWas_data()
{
    // Each row clicks a cell of event 2, runs `before` in its editor, clicks below the rows and
    // types; the editor's text shows whether the click kept the caret and the selection.
    QTest::addColumn<int>("column");
    QTest::addColumn<QTestEventList>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("editorText");
    QTestEventList none;
    QTestEventList home;
    home.addKeyClick(Qt::Key_Home);
    QTestEventList lastSelected;
    lastSelected.addKeyClick(Qt::Key_End);
    // End then Shift+Left selects the final 5 of 1.25, so typing 9 gives 1.29.
    lastSelected.addKeyClick(Qt::Key_Left, Qt::ShiftModifier);
    QTestEventList firstSelected = home;
    // Home then Shift+Right selects the 1, so typing 3 gives 3.25.
    firstSelected.addKeyClick(Qt::Key_Right, Qt::ShiftModifier);
    // The text selected as the editor is placed is still typed over after the click.
    QTest::newRow("odds, whole text selected") << 1 << none << "8"
                                               << "8";
    QTest::newRow("outcome, whole text selected") << 2 << none << "1"
                                                  << "1";
    // Home leaves the caret before 1.25 with nothing selected, so 2 is inserted: 21.25.
    QTest::newRow("odds, caret at the start") << 1 << home << "2"
                                              << "21.25";
    QTest::newRow("odds, last digit selected") << 1 << lastSelected << "9"
                                               << "1.29";
    QTest::newRow("odds, first digit selected, caret after it") << 1 << firstSelected << "3"
                                                                << "3.25";
}

void tst_Grids::clickBelowTheRowsKeepsTheEditorAsItWas()
{
    QFETCH(int, column);
    QFETCH(QTestEventList, before);
    QFETCH(QString, typed);
    QFETCH(QString, editorText);
    test::Window window;
    window.clickCell(1, column);
    // The keys go to the editor the click opened, which holds the focus.
    before.simulate(QApplication::focusWidget());
    QTest::mouseClick(window.form.grid()->viewport(), Qt::LeftButton, {},
                      QPoint(5, window.form.grid()->viewport()->height() - 5));
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(window.editorText(), editorText);
}

void tst_Grids::aClickOnAScrollBarOnlyScrolls()
{
    test::Window window;
    window.typeInCell(0, 1, QStringLiteral("1e12")); // odds too wide for the grid: it scrolls sideways
    QScrollBar *bar = window.form.grid()->horizontalScrollBar();
    // The scroll bar shows only after a relayout, so the check is retried until it passes or times
    // out.
    QTRY_VERIFY(bar->isVisible());
    window.clickCell(1, 2);
    // In event 2's outcome editor, 1 is typed and Home puts the caret before it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    // The click lands in the middle of the bar; the later typing shows the editor kept the
    // keyboard.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
    // Nothing is committed, and typing goes on in the editor, before the typed text.
    QCOMPARE(window.grid(1, 2), QStringLiteral("+"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-"));
    // The - goes in before the 1, where Home left the caret.
    QCOMPARE(window.editorText(), QStringLiteral("-1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window.grid(1, 2), QStringLiteral("-"));
}

void tst_Grids::shiftTabLeavesTheGridAndCommits()
{
    test::Window window;
    window.clickCell(0, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    // Shift+Tab arrives as Key_Backtab with Shift held, as from a real keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(window.form.gridV()->hasFocus()); // the control before the grid, in a closed tab order
    QCOMPARE(window.grid(0, 1), QStringLiteral("3.00"));
}

void tst_Grids::anotherWindowTakingTheFocusCommitsNothing()
{
    test::Window window;
    window.clickCell(0, 1);
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("abc"));
    // The focus loss is sent by hand with the reason a window switch gives; no second window is
    // shown.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(editor, &away);
    // With that reason nothing is committed, and the editor keeps abc.
    QCOMPARE(window.grid(0, 1), QStringLiteral("1.25"));
    QCOMPARE(window.editorText(), QStringLiteral("abc"));
}

void tst_Grids::theWheelNeverChangesTheOutcome()
{
    test::Window window;
    window.clickCell(0, 2);
    auto *box = qobject_cast<QComboBox *>(window.form.grid()->indexWidget(window.form.grid()->model()->index(0, 2)));
    QVERIFY(box);
    const QPoint centre = box->rect().center();
    // One notch down, an angle delta of −120, over the box's centre, with no button or modifier
    // held.
    QWheelEvent wheel(centre, box->mapToGlobal(centre), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    // The box does not step to another item on the wheel.
    QCOMPARE(box->currentText(), QStringLiteral("+"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window.grid(0, 2), QStringLiteral("+"));
}

// The grid's current cell and the open editor's text after a sequence of keys.
struct KeyCase {
    QPoint start; // (column, row) clicked first
    QTestEventList keys;
    QPoint current;     // (column, row) afterwards
    QString editorText; // the text in the editor of the current cell afterwards
    QStringList stored; // the odds and outcome texts of the start row afterwards
};
// Registers KeyCase as a meta-type so a data column can hold it.
Q_DECLARE_METATYPE(KeyCase)

void tst_Grids::keysInTheEditorsMoveOrEditAsInASpreadsheet_data()
{
    QTest::addColumn<KeyCase>("keyCase");
    // Builds a key list from (key, modifiers) pairs.
    const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> list) {
        QTestEventList events;
        for (const auto &[key, modifiers] : list)
            events.addKeyClick(key, modifiers);
        return events;
    };
    // Types the text first, one key click per character, then the given keys.
    const auto typed = [](const QString &text, std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> then) {
        QTestEventList events;
        events.addKeyClicks(text);
        for (const auto &[key, modifiers] : then)
            events.addKeyClick(key, modifiers);
        return events;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Page Up/Down in the outcome column move by a page, committing the text as typed.
    QTest::newRow("page down from the outcome moves and keeps +")
        << KeyCase{{2, 0}, keys({{Qt::Key_PageDown, none}}), {2, 5}, "+", {"1.25", "+"}};
    // PageDown from event 1 goes to event 6, the last of six rows, and Up then goes back to event
    // 5.
    QTest::newRow("page down then down keeps +")
        << KeyCase{{2, 0}, keys({{Qt::Key_PageDown, none}, {Qt::Key_Up, none}}), {2, 4}, "+", {"1.25", "+"}};
    // The typed 1 is stored in event 4, the start row, and the editor opened in event 1 shows that
    // row's +.
    QTest::newRow("page up from the outcome moves and commits the typing")
        << KeyCase{{2, 3}, typed("1", {{Qt::Key_PageUp, none}}), {2, 0}, "+", {"1.25", "1"}};
    // From the odds editor the committed 2 shows as 2.00, and the editor opened in event 6 shows
    // 1.25.
    QTest::newRow("page down from the odds commits the typing")
        << KeyCase{{1, 0}, typed("2", {{Qt::Key_PageDown, none}}), {1, 5}, "1.25", {"2.00", "+"}};
    // Up and Down move in both editors; in the outcome column they never step through the list.
    QTest::newRow("down from the outcome keeps +")
        << KeyCase{{2, 0}, keys({{Qt::Key_Down, none}}), {2, 1}, "+", {"1.25", "+"}};
    QTest::newRow("up from the outcome keeps +")
        << KeyCase{{2, 1}, keys({{Qt::Key_Up, none}}), {2, 0}, "+", {"1.25", "+"}};
    // Ctrl does not change Up or Down: they still move one row.
    QTest::newRow("ctrl+down from the outcome keeps +")
        << KeyCase{{2, 0}, keys({{Qt::Key_Down, Qt::ControlModifier}}), {2, 1}, "+", {"1.25", "+"}};
    QTest::newRow("ctrl+up from the outcome keeps +")
        << KeyCase{{2, 1}, keys({{Qt::Key_Up, Qt::ControlModifier}}), {2, 0}, "+", {"1.25", "+"}};
    QTest::newRow("down from the odds commits")
        << KeyCase{{1, 0}, typed("3", {{Qt::Key_Down, none}}), {1, 1}, "1.25", {"3.00", "+"}};
    // Left and Right leave the editor with the whole text selected, as it is when placed.
    QTest::newRow("right from the selected odds")
        << KeyCase{{1, 0}, keys({{Qt::Key_Right, none}}), {2, 0}, "+", {"1.25", "+"}};
    QTest::newRow("left from the selected outcome")
        << KeyCase{{2, 0}, keys({{Qt::Key_Left, none}}), {1, 0}, "1.25", {"1.25", "+"}};
    // Column 3 is read-only, so no editor opens there and editorText gives a null string.
    QTest::newRow("right from the selected outcome to the read-only column")
        << KeyCase{{2, 0}, keys({{Qt::Key_Right, none}}), {3, 0}, QString(), {"1.25", "+"}};
    QTest::newRow("left from the selected odds to the read-only column")
        << KeyCase{{1, 0}, keys({{Qt::Key_Left, none}}), {0, 0}, QString(), {"1.25", "+"}};
    // With the caret at an edge and nothing selected they move and commit; elsewhere they move the caret.
    QTest::newRow("right at the end of typed odds commits and moves")
        << KeyCase{{1, 0}, typed("2.5", {{Qt::Key_Right, none}}), {2, 0}, "+", {"2.50", "+"}};
    // Two Lefts move the caret within 2.5; nothing is stored and the current cell stays.
    QTest::newRow("left inside typed odds moves the caret")
        << KeyCase{{1, 0}, typed("2.5", {{Qt::Key_Left, none}, {Qt::Key_Left, none}}), {1, 0}, "2.5", {"1.25", "+"}};
    // 25 has two characters: two Lefts bring the caret to the start, and the third leaves for the
    // number column, committing 25.00.
    QTest::newRow("left to the start of typed odds, then once more, commits")
        << KeyCase{{1, 0},
                   typed("25", {{Qt::Key_Left, none}, {Qt::Key_Left, none}, {Qt::Key_Left, none}}),
                   {0, 0},
                   QString(),
                   {"25.00", "+"}};
    QTest::newRow("home then left leaves the odds")
        << KeyCase{{1, 0}, typed("4", {{Qt::Key_Home, none}, {Qt::Key_Left, none}}), {0, 0}, QString(), {"4.00", "+"}};
    QTest::newRow("end then right leaves the outcome")
        << KeyCase{{2, 0}, keys({{Qt::Key_End, none}, {Qt::Key_Right, none}}), {3, 0}, QString(), {"1.25", "+"}};
    // From Home, Right only steps the caret over the +; it leaves from the end, as End then Right
    // shows.
    QTest::newRow("home then right moves the caret in the outcome")
        << KeyCase{{2, 0}, keys({{Qt::Key_Home, none}, {Qt::Key_Right, none}}), {2, 0}, "+", {"1.25", "+"}};
    // Two Shift+Lefts select both digits of 25 and stay, committing nothing.
    QTest::newRow("shift+left selects in the odds")
        << KeyCase{{1, 0},
                   typed("25", {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}}),
                   {1, 0},
                   "25",
                   {"1.25", "+"}};
    // The keypad modifier does not change Right: with the whole text selected it still leaves.
    QTest::newRow("keypad right leaves the selected odds")
        << KeyCase{{1, 0}, keys({{Qt::Key_Right, Qt::KeypadModifier}}), {2, 0}, "+", {"1.25", "+"}};
    // Home and End move the caret in an editor; with Ctrl they go to the grid's first or last cell.
    QTest::newRow("home in the outcome keeps +")
        << KeyCase{{2, 0}, keys({{Qt::Key_Home, none}}), {2, 0}, "+", {"1.25", "+"}};
    QTest::newRow("end in the outcome keeps +")
        << KeyCase{{2, 0}, keys({{Qt::Key_End, none}}), {2, 0}, "+", {"1.25", "+"}};
    // Ctrl+End goes to the grid's last cell, event 6's effective figure, after storing - in event
    // 1.
    QTest::newRow("ctrl+end from the outcome commits the typing")
        << KeyCase{{2, 0}, typed("-", {{Qt::Key_End, Qt::ControlModifier}}), {3, 5}, QString(), {"1.25", "-"}};
    // Ctrl+Home from event 3's odds goes to the first cell, storing 7.00 in event 3.
    QTest::newRow("ctrl+home from the odds commits the typing")
        << KeyCase{{1, 2}, typed("7", {{Qt::Key_Home, Qt::ControlModifier}}), {0, 0}, QString(), {"7.00", "+"}};
    // Letters and signs are typing, in either editor; Escape undoes them.
    QTest::newRow("a letter typed over the outcome stays as typed")
        << KeyCase{{2, 0}, typed("x", {}), {2, 0}, "x", {"1.25", "+"}};
    QTest::newRow("escape in the outcome undoes the typing")
        << KeyCase{{2, 0}, typed("-", {{Qt::Key_Escape, none}}), {2, 0}, "+", {"1.25", "+"}};
    // Keypad Enter acts as Return: it stores 1 and keeps the editor open with it.
    QTest::newRow("enter stores the outcome and stays")
        << KeyCase{{2, 0}, typed("1", {{Qt::Key_Enter, Qt::KeypadModifier}}), {2, 0}, "1", {"1.25", "1"}};
}

void tst_Grids::keysInTheEditorsMoveOrEditAsInASpreadsheet()
{
    QFETCH(KeyCase, keyCase);
    test::Window window;
    // start.y() is the row and start.x() the column.
    window.clickCell(keyCase.start.y(), keyCase.start.x());
    // The focus widget is asked afresh for each key, since a move closes one editor and opens
    // another that then takes the keys.
    for (QTestEvent *event : keyCase.keys)
        event->simulate(QApplication::focusWidget());
    const QModelIndex current = window.form.grid()->currentIndex();
    QCOMPARE(QPoint(current.column(), current.row()), keyCase.current);
    QCOMPARE(window.editorText(), keyCase.editorText);
    const int row = keyCase.start.y();
    // The stored texts are read from the start row, since the keys may have left the current cell
    // elsewhere.
    QCOMPARE((QStringList{window.grid(row, 1), window.grid(row, 2)}), keyCase.stored);
}

void tst_Grids::typingOnAReadOnlyColumnChangesNothing()
{
    test::Window window;
    // A click on a number is the gesture that marks a banker, so event 3 is marked; Calc then
    // shows the total, which a move would hide.
    window.clickCell(2, 0);
    QTest::mouseClick(window.form.button1(), Qt::LeftButton);
    window.form.grid()->setFocus();
    // The grid has no editor on the event numbers; a typed digit or letter does not search them.
    for (const QString &text : {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("x")}) {
        QTest::keyClicks(window.form.grid(), text);
        // The current cell staying on event 3's number shows that no typed key moved it.
        QCOMPARE(window.form.grid()->currentIndex(), window.form.grid()->model()->index(2, 0));
    }
    // The total still shows, so no key counted as a move.
    QVERIFY(window.form.label7()->isVisible());
}

void tst_Grids::fewerEventsKeepTheHiddenOnes()
{
    test::Window window;
    // Up commits 3 in event 5 and moves to event 4, closing the editor before the next click.
    window.typeInCell(4, 1, QStringLiteral("3"), Qt::Key_Up);
    // Outcome 1, a return, makes the effective figure 1.00 whatever the odds.
    window.typeInCell(4, 2, QStringLiteral("1"), Qt::Key_Up);
    window.retype(window.form.strokEdit(), QStringLiteral("3"));
    QCOMPARE(window.form.grid()->model()->rowCount(), 3);
    // The current cell falls inside the three rows that remain.
    QVERIFY(window.form.grid()->currentIndex().row() < 3);
    window.retype(window.form.strokEdit(), QStringLiteral("6"));
    // Event 5 comes back with its odds and outcome, and event 6 with the default.
    QCOMPARE((QStringList{window.grid(4, 1), window.grid(4, 2), window.grid(4, 3)}),
             (QStringList{"3.00", "1", "1.00"}));
    QCOMPARE(window.grid(5, 1), QStringLiteral("1.25"));
}

void tst_Grids::largeProductsUseTheScientificForm()
{
    test::Window window(false);
    // n goes up to 24 first, so the grid has 24 rows for the odds.
    window.retype(window.form.strokEdit(), QStringLiteral("24"));
    enterOdds(window, 24, QStringLiteral("100"));
    // With k equal to n there is one bet, holding every event.
    window.retype(window.form.vrntEdit(), QStringLiteral("24"));
    QCOMPARE(window.form.label3()->text(), QStringLiteral("1"));
    // 100²⁴ = 1e48, shown in the scientific form with a four-digit exponent.
    QCOMPARE(window.gridV(0, ui::productColumn(24)), QStringLiteral("1E0048"));
    QCOMPARE(window.gridV(0, ui::returnColumn(24)), QStringLiteral("2E0049")); // 1e48 × 20 / 1
}

void tst_Grids::oddsOfAHundredOrMoreKeepTheirHundredths()
{
    test::Window window;
    // Down commits 123.45, which is shown with both its hundredths.
    window.typeInCell(0, 1, QStringLiteral("123.45"), Qt::Key_Down);
    QCOMPARE(window.grid(0, 1), QStringLiteral("123.45"));
    // Entering the cell and leaving it hands the unchanged text back; the odds stay.
    window.clickCell(0, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    window.clickCell(0, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(window.grid(0, 1), QStringLiteral("123.45"));
    // 123.45 × 1.5625 = 192.890625, which six significant digits make 192.891.
    QCOMPARE(window.gridV(0, 4), QStringLiteral("192.8910")); // 123.45 × 1.25 × 1.25, six digits
}

void tst_Grids::emptyStakeLeavesReturnsEmpty()
{
    test::MessageRecorder recorder;
    test::Window window;
    // An empty text is entered as Delete over the whole stake.
    window.retype(window.form.summ(), QString());
    // The viewport is painted at once, before the figures are read.
    window.form.gridV()->viewport()->repaint();
    QCOMPARE(window.gridV(0, ui::productColumn(3)), QStringLiteral("1.9531"));
    // With no stake the return cells are empty, while the products, which need no stake, still
    // show.
    QCOMPARE(window.gridV(0, ui::returnColumn(3)), QString());
    window.typeInCell(0, 1, QStringLiteral("2"));
    // An odds edit recalculates the products but leaves the returns empty.
    QCOMPARE(window.gridV(0, ui::returnColumn(3)), QString());
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Grids::overflowShowsAMarker()
{
    test::MessageRecorder recorder;
    test::Window window(false);
    window.retype(window.form.strokEdit(), QStringLiteral("24"));
    // (9e14)²⁴ = 9²⁴ × 1e336 ≈ 7.97664e358, beyond the largest double, about 1.8e308.
    enterOdds(window, 24, QStringLiteral("900000000000000"));
    window.retype(window.form.vrntEdit(), QStringLiteral("24"));
    window.form.gridV()->viewport()->repaint();
    QCOMPARE(window.gridV(0, ui::productColumn(24)), QStringLiteral("7.97664E0358")); // the extended product still fits
    // The return, product × 20 / 1, shows as the Overflow marker instead of a figure.
    QCOMPARE(window.gridV(0, ui::returnColumn(24)), QStringLiteral("Overflow"));
    QVERIFY(window.form.label7()->isVisible());
    // The total shows the same marker, and no message is raised.
    QCOMPARE(window.form.label7()->text(), QStringLiteral("Overflow"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Grids::tooLargeOddsAreReportedAndKept()
{
    test::MessageRecorder recorder;
    test::Window window;
    // 2 is stored first so the kept odds can be told from the default 1.25.
    window.typeInCell(0, 1, QStringLiteral("2"));
    window.typeInCell(0, 1, QStringLiteral("1e15"));
    // One report is recorded, and the odds stay 2.00.
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Invalid floating point operation.")});
    QCOMPARE(window.grid(0, 1), QStringLiteral("2.00"));
}

void tst_Grids::oneTypedTextIsReportedOnce()
{
    // Odds beyond the range stay in the editor after their report: the clicks and keys that
    // commit that same text again report nothing more, and the event keeps its odds.
    test::MessageRecorder recorder;
    test::Window window;
    // The list of the one report expected.
    const QStringList once{QStringLiteral("Invalid floating point operation.")};
    window.typeInCell(0, 1, QStringLiteral("1e15"));
    QCOMPARE(recorder.texts(), once);
    // A point below the six rows, clear of every cell.
    const QPoint belowTheRows(20, window.form.grid()->viewport()->height() - 5);
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(window.form.grid()->viewport(), Qt::LeftButton, {}, belowTheRows);
    // Return commits the same text once more, which reports nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window.editorText(), QStringLiteral("1e15"));
    // Moving to another cell commits once more and still reports nothing; event 1 keeps 1.25.
    window.clickCell(2, 1);
    QCOMPARE(recorder.texts(), once);
    QCOMPARE(window.grid(0, 1), QStringLiteral("1.25"));

    // Typed again, it is another text to report.
    window.typeInCell(0, 1, QStringLiteral("1e15"));
    // A fresh typing is a new text, so a second report follows.
    QCOMPARE(recorder.texts(), once + once);
    QCOMPARE(window.grid(0, 1), QStringLiteral("1.25"));
}

void tst_Grids::everyCombinationIsListedAtFullScale()
{
    test::Window window(false);
    // n goes first, then k, so k never exceeds n along the way.
    window.retype(window.form.strokEdit(), QStringLiteral("24"));
    window.retype(window.form.vrntEdit(), QStringLiteral("12"));
    // C(24, 12) = 2704156 bets, each a row of the model.
    QCOMPARE(window.form.label3()->text(), QStringLiteral("2704156"));
    QAbstractItemModel *model = window.form.gridV()->model();
    QCOMPARE(model->rowCount(), 2704156);
    // The last bet holds events 13 to 24.
    QCOMPARE(window.gridVRow(2704155).mid(0, 4), (QStringList{"2704156", "13", "14", "15"}));
    window.form.gridV()->setFocus();
    // Ctrl+End reaches the last row and column: bet number, 12 events, product and return make 15
    // columns, the last at index 14.
    QTest::keyClick(window.form.gridV(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(window.form.gridV()->currentIndex().row(), 2704155);
    QCOMPARE(window.form.gridV()->currentIndex().column(), 14);
    QTest::keyClick(window.form.gridV(), Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(window.form.gridV()->currentIndex(), model->index(0, 0));
}

void tst_Grids::betNumbersShowWhole_data()
{
    // Each row sets n and k and expects C(n, k) bets: 210, 3432 and 2704156 make bet numbers of
    // three, four and seven digits.
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("k");
    QTest::addColumn<int>("bets");
    QTest::newRow("three digits") << "10"
                                  << "4" << 210;
    QTest::newRow("four digits") << "14"
                                 << "7" << 3432;
    QTest::newRow("full scale") << "24"
                                << "12" << 2704156;
}

void tst_Grids::betNumbersShowWhole()
{
    QFETCH(QString, n);
    QFETCH(QString, k);
    QFETCH(int, bets);
    test::Window window(false);
    window.retype(window.form.strokEdit(), n);
    window.retype(window.form.vrntEdit(), k);
    QCOMPARE(window.form.gridV()->model()->rowCount(), bets);
    QCOMPARE(window.gridV(bets - 1, 0), QString::number(bets));
    // Rows 0, 999 and the last are checked; std::min turns 999 into 209 when there are 210 bets.
    for (int row : {0, 999, bets - 1})
        QVERIFY2(cellShowsWhole(window.form.gridV(), std::min(row, bets - 1), 0),
                 qPrintable(window.gridV(std::min(row, bets - 1), 0)));
    // Back to the defaults, the column is as narrow as before.
    const int defaultWidth = test::Window(false).form.gridV()->columnWidth(0);
    // k goes down before n, so k never exceeds n on the way back.
    window.retype(window.form.vrntEdit(), QStringLiteral("3"));
    window.retype(window.form.strokEdit(), QStringLiteral("6"));
    QCOMPARE(window.form.gridV()->columnWidth(0), defaultWidth);
}

void tst_Grids::theCurrentCombinationCellKeepsItsBackground()
{
    test::Window window;
    ui::CombinationsGrid *grid = window.form.gridV();
    const QModelIndex index = grid->model()->index(2, 4);
    // Clicking bet 3's product makes it current and gives the grid the focus.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    QVERIFY(grid->hasFocus());
    QCOMPARE(grid->currentIndex(), index);
    // The viewport is grabbed to an image so its painting can be read pixel by pixel.
    const QImage image = grid->viewport()->grab().toImage();
    const QRect cell = grid->visualRect(index);
    // The model's background for the figure columns.
    const QColor background(207, 207, 207);
    // Inside the cell, right of the text, the background is as the model gives it.
    QCOMPARE(image.pixelColor(cell.right() - 3, cell.center().y()), background);
    QCOMPARE(image.pixelColor(cell.right() - 3, cell.top() + 2), background);
    // A dotted rectangle: along each edge, dots and gaps take turns.
    for (const auto &[from, step, length] : {std::tuple{cell.topLeft(), QPoint(1, 0), cell.width()},
                                             {cell.bottomLeft(), QPoint(1, 0), cell.width()},
                                             {cell.topLeft(), QPoint(0, 1), cell.height()},
                                             {cell.topRight(), QPoint(0, 1), cell.height()}}) {
        int dots = 0;
        int gaps = 0;
        // Two pixels at each end are skipped; each pixel counts as a gap if it is the background
        // and as a dot otherwise. For an 80-pixel edge 76 pixels are read, and each kind needs at
        // least 37.
        for (int at = 2; at < length - 2; ++at) {
            const QColor colour = image.pixelColor(from + at * step);
            (colour == background ? gaps : dots) += 1;
        }
        QVERIFY2(dots >= length / 2 - 3 && gaps >= length / 2 - 3,
                 qPrintable(QStringLiteral("%1 dots, %2 gaps").arg(dots).arg(gaps)));
    }
    // The text reads: its darkest pixel stands well apart from the background.
    int darkest = 255;
    for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
        for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    // The darkest pixel's grey must fall under 80 of 255, so the text stands dark on the light
    // grey.
    QVERIFY2(darkest < 80, qPrintable(QString::number(darkest)));
    // The bet number column keeps its silver too.
    const QModelIndex number = grid->model()->index(2, 0);
    // Home moves along the row to the bet number column.
    QTest::keyClick(grid, Qt::Key_Home);
    QCOMPARE(grid->currentIndex(), number);
    const QImage numberImage = grid->viewport()->grab().toImage();
    // Right of the number, column 0's silver shows.
    QCOMPARE(numberImage.pixelColor(grid->visualRect(number).right() - 3, grid->visualRect(number).center().y()),
             QColor(192, 192, 192));
}

namespace {

// The contrast ratio of the accessibility guidelines: (lighter + 0.05) / (darker + 0.05) of the
// colours' relative luminance, each sRGB channel made linear first.
double contrastRatio(const QColor &a, const QColor &b)
{
    // Each channel is scaled to 0–1, made linear (divided by 12.92 at the low end, raised to the
    // power 2.4 above it) and weighted; silver of 192 gives about 0.527.
    const auto luminance = [](const QColor &c) {
        double sum = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        const int channels[] = {c.red(), c.green(), c.blue()};
        for (int i = 0; i < 3; ++i) {
            const double v = channels[i] / 255.0;
            sum += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    // Lighter over darker, so the ratio is at least 1 in either order; black on silver gives
    // (0.527 + 0.05) / 0.05 ≈ 11.5.
    return std::max(x, y) / std::min(x, y);
}

// A dark desktop theme: near-white text on dark grey, and a highlight text that is near-white too.
QPalette darkPalette()
{
    // A default palette filled in role by role; setColor without a group sets the colour for every
    // group.
    QPalette dark;
    const QColor text(239, 240, 241);
    for (const auto &[role, colour] : {std::pair{QPalette::Window, QColor(49, 54, 59)},
                                       {QPalette::WindowText, text},
                                       {QPalette::Base, QColor(35, 38, 41)},
                                       {QPalette::AlternateBase, QColor(49, 54, 59)},
                                       {QPalette::Text, text},
                                       {QPalette::Button, QColor(49, 54, 59)},
                                       {QPalette::ButtonText, text},
                                       {QPalette::Highlight, QColor(61, 174, 233)},
                                       {QPalette::HighlightedText, text},
                                       {QPalette::Link, QColor(41, 128, 185)}})
        dark.setColor(role, colour);
    return dark;
}

// Sets the application's palette for as long as it lives.
class PaletteScope {
public:
    // The application's palette is saved before it is replaced, and the destructor restores it.
    explicit PaletteScope(const QPalette &palette) : previous_(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(previous_); }
    PaletteScope(const PaletteScope &) = delete;
    PaletteScope &operator=(const PaletteScope &) = delete;

private:
    QPalette previous_;
};

// Checks every visible cell of `view` whose model fixes its background: the background shows, and
// the pixel of its text farthest from it contrasts with it at least 4.5 to 1.
void checkShadedCellsRead(QTableView *view)
{
    // One grab of the viewport serves every cell; cells outside it are skipped below.
    const QImage image = view->viewport()->grab().toImage();
    int checked = 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex index = view->model()->index(row, column);
            const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
            // The cell is shrunk by 2 pixels on each side, leaving out its edges and grid lines.
            const QRect cell = view->visualRect(index).adjusted(2, 2, -2, -2);
            // Skipped are cells with no background of their own, cells not wholly in the image,
            // and empty cells, which have no text to measure.
            if (!background.isValid() || !image.rect().contains(cell) || index.data().toString().isEmpty())
                continue;
            // The inner right edge at mid-height must be bare background, so the model's colour is
            // what is painted.
            QCOMPARE(image.pixelColor(cell.right(), cell.center().y()), background);
            // The best ratio over the cell's pixels measures the text: one text pixel far enough
            // from the background is enough, and a bare cell stays at 1.
            double best = 1;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x)
                    best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
            QVERIFY2(best >= 4.5,
                     qPrintable(QStringLiteral("%1 at row %2, column %3: %4 to 1")
                                    .arg(view->objectName())
                                    .arg(row)
                                    .arg(column)
                                    .arg(best)));
            ++checked;
        }
    }
    // More than ten cells must have been checked, so a grid where few cells qualify cannot pass
    // unnoticed.
    QVERIFY(checked > 10);
}

} // namespace

void tst_Grids::shadedCellsReadUnderADarkPalette()
{
    // The dark palette is set before the window is built and stays until the test ends.
    const PaletteScope dark(darkPalette());
    test::Window window;
    window.form.toggleBanker(0); // amber, its number and effective odds deeper
    window.clickCell(1, 1);      // the current cell of the events grid on an unshaded cell
    checkShadedCellsRead(window.form.grid());
    // The combinations grid's current cell, with the focus, keeps its grey.
    ui::CombinationsGrid *grid = window.form.gridV();
    // Clicking bet 3's product makes a shaded cell current while the combinations grid has the
    // focus.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 4)).center());
    QVERIFY(grid->hasFocus());
    checkShadedCellsRead(grid);
    // The link reads on the window's dark grey.
    const QColor link = window.form.www()->palette().color(QPalette::WindowText);
    // The link label's text colour against the window's background must reach 4.5 to 1 as well.
    QVERIFY2(contrastRatio(link, window.form.palette().color(QPalette::Window)) >= 4.5, qPrintable(link.name()));
}

void tst_Grids::shadedCellsReadUnderALightPalette()
{
    // Light, the cells' text and the link are the palette's text and the layout's purple.
    test::Window window;
    QCOMPARE(window.form.www()->palette().color(QPalette::WindowText), QColor(128, 0, 255));
    window.form.toggleBanker(0);
    window.clickCell(1, 1);
    checkShadedCellsRead(window.form.grid());
    checkShadedCellsRead(window.form.gridV());
    // A desktop that turns dark while the window is open gives the link a colour that reads.
    const PaletteScope dark(darkPalette());
    // The palette change reaches the window as an event, so events run before the link is read.
    QCoreApplication::processEvents(); // the window hears of the new palette
    const QColor link = window.form.www()->palette().color(QPalette::WindowText);
    QVERIFY2(contrastRatio(link, window.form.palette().color(QPalette::Window)) >= 4.5, qPrintable(link.name()));
}

void tst_Grids::wideOddsShowWhole()
{
    test::Window window;
    const ui::EventsGrid *grid = window.form.grid();
    // Each odds is committed with Down and must show whole, with .00, in both the odds and
    // effective columns, the columns growing to fit.
    for (const QString &odds :
         {QStringLiteral("100000"), QStringLiteral("900000"), QStringLiteral("900000000000000")}) {
        window.typeInCell(1, 1, odds, Qt::Key_Down);
        QCOMPARE(window.grid(1, 1), odds + QStringLiteral(".00"));
        QVERIFY2(cellShowsWhole(grid, 1, 1), qPrintable(odds));
        QVERIFY2(cellShowsWhole(grid, 1, 3), qPrintable(odds));
    }
    // Hidden events keep their odds, and their width comes back with them.
    window.retype(window.form.strokEdit(), QStringLiteral("3"));
    window.typeInCell(0, 1, QStringLiteral("2"), Qt::Key_Down);
    // n drops to 3 and comes back to 6 around an edit, and event 2's widest odds must still show
    // whole.
    window.retype(window.form.strokEdit(), QStringLiteral("6"));
    QVERIFY(cellShowsWhole(grid, 1, 1));
    // Ordinary odds again: the layout's widths.
    window.typeInCell(1, 1, QStringLiteral("1.5"), Qt::Key_Down);
    // With every odds ordinary again, each column is back to the layout's width.
    for (int column = 0; column < 4; ++column)
        QCOMPARE(grid->columnWidth(column), ui::layout::EventsColumnWidths[static_cast<std::size_t>(column)]);
}

void tst_Grids::draggedWidthsStayWhileKStays()
{
    test::Window window;
    ui::CombinationsGrid *grid = window.form.gridV();
    // The starting widths of the bet number, first event, product and return columns.
    const QList<int> layoutWidths{grid->columnWidth(0), grid->columnWidth(1), grid->columnWidth(4),
                                  grid->columnWidth(5)};
    // The product column is dragged 30 pixels wider, then the first event column 10.
    dragColumnEdge(grid, 4, 30);
    QCOMPARE(grid->columnWidth(4), layoutWidths[2] + 30);
    dragColumnEdge(grid, 1, 10);
    QCOMPARE(grid->columnWidth(1), layoutWidths[1] + 10);

    // Recalculations with the same k: a stake, n, Calc, an event.
    window.retype(window.form.summ(), QStringLiteral("35"));
    window.retype(window.form.strokEdit(), QStringLiteral("8"));
    QTest::mouseClick(window.form.button1(), Qt::LeftButton);
    window.typeInCell(0, 1, QStringLiteral("3"), Qt::Key_Down);
    // n of 8 with k still 3 gives C(8, 3) = 56 bets.
    QCOMPARE(window.form.gridV()->model()->rowCount(), 56);
    QCOMPARE(grid->columnWidth(4), layoutWidths[2] + 30);
    QCOMPARE(grid->columnWidth(1), layoutWidths[1] + 10);
    // The undragged event column keeps the starting event width.
    QCOMPARE(grid->columnWidth(2), layoutWidths[1]);
    QCOMPARE(grid->columnWidth(5), layoutWidths[3]);

    // Another k: the layout's widths, and they stay when k comes back.
    window.retype(window.form.vrntEdit(), QStringLiteral("2"));
    // With k of 2 the product is column 3, and it takes the layout's figure width.
    QCOMPARE(grid->columnWidth(3), layoutWidths[2]);
    window.retype(window.form.vrntEdit(), QStringLiteral("3"));
    // k back at 3 brings the layout's widths, not the dragged ones.
    QCOMPARE(grid->columnWidth(1), layoutWidths[1]);
    QCOMPARE(grid->columnWidth(4), layoutWidths[2]);
}

void tst_Grids::extremeFiguresShowWhole_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("odds"); // the odds of the first events; the last for the others
    QTest::addColumn<QString>("stake");
    // The rows run from ordinary sizes to the extremes: large stakes, scientific products, returns
    // beyond the double range, 2704156 bets and negative odds.
    QTest::newRow("products of a thousand") << "6"
                                            << "3"
                                            << "10"
                                            << "20";
    QTest::newRow("six-digit products") << "6"
                                        << "2"
                                        << "999.99"
                                        << "1000000000";
    QTest::newRow("scientific products") << "6"
                                         << "3"
                                         << "900000"
                                         << "20";
    QTest::newRow("largest odds, largest stake") << "3"
                                                 << "1"
                                                 << "922337203685477"
                                                 << "1000000000";
    QTest::newRow("returns beyond the double range") << "24"
                                                     << "24"
                                                     << "900000000000000"
                                                     << "20";
    QTest::newRow("full scale, largest stake") << "24"
                                               << "12"
                                               << "99"
                                               << "1000000000";
    QTest::newRow("negative products") << "6"
                                       << "3"
                                       << "-9999.99"
                                       << "20";
    // Event 1 gets −900000 and every other event 2.
    QTest::newRow("one large negative among small odds") << "6"
                                                         << "3"
                                                         << "-900000 2"
                                                         << "20";
}

void tst_Grids::extremeFiguresShowWhole()
{
    QFETCH(QString, n);
    QFETCH(QString, k);
    QFETCH(QString, odds);
    QFETCH(QString, stake);
    test::Window window(false);
    ui::TForm1 &form = window.form;
    window.retype(form.strokEdit(), n);
    // The odds split on spaces; event i takes the i-th, or the last once the list runs out.
    const QStringList eventOdds = odds.split(u' ');
    for (int row = 0; row < n.toInt(); ++row)
        window.typeInCell(row, 1, eventOdds[std::min<qsizetype>(row, eventOdds.size() - 1)]);
    window.retype(form.vrntEdit(), k);
    window.retype(form.summ(), stake);
    window.leave();
    const int bets = form.gridV()->model()->rowCount();
    // The first and last rows of each grid are checked cell by cell.
    checkRowsShowWhole(form.gridV(), {0, bets - 1});
    checkRowsShowWhole(form.grid(), {0, n.toInt() - 1});
    // The bet count fits its label, and the label ends before the layout's right edge.
    QVERIFY(form.label3()->fontMetrics().horizontalAdvance(form.label3()->text()) <= form.label3()->width());
    QVERIFY(form.label3()->geometry().right() < ui::layout::RightEdge);
    QVERIFY(form.label7()->isVisible());
    // The total fits its label, which stands right of the stake edit.
    QVERIFY2(form.label7()->fontMetrics().horizontalAdvance(form.label7()->text()) <= form.label7()->width(),
             qPrintable(form.label7()->text()));
    QVERIFY(form.label7()->x() > form.summ()->geometry().right());
}

void tst_Grids::aScreenReaderHearsTheCombinationsColumnsNamed()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    // The header a screen reader hears for each cell of a row, and what the header shows.
    const auto heard = [&form](int row) {
        QAccessibleTableInterface *table = QAccessible::queryAccessibleInterface(form.gridV())->tableInterface();
        QStringList names;
        for (int column = 0; column < table->columnCount(); ++column) {
            const QList<QAccessibleInterface *> headers
                = table->cellAt(row, column)->tableCellInterface()->columnHeaderCells();
            names << (headers.size() == 1 ? headers.front()->text(QAccessible::Name) : QStringLiteral("?"));
            // The header cells are made for the caller, who hands them to the cache to be deleted.
            for (QAccessibleInterface *header : headers)
                QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
        }
        return names;
    };
    // With the default k of 3: bet, three events, product and return.
    QCOMPARE(heard(0), (QStringList{"Bet", "Event 1", "Event 2", "Event 3", "Product", "Return"}));
    // k of 1 leaves four columns; row 5 is bet 6, the last of six single bets.
    window.retype(form.vrntEdit(), QStringLiteral("1"));
    QCOMPARE(heard(5), (QStringList{"Bet", "Event 1", "Product", "Return"}));
    // A Lucky 15 lists bets of up to four events.
    form.chooseSizes(4, core::sizesFrom(1, 4));
    QCOMPARE(heard(14), (QStringList{"Bet", "Event 1", "Event 2", "Event 3", "Event 4", "Product", "Return"}));
    // On screen the header stays a blank strip.
    for (int column = 0; column < form.gridV()->model()->columnCount(); ++column)
        QCOMPARE(form.gridV()->model()->headerData(column, Qt::Horizontal).toString(), QString());
}

// QTEST_MAIN builds the application and runs every slot; the included moc output gives the class
// its meta-object.
QTEST_MAIN(tst_Grids)
#include "tst_Grids.moc"
