// The what-if table of the analysis pane: for each number of losing events, the least and the
// greatest return, the events that lose in each case, the bets still won and the profits.
#pragma once

#include "core/analysis/Analysis.h"

#include <QTableWidget>

#include <array>
#include <vector>

namespace analysis {

class WhatIfTable final : public QTableWidget {
    Q_OBJECT
public:
    enum Column {
        Losing,
        LeastReturn,
        LeastProfit,
        LeastLosers,
        LeastWinningBets,
        GreatestReturn,
        GreatestProfit,
        GreatestLosers,
        GreatestWinningBets,
        ColumnCount
    };

    explicit WhatIfTable(QWidget *parent = nullptr);

    // One row for each row of the analysis, its figures in the given separator.
    void setRows(const std::vector<core::WhatIfRow> &rows, char separator);

private:
    void rememberDraggedWidth(int column, int newWidth);

    // Widths the user dragged, 0 for a column never dragged; fitting the columns does not count.
    std::array<int, ColumnCount> draggedWidths_{};
    bool fitting_ = false;
};

} // namespace analysis
