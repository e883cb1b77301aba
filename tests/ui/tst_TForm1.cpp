// The window's start, the three number edits, the recalculation, the error report and the link.
#include "tests/support/WindowDriver.h"

#include "ui/WindowLayout.h"
#include "ui/WindowPlacement.h"

#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QUrl>

class tst_TForm1 : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so any Qt warning printed during any test fails that test
    // rather than passing unnoticed.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void startsWithTheDefaultSystem();
    void systemChanges_data();
    void systemChanges();
    void typingBeyondTheMaximumHoldsItAtOnce();
    void typingTwoDigitsRecalculatesTwice();
    void emptyEdits();
    void calcShowsAHiddenTotalAgain();
    void steppingTheStakeRecalculates();
    void reportText_data();
    void reportText();
    void failuresReachTheReportWithTheTitle();
    void webLink();
    void localeChangeSwitchesTheSeparator();
    void theCombinationsGridTakesADrag();
    void aFrameIsFittedInsideTheScreen_data();
    void aFrameIsFittedInsideTheScreen();
    void theWindowOpensOnTheScreen();
    void largeFiguresShowWhole();
    void controlsSitWhereTheLayoutNamesThem();
    void enterPressesTheFocusedCalc_data();
    void enterPressesTheFocusedCalc();
    void theStakeShowsEveryValueWhole_data();
    void theStakeShowsEveryValueWhole();
    void anEmptyStakeHidesTheTotal();
};

namespace {

// Whether an edit's whole text fits its line edit, whose text keeps 2 pixels from each side and
// needs one more for the cursor; a longer text scrolls and loses its first digits.
bool showsWhole(const ui::NumberEdit *edit)
{
    // The number edit's text sits in a child QLineEdit, so the width check is made against that
    // child, not against the edit itself.
    const auto *line = edit->findChild<QLineEdit *>();
    // For example, if the contents rectangle is 100 pixels wide, the text may be at most 100 − 4 −
    // 1 = 95 pixels wide to show whole.
    return line->fontMetrics().horizontalAdvance(line->text()) + 1 <= line->contentsRect().width() - 2 * 2;
}

} // namespace

