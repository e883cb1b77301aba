// Editing in the events grid: which actions commit, which move the current cell.
#include "EventsGrid.h"

#include "PullTableModel.h"

#include <QApplication>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace ui {

namespace {

// Marks an editor whose text was loaded once; later repaints must not overwrite the typing.
constexpr char LoadedProperty[] = "sorvantaLoaded";

QWidget *viewOf(QObject *editor)
{
    auto *widget = qobject_cast<QWidget *>(editor);
    return widget && widget->parentWidget() ? widget->parentWidget()->parentWidget() : nullptr;
}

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

} // namespace

QWidget *EventsDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (index.column() == OutcomeColumn) {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems({QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("1")});
        box->setFrame(false);
        return box;
    }
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

void EventsDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (editor->property(LoadedProperty).toBool())
        return;
    editor->setProperty(LoadedProperty, true);
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        box->setEditText(text);
        box->lineEdit()->selectAll();
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
        edit->selectAll();
    }
}

void EventsDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor))
        model->setData(index, box->currentText(), Qt::EditRole);
    else if (auto *edit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

bool EventsDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Another window or a pop-up taking the focus is no move to another control, and a
        // click inside the grid is the grid's to judge: neither commits nor closes the editor.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            (QApplication::focusWidget() && QApplication::focusWidget() == viewOf(watched)))
            return false;
    }
    if (event->type() == QEvent::Wheel && qobject_cast<QComboBox *>(watched)) {
        // The wheel scrolls the grid; it never steps through the pick list behind the user's back.
        if (QWidget *view = viewOf(watched))
            QCoreApplication::sendEvent(static_cast<QAbstractScrollArea *>(view)->viewport(), event);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *editor = qobject_cast<QWidget *>(watched);
        const bool alt = key->modifiers() & Qt::AltModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter stores the text; the cell and the editor, with what was typed, stay.
            emit commitData(editor);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // Tab and Shift+Tab leave the grid for the next or previous control; losing the
            // focus commits.
            if (QWidget *view = viewOf(watched)) {
                const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
                if (QWidget *neighbour = neighbourOf(view, forward))
                    neighbour->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            }
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (auto *box = qobject_cast<QComboBox *>(watched)) {
                if (alt)
                    box->showPopup();
                else if (QWidget *view = viewOf(watched))
                    QCoreApplication::sendEvent(view, event); // arrows move the current cell
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

EventsGrid::EventsGrid(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new EventsDelegate(this));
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
}

QWidget *EventsGrid::openEditor() const
{
    return indexWidget(currentIndex());
}

void EventsGrid::commitOpenEditor()
{
    if (QWidget *editor = openEditor())
        commitData(editor);
}

void EventsGrid::reloadOpenEditor()
{
    if (QWidget *editor = openEditor()) {
        editor->setProperty(LoadedProperty, false);
        itemDelegate()->setEditorData(editor, currentIndex());
    }
}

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
            editor->setProperty(LoadedProperty, false);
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
    return QTableView::edit(index, trigger, event);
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
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::RevertModelCache ? hint : QAbstractItemDelegate::NoHint);
    if (!quietMoves_)
        openEditorIfFocused();
}

void EventsGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    openEditorIfFocused();
}

void EventsGrid::mousePressEvent(QMouseEvent *event)
{
    if (indexAt(event->position().toPoint()).isValid()) {
        QTableView::mousePressEvent(event);
    } else {
        // A click in the grid outside every cell commits the editor and counts as a move.
        commitOpenEditor();
        emit currentCellMoved();
    }
    // The click took the focus to the grid; typing goes on in the editor that stays open.
    if (QWidget *editor = openEditor(); editor && hasFocus())
        editor->setFocus(Qt::MouseFocusReason);
}

} // namespace ui
