// The read-only grid that lists every combination; the clicked cell is highlighted, not selected.
#pragma once

#include <QTableView>

namespace ui {

class CombinationsGrid final : public QTableView {
    Q_OBJECT
public:
    explicit CombinationsGrid(QWidget *parent = nullptr);

    // Gives every column its layout width, grown with the font's digits, after the model rebuilt
    // its columns.
    void setColumnWidths(const QList<int> &widths);
};

} // namespace ui
