// Rows placed by arithmetic: the geometry, scrolling, keys and painting of a table view whose
// vertical header is hidden, without the header's record per row.
#include "ui/UniformRowTable.h"

#include <QAbstractButton>
#include <QBitArray>
#include <QHeaderView>
#include <QHoverEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>

#include <algorithm>

namespace ui {

UniformRowTable::UniformRowTable(QWidget *parent) : QTableView(parent)
{
    // The hidden vertical header still supplies the row height through its default section size,
    // which rowHeight reads.
    verticalHeader()->hide();
    // This matches setSelection and visualRegionForSelection below, which do nothing.
    setSelectionMode(QAbstractItemView::NoSelection);
    // Per-item scrolling makes both bar values count rows and columns, not pixels.
    // offsetForScrollBar turns the vertical value into pixels.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    // The corner button sits where the row and column headers meet; without a row header the table
    // view hides it, and its layout is done here.
    if (auto *corner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
        corner->hide();
}

void UniformRowTable::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    // The vertical header keeps only the row height; its sections would be one record per row.
    verticalHeader()->setModel(nullptr);
    if (!model)
        return;
    // The table view lays its rows out again when the vertical header's count changes; the header
    // here counts nothing, so the model's own signals ask for it.
    const auto layOut = [this] { scheduleDelayedItemsLayout(); };
    connect(model, &QAbstractItemModel::modelReset, this, layOut);
    connect(model, &QAbstractItemModel::layoutChanged, this, layOut);
    connect(model, &QAbstractItemModel::rowsInserted, this, layOut);
    connect(model, &QAbstractItemModel::rowsRemoved, this, layOut);
}

int UniformRowTable::rows() const { return model() ? model()->rowCount(rootIndex()) : 0; }

// Clamped to at least 1, so the divisions by the row height elsewhere never divide by zero.
int UniformRowTable::rowHeight() const { return std::max(verticalHeader()->defaultSectionSize(), 1); }

int UniformRowTable::rowAtViewportY(int y) const
{
    // The arithmetic is done in 64 bits so that rows times height cannot overflow an int. Example:
    // y 45, offset_ 300 and height 30 give position 345, which is row 11. A point above row 0 or
    // past the last row gives -1.
    const qint64 position = qint64(y) + offset_;
    if (position < 0 || position >= qint64(rows()) * rowHeight())
        return -1;
    return static_cast<int>(position / rowHeight());
}

// This is the inverse of rowAtViewportY: with height 30 and offset 300, row 11 has its top at 30,
// and rows above the view get negative tops.
int UniformRowTable::rowViewportTop(int row) const { return static_cast<int>(qint64(row) * rowHeight() - offset_); }

// offset_ is in pixels, while the vertical bar's value is in rows.
int UniformRowTable::verticalOffset() const { return offset_; }

// At the bar's maximum, the last row is aligned with the bottom edge. Example: 100 rows of 30 in a
// 250-pixel viewport gives a maximum of 92; the offset is then 3000 - 250 = 2750, not 92 × 30 =
// 2760, which would leave 10 empty pixels below the last row.
int UniformRowTable::offsetForScrollBar() const
{
    const QScrollBar *bar = verticalScrollBar();
    const qint64 length = qint64(rows()) * rowHeight();
    if (bar->maximum() > 0 && bar->value() == bar->maximum())
        return static_cast<int>(length - viewport()->height());
    return static_cast<int>(std::min<qint64>(qint64(bar->value()) * rowHeight(), length));
}

QRect UniformRowTable::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || isIndexHidden(index))
        return {};
    // Any pending layout runs first, so that offset_ and the column positions are current. The
    // const_cast is there because the base method is not const.
    const_cast<UniformRowTable *>(this)->executeDelayedItemsLayout();
    // With the grid shown, each cell gives up its last pixel column and row to the grid lines, as
    // paintEvent does.
    const int grid = showGrid() ? 1 : 0;
    return QRect(columnViewportPosition(index.column()), rowViewportTop(index.row()),
                 columnWidth(index.column()) - grid, rowHeight() - grid);
}

