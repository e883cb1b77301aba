// The slip actions served by the main window.
#include "ui/WindowSlips.h"

#include "ui/CombinationsGrid.h"
#include "ui/EventsGrid.h"
#include "ui/NumberEdit.h"
#include "ui/OddsFormatMenu.h"
#include "slips/actions/SlipActions.h"
#include "ui/WindowLayout.h"
#include "ui/uMain.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace ui {

QWidget &WindowSlips::widget() { return form_; }

QWidget &WindowSlips::eventsGrid() { return *form_.grid(); }

QAbstractItemView &WindowSlips::betList() { return *form_.gridV(); }

core::EditValue WindowSlips::eventCount() const { return form_.strokEdit()->value(); }

core::EditValue WindowSlips::perBet() const { return form_.vrntEdit()->value(); }

core::Ticket WindowSlips::shownTicket() const { return form_.shownTicket(); }

std::optional<core::Ticket> WindowSlips::editedTicket() const { return form_.editedTicket(); }

const core::CombinationTable &WindowSlips::combinations() const { return form_.combinations(); }

void WindowSlips::commitOpenEditor() { form_.grid()->commitOpenEditor(); }

void WindowSlips::showSlip(const core::Ticket &slip)
{
    // Through the edits' own change handlers, k before n so that no step ever sees k above the
    // largest n it allows, then one recalculation as "Calc" does it: every figure comes out as
    // if the slip had been typed.
    form_.loadEvents(slip.events, slip.bankers);
    form_.grid()->reloadOpenEditor();
    // Decision: a slip opens in the format it was saved in (decimal for a slip of an earlier
    // version); the format the user chose last, which the next start shows, stays as it was. The
    // editor now shows the slip's odds, so the change of format stores nothing from it.
    form_.setOddsFormat(slip.oddsFormat);
    form_.vrntEdit()->setValue(slip.k);
    form_.strokEdit()->setValue(slip.n);
    form_.summ()->setValue(slip.stake);
    form_.setSizesAndBasis(slip.sizes, slip.stakeBasis);
    form_.Button1Click(form_.button1());
}

void WindowSlips::whenSlipFiguresChange(std::function<void()> changed)
{
    for (NumberEdit *edit : {form_.vrntEdit(), form_.strokEdit(), form_.summ()})
        QObject::connect(edit, &NumberEdit::changed, edit, changed);
    // The events grid repaints for every stored event and banker mark.
    QObject::connect(form_.grid()->model(), &QAbstractItemModel::dataChanged, form_.grid(), changed);
    QObject::connect(&form_, &TForm1::systemChoiceChanged, &form_, changed);
    QObject::connect(&form_, &TForm1::oddsFormatChanged, &form_, changed);
}

void WindowSlips::placeSlipButton(QToolButton &button)
{
    // Decision: on the line of "Full enumeration", just left of the "Analysis" link, where the
    // layout leaves room.
    const QRect grid = form_.gridV()->geometry();
    const QLabel *analysisLink = form_.analysisLinkLabel();
    const int centreY = analysisLink->geometry().center().y();
    button.move(analysisLink->x() - layout::Margin - button.width(),
                std::min(centreY - button.height() / 2, grid.top() - 1 - button.height()));
}

void WindowSlips::extendContextMenu(QMenu &menu, QWidget &over)
{
    // The events grid's menu ends with the odds format, as its editors' menus do.
    if (&over == form_.grid() && form_.oddsFormatMenuWidget()) {
        menu.addSeparator();
        menu.addMenu(form_.oddsFormatMenuWidget());
    }
}

void TForm1::buildSlipActions() { new slips::actions::SlipActions(std::make_unique<WindowSlips>(*this)); }

void openSlipArgument(TForm1 &form, const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(u'-')) {
            form.findChild<slips::actions::SlipActions *>()->openSlip(arguments[i]);
            return;
        }
    }
}

void showSystemArgument(TForm1 &form, const core::Ticket &system) { WindowSlips(form).showSlip(system); }

} // namespace ui
