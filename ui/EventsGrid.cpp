// Editing in the events grid: which actions commit, which move the current cell.
#include "ui/EventsGrid.h"

#include "ui/EventsColumn.h"
#include "ui/EventsDelegate.h"
#include "ui/PullTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>

#include <utility>

namespace ui {

namespace {

// The control Tab (or Shift+Tab) reaches from the grid, passing over the grid and its editor.
QWidget *neighbourOf(QWidget *view, bool forward)
{
    QWidget *candidate = view;
    do {
        candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        const bool inGrid = candidate == view || view->isAncestorOf(candidate);
        if (!inGrid && candidate->isVisible() && candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus))
            return candidate;
    } while (candidate != view);
    return nullptr;
}

// The line edit an editor types in: the editor itself, or the pick list's.
QLineEdit *lineEditOf(QWidget *editor)
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        return box->lineEdit();
    return qobject_cast<QLineEdit *>(editor);
}

// Whether Left (or Right) leaves the text: the whole text is selected, as it is when the editor
// is placed, or nothing is selected and the caret sits at that edge.
bool arrowLeavesText(const QLineEdit &edit, bool right)
{
    if (edit.hasSelectedText())
        return edit.selectedText() == edit.text();
    return edit.cursorPosition() == (right ? edit.text().size() : 0);
}

} // namespace

EventsGrid::EventsGrid(QWidget *parent) : QTableView(parent)
{
    delegate_ = new EventsDelegate(this);
    setItemDelegate(delegate_);
    setEditTriggers(QAbstractItemView::CurrentChanged);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1); // narrow columns keep their widths
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalScrollBar()->installEventFilter(this);
    verticalScrollBar()->installEventFilter(this);

    // Decision: Ctrl+B marks the current row's event as a banker from any cell of the grid, its
    // editor open; what was typed is committed first, as a move would.
    auto *banker = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    banker->setContext(Qt::WidgetWithChildrenShortcut);
    connect(banker, &QShortcut::activated, this, [this] {
        if (!currentIndex().isValid())
            return;
        commitOpenEditor();
        emit bankerToggled(currentIndex().row());
    });
}

QWidget *EventsGrid::openEditor() const { return indexWidget(currentIndex()); }

void EventsGrid::commitOpenEditor()
{
    if (QWidget *editor = openEditor())
        commitData(editor);
}

void EventsGrid::reloadOpenEditor()
{
    if (QWidget *editor = openEditor())
        delegate_->reloadEditor(editor, currentIndex());
}

void EventsGrid::setEditorMenuAddition(QMenu *menu) { delegate_->setMenuAddition(menu); }

void EventsGrid::openEditorIfFocused()
{
    const QModelIndex current = currentIndex();
    if (hasFocus() && current.isValid() && !openEditor() && (current.flags() & Qt::ItemIsEditable))
        edit(current);
}

void EventsGrid::setRowCount(PullTableModel &model, int rowCount)
{
    const QModelIndex current = currentIndex();
    const bool currentGoes = current.isValid() && current.row() >= rowCount;
    if (currentGoes) {
        // The row no longer exists, so what was typed there is dropped, not stored.
        if (QWidget *editor = openEditor()) {
            quietMoves_ = true;
            QTableView::closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
            quietMoves_ = false;
        }
    }
    quietMoves_ = true;
    model.setRowCount(rowCount);
    if (currentGoes && rowCount > 0)
        setCurrentIndex(model.index(rowCount - 1, current.column()));
    quietMoves_ = false;
    if (currentGoes) {
        emit currentCellMoved();
        openEditorIfFocused();
    }
}

bool EventsGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // The editor lives only while the grid has the focus: a move made from elsewhere (a smaller
    // row count) must not leave an editor open that no focus change would ever commit.
    const QWidget *focus = QApplication::focusWidget();
    if (trigger == CurrentChanged && !hasFocus() && !(focus && isAncestorOf(focus)))
        return false;
    if (!QTableView::edit(index, trigger, event))
        return false;
    if (QWidget *editor = indexWidget(index))
        watchEditor(*editor);
    return true;
}

void EventsGrid::watchEditor(QWidget &editor)
{
    // The grid sees the editor's keys before the delegate does, so the grid's keys move the cell.
    // The filter installed last is asked first.
    editor.installEventFilter(this);
}

void EventsGrid::commitData(QWidget *editor)
{
    QTableView::commitData(editor);
    // A commit installs the delegate's filter again, ahead of the grid's: the grid goes first again.
    if (editor && editor == openEditor())
        watchEditor(*editor);
}

void EventsGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!quietMoves_ && current != previous)
        emit currentCellMoved();
}

void EventsGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Escape reverts; either way the editor opens again on the current cell while the grid has
    // the focus, loading the stored text.
    QTableView::closeEditor(editor,
                            hint == QAbstractItemDelegate::RevertModelCache ? hint : QAbstractItemDelegate::NoHint);
    if (!quietMoves_)
        openEditorIfFocused();
}

void EventsGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    openEditorIfFocused();
}

