// The table of uniform rows against Qt's own table view with a hidden row header: the same model,
// the same keys, wheel, clicks, scroll bar, resizes and model changes must leave both with the same
// current cell, scroll bars, cell rectangles and pixels on screen.
#include "ui/PullTableModel.h"
#include "ui/UniformRowTable.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <functional>
#include <memory>

using namespace ui;

namespace {

// A model whose cells name their place, with every third row coloured, as the window's grids are.
std::unique_ptr<PullTableModel> cellModel()
{
    // Only the text and colour handlers are given; the last three are left empty. Cell (4,2) reads
    // "4:2", and rows 1, 4, 7 … get yellow, the rest an invalid QColor.
    return std::make_unique<PullTableModel>(
        PullTableModel::Handlers{[](TGridCell cell) { return QStringLiteral("%1:%2").arg(cell.row).arg(cell.column); },
                                 [](TGridCell cell) { return cell.row % 3 == 1 ? QColor(Qt::yellow) : QColor(); },
                                 {},
                                 {},
                                 {}});
}

// One view in a window of its own, as the script drives it.
struct Subject {
    // The window is declared first and owns the view through setUp's setParent. Each subject has
    // its own model, so a step that changes the model reaches only its own view.
    QWidget window;
    QTableView *view = nullptr;
    std::unique_ptr<PullTableModel> model = cellModel();
};

void setUp(Subject &subject, QTableView *view, int rows, int columns, int rowHeight)
{
    subject.view = view;
    view->setParent(&subject.window);
    // The row header is hidden and its default section size sets the row height, so both views lay
    // out rows the same way.
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setWordWrap(false);
    // With tab navigation on, Tab and Backtab in the script move between cells instead of leaving
    // the view.
    view->setTabKeyNavigation(true);
    view->setModel(subject.model.get());
    // The shape is set after the model is attached, so each view sees it as a model change.
    subject.model->setShape(rows, columns);
    subject.window.resize(420, 300);
    view->setGeometry(10, 10, 400, 280);
    subject.window.show();
}

// What a person can tell of the view: the current cell and its rectangle, both scroll bars, the
// cells under a few points, and the window's pixels as they are on screen.
struct Observation {
    QString facts;
    QImage pixels;
};

Observation observe(Subject &subject)
{
    // Pending layout, scroll and paint events are handled first, so both views are observed in a
    // settled state.
    QApplication::processEvents();
    QTableView &view = *subject.view;
    const QModelIndex current = view.currentIndex();
    QString facts = QStringLiteral("current %1,%2 rect %3 %4 %5 %6")
                        .arg(current.row())
                        .arg(current.column())
                        .arg(view.visualRect(current).x())
                        .arg(view.visualRect(current).y())
                        .arg(view.visualRect(current).width())
                        .arg(view.visualRect(current).height());
    for (const QScrollBar *bar : {view.verticalScrollBar(), view.horizontalScrollBar()})
        facts += QStringLiteral(" | bar %1/%2 page %3 shown %4")
                     .arg(bar->value())
                     .arg(bar->maximum())
                     .arg(bar->pageStep())
                     .arg(bar->isVisible());
    facts += QStringLiteral(" | widths");
    for (int column = 0; column < view.horizontalHeader()->count(); ++column)
        facts += QStringLiteral(" %1").arg(view.columnWidth(column));
    // The points are in viewport coordinates; where no cell lies, indexAt gives an invalid index,
    // written as -1,-1.
    for (const QPoint point : {QPoint(1, 1), QPoint(60, 45), QPoint(200, 150), QPoint(390, 250)}) {
        const QModelIndex index = view.indexAt(point);
        facts += QStringLiteral(" | at %1,%2").arg(index.row()).arg(index.column());
    }
    // What a screen reader is told of the current cell and of the cell at the top left.
    QAccessibleTableInterface *cells = QAccessible::queryAccessibleInterface(&view)->tableInterface();
    for (const QModelIndex &index : {current, view.indexAt(QPoint(1, 1))}) {
        // There is no current cell and no cell at the top left when the model has no rows; such
        // indexes are skipped.
        if (!index.isValid())
            continue;
        const QAccessibleInterface *cell = cells->cellAt(index.row(), index.column());
        const QRect rect = cell->rect();
        facts += QStringLiteral(" | cell %1 at %2,%3 %4x%5 offscreen %6 focused %7")
                     .arg(cell->text(QAccessible::Name))
                     .arg(rect.x())
                     .arg(rect.y())
                     .arg(rect.width())
                     .arg(rect.height())
                     .arg(cell->state().offscreen)
                     .arg(cell->state().focused);
    }
    QScreen *screen = subject.window.screen();
    // The whole window is grabbed, frame area of the view included, so scroll bars and headers are
    // compared pixel for pixel.
    return {facts, screen->grabWindow(subject.window.winId()).toImage()};
}

void wheel(QTableView &view, int notches)
{
    const QPoint at = view.viewport()->rect().center();
    // One notch is an angle delta of 120; a negative count scrolls down. The event goes to the
    // viewport, where a real wheel turn would arrive.
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), {}, QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
}