void tst_TForm1::startsWithTheDefaultSystem()
{
    // The recorder is created before the window, so any message raised while the window starts is
    // caught; the test ends by requiring none.
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    // The five texts of the top row are joined with single spaces so the whole row is checked in
    // one comparison.
    const QString topRow = form.vrntEdit()->text() + ' ' + form.label2()->text() + ' ' + form.strokEdit()->text() + ' '
        + form.label4()->text() + ' ' + form.label3()->text();
    // 20 is the number of 3-event combinations of 6 events, 6·5·4 / 3! = 20.
    QCOMPARE(topRow, QStringLiteral("3 X 6 = Bets 20"));
    QCOMPARE(form.summ()->text(), QStringLiteral("20"));
    QVERIFY(form.label7()->isVisible());
    // Each of the three events shows a coefficient of 1.25, so one bet pays 1.25³ = 1.953125; 20
    // bets at a stake of 20/20 = 1 each return 20 × 1.953125 = 39.0625.
    QCOMPARE(form.label7()->text(), QStringLiteral("39.0625"));
    // The events grid has one row per event (n = 6).
    QCOMPARE(form.grid()->model()->rowCount(), 6);
    QCOMPARE(form.gridV()->model()->rowCount(), 20);
    // The combinations grid has one row per bet and k + 3 columns, here 3 + 3 = 6.
    QCOMPARE(form.gridV()->model()->columnCount(), 6);
    // The events grid starts with its first cell current and holds the keyboard focus.
    QCOMPARE(form.grid()->currentIndex(), form.grid()->model()->index(0, 0));
    QVERIFY(form.grid()->hasFocus());
    QCOMPARE(form.windowTitle(), QStringLiteral("Sorvanta"));
    // Only checks that some icon is set, by asking for a 32-pixel pixmap.
    QVERIFY(!form.windowIcon().pixmap(32).isNull());
    QCOMPARE(form.vrntEdit()->accessibleName(), QStringLiteral("Events per combination"));
    QCOMPARE(form.label7()->accessibleDescription(), QStringLiteral("Total return"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_TForm1::systemChanges_data()
{
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("shownK");
    QTest::addColumn<QString>("bets");
    // clang-format off
    QTest::newRow("lowering n below k lowers k") << "5" << "4" << "4" << "1";
    // C(7,3) = 35.
    QTest::newRow("raising n keeps k") << "3" << "7" << "3" << "35";
    // k may equal n: C(6,6) = 1.
    QTest::newRow("k up to n itself") << "6" << "6" << "6" << "1";
    // C(9,1) = 9.
    QTest::newRow("one per bet") << "1" << "9" << "1" << "9";
    // clang-format on
}

void tst_TForm1::systemChanges()
{
    QFETCH(QString, k);
    QFETCH(QString, n);
    QFETCH(QString, shownK);
    QFETCH(QString, bets);
    test::MessageRecorder recorder;
    test::Window window;
    // The order matters: k is set before n, so the first row can show n lowering an already
    // accepted k.
    window.retype(window.form.vrntEdit(), k);
    window.retype(window.form.strokEdit(), n);
    // Leaving the edit makes it show the value it holds; the following test shows that typed text
    // stays as typed until then.
    window.leave();
    QCOMPARE(window.form.vrntEdit()->text(), shownK);
    // The count label, the row count of the combinations grid and that grid's k + 3 columns must
    // all follow the same k and n.
    QCOMPARE(window.form.label3()->text(), bets);
    QCOMPARE(window.form.gridV()->model()->rowCount(), bets.toInt());
    QCOMPARE(window.form.gridV()->model()->columnCount(), shownK.toInt() + 3);
    QCOMPARE(window.form.grid()->model()->rowCount(), n.toInt());
    QVERIFY(recorder.messages.isEmpty());
}

void tst_TForm1::typingBeyondTheMaximumHoldsItAtOnce()
{
    test::Window window;
    window.retype(window.form.strokEdit(), QStringLiteral("30"));
    // The edit's value is held at 24 as soon as 30 is typed, and the bet count uses it at once:
    // C(24,3) = 24·23·22 / 6 = 2024.
    QCOMPARE(window.form.strokEdit()->value(), std::optional<double>(24.0));
    QCOMPARE(window.form.label3()->text(), QStringLiteral("2024"));
    // Only the shown text waits until the edit is left.
    QCOMPARE(window.form.strokEdit()->text(), QStringLiteral("30"));
    window.leave();
    QCOMPARE(window.form.strokEdit()->text(), QStringLiteral("24"));
    QCOMPARE(window.form.grid()->model()->rowCount(), 24);
}

void tst_TForm1::typingTwoDigitsRecalculatesTwice()
{
    test::Window window;
    window.retype(window.form.strokEdit(), QString());
    // Clearing the count triggers no recalculation, so the count from 6 events stays at 20.
    QCOMPARE(window.form.label3()->text(), QStringLiteral("20")); // an empty count changes nothing
    // The spy is created after the edit is emptied, so it counts only resets caused by the two
    // typed digits.
    QSignalSpy recalculations(window.form.gridV()->model(), &QAbstractItemModel::modelReset);
    QTest::keyClicks(window.form.strokEdit(), QStringLiteral("12"));
    // Typing "1" gives a value below the minimum, which is held at 3 and recalculated; "12" then
    // recalculates again: C(12,3) = 12·11·10 / 6 = 220.
    QCOMPARE(recalculations.count(), 2); // once with n = 3 (the minimum), once with 12
    QCOMPARE(window.form.label3()->text(), QStringLiteral("220"));
}

void tst_TForm1::emptyEdits()
{
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;

    // An empty stake is not an error: it reports nothing and only hides the total and blanks the
    // return column.
    window.retype(form.summ(), QString());
    QVERIFY(recorder.messages.isEmpty());
    QVERIFY(form.label7()->isHidden());                        // no stake, no total
    // returnColumn takes k, because the return column's position in the combinations grid depends
    // on k.
    QCOMPARE(window.gridV(0, ui::returnColumn(3)), QString()); // and no return

    // An empty k, by contrast, raises exactly one error-kind message and empties the combinations
    // grid to 0 × 0, with a count of 0.
    window.retype(form.vrntEdit(), QString());
    QCOMPARE(recorder.texts(),
             QStringList{QStringLiteral("Could not convert variant of type (Null) into type (Integer)")});
    QCOMPARE(recorder.messages.front().kind, errors::MessageKind::Error);
    QCOMPARE(form.label3()->text(), QStringLiteral("0"));
    QCOMPARE(form.gridV()->model()->rowCount(), 0);
    QCOMPARE(form.gridV()->model()->columnCount(), 0);

    // The k edit is empty here, so these key clicks give it "2" without a retype.
    QTest::keyClicks(form.vrntEdit(), QStringLiteral("2"));
    window.retype(form.summ(), QStringLiteral("10"));
    // C(6,2) = 15; 1.25² = 1.5625, and 15 × 1.5625 × 10/15 = 15.625.
    QCOMPARE(form.label3()->text(), QStringLiteral("15"));
    QCOMPARE(form.label7()->text(), QStringLiteral("15.625")); // 15 bets of 1.5625 at 10/15 each
    // No further message is added once k is valid again.
    QCOMPARE(recorder.messages.size(), 1);
}

void tst_TForm1::calcShowsAHiddenTotalAgain()
{
    test::Window window;
    // A click on a cell hides the total but leaves the bet count shown; pressing Calc brings the
    // total back with the same figure.
    window.clickCell(2, 1);
    QVERIFY(window.form.label7()->isHidden());
    QVERIFY(window.form.label3()->isVisible());
    QTest::mouseClick(window.form.button1(), Qt::LeftButton);
    QVERIFY(window.form.label7()->isVisible());
    QCOMPARE(window.form.label7()->text(), QStringLiteral("39.0625"));
    QCOMPARE(window.form.label3()->text(), QStringLiteral("20"));
}

void tst_TForm1::steppingTheStakeRecalculates()
{
    test::Window window;
    window.form.summ()->setFocus();
    // Up steps the stake by one, from 20 to 21, and recalculates without leaving the edit.
    QTest::keyClick(window.form.summ(), Qt::Key_Up);
    QCOMPARE(window.form.summ()->text(), QStringLiteral("21"));
    // The total shows four decimals: 41.015625 becomes 41.0156.
    QCOMPARE(window.form.label7()->text(), QStringLiteral("41.0156")); // 20 × 1.953125 × 21/20
    // Row 0's return is 1.953125 × 21/20 = 2.05078125, shown as 2.0508.
    QCOMPARE(window.gridV(0, ui::returnColumn(3)), QStringLiteral("2.0508"));
    QTest::keyClick(window.form.summ(), Qt::Key_Down);
    QTest::keyClick(window.form.summ(), Qt::Key_Down);
    // Two steps down give 19: 19 × 1.953125 = 37.109375, shown as 37.1094.
    QCOMPARE(window.form.label7()->text(), QStringLiteral("37.1094"));
}

void tst_TForm1::reportText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("letter gets a dot") << "Invalid floating point operation" << "Invalid floating point operation.";
    // The rows show the rule: a dot is appended only when the last character sorts after '.', so
    // ')' and '!' (both before it) and '.' itself get none.
    QTest::newRow("closing parenthesis sorts before the dot") << "type (Integer)" << "type (Integer)";
    QTest::newRow("exclamation mark sorts before the dot") << "Error run browser !" << "Error run browser !";
    QTest::newRow("a dot is not doubled") << "Done." << "Done.";
    // '7' sorts after '.', so a dot is added.
    QTest::newRow("digit sorts after the dot") << "Code 7" << "Code 7.";
    // An empty text stays empty.
    QTest::newRow("empty stays empty") << "" << "";
    // clang-format on
}

void tst_TForm1::reportText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errors::reportText(message), shown);
}

