// The events grid and the combinations grid, driven as a user does.
#include "WindowDriver.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QStyle>

namespace {

// Enters the four-event example: stake 10, two per bet, odds 1.90 won, 2.35 won, 1.45 lost, 1.75 returned.
void enterFourEventExample(test::Window &window)
{
    window.retype(window.form.strok, QStringLiteral("4"));
    window.retype(window.form.vrnt, QStringLiteral("2"));
    window.retype(window.form.Summ, QStringLiteral("10"));
    const QStringList odds{"1.90", "2.35", "1.45", "1.75"};
    const QStringList outcomes{"+", "+", "-", "1"};
    for (int row = 0; row < 4; ++row) {
        window.typeInCell(row, 1, odds[row]);
        window.typeInCell(row, 2, outcomes[row]);
    }
    QTest::mouseClick(window.form.Button1, Qt::LeftButton);
}

// Types the same odds into the first `count` events.
void enterOdds(test::Window &window, int count, const QString &odds)
{
    for (int row = 0; row < count; ++row)
        window.typeInCell(row, 1, odds);
}

} // namespace

class tst_Grids : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void eventsGridShowsTheEvents();
    void combinationsGridShowsTheDefaults();
    void fourEventExample();
    void separators_data();
    void separators();
    void textThatIsNoNumberStoresZero();
    void choosingLostZeroesItsProducts();
    void onlyMovesHideTheTotal();
    void escapeUndoesTheTyping();
    void clickOutsideTheCellsCommitsOnce();
    void shiftTabLeavesTheGridAndCommits();
    void anotherWindowTakingTheFocusCommitsNothing();
    void theWheelNeverChangesTheOutcome();
    void fewerEventsKeepTheHiddenOnes();
    void largeProductsUseTheScientificForm();
    void oddsOfAHundredOrMoreKeepTheirHundredths();
    void emptyStakeLeavesReturnsEmpty();
    void overflowShowsAMarker();
    void tooLargeOddsAreReportedAndKept();
    void everyCombinationIsListedAtFullScale();
};

void tst_Grids::eventsGridShowsTheEvents()
{
    test::Window window;
    QAbstractItemModel *model = window.form.Grid->model();
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Odd*Rslt"));
    QCOMPARE((QStringList{window.grid(5, 0), window.grid(5, 1), window.grid(5, 2), window.grid(5, 3)}),
             (QStringList{"6", "1.25", "+", "1.25"}));
    QCOMPARE(model->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    QCOMPARE(model->index(0, 3).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    QVERIFY(!model->index(0, 1).data(Qt::BackgroundRole).isValid());
    QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!(model->flags(model->index(0, 3)) & Qt::ItemIsEditable));
    QCOMPARE(window.form.Grid->columnWidth(1), 64);
}

void tst_Grids::combinationsGridShowsTheDefaults()
{
    test::Window window;
    QCOMPARE(window.gridVRow(0), (QStringList{"1", "1", "2", "3", "1.9531", "1.9531"}));
    QCOMPARE(window.gridVRow(19), (QStringList{"20", "4", "5", "6", "1.9531", "1.9531"}));
    QAbstractItemModel *model = window.form.GridV->model();
    QCOMPARE(model->index(3, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(192, 192, 192));
    QCOMPARE(model->index(3, 4).data(Qt::BackgroundRole).value<QColor>(), QColor(207, 207, 207));
    // The layout's widths, grown with the font's digits; a product such as 15.6250 fits whole.
    const QList<int> widths{28, 24, 24, 24, 52, 52};
    for (int column = 0; column < widths.size(); ++column)
        QVERIFY(window.form.GridV->columnWidth(column) >= widths[column]);
    QCOMPARE(window.form.GridV->columnWidth(1), window.form.GridV->columnWidth(3));
    const int margins = 2 * (window.form.GridV->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, window.form.GridV) + 1);
    QVERIFY(window.form.GridV->fontMetrics().horizontalAdvance(QStringLiteral("15.6250")) + margins <= window.form.GridV->columnWidth(4));
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString());
    QVERIFY(window.form.GridV->verticalHeader()->isHidden());
}

