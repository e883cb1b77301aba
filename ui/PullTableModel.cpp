// The pulling grid model: texts and colours are asked for at paint time, edits handed back.
#include "ui/PullTableModel.h"

#include "errors/ErrorReport.h"

namespace ui {

// The handlers are moved in and kept for the model's life. `text` must be set, because data calls
// it for every display and edit request without checking that it is set.
PullTableModel::PullTableModel(Handlers handlers, QObject *parent)
    : QAbstractTableModel(parent), handlers_(std::move(handlers))
{ }

void PullTableModel::setShape(int rowCount, int columnCount)
{
    // A reset rather than row and column signals: both dimensions may change at once, so the
    // attached views drop every index, the current cell and any open editor.
    beginResetModel();
    rows_ = rowCount;
    columns_ = columnCount;
    endResetModel();
}

void PullTableModel::setRowCount(int rowCount)
{
    // Example: going from 10 rows to 7 announces rows 7 to 9 removed, and going from 7 to 10
    // announces rows 7 to 9 inserted; an equal count emits nothing. The count changes between
    // begin and end, so views see the old count in the begin signal and the new one after it.
    if (rowCount < rows_) {
        beginRemoveRows({}, rowCount, rows_ - 1);
        rows_ = rowCount;
        endRemoveRows();
    } else if (rowCount > rows_) {
        beginInsertRows({}, rows_, rowCount - 1);
        rows_ = rowCount;
        endInsertRows();
    }
}

void PullTableModel::repaintAll()
{
    // An empty grid has no valid corner index, so nothing is emitted. Otherwise one signal covers
    // the whole rectangle, only for the text and colour roles.
    if (rows_ > 0 && columns_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1), {Qt::DisplayRole, Qt::BackgroundRole});
}

int PullTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : rows_; }

int PullTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : columns_; }

TGridCell PullTableModel::cellOf(const QModelIndex &index) { return TGridCell{index.column(), index.row()}; }

// Only what the views cannot know: the texts, the colours and what a screen reader says of a cell
// beyond its text. Alignment is the views' default (left in a cell, centred in a header) and
// accessibility reads a cell's name from its text.
QVariant PullTableModel::data(const QModelIndex &index, int role) const
{
    // An invalid index or one from another model gets an empty variant before any handler runs.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return handlers_.text(cellOf(index));
    case Qt::BackgroundRole:
        // The optional handlers fall back to an empty variant when they are unset or give an
        // invalid colour or an empty text, and the view then uses its own default.
        if (handlers_.colour) {
            const QColor colour = handlers_.colour(cellOf(index));
            if (colour.isValid())
                return colour;
        }
        return {};
    case Qt::AccessibleDescriptionRole:
        if (handlers_.description) {
            const QString description = handlers_.description(cellOf(index));
            if (!description.isEmpty())
                return description;
        }
        return {};
    default:
        return {};
    }
}

bool PullTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The same flags check the view uses: a cell the editable handler refuses never reaches
    // commit, even if some caller passes it here.
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid)
        || !(flags(index) & Qt::ItemIsEditable))
        return false;
    bool stored = false;
    // `stored` turns true only once commit has returned, so a commit that does not return normally
    // makes setData report false.
    errors::guarded([&] {
        handlers_.commit(cellOf(index), value.toString());
        stored = true;
    });
    return stored;
}

Qt::ItemFlags PullTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing needs a commit handler. Without an editable handler, every valid cell counts as
    // editable.
    if (handlers_.commit && (!handlers_.editable || handlers_.editable(cellOf(index))))
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant PullTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal sections inside the current column count answer, since the rows have no
    // header.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_)
        return {};
    // A column past the end of the captions list shows an empty caption, not nothing.
    if (role == Qt::DisplayRole)
        return section < captions_.size() ? captions_[section] : QString();
    if (role == Qt::AccessibleTextRole && headerName_)
        return headerName_(section);
    return {};
}

void PullTableModel::setHeaderCaptions(QStringList captions)
{
    captions_ = std::move(captions);
    // With no columns there is no section to announce. Otherwise every section is announced,
    // because any caption may have changed.
    if (columns_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void PullTableModel::setHeaderNames(std::function<QString(int)> name)
{
    headerName_ = std::move(name);
    if (columns_ > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

} // namespace ui
