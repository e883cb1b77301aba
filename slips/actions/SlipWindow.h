// What the slip actions need of the window they serve, so that they never include it: the main
// window's side implements this.
#pragma once

#include "core/walk/Combinations.h"
#include "core/numbers/EditValue.h"
#include "slips/Slip.h"
#include "core/ticket/Ticket.h"

#include <functional>
#include <optional>

class QAbstractItemView;
class QMenu;
class QToolButton;
class QWidget;

namespace slips::actions {

class SlipWindow {
public:
    virtual ~SlipWindow() = default;

    // The window: the parent of dialogs and menus, the owner of the title and the shortcuts.
    virtual QWidget &widget() = 0;
    // The grid of events and the list of bets, which offer the context menu; the list is copied.
    virtual QWidget &eventsGrid() = 0;
    virtual QAbstractItemView &betList() = 0;

    // The number of events and the events per bet as their edits hold them: empty or a number.
    virtual core::EditValue eventCount() const = 0;
    virtual core::EditValue perBet() const = 0;
    // The ticket the window shows (the last recalculated n and k while the number of events is
    // empty, k 0 while the events per bet is), and the ticket as typed, none while either is empty.
    virtual core::Ticket shownTicket() const = 0;
    virtual std::optional<core::Ticket> editedTicket() const = 0;
    // The last enumeration, behind the list of bets.
    virtual const core::CombinationTable &combinations() const = 0;

    // Stores what is typed in the events grid's open editor, as Enter would.
    virtual void commitOpenEditor() = 0;
    // Shows the slip's system as if it had been typed, with every figure recalculated.
    virtual void showSlip(const core::Ticket &slip) = 0;
    // Calls `changed` after every change of a figure a slip holds: an edit, an event, a banker,
    // the sizes, the stake's basis or the odds format.
    virtual void whenSlipFiguresChange(std::function<void()> changed) = 0;
    // Puts the Slip button in its place on the window.
    virtual void placeSlipButton(QToolButton &button) = 0;
    // Adds the window's own entries below the slip actions of the context menu shown over the
    // window or one of its grids.
    virtual void extendContextMenu(QMenu &menu, QWidget &over) = 0;
};

} // namespace slips::actions
