// The main window: every control, every handler, and the event and combination tables.
#pragma once

#include "core/analysis/Analysis.h"
#include "analysis/AnalysisSource.h"
#include "core/walk/BetSystem.h"
#include "core/walk/Combinations.h"
#include "ui/CombinationsGrid.h"
#include "core/events/EventTable.h"
#include "ui/PullTableModel.h"
#include "core/returns/Stake.h"
#include "ui/WindowPlacement.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QUrl;

namespace ui {

class AnalysisPane;
class BackgroundTotal;
class EventsGrid;
class NumberEdit;
class OddsFormatMenu;
class SizesButton;

class TForm1 final : public QWidget, public AnalysisSource {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Opens a web address on the desktop; true when it started. Tests replace it.
    using UrlOpener = std::function<bool(const QUrl &)>;
    void setUrlOpener(UrlOpener opener);

    // The separator every number text uses, from the user's locale.
    char decimalSeparator() const override { return separator_; }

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
    std::uint32_t sizes() const { return sizes_; }
    core::StakeBasis stakeBasis() const { return stakeBasis_; }
    // Whether the window lists its bets by their sizes (several sizes, or a stake per bet) rather
    // than from the combination table of one size.
    bool listsBySizes() const { return sizes_ != 0 || stakeBasis_ == core::StakeBasis::PerBet; }
    // The system the combinations grid lists while it lists by sizes.
    const core::BetSystem &listedSystem() const { return listed_; }
    // Whether the total is being made off this thread; no total is shown meanwhile.
    bool totalPending() const;

    // How the "Odd" column shows odds and reads typed ones; decimal at start. Changing it changes
    // no event: what the open editor holds is stored first, in the format it was typed in.
    core::OddsFormat oddsFormat() const { return oddsFormat_; }
    void setOddsFormat(core::OddsFormat format);

    // The tables behind the grids.
    const core::EventTable &events() const { return events_; }
    const core::CombinationTable &combinations() const { return combinations_; }
    const core::Bankers &bankers() const { return bankers_; }

    // The analysis pane: the link that opens it, the input it reads, and the signal that updates it.
    QLabel *analysisLink = nullptr;
    // Opens the pane beside the window, or brings it to the front; with `moveKeyboard`, a pane
    // already open takes the keyboard, or gives it back to the window when it has it.
    void openAnalysis(bool moveKeyboard);
    AnalysisPane *analysisPane() const;
    // The system the window shows: as the edits and the events grid hold it, no bets while the
    // events per combination is empty, and the last system recalculated while the number of events is.
    core::AnalysisInput analysisInput() const override;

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
    void buildAnalysisLink();
    QPointer<AnalysisPane> analysisPane_;
    // A system by its size: n and k, k 0 when it has no bets.
    struct ShownSystem {
        int eventCount = 0;
        int perBet = 0;
    };
    // The system the edits give: no bets while either is empty.
    ShownSystem systemOfEdits() const;
    // The system of the last recalculation, which the window shows while the number of events is empty.
    ShownSystem recalculated_;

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
    // The system of the edits, the sizes and the bankers.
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

    std::uint32_t sizes_ = 0;
    core::StakeBasis stakeBasis_ = core::StakeBasis::Total;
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

    core::EventTable events_{};
    core::Bankers bankers_;
    core::CombinationTable combinations_;
    char separator_ = '.';
    core::OddsFormat oddsFormat_ = core::OddsFormat::Decimal;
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
