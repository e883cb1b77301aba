// The events grid: an in-place editor always open on the current cell, committing as a grid does.
#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace ui {

class PullTableModel;

// Creates the editors: a line edit for odds, an editable pick list for outcomes.
class EventsDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // The column whose editor offers the pick list "+", "-", "1".
    static constexpr int OutcomeColumn = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

class EventsGrid final : public QTableView {
    Q_OBJECT
public:
    explicit EventsGrid(QWidget *parent = nullptr);

    // Sets the number of rows. When the current row goes away, its editor is dropped without a
    // commit and the current cell moves to the new last row, which counts as a move.
    void setRowCount(PullTableModel &model, int rowCount);

    // Hands the open editor's text to the model, as Enter does.
    void commitOpenEditor();

    // Shows the stored text in the open editor again, dropping what was typed there.
    void reloadOpenEditor();

signals:
    // The current cell moved by keys or mouse, by a click in the empty part, or by a row count.
    void currentCellMoved();

protected:
    using QTableView::edit;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void openEditorIfFocused();
    QWidget *openEditor() const;

    bool quietMoves_ = false;
};

} // namespace ui