void tst_Grids::fourEventExample()
{
    test::MessageRecorder recorder;
    test::Window window;
    enterFourEventExample(window);
    QCOMPARE(window.gridVRow(0), (QStringList{"1", "1", "2", "4.4650", "7.4417"}));
    QCOMPARE(window.gridVRow(2), (QStringList{"3", "1", "4", "1.9000", "3.1667"}));
    for (int row : {1, 3, 5})
        QCOMPARE(window.gridVRow(row).mid(3), (QStringList{"0.0000", "0.0000"}));
    QCOMPARE(window.grid(2, 3), QStringLiteral("0.00"));
    QCOMPARE(window.grid(3, 3), QStringLiteral("1.00"));
    QCOMPARE(window.form.Label7->text(), QStringLiteral("14.525"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Grids::separators_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("point under a point locale") << english << "2.5" << "2.50";
    QTest::newRow("comma under a point locale") << english << "2,5" << "0.00";
    QTest::newRow("comma under a comma locale") << german << "2,5" << "2,50";
    QTest::newRow("point under a comma locale") << german << "2.5" << "0,00";
}

void tst_Grids::separators()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    test::LocaleScope scope(locale);
    test::Window window;
    window.typeInCell(0, 1, typed, Qt::Key_Down);
    QCOMPARE(window.grid(0, 1), shown);
    QCOMPARE(window.grid(0, 3), shown);
}

void tst_Grids::textThatIsNoNumberStoresZero()
{
    test::Window window;
    window.typeInCell(1, 1, QStringLiteral("abc"));
    QCOMPARE(window.grid(1, 1), QStringLiteral("0.00"));
    QCOMPARE(window.gridV(0, 4), QStringLiteral("0.0000")); // (1, 2, 3) holds event 2
    QCOMPARE(window.editorText(), QStringLiteral("abc"));    // Enter keeps the typing in the editor
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(window.form.Grid->currentIndex().row(), 2);
    QCOMPARE(window.editorText(), QStringLiteral("1.25"));   // the next cell's editor, all selected
    QCOMPARE(window.grid(1, 1), QStringLiteral("0.00"));
}

void tst_Grids::choosingLostZeroesItsProducts()
{
    test::Window window;
    window.clickCell(0, 2);
    auto *box = qobject_cast<QComboBox *>(window.form.Grid->indexWidget(window.form.Grid->model()->index(0, 2)));
    QVERIFY(box);
    QCOMPARE(box->count(), 3);
    QCOMPARE((QStringList{box->itemText(0), box->itemText(1), box->itemText(2)}), (QStringList{"+", "-", "1"}));
    box->setCurrentIndex(1);
    QCOMPARE(window.grid(0, 3), QStringLiteral("1.25")); // choosing only changes the editor
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window.grid(0, 2), QStringLiteral("-"));
    QCOMPARE(window.grid(0, 3), QStringLiteral("0.00"));
    for (int row = 0; row < 10; ++row) // the first ten combinations all hold event 1
        QCOMPARE(window.gridVRow(row).mid(4), (QStringList{"0.0000", "0.0000"}));
    QCOMPARE(window.gridV(10, 4), QStringLiteral("1.9531"));
}

