// The events grid: an in-place editor always open on the current cell, committing as a grid does,
// with the keys of a spreadsheet moving the current cell out of the editor.
#pragma once

#include <QAbstractItemDelegate>
#include <QTableView>

class QMenu;

namespace ui {

class EventsDelegate;
class PullTableModel;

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

    // The menu the editors' context menus offer below their own entries.
    void setEditorMenuAddition(QMenu *menu);

signals:
    // The user asked to mark or unmark the event of `row` as a banker: a click on its number,
    // Space on its number, or Ctrl+B anywhere in its row (which first commits the open editor).
    void bankerToggled(int row);

    // The current cell moved by keys or mouse, by a click in the empty part, or by a row count.
    void currentCellMoved();

protected:
    using QTableView::edit;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget *editor) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyboardSearch(const QString &search) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    EventsDelegate *delegate_ = nullptr;
    void watchEditor(QWidget &editor);
    bool editorKeyPress(QWidget *editor, QKeyEvent *key);
    // Whether the editor holds text other than its cell's, which Escape would cancel.
    bool holdsTypedText(QWidget *editor) const;
    void leaveGrid(bool forward);
    void openEditorIfFocused();
    // The open editor's selection as it lost the focus to the grid, for the click that took it.
    struct Selection {
        int start = 0;
        int length = 0;
        int caret = 0;
    };
    void returnToEditor(const Selection &kept);
    QWidget *openEditor() const;

    bool quietMoves_ = false;
    Selection keptSelection_;
};

} // namespace ui