void tst_TForm1::failuresReachTheReportWithTheTitle()
{
    test::MessageRecorder recorder;
    // guarded runs the callable and turns the exception it throws into one report; its what() text
    // passes through reportText, which adds the dot.
    errors::guarded([] { throw std::runtime_error("Invalid floating point operation"); });
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.front().text, QStringLiteral("Invalid floating point operation."));
    // The application's name as written, whatever the executable is called (here tst_TForm1).
    QCOMPARE(recorder.messages.front().title, QStringLiteral("Sorvanta"));
}

void tst_TForm1::webLink()
{
    test::MessageRecorder recorder;
    test::Window window;
    QList<QUrl> opened;
    bool starts = true;
    // The opener replaces the desktop call; it records each address it receives and returns
    // `starts`, which stands for whether the browser started.
    window.form.setUrlOpener([&](const QUrl &url) {
        opened << url;
        return starts;
    });
    // The link shows a pointing hand.
    QCOMPARE(window.form.www()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(window.form.www(), Qt::LeftButton);
    // A click hands exactly the link's own text, as a URL, to the opener.
    QCOMPARE(opened, QList<QUrl>{QUrl(window.form.www()->text())});
    QVERIFY(opened.front().scheme().startsWith(u"http"));
    QVERIFY(recorder.messages.isEmpty());

    // When the opener reports failure, one plain-kind message is shown.
    starts = false;
    QTest::mouseClick(window.form.www(), Qt::LeftButton);
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Error run browser !")});
    QCOMPARE(recorder.messages.front().kind, errors::MessageKind::Plain);

    // Only web addresses are handed to the desktop.
    window.form.www()->setText(QStringLiteral("file:///etc/passwd"));
    // A file address never reaches the opener (it stays at two calls), yet the click still adds
    // one more message.
    QTest::mouseClick(window.form.www(), Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(recorder.messages.size(), 2);
}

void tst_TForm1::localeChangeSwitchesTheSeparator()
{
    test::Window window;
    {
        // The German locale lasts only as long as this scope; the form must be told of each change
        // by announceLocaleChange.
        test::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        test::announceLocaleChange(window.form);
        QCOMPARE(window.form.decimalSeparator(), ',');
        // The event coefficients and the products in the combinations grid switch to a comma at
        // once.
        QCOMPARE(window.grid(0, 1), QStringLiteral("1,25"));
        QCOMPARE(window.gridV(0, ui::productColumn(3)), QStringLiteral("1,9531"));
        // The total is checked after a Calc press, in the German form 39,0625.
        QTest::mouseClick(window.form.button1(), Qt::LeftButton);
        QCOMPARE(window.form.label7()->text(), QStringLiteral("39,0625"));
    }
    // Announcing again after the scope has closed brings the point separator back to the grids.
    test::announceLocaleChange(window.form);
    QCOMPARE(window.form.decimalSeparator(), '.');
    QCOMPARE(window.grid(0, 1), QStringLiteral("1.25"));
}

void tst_TForm1::theCombinationsGridTakesADrag()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    // At first the client area and both grids match the layout constants exactly.
    QCOMPARE(form.size(), ui::layout::Client);
    QCOMPARE(form.grid()->geometry(), ui::layout::Grid);
    QCOMPARE(form.gridV()->geometry(), ui::layout::GridV);
    // Wider and taller: the events grid fills the left edge, the combinations grid takes the rest.
    const QPoint link = form.www()->pos();
    form.resize(700, 600);
    QCOMPARE(form.size(), QSize(700, 600));
    // The events grid keeps its width and place but grows to the full 600-pixel height.
    QCOMPARE(form.grid()->geometry(), QRect(ui::layout::Grid.topLeft(), QSize(ui::layout::Grid.width(), 600)));
    QCOMPARE(form.gridV()->geometry().topLeft(), ui::layout::GridV.topLeft());
    // The combinations grid takes all the extra width: if the window grows by d pixels, the grid
    // grows by d.
    QCOMPARE(form.gridV()->width(), ui::layout::GridV.width() + 700 - ui::layout::Client.width());
    QCOMPARE(600 - form.gridV()->geometry().bottom() - 1, ui::layout::GridVBottomGap); // the same gap below it
    // `bottom()` and `right()` are one less than the edge, hence the − 1; the right gap is 3
    // pixels.
    QCOMPARE(700 - form.gridV()->geometry().right() - 1, 3);                           // and at its right
    QCOMPARE(form.www()->pos(), link);                                                 // the rest stays
    // Never narrower than the layout.
    form.resize(300, 600);
    // A width below the layout's is raised to it, while the height of 600 is accepted.
    QCOMPARE(form.size(), QSize(ui::layout::Client.width(), 600));
    QCOMPARE(form.gridV()->width(), ui::layout::GridV.width());
}

void tst_TForm1::aFrameIsFittedInsideTheScreen_data()
{
    // The window's frame at the layout's place (241, 232), 516 x 449 with a border of 2.
    QTest::addColumn<QRect>("screen");
    // fitInside moves the frame onto the screen first, and shrinks it only when it cannot fit,
    // never below the minimum size.
    QTest::addColumn<QRect>("fitted");
    QTest::newRow("fits: stays") << QRect(0, 0, 1280, 1024) << QRect(241, 232, 516, 449);
    // 241 + 516 = 757 and 232 + 449 = 681, so the frame touches the screen's right and bottom
    // edges and stays put.
    QTest::newRow("fits exactly") << QRect(0, 0, 757, 681) << QRect(241, 232, 516, 449);
    // The bottom would be at 681 > 600, so the top rises to 600 − 449 = 151.
    QTest::newRow("too low: rises") << QRect(0, 0, 1024, 600) << QRect(241, 151, 516, 449);
    // The right edge would be at 757 > 640, so x = 640 − 516 = 124; a height of 449 > 386 is cut
    // to the screen's 386, with the top at the panel's 14.
    QTest::newRow("scale 2 on 1280 x 800, a panel above: moves in and shortens")
        << QRect(0, 14, 640, 386) << QRect(124, 14, 516, 386);
    // x is raised to the screen's left edge at 1920, and y rises to 600 − 449 = 151 as in the "too
    // low" row.
    QTest::newRow("a screen to the right of another: moves onto it")
        << QRect(1920, 0, 800, 600) << QRect(1920, 151, 516, 449);
    // A width of 516 > 480 cannot fit, so the frame keeps its width and aligns its left edge with
    // the screen's.
    QTest::newRow("narrower than the window: its left edge on the screen's")
        << QRect(0, 0, 480, 800) << QRect(0, 232, 516, 449);
    // A height of 150 is below the 204 minimum, so the frame gets 204 and its top sits at the
    // screen's top.
    QTest::newRow("lower than the shortest window: its top on the screen's")
        << QRect(0, 0, 800, 150) << QRect(241, 0, 516, 204);
}

void tst_TForm1::aFrameIsFittedInsideTheScreen()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, fitted);
    // The third argument is the smallest frame the window may be given, 516 × 204.
    QCOMPARE(ui::fitInside(QRect(241, 232, 516, 449), screen, QSize(516, 204)), fitted);
}