// A double click on the right border of a column sizes it to its contents.
void doubleClickBorder(QTableView &view, int column)
{
    QHeaderView *header = view.horizontalHeader();
    // The border is the last pixel of the section, measured in the header's viewport, so it stays
    // right when the columns are scrolled.
    const QPoint border(header->sectionViewportPosition(column) + header->sectionSize(column) - 1,
                        header->height() / 2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, border);
}

using Step = std::function<void(Subject &)>;

Step key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The key and modifiers are captured by value, so each step can run twice, once per view.
    return [=](Subject &subject) { QTest::keyClick(subject.view, key, modifiers); };
}

// Everything a person does to the grid, and what the window does to it.
QList<std::pair<QString, Step>> script()
{
    // The steps run in order, and each acts on the state the one before left, so end-of-table and
    // empty-model cases are reached only by this sequence.
    QList<std::pair<QString, Step>> steps{
        {"focus", [](Subject &s) { s.view->setFocus(); }},
        {"Down", key(Qt::Key_Down)},
        {"Down", key(Qt::Key_Down)},
        {"Page Down", key(Qt::Key_PageDown)},
        {"Page Down", key(Qt::Key_PageDown)},
        {"Up", key(Qt::Key_Up)},
        {"Right", key(Qt::Key_Right)},
        {"Right", key(Qt::Key_Right)},
        {"Right", key(Qt::Key_Right)},
        {"Right", key(Qt::Key_Right)},
        {"Left", key(Qt::Key_Left)},
        {"End", key(Qt::Key_End)},
        {"Home", key(Qt::Key_Home)},
        {"Ctrl+End", key(Qt::Key_End, Qt::ControlModifier)},
        {"Down at the end", key(Qt::Key_Down)},
        {"Tab past the end", key(Qt::Key_Tab)},
        {"Backtab before the start", key(Qt::Key_Backtab)},
        {"Page Up", key(Qt::Key_PageUp)},
        {"Ctrl+Home", key(Qt::Key_Home, Qt::ControlModifier)},
        {"Up at the start", key(Qt::Key_Up)},
        {"Page Up at the start", key(Qt::Key_PageUp)},
        {"wheel down", [](Subject &s) { wheel(*s.view, -2); }},
        {"wheel up", [](Subject &s) { wheel(*s.view, 1); }},
        {"click", [](Subject &s) { QTest::mouseClick(s.view->viewport(), Qt::LeftButton, {}, QPoint(150, 100)); }},
        {"scroll bar to the end",
         [](Subject &s) { s.view->verticalScrollBar()->setValue(s.view->verticalScrollBar()->maximum()); }},
        {"scroll bar one up",
         [](Subject &s) { s.view->verticalScrollBar()->setValue(s.view->verticalScrollBar()->maximum() - 1); }},
        {"scroll bar page down",
         [](Subject &s) { s.view->verticalScrollBar()->triggerAction(QScrollBar::SliderPageStepAdd); }},
        {"taller", [](Subject &s) { s.view->resize(400, 317); }},
        {"scroll bar to the end again",
         [](Subject &s) { s.view->verticalScrollBar()->setValue(s.view->verticalScrollBar()->maximum()); }},
        {"narrower", [](Subject &s) { s.view->resize(150, 317); }},
        {"Right beyond the view", key(Qt::Key_Right)},
        {"End beyond the view", key(Qt::Key_End)},
        {"wider", [](Subject &s) { s.view->resize(400, 280); }},
        {"a column border double-clicked", [](Subject &s) { doubleClickBorder(*s.view, 1); }},
        {"scrolled down, another border double-clicked",
         [](Subject &s) {
             // The view is scrolled halfway first, so the second double-click is made while the
             // rows are scrolled.
             s.view->verticalScrollBar()->setValue(s.view->verticalScrollBar()->maximum() / 2);
             doubleClickBorder(*s.view, 2);
         }},
        {"centre a cell",
         [](Subject &s) {
             s.view->scrollTo(s.model->index(s.model->rowCount() / 2, 1), QAbstractItemView::PositionAtCenter);
         }},
        {"a cell at the bottom",
         [](Subject &s) {
             s.view->scrollTo(s.model->index(s.model->rowCount() / 3, 0), QAbstractItemView::PositionAtBottom);
         }},
        {"a cell at the top",
         [](Subject &s) {
             s.view->scrollTo(s.model->index(s.model->rowCount() / 4, 0), QAbstractItemView::PositionAtTop);
         }},
        {"fewer rows", [](Subject &s) { s.model->setRowCount(s.model->rowCount() / 2); }},
        {"more rows", [](Subject &s) { s.model->setRowCount(s.model->rowCount() * 3); }},
        {"rebuilt narrower",
         [](Subject &s) { s.model->setShape(s.model->rowCount() / 5, s.model->columnCount() - 1); }},
        {"Down after the rebuild", key(Qt::Key_Down)},
        {"rebuilt with no rows", [](Subject &s) { s.model->setShape(0, s.model->columnCount()); }},
        {"Down with no rows", key(Qt::Key_Down)},
        {"rebuilt again", [](Subject &s) { s.model->setShape(700, 6); }},
        {"Ctrl+End after the rebuild", key(Qt::Key_End, Qt::ControlModifier)},
        {"repainted", [](Subject &s) { s.model->repaintAll(); }},
        {"focus elsewhere", [](Subject &s) { s.window.setFocus(); }},
    };
    return steps;
}

} // namespace