QModelIndex UniformRowTable::indexAt(const QPoint &point) const
{
    // The same pending layout as in visualRect, so a click is mapped with the current offset.
    const_cast<UniformRowTable *>(this)->executeDelayedItemsLayout();
    const int row = rowAtViewportY(point.y());
    const int column = columnAt(point.x());
    if (row < 0 || column < 0)
        return {};
    return model()->index(row, column, rootIndex());
}

QModelIndex UniformRowTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QHeaderView *columns = horizontalHeader();
    const int bottom = rows() - 1;
    // The right end is a visual index: movement works in visual column order and is mapped back to
    // logical columns at the end.
    const int right = model() ? model()->columnCount(rootIndex()) - 1 : -1;
    if (bottom < 0 || right < 0)
        return {};
    const QModelIndex current = currentIndex();
    // With no current cell, any key lands on the first visually shown column of row 0.
    if (!current.isValid())
        return model()->index(0, columns->logicalIndex(0), rootIndex());

    int row = current.row();
    int column = columns->visualIndex(current.column());
    // In a right-to-left layout the visual order runs from right to left, so the two arrows are
    // swapped to move the way the cells appear.
    if (isRightToLeft()) {
        if (cursorAction == MoveLeft)
            cursorAction = MoveRight;
        else if (cursorAction == MoveRight)
            cursorAction = MoveLeft;
    }
    switch (cursorAction) {
    case MoveUp:
        row = std::max(row - 1, 0);
        break;
    case MoveDown:
        row = std::min(row + 1, bottom);
        break;
    case MoveLeft:
        column = std::max(column - 1, 0);
        break;
    case MoveRight:
        column = std::min(column + 1, right);
        break;
    // MovePrevious from the first cell of row 0 wraps to the last column of the last row, and
    // MoveNext wraps the other way.
    case MovePrevious: // backwards through the cells, from the first to the last
        if (--column < 0) {
            column = right;
            row = row == 0 ? bottom : row - 1;
        }
        break;
    case MoveNext:
        if (++column > right) {
            column = 0;
            row = row == bottom ? 0 : row + 1;
        }
        break;
    // Home and End stay in the row; with Control held they also go to the first or last row.
    case MoveHome:
        column = 0;
        if (modifiers & Qt::ControlModifier)
            row = 0;
        break;
    case MoveEnd:
        column = right;
        if (modifiers & Qt::ControlModifier)
            row = bottom;
        break;
    // Example: height 30, viewport 300, offset 540, current row 20 (top 60, bottom 88 with the
    // grid). 88 - 300 maps to row 10, so one page is ten rows; a target above row 0 clamps to row
    // 0.
    case MovePageUp: {
        const int above = rowAtViewportY(visualRect(current).bottom() - viewport()->height());
        return model()->index(above == -1 ? 0 : above, current.column(), rootIndex());
    }
    case MovePageDown: {
        // From the top at 60, 60 + 300 maps to row 30. A target past the last row gives -1, which
        // clamps to the bottom row.
        const int below = rowAtViewportY(visualRect(current).top() + viewport()->height());
        return model()->index(below == -1 ? bottom : below, current.column(), rootIndex());
    }
    }
    return model()->index(row, columns->logicalIndex(column), rootIndex());
}