// Run on the offscreen platform's screen, and by CTest again at scale 2 on a 1280 x 800 screen.
void tst_TForm1::theWindowOpensOnTheScreen()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    // Checked against the available geometry, so panels taken by the desktop count as off the
    // screen.
    const QRect screen = form.screen()->availableGeometry();
    const QRect frame = form.frameGeometry();
    // On failure the message shows the frame's position and size.
    QVERIFY2(
        screen.contains(frame),
        qPrintable(
            QStringLiteral("%1, %2 %3 x %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    // The client width is kept on every screen; only the height and position may change.
    QCOMPARE(form.width(), ui::layout::Client.width());
    // Exact placement is required only when the layout's position plus the client area grown by
    // the window decoration fits the screen.
    if (screen.contains(QRect(ui::layout::WindowPosition, ui::layout::Client.grownBy(ui::decorationOf(form))))) {
        QCOMPARE(form.pos(), ui::layout::WindowPosition);
        QCOMPARE(form.size(), ui::layout::Client);
    }
}

void tst_TForm1::largeFiguresShowWhole()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    // The stake 1 000 000 000 is shown whole; the edit keeps its right edge and grows to the left,
    // staying right of Calc.
    window.retype(form.summ(), QStringLiteral("1000000000"));
    window.leave();
    QCOMPARE(form.summ()->text(), QStringLiteral("1000000000"));
    QVERIFY(form.summ()->fontMetrics().horizontalAdvance(form.summ()->text()) < form.summ()->width() - 16);
    QCOMPARE(form.summ()->geometry().right(), ui::layout::Summ.right()); // it grows to the left
    // 1 000 000 000 × 1.953125 = 1 953 125 000, too wide for fixed notation, so the total turns to
    // this exponent form.
    QCOMPARE(form.label7()->text(), QStringLiteral("1.95313E0009"));
    QVERIFY(form.label7()->fontMetrics().horizontalAdvance(form.label7()->text()) <= form.label7()->width());
    QVERIFY(form.label7()->geometry().right() < ui::layout::RightEdge);
    // The left-to-right order Calc, stake, total is kept even at this width.
    QVERIFY(form.label7()->x() > form.summ()->geometry().right());
    QVERIFY(form.summ()->x() > form.button1()->geometry().right());
    window.retype(form.summ(), QStringLiteral("20"));
    QCOMPARE(form.label7()->text(), QStringLiteral("39.0625"));
    // A short figure again gives the total its layout rectangle back.
    QCOMPARE(form.label7()->geometry(), ui::layout::Label7);
}

void tst_TForm1::controlsSitWhereTheLayoutNamesThem()
{
    namespace layout = ui::layout;
    test::Window window;
    ui::TForm1 &form = window.form;
    QCOMPARE(form.pos(), layout::WindowPosition);
    // The edits, the total and the grids take the layout's full rectangles; the captions below
    // take only its positions.
    for (const auto &[control, place] : {std::pair<QWidget *, QRect>{form.vrntEdit(), layout::Vrnt},
                                         {form.strokEdit(), layout::Strok},
                                         {form.label7(), layout::Label7},
                                         {form.grid(), layout::Grid},
                                         {form.gridV(), layout::GridV}})
        QCOMPARE(control->geometry(), place);
    for (const auto &[control, place] : {std::pair<QWidget *, QPoint>{form.label2(), layout::Label2},
                                         {form.label4(), layout::Label4},
                                         {form.label5(), layout::Label5},
                                         {form.label6(), layout::Label6},
                                         {form.label8(), layout::Label8}})
        QCOMPARE(control->pos(), place);
    QCOMPARE(form.gridV()->horizontalHeader()->height(), layout::GridVHeaderHeight);
    // The count follows "= Bets"; the link and the total keep to the right edge.
    QCOMPARE(form.label3()->x(), std::max(layout::Label3.x(), form.label4()->geometry().right() + layout::Margin));
    QVERIFY(form.www()->geometry().right() < layout::RightEdge);
    // The stake edit keeps its right edge and its gap to "Calc", which keeps its place and height.
    QCOMPARE(form.summ()->geometry().right(), layout::Summ.right());
    // The gap between Calc's right edge and the stake edit is exactly one margin; `right() + 1` is
    // Calc's first pixel past its edge.
    QCOMPARE(form.summ()->x() - (form.button1()->geometry().right() + 1), layout::Margin);
    QCOMPARE(form.button1()->pos(), layout::Button1.topLeft());
    QCOMPARE(form.button1()->height(), layout::Button1.height());
    // Calc's caption fits with a margin on each side.
    QVERIFY(form.button1()->fontMetrics().horizontalAdvance(form.button1()->text())
            < form.button1()->width() - 2 * layout::Margin);
}

void tst_TForm1::enterPressesTheFocusedCalc_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    // Keypad Enter carries the keypad modifier, so both keys are checked as the keyboard sends
    // them.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void tst_TForm1::enterPressesTheFocusedCalc()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    test::Window window;
    ui::TForm1 &form = window.form;
    // The spy counts Calc presses; hiding the total first lets the test also see that a press
    // recalculates it.
    QSignalSpy presses(form.button1(), &QPushButton::clicked);
    window.clickCell(2, 1);
    QVERIFY(form.label7()->isHidden());
    // Enter in each number edit, with focus given by Tab, neither presses Calc nor shows the
    // total.
    for (ui::NumberEdit *edit : {form.vrntEdit(), form.strokEdit(), form.summ()}) { // Enter in an edit does nothing
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key(key), modifiers);
    }
    QCOMPARE(presses.count(), 0);
    QVERIFY(form.label7()->isHidden());

    form.button1()->setFocus(Qt::TabFocusReason);
    // Only with Calc itself focused does Enter press it, once.
    QTest::keyClick(form.button1(), Qt::Key(key), modifiers);
    QCOMPARE(presses.count(), 1);
    QVERIFY(form.label7()->isVisible());
    QCOMPARE(form.label7()->text(), QStringLiteral("39.0625"));
    // Ctrl held with Enter does not press it again.
    QTest::keyClick(form.button1(), Qt::Key(key), Qt::ControlModifier | modifiers); // not with Ctrl
    QCOMPARE(presses.count(), 1);
}

