// The events grid's editors: a line edit for odds, an editable pick list for outcomes.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>

namespace ui {

class EventsDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `view` is the grid the editors are opened in.
    explicit EventsDelegate(QWidget *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // Loads the editor's text again, over what was typed: the cell's value was replaced from outside.
    void reloadEditor(QWidget *editor, const QModelIndex &index) const;

    // The menu that the context menu of every editor made from now on offers below the line
    // edit's own entries; none leaves the line edit's menu as it is.
    void setMenuAddition(QMenu *menu) { menuAddition_ = menu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    void offerMenu(QWidget &editor) const;

    QWidget *view_;
    QPointer<QMenu> menuAddition_;
    // The editor whose text was loaded when it was placed; later repaints must not overwrite the typing.
    mutable QPointer<QWidget> loadedEditor_;
};

} // namespace ui
