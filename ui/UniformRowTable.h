// A table view for millions of rows of one height that keeps nothing per row.
#pragma once

#include <QPersistentModelIndex>
#include <QTableView>

namespace ui {

// A table view whose rows all have the height of its vertical header's default section size and
// whose place on screen is worked out from that height. A table view keeps a record for each row in
// its vertical header and renews every record whenever the model is reset: at millions of rows that
// costs milliseconds and megabytes at every reset. Here the vertical header stays hidden and holds
// no rows; scrolling, the keys, the mouse, painting and what a screen reader is told are those of a
// table view with a hidden vertical header. Rows are never hidden, moved or resized one by one, no
// cell spans others and nothing is selected: the view shows only its current cell. Both directions
// scroll by whole rows and columns.
class UniformRowTable : public QTableView {
    Q_OBJECT
public:
    explicit UniformRowTable(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &point) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // The width a column's contents need, sampled as the table view samples them: the rows on
    // screen first, then alternately above and below, up to the header's resize precision.
    int sizeHintForColumn(int column) const override;

    // The row at y in the viewport, or -1 where there is none.
    int rowAtViewportY(int y) const;
    // The top of a row in the viewport.
    int rowViewportTop(int row) const;

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    int verticalOffset() const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    QSize viewportSizeHint() const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    int rows() const;
    int rowHeight() const;
    // The offset of the rows for the vertical scroll bar's value: whole rows, and at the end of the
    // list the last row flush with the bottom edge.
    int offsetForScrollBar() const;
    void updateVerticalScrollBar(int viewportHeight);
    void paintGridLines(QPainter &painter, const QPen &gridPen, const QStyleOptionViewItem &option,
                        const QRect &dirtyArea, int top, int bottom, int left, int right) const;
    void drawCell(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    int offset_ = 0; // how far the rows are scrolled up, in pixels
    bool layingOut_ = false;
    QPersistentModelIndex hover_;
};

} // namespace ui
