// What the slip actions need of the window they serve, so that they never include it: the main
// window's side implements this.
#pragma once

#include "core/walk/Combinations.h"
#include "core/numbers/EditValue.h"
#include "core/events/EventTable.h"
#include "slips/Slip.h"
#include "core/returns/Stake.h"

#include <functional>

class QAbstractItemView;
class QMenu;
class QToolButton;
class QWidget;

namespace ui {

class SlipWindow {
public:
    virtual ~SlipWindow() = default;

    // The window: the parent of dialogs and menus, the owner of the title and the shortcuts.
    virtual QWidget &widget() = 0;
    // The grid of events and the list of bets, which offer the context menu; the list is copied.
    virtual QWidget &eventsGrid() = 0;
    virtual QAbstractItemView &betList() = 0;

    // The system as the window holds it.
    virtual core::EditValue eventCount() const = 0;
    virtual core::EditValue perBet() const = 0;
    virtual core::EditValue stake() const = 0;
    virtual const core::EventTable &events() const = 0;
    virtual const core::Bankers &bankers() const = 0;
    // The sizes of the bets (bit k - 1 for size k; 0: the one size perBet) and the stake's basis.
    virtual std::uint32_t sizes() const = 0;
    virtual core::StakeBasis stakeBasis() const = 0;
    // How the window shows and reads odds.
    virtual core::OddsFormat oddsFormat() const = 0;
    // The last enumeration, behind the list of bets.
    virtual const core::CombinationTable &combinations() const = 0;

    // Stores what is typed in the events grid's open editor, as Enter would.
    virtual void commitOpenEditor() = 0;
    // Shows the slip's system as if it had been typed, with every figure recalculated.
    virtual void showSlip(const Slip &slip) = 0;
    // Calls `changed` after every change of a figure a slip holds: an edit, an event, a banker,
    // the sizes, the stake's basis or the odds format.
    virtual void whenSlipFiguresChange(std::function<void()> changed) = 0;
    // Puts the Slip button in its place on the window.
    virtual void placeSlipButton(QToolButton &button) = 0;
    // Adds the window's own entries below the slip actions of the context menu shown over the
    // window or one of its grids.
    virtual void extendContextMenu(QMenu &menu, QWidget &over) = 0;
};

} // namespace ui
