// The events grid's editors, and which focus changes commit them.
#include "ui/EventsDelegate.h"

#include "ui/Contrast.h"
#include "ui/EventsColumn.h"
#include "ui/ResultWords.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace ui {

namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

EventsDelegate::EventsDelegate(QWidget *view) : QStyledItemDelegate(view), view_(view) { }

QWidget *EventsDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    if (index.column() == OutcomeColumn) {
        auto *box = new QComboBox(parent);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        // Decision: no completion. A typed "h" or "d" is read by its first character, as ever,
        // never completed to a newer result's code; the codes are typed whole.
        box->setCompleter(nullptr);
        for (const core::ResultEntry &result : core::resultTable()) {
            box->addItem(text(result.text));
            // The newer codes are read out, and shown in their tips, as the words they stand for.
            if (const QString words = resultWords(result.code); !words.isEmpty()) {
                box->setItemData(box->count() - 1, words, Qt::AccessibleTextRole);
                box->setItemData(box->count() - 1, words, Qt::ToolTipRole);
            }
        }
        box->setFrame(false);
        offerMenu(*box);
        return box;
    }
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    offerMenu(*edit);
    return edit;
}

void EventsDelegate::offerMenu(QWidget &editor) const
{
    if (!menuAddition_)
        return;
    auto *box = qobject_cast<QComboBox *>(&editor);
    QLineEdit *edit = box ? box->lineEdit() : qobject_cast<QLineEdit *>(&editor);
    // A pick list passes the menu key on to its line edit, a right click reaches the line edit
    // directly: both ask for the same menu.
    for (QWidget *asked : {static_cast<QWidget *>(box), static_cast<QWidget *>(edit)}) {
        if (!asked)
            continue;
        asked->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(asked, &QWidget::customContextMenuRequested, asked, [asked, edit, addition = menuAddition_](QPoint at) {
            QMenu *menu = edit->createStandardContextMenu();
            if (addition) {
                menu->addSeparator();
                menu->addMenu(addition);
            }
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(asked->mapToGlobal(at));
        });
    }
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

void EventsDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    makeTextReadable(*option);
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
