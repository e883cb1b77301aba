// The combinations grid's view settings and the painting of its current cell.
#include "CombinationsGrid.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {

namespace {

// The current cell keeps its background; while the grid has the focus its text takes the
// highlight-text colour and a focus rectangle surrounds it.
class CurrentCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_HasFocus)
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Active, QPalette::HighlightedText));
    }
};

} // namespace

CombinationsGrid::CombinationsGrid(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new CurrentCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Never size sections to their contents: with millions of rows that alone takes seconds.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The user may widen a column to read a long figure; it is never sized to its contents.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1); // narrow columns keep their widths
    horizontalHeader()->setStretchLastSection(false);
}

namespace {

// The digit width of the narrow font the layout's column widths were drawn for.
constexpr double LayoutDigitWidth = 6.0;

} // namespace

void CombinationsGrid::setColumnWidths(const QList<int> &widths)
{
    // Decision: the desktop's sans-serif has wider digits than the layout's font, and a figure
    // such as 15.6250 would be cut short in a 52-pixel column. The columns grow with the digits
    // of the grid's font, so they hold as many digits as they were drawn to hold.
    const double scale = std::max(1.0, fontMetrics().horizontalAdvance(QLatin1Char('0')) / LayoutDigitWidth);
    for (int column = 0; column < widths.size(); ++column)
        setColumnWidth(column, qRound(widths[column] * scale));
}

} // namespace ui
