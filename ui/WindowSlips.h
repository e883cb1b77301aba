// The main window's side of the slip actions: what they read of the window and how a slip is
// shown in it.
#pragma once

#include "slips/actions/SlipWindow.h"

#include <QStringList>

namespace ui {

class TForm1;

class WindowSlips final : public slips::actions::SlipWindow {
public:
    explicit WindowSlips(TForm1 &form) : form_(form) { }

    QWidget &widget() override;
    QWidget &eventsGrid() override;
    QAbstractItemView &betList() override;
    core::EditValue eventCount() const override;
    core::EditValue perBet() const override;
    core::Ticket shownTicket() const override;
    std::optional<core::Ticket> editedTicket() const override;
    const core::CombinationTable &combinations() const override;
    void commitOpenEditor() override;
    void showSlip(const core::Ticket &slip) override;
    void whenSlipFiguresChange(std::function<void()> changed) override;
    void placeSlipButton(QToolButton &button) override;
    void extendContextMenu(QMenu &menu, QWidget &over) override;

private:
    TForm1 &form_;
};

// Opens the slip the window's command line names (`sorvanta FILE`: the first argument that is no
// option, after the program's name), if any. A file that cannot be read is reported, and the
// window starts as it always does.
void openSlipArgument(TForm1 &form, const QStringList &arguments);

// Shows the system the command line's options name, unsaved: a new system, tied to no slip file,
// with every figure as if it had been typed.
void showSystemArgument(TForm1 &form, const core::Ticket &system);

} // namespace ui
