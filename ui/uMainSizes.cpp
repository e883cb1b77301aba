// The main window's systems of several sizes and its stake per bet: the sizes button, and the
// count, rows and total of a system listed by its sizes, each row found from its number.
#include "ui/BackgroundTotal.h"
#include "core/walk/Combinations.h"
#include "core/walk/Covers.h"
#include "errors/ErrorReport.h"
#include "core/numbers/Failure.h"
#include "ui/NumberEdit.h"
#include "core/numbers/NumberText.h"
#include "core/returns/Returns.h"
#include "ui/SizesButton.h"
#include "core/returns/SystemReturns.h"
#include "ui/WindowLayout.h"
#include "ui/uMain.h"

#include <QLabel>
#include <QLocale>

#include <algorithm>
#include <bit>
#include <limits>

namespace ui {

namespace {

QString toQString(const std::string &text) { return QString::fromStdString(text); }

const QString OverflowMarker
    = QString::fromLatin1(core::OverflowText.data(), static_cast<qsizetype>(core::OverflowText.size()));

// The stake label's text in each basis: today's for the total.
const QString TotalStakeCaption = QStringLiteral("$ bet");
const QString PerBetStakeCaption = QStringLiteral("$ each bet");

// A whole number or an amount with the locale's group separators. Decision: none where the locale's
// group separator is the decimal separator the window shows, which would make the figure ambiguous.
QString grouped(const std::string &text, char decimalSeparator)
{
    const QString group = QLocale().groupSeparator();
    if (group.contains(QChar::fromLatin1(decimalSeparator)))
        return toQString(text);
    return toQString(core::groupedText(text, group.toStdString()));
}

} // namespace

void TForm1::buildSizesButton()
{
    // Made after every other control, so the others keep their order.
    backgroundTotal_ = new BackgroundTotal(this);
    sizesButton = new SizesButton(this);
    // Decision: just above the events-per-bet edit, where the layout leaves room.
    sizesButton->move(layout::SizesButton);
    sizesButton->setWidest(std::max(WWW->x() - layout::Margin - layout::SizesButton.x(), layout::SizesButtonNarrowest));
    connect(sizesButton, &SizesButton::sizesChosen, this,
            [this](int n, std::uint32_t sizes) { errors::guarded([this, n, sizes] { chooseSizes(n, sizes); }); });
    connect(sizesButton, &SizesButton::perBetChosen, this, [this](bool perBet) {
        errors::guarded(
            [this, perBet] { chooseStakeBasis(perBet ? core::StakeBasis::PerBet : core::StakeBasis::Total); });
    });
    showSizes();
    sizesButton->show();
}

void TForm1::chooseSizes(int n, std::uint32_t sizes)
{
    if (sizes != 0) {
        // The edits say the cover's n and its smallest size; each change returns to one size,
        // and the sizes are set after them.
        if (!strok->value() || core::toInteger(strok->value()) != n)
            strok->setValue(n);
        vrnt->setValue(std::countr_zero(sizes) + 1);
    }
    setSizesAndBasis(sizes, ticket_.stakeBasis);
    Button1Click(this);
}

void TForm1::chooseStakeBasis(core::StakeBasis basis)
{
    setSizesAndBasis(ticket_.sizes, basis);
    Button1Click(this);
}

void TForm1::setSizesAndBasis(std::uint32_t sizes, core::StakeBasis basis)
{
    if (sizes == ticket_.sizes && basis == ticket_.stakeBasis)
        return;
    ticket_.sizes = sizes;
    ticket_.stakeBasis = basis;
    showSizes();
    emit systemChoiceChanged();
    emit analysisInputChanged();
}

bool TForm1::totalPending() const { return backgroundTotal_ && backgroundTotal_->busy(); }

core::BetSystem TForm1::betSystem() const { return core::betSystem(shownTicket()); }

void TForm1::showSizes()
{
    const bool perBet = ticket_.stakeBasis == core::StakeBasis::PerBet;
    if (sizesButton) {
        const core::Ticket shown = shownTicket();
        sizesButton->showSystem(shown.n, shown.k, shown.sizes, perBet);
    }
    Label5->setText(perBet ? PerBetStakeCaption : TotalStakeCaption);
    Label5->adjustSize();
    if (!listsBySizes()) {
        Label5->setToolTip({});
        Label5->setAccessibleDescription({});
        showStakeTotal({});
    }
}

void TForm1::showStakeTotal(const QString &total)
{
    if (!stakeTotal && total.isEmpty())
        return;
    if (!stakeTotal) {
        // Made when first needed, so that a window whose stake was never each bet's has exactly the
        // controls and accessibility tree it always had.
        stakeTotal = label("stakeTotal", total, Summ->pos());
        stakeTotal->setAccessibleDescription(QStringLiteral("Total stake"));
    }
    stakeTotal->setText(total);
    stakeTotal->adjustSize();
    // Decision: right under the stake edit, its right edge with the edit's, in the room above "Full
    // enumeration".
    stakeTotal->move(Summ->geometry().right() + 1 - stakeTotal->width(), Summ->geometry().bottom() + 2);
    stakeTotal->setVisible(!total.isEmpty());
}

void TForm1::recalculateBySizes()
{
    backgroundTotal_->cancel();
    systemOfEdits(ticket_);
    if (!strok->value())
        emit analysisInputChanged();
    listed_ = betSystem();
    const std::int32_t count = listed_.betCount();
    Label3->setText(toQString(core::integerText(count)));
    Label3->adjustSize();
    // As with one size: bankers more than every size leave no bet, and the note says why.
    const int largestChosen = listed_.sizes == 0 ? 0 : 32 - std::countl_zero(listed_.sizes);
    const bool tooManyBankers
        = listed_.sizes != 0 && std::popcount(listed_.bankers) > std::min(largestChosen, listed_.n);
    showBankersNote(tooManyBankers);
    const int width = listed_.largestSize();
    gridVModel_->setShape(count, combinationColumnCount(width));
    GridV->setColumnWidths(width, widestTextsBySizes());

    // The total stake a stake per bet comes to, where the stake's caption is.
    const core::Stake stake{ticket_.stakeBasis, Summ->value()};
    QString stakeWords;
    QString stakeInAll;
    if (ticket_.stakeBasis == core::StakeBasis::PerBet && Summ->value()) {
        try {
            const QString total = grouped(core::fixedText(stake.total(count), 15, 2, separator_), separator_);
            stakeInAll = QStringLiteral("%1 in all").arg(total);
            stakeWords
                = QStringLiteral("%1 for %2 bets").arg(stakeInAll, grouped(core::integerText(count), separator_));
        } catch (const core::Failure &) {
            stakeWords = stakeInAll = OverflowMarker;
        }
    }
    Label5->setToolTip(stakeWords);
    Label5->setAccessibleDescription(stakeWords);
    showStakeTotal(stakeInAll);

    // No total of another system stands beside this one's count while this one's is made.
    Label7->hide();
    if (!Summ->value() || tooManyBankers)
        return;
    backgroundTotal_->start(listed_, ticket_.events, stake, [this](const BackgroundTotal::Result &result) {
        showTotalResult([&result] { return result.value(); });
    });
}

CombinationsGrid::WidestTexts TForm1::widestTextsBySizes() const
{
    const std::int32_t count = listed_.betCount();
    if (count == 0)
        return {};
    // Every size's bound: with odds below 1 a smaller bet can have the larger product.
    core::ProductBound product{0.0L, false};
    for (int k = 1; k <= listed_.largestSize(); ++k) {
        if (listed_.betsOfSize(k) == 0)
            continue;
        const core::ProductBound bound = core::productBound(ticket_.events, listed_.n, k);
        product.magnitude = std::max(product.magnitude, bound.magnitude);
        product.negative = product.negative || bound.negative;
    }
    CombinationsGrid::WidestTexts widest{
        toQString(core::integerText(count)),
        toQString(core::integerText(listed_.n)),
        toQString(core::widestFigureText(product.magnitude, product.negative, separator_)),
        {}};
    if (Summ->value()) {
        const long double betReturn = product.magnitude * core::Stake{ticket_.stakeBasis, Summ->value()}.perBet(count);
        widest.betReturn = toQString(core::widestFigureText(
            std::min<long double>(betReturn, std::numeric_limits<double>::max()), product.negative, separator_));
    }
    return widest;
}

const core::Bet &TForm1::listedBet(std::int32_t row) const
{
    if (unranked_.row != row || unranked_.system != listed_)
        unranked_ = {listed_, row, listed_.unrank(row)};
    return unranked_.bet;
}

QString TForm1::listedCellText(TGridCell cell) const
{
    const int width = eventsPerBet(gridVModel_->columnCount());
    const std::int32_t count = listed_.betCount();
    if (cell.row >= count)
        return {};
    if (cell.column == BetNumberColumn)
        return toQString(core::integerText(cell.row + 1));
    try {
        // The row's events unranked once for all its cells.
        const core::Bet &bet = listedBet(cell.row);
        if (cell.column == productColumn(width))
            return toQString(core::productText(core::betProduct(ticket_.events, bet), separator_));
        if (cell.column == returnColumn(width)) {
            if (!Summ->value())
                return {};
            const double perBet = core::Stake{ticket_.stakeBasis, Summ->value()}.perBet(count);
            return toQString(core::returnText(core::betReturn(ticket_.events, bet, perBet), separator_));
        }
        // A bet smaller than the widest leaves its last event cells empty.
        if (cell.column > bet.size)
            return {};
        return toQString(core::integerText(bet.events[static_cast<std::size_t>(cell.column - 1)]));
    } catch (const core::FloatingPointError &) {
        return OverflowMarker;
    } catch (const core::Failure &) {
        return {};
    }
}

} // namespace ui