void tst_Grids::onlyMovesHideTheTotal()
{
    test::Window window;
    window.form.Grid->setFocus();
    QTest::keyClick(window.form.Grid, Qt::Key_Right); // into the odds column
    QVERIFY(window.form.Label7->isHidden());
    QTest::mouseClick(window.form.Button1, Qt::LeftButton);
    QVERIFY(window.form.Label7->isVisible());

    window.form.Grid->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(window.form.Label7->isVisible());       // Enter commits without moving
    QCOMPARE(window.form.Label7->text(), QStringLiteral("39.0625")); // and does not recalculate
    QCOMPARE(window.gridV(0, 4), QStringLiteral("4.6875"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(window.form.vrnt->hasFocus());
    QVERIFY(window.form.Label7->isVisible());       // leaving the grid is no move

    window.clickCell(4, 2);
    QVERIFY(window.form.Label7->isHidden());
    QVERIFY(window.form.Label3->isVisible());
}

void tst_Grids::escapeUndoesTheTyping()
{
    test::Window window;
    window.clickCell(0, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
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
    QSignalSpy commits(window.form.Grid->model(), &QAbstractItemModel::dataChanged);
    QTest::mouseClick(window.form.Grid->viewport(), Qt::LeftButton, {}, QPoint(5, window.form.Grid->viewport()->height() - 5));
    QCOMPARE(window.grid(1, 1), QStringLiteral("4.00"));
    QCOMPARE(window.editorText(), QStringLiteral("4"));
    QCOMPARE(commits.count(), 1); // one commit, one repaint
    QVERIFY(window.form.Label7->isHidden());
}

void tst_Grids::shiftTabLeavesTheGridAndCommits()
{
    test::Window window;
    window.clickCell(0, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(window.form.GridV->hasFocus()); // the control before the grid, in a closed tab order
    QCOMPARE(window.grid(0, 1), QStringLiteral("3.00"));
}

void tst_Grids::anotherWindowTakingTheFocusCommitsNothing()
{
    test::Window window;
    window.clickCell(0, 1);
    QWidget *editor = QApplication::focusWidget();
    QTest::keyClicks(editor, QStringLiteral("abc"));
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(editor, &away);
    QCOMPARE(window.grid(0, 1), QStringLiteral("1.25"));
    QCOMPARE(window.editorText(), QStringLiteral("abc"));
}

void tst_Grids::theWheelNeverChangesTheOutcome()
{
    test::Window window;
    window.clickCell(0, 2);
    auto *box = qobject_cast<QComboBox *>(window.form.Grid->indexWidget(window.form.Grid->model()->index(0, 2)));
    QVERIFY(box);
    const QPoint centre = box->rect().center();
    QWheelEvent wheel(centre, box->mapToGlobal(centre), {}, {0, -120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(box->currentText(), QStringLiteral("+"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(window.grid(0, 2), QStringLiteral("+"));
}

void tst_Grids::fewerEventsKeepTheHiddenOnes()
{
    test::Window window;
    window.typeInCell(4, 1, QStringLiteral("3"), Qt::Key_Up);
    window.typeInCell(4, 2, QStringLiteral("1"), Qt::Key_Up);
    window.retype(window.form.strok, QStringLiteral("3"));
    QCOMPARE(window.form.Grid->model()->rowCount(), 3);
    QVERIFY(window.form.Grid->currentIndex().row() < 3);
    window.retype(window.form.strok, QStringLiteral("6"));
    QCOMPARE((QStringList{window.grid(4, 1), window.grid(4, 2), window.grid(4, 3)}), (QStringList{"3.00", "1", "1.00"}));
    QCOMPARE(window.grid(5, 1), QStringLiteral("1.25"));
}

void tst_Grids::largeProductsUseTheScientificForm()
{
    test::Window window(false);
    window.retype(window.form.strok, QStringLiteral("24"));
    enterOdds(window, 24, QStringLiteral("100"));
    window.retype(window.form.vrnt, QStringLiteral("24"));
    QCOMPARE(window.form.Label3->text(), QStringLiteral("1"));
    QCOMPARE(window.gridV(0, 25), QStringLiteral("1E0048"));
    QCOMPARE(window.gridV(0, 26), QStringLiteral("2E0049")); // 1e48 × 20 / 1
}

void tst_Grids::oddsOfAHundredOrMoreKeepTheirHundredths()
{
    test::Window window;
    window.typeInCell(0, 1, QStringLiteral("123.45"), Qt::Key_Down);
    QCOMPARE(window.grid(0, 1), QStringLiteral("123.45"));
    // Entering the cell and leaving it hands the unchanged text back; the odds stay.
    window.clickCell(0, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    window.clickCell(0, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(window.grid(0, 1), QStringLiteral("123.45"));
    QCOMPARE(window.gridV(0, 4), QStringLiteral("192.8910")); // 123.45 × 1.25 × 1.25, six digits
}

void tst_Grids::emptyStakeLeavesReturnsEmpty()
{
    test::MessageRecorder recorder;
    test::Window window;
    window.retype(window.form.Summ, QString());
    window.form.GridV->viewport()->repaint();
    QCOMPARE(window.gridV(0, 4), QStringLiteral("1.9531"));
    QCOMPARE(window.gridV(0, 5), QString());
    window.typeInCell(0, 1, QStringLiteral("2"));
    QCOMPARE(window.gridV(0, 5), QString());
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Grids::overflowShowsAMarker()
{
    test::MessageRecorder recorder;
    test::Window window(false);
    window.retype(window.form.strok, QStringLiteral("24"));
    enterOdds(window, 24, QStringLiteral("900000000000000"));
    window.retype(window.form.vrnt, QStringLiteral("24"));
    window.form.GridV->viewport()->repaint();
    QCOMPARE(window.gridV(0, 25), QStringLiteral("7.97664E0358")); // the extended product still fits
    QCOMPARE(window.gridV(0, 26), QStringLiteral("Overflow"));
    QVERIFY(window.form.Label7->isVisible());
    QCOMPARE(window.form.Label7->text(), QStringLiteral("Overflow"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Grids::tooLargeOddsAreReportedAndKept()
{
    test::MessageRecorder recorder;
    test::Window window;
    window.typeInCell(0, 1, QStringLiteral("2"));
    window.typeInCell(0, 1, QStringLiteral("1e15"));
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Invalid floating point operation.")});
    QCOMPARE(window.grid(0, 1), QStringLiteral("2.00"));
}

void tst_Grids::everyCombinationIsListedAtFullScale()
{
    test::Window window(false);
    window.retype(window.form.strok, QStringLiteral("24"));
    window.retype(window.form.vrnt, QStringLiteral("12"));
    QCOMPARE(window.form.Label3->text(), QStringLiteral("2704156"));
    QAbstractItemModel *model = window.form.GridV->model();
    QCOMPARE(model->rowCount(), 2704156);
    QCOMPARE(window.gridVRow(2704155).mid(0, 4), (QStringList{"2704156", "13", "14", "15"}));
    window.form.GridV->setFocus();
    QTest::keyClick(window.form.GridV, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(window.form.GridV->currentIndex().row(), 2704155);
    QCOMPARE(window.form.GridV->currentIndex().column(), 14);
    QTest::keyClick(window.form.GridV, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(window.form.GridV->currentIndex(), model->index(0, 0));
}

QTEST_MAIN(tst_Grids)
#include "tst_Grids.moc"