void UniformRowTable::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    // Invalid indexes, indexes from another model or another parent, and hidden columns are
    // ignored.
    if (!index.isValid() || index.model() != model() || index.parent() != rootIndex() || isColumnHidden(index.column()))
        return;

    // Across: whole columns, as the table view scrolls them.
    const QHeaderView *columns = horizontalHeader();
    const int viewportWidth = viewport()->width();
    const int left = columns->sectionPosition(index.column()) - columns->offset();
    const int cellWidth = columns->sectionSize(index.column());
    int column = columns->visualIndex(index.column());
    const bool atLeft = left < 0;
    const bool atRight = left + cellWidth > viewportWidth;
    // The loop walks left from the target, adding the widths of earlier columns until they exceed
    // the room. Example: a 300-pixel viewport, columns of 100, target at visual 5 off the right:
    // 100, 200, 300 still fit and 400 does not, so visual 3 becomes the first column and columns 3
    // to 5 show.
    if (hint == PositionAtCenter || atRight) {
        const int room = hint == PositionAtCenter ? viewportWidth / 2 : viewportWidth;
        for (int x = cellWidth; column > 0; --column) {
            x += columnWidth(columns->logicalIndex(column - 1));
            if (x > room)
                break;
        }
    }
    if (atRight || hint == PositionAtCenter || atLeft) {
        // updateGeometries sets the horizontal bar's range over shown columns only, so hidden
        // columns before the target are taken off its visual index.
        int hiddenBefore = 0;
        if (columns->sectionsHidden())
            for (int visual = column - 1; visual >= 0; --visual)
                hiddenBefore += columns->isSectionHidden(columns->logicalIndex(visual)) ? 1 : 0;
        horizontalScrollBar()->setValue(column - hiddenBefore);
    }

    // Down: whole rows.
    const int viewportHeight = viewport()->height();
    const int top = rowViewportTop(index.row());
    const int height = rowHeight();
    // A fully visible row keeps EnsureVisible and causes no scroll. A row above the view, or one
    // taller than it, goes to the top; a row sticking out below goes to the bottom.
    if (top < 0 || height > viewportHeight) {
        if (hint == EnsureVisible)
            hint = PositionAtTop;
    } else if (top + height > viewportHeight) {
        if (hint == EnsureVisible)
            hint = PositionAtBottom;
    }
    int row = index.row();
    // The same walk by rows. Example: a 250-pixel viewport, height 30, PositionAtBottom for row
    // 20: the loop stops at row 13, and rows 13 to 20 (240 pixels) end at the bottom.
    if (hint == PositionAtBottom || hint == PositionAtCenter) {
        const int room = hint == PositionAtCenter ? viewportHeight / 2 : viewportHeight;
        for (int y = height; row > 0; --row) {
            y += height;
            if (y > room)
                break;
        }
    }
    if (hint == PositionAtBottom || hint == PositionAtCenter || hint == PositionAtTop)
        verticalScrollBar()->setValue(row);
    update(index);
}

void UniformRowTable::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    QTableView::dataChanged(topLeft, bottomRight, roles);
    // The table view finds the area of a change of several cells from its row header, which here
    // holds no rows, and so repaints too little. The rows on screen are few: all of them repaint.
    if (topLeft != bottomRight)
        viewport()->update();
}

int UniformRowTable::sizeHintForColumn(int column) const
{
    if (!model())
        return -1;
    ensurePolished();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int hint = 0;
    const auto sample = [&](int row) {
        const QModelIndex index = model()->index(row, column, rootIndex());
        hint = std::max(hint, itemDelegateForIndex(index)->sizeHint(option, index).width());
    };

    const int most = horizontalHeader()->resizeContentsPrecision(); // 0: the rows on screen; -1: all
    const int last = rows() - 1;
    const int top = std::max(0, rowAtViewportY(0));
    int bottom = rowAtViewportY(viewport()->height());
    // A hidden table, or a viewport reaching past the last row, samples from the top row down to
    // the end, still limited by the precision.
    if (!isVisible() || bottom == -1)
        bottom = last;
    int sampled = 0;
    int row = top;
    // The rows on screen are sampled first. If the precision is not reached, rows above and below
    // are added in turn, moving away from the screen. Example: precision 5 with rows 10 to 12 on
    // screen samples 10, 11, 12, then 9, then 13.
    for (; row <= bottom; ++row) {
        sample(row);
        if (++sampled == most)
            break;
    }
    // For precision 0 the first loop never hits its limit and samples every row on screen.
    // Resetting `sampled` then stops the second loop at once. For -1 both loops run to the grid's
    // ends.
    if (most == 0)
        sampled = 0;
    for (int above = top, below = row - 1; sampled != most && (above > 0 || below < last);) {
        if ((sampled % 2 != 0 && above > 0) || below == last)
            sample(--above);
        else
            sample(++below);
        ++sampled;
    }
    // One pixel is added for the grid line, which each cell gives up as in visualRect.
    return showGrid() ? hint + 1 : hint;
}

// The view never selects: rubber bands and clicks select nothing.
void UniformRowTable::setSelection(const QRect &, QItemSelectionModel::SelectionFlags) { }

QRegion UniformRowTable::visualRegionForSelection(const QItemSelection &) const { return {}; }

