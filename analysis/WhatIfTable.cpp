// The what-if table: a read-only table widget filled from the rows of an analysis.
#include "analysis/WhatIfTable.h"

#include "analysis/ChangedCells.h"
#include "core/numbers/NumberText.h"

#include <QHeaderView>

#include <algorithm>
#include <array>

namespace analysis {

namespace {

struct ColumnCaption {
    const char *header;
    const char *tip;
};

constexpr std::array<ColumnCaption, WhatIfTable::ColumnCount> Captions{{
    {"Losing", "The number of events lost; every other event won"},
    {"Least\nreturn", "The least total return over every choice of the lost events"},
    {"Least\nprofit", "The least return minus the stake"},
    {"Lost,\nleast", "The events that give the least return: the highest odds lose"},
    {"Bets won,\nleast", "The bets still won when those events lose"},
    {"Greatest\nreturn", "The greatest total return over every choice of the lost events"},
    {"Greatest\nprofit", "The greatest return minus the stake"},
    {"Lost,\ngreatest", "The events that give the greatest return: the lowest odds lose"},
    {"Bets won,\ngreatest", "The bets still won when those events lose"},
}};

QTableWidgetItem *cell(const std::string &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

} // namespace

WhatIfTable::WhatIfTable(QWidget *parent) : QTableWidget(0, ColumnCount, parent)
{
    setObjectName(QStringLiteral("whatIf"));
    setAccessibleName(QStringLiteral("What if"));
    setAccessibleDescription(QStringLiteral("For each number of losing events, the least and the greatest return"));
    for (int column = 0; column < ColumnCount; ++column) {
        auto *header = new QTableWidgetItem(QString::fromLatin1(Captions[static_cast<std::size_t>(column)].header));
        header->setToolTip(QString::fromLatin1(Captions[static_cast<std::size_t>(column)].tip));
        setHorizontalHeaderItem(column, header);
    }
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { rememberDraggedWidth(column, newWidth); });
}

void WhatIfTable::rememberDraggedWidth(int column, int newWidth)
{
    if (!fitting_)
        draggedWidths_[static_cast<std::size_t>(column)] = newWidth;
}

void WhatIfTable::setRows(const std::vector<core::WhatIfRow> &rows, char separator)
{
    setRowCount(static_cast<int>(rows.size()));
    const Qt::Alignment number = Qt::AlignRight;
    const Qt::Alignment list = Qt::AlignLeft;
    for (int r = 0; r < rowCount(); ++r) {
        const core::WhatIfRow &row = rows[static_cast<std::size_t>(r)];
        setItem(r, Losing, cell(core::integerText(row.losing), number));
        setItem(r, LeastReturn, cell(core::moneyText(row.minReturn, separator), number));
        setItem(r, LeastProfit, cell(core::moneyText(row.minProfit, separator), number));
        setItem(r, LeastLosers, cell(core::eventListText(row.minLosers), list));
        setItem(r, LeastWinningBets, cell(core::integerText(row.minWinningBets), number));
        setItem(r, GreatestReturn, cell(core::moneyText(row.maxReturn, separator), number));
        setItem(r, GreatestProfit, cell(core::moneyText(row.maxProfit, separator), number));
        setItem(r, GreatestLosers, cell(core::eventListText(row.maxLosers), list));
        setItem(r, GreatestWinningBets, cell(core::integerText(row.maxWinningBets), number));
        // A long list of events is cut to its column; the whole list is in the tip.
        for (const int column : {LeastLosers, GreatestLosers})
            item(r, column)->setToolTip(item(r, column)->text());
    }
    // Every figure shows whole; a list of events longer than a few is cut to its column (the
    // header can be dragged wider). Decision: a width the user dragged stays through every new
    // analysis, as in the combinations grid, never narrower than the figures; a list of events
    // may be dragged narrower still, since it is cut with "…" and read whole in its tip.
    if (rowCount() > 0)
        announceChangedCells(*this, model()->index(0, 0), model()->index(rowCount() - 1, ColumnCount - 1));
    fitting_ = true;
    resizeColumnsToContents();
    const int listWidth = fontMetrics().horizontalAdvance(QStringLiteral("20, 21, 22, 23, 24")) + 12;
    for (int column = 0; column < ColumnCount; ++column) {
        const bool eventList = column == LeastLosers || column == GreatestLosers;
        const int fitted = eventList ? std::min(columnWidth(column), listWidth) : columnWidth(column);
        const int dragged = draggedWidths_[static_cast<std::size_t>(column)];
        setColumnWidth(column, dragged == 0 ? fitted : eventList ? dragged : std::max(dragged, fitted));
    }
    fitting_ = false;
}

} // namespace analysis
