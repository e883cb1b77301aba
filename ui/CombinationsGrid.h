// The read-only grid that lists every combination; the clicked cell is highlighted, not selected.
#pragma once

#include "ui/UniformRowTable.h"

#include <QFontMetricsF>
#include <QList>

namespace ui {

// The columns of a system of k events per bet: the bet number, the k event numbers, the product
// and the return.
inline constexpr int BetNumberColumn = 0;
constexpr int productColumn(int k) { return k + 1; }
constexpr int returnColumn(int k) { return k + 2; }
constexpr int combinationColumnCount(int k) { return k + 3; }
// The events per bet of a grid with `columns` columns.
constexpr int eventsPerBet(int columns) { return columns - 3; }

// The width a column of a view needs to show a text whole: the text with every digit as wide as
// the font's widest, the cell's text margins and the grid line. Made once for many texts: the
// font's widest digit and the margins are looked up when it is made.
class CellTextWidth {
public:
    explicit CellTextWidth(const QTableView &view);
    int operator()(const QString &text) const;

private:
    QFontMetricsF metrics_;
    QChar widestDigit_ = u'0';
    int margins_ = 0; // both text margins and the grid line
};

class CombinationsGrid final : public UniformRowTable {
    Q_OBJECT
public:
    // The widest text each kind of column may have to show whole.
    struct WidestTexts {
        QString betNumber;
        QString eventNumber;
        QString product;
        QString betReturn;
    };

    explicit CombinationsGrid(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;

    // Gives the columns of k events per bet their widths once the model has rebuilt them. A
    // column's width is the layout's, grown with the font's digits, or the width the user gave
    // it by dragging while k stayed the same; then widened as far as its widest text needs.
    void setColumnWidths(int k, const WidestTexts &widest);
    // Widens the columns whose texts grew, without a rebuild.
    void fitColumns(const WidestTexts &widest);

private:
    void rememberUserWidths();
    void applyWidths(const WidestTexts &widest);

    int k_ = -1;
    // What this grid last set, and what the user set by dragging (0: nothing) for the same k.
    QList<int> ownWidths_;
    QList<int> userWidths_;
};

} // namespace ui
