// A grid model that owns nothing and asks the window for every cell.
#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include <cstdint>
#include <functional>

namespace ui {

// A cell address: the 0-based column first, then the 0-based row.
struct TGridCell {
    std::int32_t column;
    std::int32_t row;
};

class PullTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Handlers {
        std::function<QString(TGridCell)> text;                 // required; must not throw
        std::function<QColor(TGridCell)> colour;                // invalid colour: view default
        std::function<void(TGridCell, const QString &)> commit; // run guarded; empty: read-only
        std::function<bool(TGridCell)> editable;                // empty: every cell, when commit is set
        std::function<QString(TGridCell)> description; // what a screen reader says after the text; empty: nothing
    };

    explicit PullTableModel(Handlers handlers, QObject *parent = nullptr);

    // Gives the grid a new shape; the view forgets its cells, like a rebuilt grid.
    void setShape(int rowCount, int columnCount);
    // Changes only the number of rows; rows that stay keep their place and the current cell.
    void setRowCount(int rowCount);
    // Asks the views to fetch every cell again.
    void repaintAll();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Hands the text to the commit handler; false when the cell takes no edit or the commit failed.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setHeaderCaptions(QStringList captions);
    // What a screen reader hears of a column's header section; without it, the caption.
    void setHeaderNames(std::function<QString(int)> name);

private:
    static TGridCell cellOf(const QModelIndex &index);

    Handlers handlers_;
    QStringList captions_;
    std::function<QString(int)> headerName_;
    int rows_ = 0;
    int columns_ = 0;
};

} // namespace ui