QSize UniformRowTable::viewportSizeHint() const
{
    const QHeaderView *columns = horizontalHeader();
    const qint64 length = qint64(rows()) * rowHeight();
    // The header height is added on top, and the row length is clamped to the largest widget size
    // so that a very long grid cannot overflow an int.
    return QSize(columns->length(),
                 (columns->isHidden() ? 0 : columns->height())
                     + static_cast<int>(std::min<qint64>(length, QWIDGETSIZE_MAX)));
}

void UniformRowTable::updateGeometries()
{
    // A call made while one is already running returns at once. The flag is cleared before the
    // base call at the end.
    if (layingOut_)
        return;
    layingOut_ = true;

    QHeaderView *columns = horizontalHeader();
    int headerHeight = 0;
    // The header gets its own hint, kept within its minimum and maximum heights.
    if (!columns->isHidden())
        headerHeight
            = std::min(std::max(columns->minimumHeight(), columns->sizeHint().height()), columns->maximumHeight());
    setViewportMargins(0, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    // The vertical header gets zero width at the viewport's leading edge, so it takes no room.
    verticalHeader()->setGeometry(isRightToLeft() ? area.right() + 1 : area.left(), area.top(), 0, area.height());
    columns->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
    // A hidden header still has its own geometries updated; the slot is protected, so it is
    // invoked by name.
    if (columns->isHidden())
        QMetaObject::invokeMethod(columns, "updateGeometries");

    // A viewport that can show every column and row needs no scroll bar, and so is as large as it
    // can be.
    QSize room = viewport()->size();
    const QSize largest = maximumViewportSize();
    if (largest.width() >= columns->length() && qint64(largest.height()) >= qint64(rows()) * rowHeight())
        room = largest;

    const int columnCount = columns->count();
    int columnsInView = 0;
    // The loop counts how many columns, from the last visual one backwards, fit in the room; that
    // count sets the bar's largest value. Example: 300 pixels and eight shown columns of 100 fit
    // 3, so the range is 0 to 5 with a page step of 3.
    for (int width = 0, visual = columnCount - 1; visual >= 0; --visual) {
        const int logical = columns->logicalIndex(visual);
        if (columns->isSectionHidden(logical))
            continue;
        width += columns->sectionSize(logical);
        if (width > room.width())
            break;
        ++columnsInView;
    }
    // At least 1, so a column wider than the viewport still scrolls one column per page.
    columnsInView = std::max(columnsInView, 1);
    const int shownColumns = columnCount - columns->hiddenSectionCount();
    horizontalScrollBar()->setRange(0, shownColumns - columnsInView);
    horizontalScrollBar()->setPageStep(columnsInView);
    // When every column fits, the header is put back at its start.
    if (columnsInView >= shownColumns)
        columns->setOffset(0);
    horizontalScrollBar()->setSingleStep(1);

    updateVerticalScrollBar(room.height());
    // offset_ is recomputed after the range changes, because the bar value may have been clamped
    // and the alignment at the maximum depends on the viewport height.
    offset_ = offsetForScrollBar();

    layingOut_ = false;
    QAbstractItemView::updateGeometries();
}

void UniformRowTable::updateVerticalScrollBar(int viewportHeight)
{
    const int rowCount = rows();
    // Example: 250 pixels with height 30 and 100 rows gives 8 rows in view and a range of 0 to 92.
    // A viewport shorter than one row still counts one row.
    const int rowsInView = std::max(std::min(viewportHeight / std::max(rowHeight(), 1), rowCount), 1);
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, rowCount - rowsInView);
    bar->setPageStep(rowsInView);
    bar->setSingleStep(1);
}

void UniformRowTable::scrollContentsBy(int dx, int dy)
{
    if (dy != 0) {
        // The dy the view receives is in rows, because the bar counts rows; it is replaced by the
        // change in pixel offset. Example: height 30, value 10 to 11 gives -30.
        const int before = offset_;
        offset_ = offsetForScrollBar();
        dy = before - offset_;
    }
    // The base scrolls only across; passing 0 keeps it from moving the cells by a row count.
    QTableView::scrollContentsBy(dx, 0);
    if (dy == 0)
        return;
    viewport()->scroll(0, dy);
    // The grid line above the former first row is drawn only while no header is above it.
    if (showGrid() && dy > 0 && horizontalHeader()->isHidden())
        viewport()->update(0, dy, viewport()->width(), dy);
}

