// The "Odds format" menu: one checkable entry for each way of writing odds, which the events
// grid's context menus offer.
#pragma once

#include "core/events/EventTable.h"

#include <QMenu>

namespace ui {

class OddsFormatMenu final : public QMenu {
    Q_OBJECT
public:
    explicit OddsFormatMenu(QWidget *parent = nullptr);

    // Checks the entry of the format the window shows.
    void showFormat(core::OddsFormat format);
    // Writes the example odds of each entry with the window's decimal separator.
    void setSeparator(char separator);
    // The entry of a format.
    QAction *entry(core::OddsFormat format) const;

signals:
    // The user chose a format from the menu.
    void formatChosen(core::OddsFormat format);

private:
    QList<QAction *> entries_;
};

} // namespace ui
