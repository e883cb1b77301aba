// The main window: every control, every handler, and the event and combination tables.
//
// The path of an input, and the name that plays each part on it:
// - The edits: `vrnt` the events per bet, `strok` the number of events, `Summ` the stake; `Grid`,
//   the events grid, takes each event's odds and result; `Button1` is "Calc".
// - The handlers: an edit's changed() runs `vrntChange`, `strokChange` or `SummChange`;
//   `strokChange` gives the events grid its rows and `vrnt` its maximum, then runs `vrntChange`;
//   `SummChange` and `Button1Click` run `GridExit`, which runs `vrntChange` and repaints `GridV`. A
//   cell typed in the events grid reaches `GridSetEditText`, which stores the event and repaints
//   both grids; the count and the total wait for the next recalculation. `GridChange` (the current
//   cell moved) hides the total; `toggleBanker` marks or unmarks a banker and recalculates.
// - The ticket: `ticket_` holds the events, the bankers, the sizes, the stake's basis and the odds
//   format; the edits hold n, k and the stake as typed. `shownTicket()` and `editedTicket()` read
//   the two together as they are asked for.
// - The recalculation: `vrntChange` enumerates the combinations into `combinations_` and totals
//   them (core/returns/Recalculation.h); while the window lists by sizes it hands over to
//   `recalculateBySizes` (uMainSizes.cpp), whose total the BackgroundTotal makes, off this thread
//   for a large system. Both show the count in `Label3`, the total in `Label7`, and `bankersNote`
//   when it applies.
// - The grids: each pulls every cell through its PullTableModel as it paints, `Grid` from
//   `GridGetCellText` and `GridGetCellColors`, `GridV` from `GridVGetCellText` and
//   `GridVGetCellColors`; `GridVGetCellText` works out a row's product and return on the spot.
// - The rest: `Label2` "X", `Label4` "= Bets", `Label5` the stake's caption, `Label6` "$ win",
//   `Label8` "Full enumeration", `stakeTotal` the stake of every bet together, `WWW` the web
//   address that `WWWClick` opens; `FormCreate` gives the events their defaults.
// The controls are private; the slip actions and the tests reach them through the accessors.
#pragma once

#include "core/analysis/Analysis.h"
#include "analysis/AnalysisSource.h"
#include "core/walk/BetSystem.h"
#include "core/walk/Combinations.h"
#include "ui/CombinationsGrid.h"
#include "core/events/EventTable.h"
#include "ui/PullTableModel.h"
#include "core/returns/Stake.h"
#include "core/ticket/Ticket.h"
#include "ui/WindowPlacement.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QUrl;

namespace analysis {
class AnalysisPane;
} // namespace analysis

namespace ui {

class BackgroundTotal;
class EventsGrid;
class NumberEdit;
class OddsFormatMenu;
class SizesButton;

class TForm1 final : public QWidget, public analysis::AnalysisSource {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Opens a web address on the desktop; true when it started. Tests replace it.
    using UrlOpener = std::function<bool(const QUrl &)>;
    void setUrlOpener(UrlOpener opener);

    // The separator every number text uses, from the user's locale.
    char decimalSeparator() const override { return separator_; }

    // The controls, for the slip actions and the tests: each accessor is the control's name with
    // its first letter lowered, or, for a name in lower case already, the name and its kind.
    // The events grid.
    EventsGrid *grid() const { return Grid; }
    // The combinations grid.
    CombinationsGrid *gridV() const { return GridV; }
    // The events-per-bet edit.
    NumberEdit *vrntEdit() const { return vrnt; }
    // The number-of-events edit.
    NumberEdit *strokEdit() const { return strok; }
    // The stake edit.
    NumberEdit *summ() const { return Summ; }
    // The "Calc" button.
    QPushButton *button1() const { return Button1; }
    // "X", between the events-per-bet and the number-of-events edits.
    QLabel *label2() const { return Label2; }
    // The number of bets.
    QLabel *label3() const { return Label3; }
    // "= Bets".
    QLabel *label4() const { return Label4; }
    // The stake's caption.
    QLabel *label5() const { return Label5; }
    // "$ win".
    QLabel *label6() const { return Label6; }
    // The total return.
    QLabel *label7() const { return Label7; }
    // "Full enumeration".
    QLabel *label8() const { return Label8; }
    // The web address.
    QLabel *www() const { return WWW; }
    // The note of too many bankers; null until first shown.
    QLabel *bankersNoteLabel() const { return bankersNote; }
    // The stake of every bet together; null until first shown.
    QLabel *stakeTotalLabel() const { return stakeTotal; }
    // The button of the sizes, the covers and the stake's basis.
    SizesButton *sizesButtonWidget() const { return sizesButton; }
    // The menu of the odds formats.
    OddsFormatMenu *oddsFormatMenuWidget() const { return oddsFormatMenu; }
    // The link that opens the analysis pane.
    QLabel *analysisLinkLabel() const { return analysisLink; }