void tst_TForm1::theStakeShowsEveryValueWhole_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("stake");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("widest") << english << "999999999.99";
    QTest::newRow("maximum") << english << "1000000000";
    // A stake of 5 000 000 000 is held at the maximum of 1 000 000 000, and the held value must
    // still show whole.
    QTest::newRow("held at the maximum") << english << "5000000000";
    QTest::newRow("comma separator") << QLocale(QLocale::German, QLocale::Germany) << "999999999,99";
}

void tst_TForm1::theStakeShowsEveryValueWhole()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, stake);
    // The scope's locale is set before the window is built, so the edit starts with that locale's
    // separator.
    test::LocaleScope scope(locale);
    test::Window window;
    ui::TForm1 &form = window.form;
    window.retype(form.summ(), stake);
    // This checks the text while it is typed, with room left for the cursor, and again after the
    // edit is left.
    QVERIFY2(showsWhole(form.summ()), qPrintable(form.summ()->text())); // while typed, with the cursor
    window.leave();
    QVERIFY2(showsWhole(form.summ()), qPrintable(form.summ()->text()));
    QVERIFY(form.summ()->x() > form.button1()->geometry().right());
}

void tst_TForm1::anEmptyStakeHidesTheTotal()
{
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    // n is set before k; C(7,4) = 35.
    window.retype(form.strokEdit(), QStringLiteral("7"));
    window.retype(form.vrntEdit(), QStringLiteral("4"));
    QCOMPARE(form.label3()->text(), QStringLiteral("35"));
    window.retype(form.summ(), QString());
    QVERIFY(form.label7()->isHidden());
    form.strokEdit()->setFocus(Qt::TabFocusReason);
    // Three steps up take n from 7 to 10 while k stays 4: C(10,4) = 210.
    for (int step = 0; step < 3; ++step) // n up to 10 by steps, k stays 4
        QTest::keyClick(form.strokEdit(), Qt::Key_Up);
    QCOMPARE(form.label3()->text(), QStringLiteral("210"));
    // The hidden total must not come back showing a figure from the 35-bet system.
    QVERIFY(form.label7()->isHidden()); // no figure of the 35-bet system beside 210 bets
    QTest::mouseClick(form.button1(), Qt::LeftButton);
    // Calc cannot show a total without a stake.
    QVERIFY(form.label7()->isHidden());
    window.retype(form.summ(), QStringLiteral("21"));
    QVERIFY(form.label7()->isVisible());
    // 1.25⁴ = 2.44140625, and the stake 21 spread over 210 bets is 0.1 each, so 210 × 2.44140625 ×
    // 0.1 = 51.26953125, shown as 51.2695.
    QCOMPARE(form.label7()->text(), QStringLiteral("51.2695")); // 210 bets of 1.25^4 = 2.44140625 at 0.1 each
    QVERIFY(recorder.messages.isEmpty());
}

// Builds the application object the widgets need, then runs every private slot in declaration
// order; the moc file is included because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(tst_TForm1)
#include "tst_TForm1.moc"