bool UniformRowTable::viewportEvent(QEvent *event)
{
    // The base handles the event first, and its result is returned unchanged.
    const bool handled = QTableView::viewportEvent(event);
    // The cell under the mouse is painted as hovered, as the table view paints it.
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        // hover_ is read by drawCell, which marks that one cell as under the mouse.
        hover_ = indexAt(static_cast<QHoverEvent *>(event)->position().toPoint());
        break;
    case QEvent::HoverLeave:
    case QEvent::Leave:
        hover_ = QModelIndex();
        break;
    default:
        break;
    }
    return handled;
}

void UniformRowTable::drawCell(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Each cell works on its own copy, so its state changes do not carry over to the next cell.
    QStyleOptionViewItem cell = option;
    if (index == hover_)
        cell.state |= QStyle::State_MouseOver;
    // In an enabled view, a cell whose flags lack ItemIsEnabled is drawn with the disabled
    // colours.
    if (option.state & QStyle::State_Enabled) {
        if (model()->flags(index) & Qt::ItemIsEnabled) {
            cell.palette.setCurrentColorGroup(QPalette::Normal);
        } else {
            cell.state &= ~QStyle::State_Enabled;
            cell.palette.setCurrentColorGroup(QPalette::Disabled);
        }
    }
    // The focus mark goes only on the current cell, and only while the view or its viewport has
    // focus.
    if (index == currentIndex() && (hasFocus() || viewport()->hasFocus()))
        cell.state |= QStyle::State_HasFocus;
    // The style's row panel is drawn first, so the background shows under the delegate's text.
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &cell, &painter, this);
    itemDelegateForIndex(index)->paint(&painter, cell, index);
}

void UniformRowTable::paintEvent(QPaintEvent *event)
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QPen gridPen(
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this))), 1,
        gridStyle());
    QPainter painter(viewport());
    const QHeaderView *columns = horizontalHeader();
    const int rowCount = rows();
    if (columns->count() == 0 || rowCount == 0 || !itemDelegate())
        return;

    const bool rightToLeft = isRightToLeft();
    // lastX and lastY are the last pixels the columns and rows cover in the viewport. Dirty
    // rectangles are cut to them, so nothing is painted past the grid.
    const int lastX = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    const int lastY = static_cast<int>(qint64(rowCount) * rowHeight() - offset_ - 1);
    // The drawn array has one bit per on-screen cell. Example: rows 8 to 15 and visual columns 2
    // to 6 give 8 × 5 = 40 bits, and row 10, column 4 is bit (10 - 8) × 5 + (4 - 2) = 12.
    const int firstRow = std::max(rowAtViewportY(0), 0);
    int lastRow = rowAtViewportY(viewport()->height());
    if (lastRow == -1)
        lastRow = rowCount - 1;
    int firstColumn = columns->visualIndexAt(0);
    int lastColumn = columns->visualIndexAt(columns->width());
    if (rightToLeft)
        std::swap(firstColumn, lastColumn);
    if (firstColumn == -1)
        firstColumn = 0;
    if (lastColumn == -1)
        lastColumn = columns->count() - 1;
    // A cell in two of the region's rectangles is painted once: its text painted twice would darken.
    QBitArray drawn((lastRow - firstRow + 1) * (lastColumn - firstColumn + 1));

    for (QRect dirtyArea : event->region()) {
        dirtyArea.setBottom(std::min(dirtyArea.bottom(), lastY));
        if (rightToLeft)
            dirtyArea.setLeft(std::max(dirtyArea.left(), viewport()->width() - lastX));
        else
            dirtyArea.setRight(std::min(dirtyArea.right(), lastX));
        if (!dirtyArea.isValid())
            continue;

        int left = columns->visualIndexAt(dirtyArea.left());
        int right = columns->visualIndexAt(dirtyArea.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns->count() - 1;
        int bottom = rowAtViewportY(dirtyArea.bottom());
        if (bottom == -1)
            bottom = rowCount - 1;
        const int top = rowAtViewportY(dirtyArea.top());
        // A rectangle starting below the last row, or one inverted by the cut, paints nothing.
        if (top == -1 || top > bottom)
            continue;

        // Stripes start from the parity of the rectangle's first row, so odd rows are always the
        // alternate ones, whichever rectangle paints them.
        bool alternateBase = (top & 1) && alternatingRowColors();
        for (int row = top; row <= bottom; ++row) {
            const int rowTop = rowViewportTop(row);
            const int cellHeight = rowHeight() - (showGrid() ? 1 : 0);
            for (int visual = left; visual <= right; ++visual) {
                const int bit = (row - firstRow) * (lastColumn - firstColumn + 1) + visual - firstColumn;
                // A bit outside the array lies off the rows and columns on screen, so that cell is
                // skipped.
                if (bit < 0 || bit >= drawn.size() || drawn.testBit(bit))
                    continue;
                drawn.setBit(bit);
                const int column = columns->logicalIndex(visual);
                if (columns->isSectionHidden(column))
                    continue;
                const QModelIndex index = model()->index(row, column, rootIndex());
                if (!index.isValid())
                    continue;
                // With the grid shown, each cell is one pixel narrower and shorter; in
                // right-to-left it starts one pixel in, since its grid line is on its left.
                option.rect = QRect(columnViewportPosition(column) + (showGrid() && rightToLeft ? 1 : 0), rowTop,
                                    columnWidth(column) - (showGrid() ? 1 : 0), cellHeight);
                if (alternatingRowColors())
                    option.features.setFlag(QStyleOptionViewItem::Alternate, alternateBase);
                drawCell(painter, option, index);
            }
            alternateBase = !alternateBase && alternatingRowColors();
        }
        // The grid lines are drawn per rectangle after its cells, so the cell panels do not cover
        // them.
        if (showGrid())
            paintGridLines(painter, gridPen, option, dirtyArea, top, bottom, left, right);
    }
}