void EventsGrid::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && current.isValid()
        && current.column() == NumberColumn) {
        emit bankerToggled(current.row());
        return;
    }
    QTableView::keyPressEvent(event);
}

void EventsGrid::mousePressEvent(QMouseEvent *event)
{
    const Selection kept = std::exchange(keptSelection_, {});
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        QTableView::mousePressEvent(event);
        // Decision: a click on an event's number marks or unmarks it as a banker.
        if (index.column() == NumberColumn && event->button() == Qt::LeftButton)
            emit bankerToggled(index.row());
    } else {
        // A click in the grid outside every cell commits the editor and counts as a move.
        commitOpenEditor();
        emit currentCellMoved();
    }
    // Decision: a click outside the cells leaves the editor as it was, its caret and its
    // selection too: the whole text, selected as the editor is placed, is still typed over.
    returnToEditor(index.isValid() ? Selection{} : kept);
}

void EventsGrid::returnToEditor(const Selection &kept)
{
    // A click took the focus to the grid; typing goes on in the editor that stays open.
    QWidget *editor = openEditor();
    if (!editor || !hasFocus())
        return;
    editor->setFocus(Qt::MouseFocusReason);
    if (QLineEdit *edit = lineEditOf(editor); edit && kept.length > 0)
        edit->setSelection(kept.caret == kept.start ? kept.start + kept.length : kept.start,
                           kept.caret == kept.start ? -kept.length : kept.length);
}

void EventsGrid::keyboardSearch(const QString &)
{
    // Decision: typing on a read-only column (no editor) changes nothing; it does not jump to
    // the event whose number starts with the typed digit, which would be a move nobody meant.
}

bool EventsGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && (watched == horizontalScrollBar() || watched == verticalScrollBar())) {
        // Decision: a click on a scroll bar only scrolls. It takes the focus to the grid, as any
        // click in it does, but the editor gets it back, as it was and with nothing committed.
        returnToEditor(std::exchange(keptSelection_, {}));
        return false;
    }
    QWidget *editor = openEditor();
    if (!editor || watched != editor)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return editorKeyPress(editor, static_cast<QKeyEvent *>(event));
    case QEvent::ShortcutOverride:
        // Decision: Escape is the editor's (it cancels the typed text) only while the editor holds
        // text other than the cell's; otherwise a shortcut of the window may take it, ahead of the
        // delegate, which claims it always. With no such shortcut it still reaches the editor.
        return static_cast<QKeyEvent *>(event)->matches(QKeySequence::Cancel) && !holdsTypedText(editor);
    case QEvent::FocusIn:
        keptSelection_ = {};
        return false;
    case QEvent::FocusOut:
        // A click in the grid gives the grid the focus before the grid sees the click, and the
        // editor drops its selection as it loses the focus: the click hands it back.
        if (const QLineEdit *edit = lineEditOf(editor); edit && QApplication::focusWidget() == this)
            keptSelection_ = {edit->selectionStart(), edit->selectionLength(), edit->cursorPosition()};
        return false;
    case QEvent::Wheel:
        // The wheel scrolls the grid; it never steps through the pick list behind the user's back.
        if (qobject_cast<QComboBox *>(editor)) {
            QCoreApplication::sendEvent(viewport(), event);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool EventsGrid::editorKeyPress(QWidget *editor, QKeyEvent *key)
{
    auto *box = qobject_cast<QComboBox *>(editor);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const auto move = [this, key] {
        // The grid moves the current cell as for its own key; the move commits the editor.
        QTableView::keyPressEvent(key);
        return true;
    };
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter stores the text; the cell and the editor, with what was typed, stay.
        commitData(editor);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab and Shift+Tab leave the grid for the next or previous control; losing the focus commits.
        leaveGrid(key->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Alt+Up and Alt+Down open the pick list; only a choice from it replaces the text. Any
        // other Up or Down moves the cell, never steps through the list or its completions.
        if (box && (modifiers & Qt::AltModifier)) {
            box->showPopup();
            return true;
        }
        return move();
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return move();
    case Qt::Key_Home:
    case Qt::Key_End:
        // Home and End move the caret; with Ctrl they go to the grid's first or last cell.
        return (modifiers & Qt::ControlModifier) ? move() : false;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Decision: as in a spreadsheet, Left and Right leave the editor when its whole text is
        // selected or the caret sits at that edge; elsewhere they move the caret.
        if (const QLineEdit *edit = lineEditOf(editor);
            modifiers == Qt::NoModifier && edit && arrowLeavesText(*edit, key->key() == Qt::Key_Right))
            return move();
        return false;
    default:
        return false;
    }
}

bool EventsGrid::holdsTypedText(QWidget *editor) const
{
    const QLineEdit *edit = lineEditOf(editor);
    return edit && edit->text() != currentIndex().data(Qt::EditRole).toString();
}

void EventsGrid::leaveGrid(bool forward)
{
    if (QWidget *neighbour = neighbourOf(this, forward))
        neighbour->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

} // namespace ui
