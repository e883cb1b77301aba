// The events grid's editors, and which focus changes commit them.
#include "EventsDelegate.h"

#include "EventsColumn.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace ui {

EventsDelegate::EventsDelegate(QWidget *view) : QStyledItemDelegate(view), view_(view) { }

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
    if (loadedEditor_ == editor)
        return;
    loadedEditor_ = editor;
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        box->setEditText(text);
        box->lineEdit()->selectAll();
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
        edit->selectAll();
    }
}

void EventsDelegate::reloadEditor(QWidget *editor, const QModelIndex &index) const
{
    loadedEditor_ = nullptr;
    setEditorData(editor, index);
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
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || (QApplication::focusWidget() && QApplication::focusWidget() == view_))
            return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace ui
