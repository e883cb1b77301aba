// The name changes of the cells on screen, sent to the accessibility bus.
#include "analysis/ChangedCells.h"

#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace analysis {

void announceChangedCells(QTableView &view, const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!QAccessible::isActive() || !topLeft.isValid() || !bottomRight.isValid() || !view.model())
        return;
    const QAbstractItemModel &model = *view.model();
    const QRect screen = view.viewport()->rect();
    const QHeaderView &columns = *view.horizontalHeader();
    // logicalIndexAt gives -1 past the last column, so a viewport with no column under its left
    // edge has no cell on screen to announce.
    const int firstColumn = columns.logicalIndexAt(screen.left());
    if (firstColumn < 0)
        return;
    const int rightColumn = columns.logicalIndexAt(screen.right());
    // When the right edge lies beyond the last column, every column up to the model's last one is
    // on screen.
    const int lastColumn = rightColumn < 0 ? model.columnCount() - 1 : rightColumn;
    // Rows are found from the view, which knows where they are drawn.
    const int x = view.columnViewportPosition(firstColumn);
    const QModelIndex topCell = view.indexAt({x, screen.top()});
    if (!topCell.isValid())
        return;
    const QModelIndex bottomCell = view.indexAt({x, screen.bottom()});
    // Likewise, a bottom edge below the last row means the on-screen rows run to the model's last
    // row.
    const int lastRow = bottomCell.isValid() ? bottomCell.row() : model.rowCount() - 1;

    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(&view);
    QAccessibleTableInterface *cells = grid ? grid->tableInterface() : nullptr;
    if (!cells)
        return;
    // Only the overlap of the changed range with the visible one is announced: changed rows 2 to
    // 40 with rows 10 to 25 on screen give rows 10 to 25.
    for (int row = std::max(topLeft.row(), topCell.row()); row <= std::min(bottomRight.row(), lastRow); ++row) {
        for (int column = std::max(topLeft.column(), firstColumn); column <= std::min(bottomRight.column(), lastColumn);
             ++column) {
            // A cell without an accessible interface is skipped.
            if (QAccessibleInterface *cell = cells->cellAt(row, column)) {
                QAccessibleEvent changed(cell, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&changed);
            }
        }
    }
}

} // namespace analysis