    // Handlers.
    void FormCreate(QObject *Sender);
    void strokChange(QObject *Sender);
    void vrntChange(QObject *Sender);
    void SummChange(QObject *Sender);
    void Button1Click(QObject *Sender);
    void GridExit(QObject *Sender);
    void WWWClick(QObject *Sender);
    void GridChange(QObject *Sender);
    QString GridGetCellText(QObject *Sender, TGridCell Cell) const;
    QColor GridGetCellColors(QObject *Sender, TGridCell Cell) const;
    // What a screen reader says of an events grid cell after its text: "Banker" in a banker's row,
    // and a newer result in words.
    QString gridCellDescription(TGridCell cell) const;
    void GridSetEditText(QObject *Sender, TGridCell Cell, const QString &Value);
    QString GridVGetCellText(QObject *Sender, TGridCell Cell) const;
    QColor GridVGetCellColors(QObject *Sender, TGridCell Cell) const;
    // Marks the event of events-grid row `row` as a banker, or unmarks it, and recalculates as
    // Calc does.
    void toggleBanker(int row);

    // Replaces every event and every banker mark (all 24, those beyond n too) with a slip's,
    // stored exactly as given, and repaints both grids.
    void loadEvents(const core::EventTable &events, const core::Bankers &bankers);

    // The sizes of the bets (bit k - 1 for size k; 0: the one size of the events-per-bet edit)
    // and the stake's basis. A cover's n sets the number of events and its smallest size the
    // events per bet; a change of the events per bet returns to one size.
    void chooseSizes(int n, std::uint32_t sizes);
    void chooseStakeBasis(core::StakeBasis basis);
    // Both at once, as a slip gives them, without recalculating.
    void setSizesAndBasis(std::uint32_t sizes, core::StakeBasis basis);
    std::uint32_t sizes() const { return ticket_.sizes; }
    core::StakeBasis stakeBasis() const { return ticket_.stakeBasis; }
    // Whether the window lists its bets by their sizes (several sizes, or a stake per bet) rather
    // than from the combination table of one size.
    bool listsBySizes() const { return ticket_.sizes != 0 || ticket_.stakeBasis == core::StakeBasis::PerBet; }
    // The system the combinations grid lists while it lists by sizes.
    const core::BetSystem &listedSystem() const { return listed_; }
    // Whether the total is being made off this thread; no total is shown meanwhile.
    bool totalPending() const;

    // How the "Odd" column shows odds and reads typed ones; decimal at start. Changing it changes
    // no event: what the open editor holds is stored first, in the format it was typed in.
    core::OddsFormat oddsFormat() const { return ticket_.oddsFormat; }
    void setOddsFormat(core::OddsFormat format);

    // The tables behind the grids.
    const core::EventTable &events() const { return ticket_.events; }
    const core::CombinationTable &combinations() const { return combinations_; }
    const core::Bankers &bankers() const { return ticket_.bankers; }

    // The analysis pane: the input it reads, and the signal that updates it.
    // Opens the pane beside the window, or brings it to the front; with `moveKeyboard`, a pane
    // already open takes the keyboard, or gives it back to the window when it has it.
    void openAnalysis(bool moveKeyboard);
    analysis::AnalysisPane *analysisPane() const;
    // The ticket the window shows: as the edits and the events grid hold it, no bets (k 0) while
    // the events per combination is empty, and the n and k last recalculated while the number of
    // events is.
    core::Ticket shownTicket() const;
    // The ticket as typed, as a slip holds it; none while the number of events or the events per
    // combination is empty. Its sizes are those within 1 to n, the one size k as none.
    std::optional<core::Ticket> editedTicket() const;
    // The analysis is of the shown ticket.
    core::Ticket analysisInput() const override;

signals:
    // An edit or an event changed, or the separator did: the analysis is out of date.
    void analysisInputChanged();
    // The sizes or the stake's basis changed.
    void systemChoiceChanged();
    // The odds format changed, chosen from the menu or given by a slip.
    void oddsFormatChanged();
    // The user chose an odds format from the menu.
    void oddsFormatChosen(core::OddsFormat format);

private:
    // Controls, under the names every handler and object name uses.
    EventsGrid *Grid = nullptr;
    CombinationsGrid *GridV = nullptr;
    NumberEdit *vrnt = nullptr;
    NumberEdit *strok = nullptr;
    NumberEdit *Summ = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *WWW = nullptr;
    // Beside the count while more bankers than events per bet leave no bet; hidden otherwise, and
    // made only when first shown.
    QLabel *bankersNote = nullptr;
    // Under the stake edit while the stake is each bet's: the stake of every bet together. Made
    // only when first shown.
    QLabel *stakeTotal = nullptr;
    // Beside the events-per-bet edit: the sizes of the bets, the covers and the stake's basis.
    SizesButton *sizesButton = nullptr;
    // The odds format, offered by the events grid's context menus and those of its editors.
    OddsFormatMenu *oddsFormatMenu = nullptr;
    // The link that opens the analysis pane.
    QLabel *analysisLink = nullptr;