class tst_UniformRowTable : public QObject {
    Q_OBJECT
private slots:
    void actsAsATableView_data();
    void actsAsATableView();
    void keepsNothingPerRowAndShowsEveryRowToScreenReaders();
};

void tst_UniformRowTable::actsAsATableView_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rowHeight");
    QTest::newRow("more rows than fit") << 1000 << 7 << 19;
    QTest::newRow("fewer rows than fit") << 5 << 4 << 19;
    QTest::newRow("one row") << 1 << 3 << 23;
    // A row height of 17 leaves a part row at the bottom of the viewport.
    QTest::newRow("rows that do not divide the height") << 257 << 9 << 17;
}

void tst_UniformRowTable::actsAsATableView()
{
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(int, rowHeight);
    Subject table;
    Subject uniform;
    // Both views are created with new and owned by their windows; the plain QTableView is the
    // reference.
    setUp(table, new QTableView, rows, columns, rowHeight);
    setUp(uniform, new UniformRowTable, rows, columns, rowHeight);

    // Each step runs on the reference first and then on the uniform table, so any difference is
    // caught at the first step that causes it.
    for (const auto &[what, step] : script()) {
        // Each is observed while its window is the active one, as a focused grid paints its current cell.
        Observation seen[2];
        for (int i = 0; i < 2; ++i) {
            Subject &subject = i == 0 ? table : uniform;
            // Each window is activated and waited for before its step, as a focused grid paints
            // its current cell differently.
            subject.window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&subject.window));
            step(subject);
            seen[i] = observe(subject);
        }
        const Observation &expected = seen[0];
        const Observation &actual = seen[1];
        // The two images are written out only when the pixels differ and the dump variable is set.
        if (actual.pixels != expected.pixels && qEnvironmentVariableIsSet("UNIFORM_ROWS_DUMP")) {
            expected.pixels.save(QStringLiteral("/tmp/expected.png"));
            actual.pixels.save(QStringLiteral("/tmp/actual.png"));
        }
        // The facts are compared before the pixels, so a layout difference is reported in words
        // before any pixel difference.
        QVERIFY2(actual.facts == expected.facts, qPrintable(what + ":\n  " + actual.facts + "\n  " + expected.facts));
        QVERIFY2(actual.pixels == expected.pixels, qPrintable(what + ": the pixels differ"));
    }
}

void tst_UniformRowTable::keepsNothingPerRowAndShowsEveryRowToScreenReaders()
{
    Subject uniform;
    setUp(uniform, new UniformRowTable, 0, 3, 19);
    // A large shape is set after an empty start, so the whole table comes from a single model
    // change.
    uniform.model->setShape(2704156, 15);
    QApplication::processEvents();
    // The row header holds no sections, so nothing is kept per row.
    QCOMPARE(uniform.view->verticalHeader()->count(), 0);
    // The vertical scroll bar counts rows, not pixels: its maximum is the row count less one page.
    QCOMPARE(uniform.view->verticalScrollBar()->maximum(), 2704156 - uniform.view->verticalScrollBar()->pageStep());

    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(uniform.view);
    QVERIFY(accessible && accessible->tableInterface());
    // Screen readers are still told of every row and column.
    QCOMPARE(accessible->tableInterface()->rowCount(), 2704156);
    QCOMPARE(accessible->tableInterface()->columnCount(), 15);
    QAccessibleInterface *last = accessible->tableInterface()->cellAt(2704155, 14);
    QVERIFY(last);
    QCOMPARE(last->text(QAccessible::Name), QStringLiteral("2704155:14"));
    // The last cell exists for screen readers even though it is far off the shown part.
    QVERIFY(last->state().invisible || last->state().offscreen);

    uniform.view->setFocus();
    // Ctrl+End reaches the last cell and scrolls it fully into the viewport.
    QTest::keyClick(uniform.view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(uniform.view->currentIndex(), uniform.model->index(2704155, 14));
    const QRect shown = uniform.view->visualRect(uniform.view->currentIndex());
    QVERIFY(uniform.view->viewport()->rect().contains(shown));
    // The accessible rectangle of that cell starts at the same screen point as the drawn cell.
    QCOMPARE(accessible->tableInterface()->cellAt(2704155, 14)->rect().topLeft(),
             uniform.view->viewport()->mapToGlobal(shown.topLeft()));
}

// Runs both private test slots under a QApplication; the moc file is included for the Q_OBJECT
// class declared in this .cpp.
QTEST_MAIN(tst_UniformRowTable)
#include "tst_UniformRowTable.moc"