void UniformRowTable::paintGridLines(QPainter &painter, const QPen &gridPen, const QStyleOptionViewItem &option,
                                     const QRect &dirtyArea, int top, int bottom, int left, int right) const
{
    const QHeaderView *columns = horizontalHeader();
    const QPen old = painter.pen();
    painter.setPen(gridPen);
    for (int row = top; row <= bottom; ++row) {
        // Each row's line sits on its last pixel row. The half-pixel shift centres the one-pixel
        // pen on that pixel.
        const int lineY = rowViewportTop(row) + rowHeight() - 1;
        painter.drawLine(QLineF(dirtyArea.left(), lineY, dirtyArea.right(), lineY).translated(0.5, 0.5));
    }
    for (int visual = left; visual <= right; ++visual) {
        const int column = columns->logicalIndex(visual);
        if (columns->isSectionHidden(column))
            continue;
        int lineX = columnViewportPosition(column);
        // In left-to-right the line sits on the cell's last pixel; in right-to-left it sits at its
        // start.
        if (!isRightToLeft())
            lineX += columnWidth(column) - 1;
        painter.drawLine(QLineF(lineX, dirtyArea.top(), lineX, dirtyArea.bottom()).translated(0.5, 0.5));
    }
    // With no row header, the style may want the grid's left (and without a column header, its
    // top) line drawn too.
    if (style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this)) {
        // The top line is drawn only when this rectangle starts exactly at the top edge of its
        // first row.
        if (columns->isHidden() && rowViewportTop(top) == dirtyArea.top())
            painter.drawLine(dirtyArea.left(), dirtyArea.top(), dirtyArea.right(), dirtyArea.top());
        const int column = columns->logicalIndex(left);
        if (!columns->isSectionHidden(column)) {
            int lineX = columnViewportPosition(column);
            if (!isLeftToRight())
                lineX += columnWidth(left) - 1;
            if ((isLeftToRight() && lineX == dirtyArea.left()) || (!isLeftToRight() && lineX == dirtyArea.right()))
                painter.drawLine(lineX, dirtyArea.top(), lineX, dirtyArea.bottom());
        }
    }
    // The caller's pen is put back for the cells of the next rectangle.
    painter.setPen(old);
}

} // namespace ui