    void buildAnalysisLink();
    QPointer<analysis::AnalysisPane> analysisPane_;
    // Sets the ticket's n and k to the edits': no bets (k 0) while either is empty, and the number
    // of event rows while the number of events is.
    void systemOfEdits(core::Ticket &ticket) const;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    template <class Control>
    Control *named(const char *name);
    QLabel *label(const char *name, const QString &text, QPoint at);
    struct NumberSettings {
        int decimals;
        double minimum;
        double maximum;
        double value;
    };
    NumberEdit *numberEdit(const char *name, QRect geometry, NumberSettings settings, const QString &accessibleName);
    void buildLayout();
    void connectHandlers();
    void readDecimalSeparator();
    void colourLink();
    // Widens the window while the listed system needs it, and narrows it back after.
    void fitWidthToSystem();
    void repaintGrids();
    // Gives the events grid's odds columns the width their widest odds need.
    void fitOddsColumns();
    // The widest texts the combinations grid's columns may show for the current system.
    CombinationsGrid::WidestTexts widestCombinationTexts() const;
    void showTotal(const QString &total);
    void showBankersNote(bool shown);
    // The recalculation while the window lists by sizes: the count, the grid's shape, the total.
    void recalculateBySizes();
    CombinationsGrid::WidestTexts widestTextsBySizes() const;
    QString listedCellText(TGridCell cell) const;
    // A listed row's events, unranked once for all the cells of the row.
    const core::Bet &listedBet(std::int32_t row) const;
    void showTotalResult(const std::function<double()> &total);
    // The shown ticket's bets as a system.
    core::BetSystem betSystem() const;
    void showSizes();
    // Shows the total stake under the stake edit, or hides it for an empty text.
    void showStakeTotal(const QString &total);
    void buildSizesButton();
    void buildOddsFormatMenu();
    // The slip actions over the window's side of them; beside that side, in WindowSlips.cpp, so
    // that this window includes nothing of it.
    void buildSlipActions();
    // Ends the line edits' own undo histories at every change they did not make; in
    // UndoHistory.cpp, so that this window includes nothing of it.
    void endUndoHistoriesOnChanges();

    // The window's ticket. The events, the bankers, the sizes, the stake's basis and the odds
    // format are held here alone. An empty edit is a state of the window's ticket, not a value of
    // it: the edits hold n, k and the stake as typed, and may be empty, so the ticket's n and k
    // are those of the last recalculation, which the window shows while the number of events is
    // empty, and its stake is not kept. shownTicket() and editedTicket() give it whole, read
    // from the edits as they are asked for.
    core::Ticket ticket_{.n = 0, .k = 0};
    core::BetSystem listed_{};
    // The row the grid unranked last, with the system it belongs to: a row's cells are painted
    // one after another, so one row kept is enough.
    struct UnrankedRow {
        core::BetSystem system{};
        std::int32_t row = -1;
        core::Bet bet{};
    };
    mutable UnrankedRow unranked_{};
    BackgroundTotal *backgroundTotal_ = nullptr;

    core::CombinationTable combinations_;
    char separator_ = '.';
    UrlOpener urlOpener_;
    // The odds text last refused, and its cell, until the current cell moves.
    struct RejectedOdds {
        TGridCell cell;
        QString text;
    };
    std::optional<RejectedOdds> rejectedOdds_;
    SelfWidening widening_;
    PullTableModel *gridModel_ = nullptr;
    PullTableModel *gridVModel_ = nullptr;
};

} // namespace ui
