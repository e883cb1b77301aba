// The analysis pane: its layout, its placement beside the main window, and the round trip of
// each input through the worker thread to the figures on screen.
#include "analysis/AnalysisPane.h"

#include "analysis/AnalysisChart.h"
#include "analysis/AnalysisRunner.h"
#include "errors/ErrorReport.h"
#include "core/numbers/NumberText.h"
#include "analysis/PanePlacement.h"
#include "analysis/WhatIfTable.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace analysis {

namespace {

constexpr int PaneWidth = 660;
constexpr int PaneHeight = 620;
constexpr int PaneMinimumWidth = 400;
constexpr int PaneMinimumHeight = 440;
constexpr int Gap = 8;

QString text(const std::string &text) { return QString::fromStdString(text); }

QString winnersText(std::optional<int> winners)
{
    if (!winners)
        return QStringLiteral("no number of winners");
    return text(core::integerText(*winners))
        + (*winners == 1 ? QStringLiteral(" winning event") : QStringLiteral(" winning events"));
}

} // namespace

AnalysisPane::AnalysisPane(QWidget &form, const AnalysisSource &source)
    : QWidget(&form, Qt::Tool), form_(form), source_(source)
{
    setObjectName(QStringLiteral("analysisPane"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Decision: opening the pane leaves the keyboard where it was, so typing goes on in the main
    // window and the pane follows it; the pane's key then moves the keyboard between the two.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Sorvanta: analysis"));
    setFont(form.font());
    buildLayout();

    runner_ = new AnalysisRunner(this);
    connect(runner_, &AnalysisRunner::finished, this, [this](const core::Analysis &analysis) {
        errors::guarded([&] {
            analysis_ = analysis;
            showAnalysis();
            emit figuresShown();
        });
    });
    connect(runner_, &AnalysisRunner::failed, this,
            [this](const QString &failure) { errors::guarded([&] { showFailure(failure); }); });
    // Decision: Escape closes the pane from either window. A control of the main window with a use
    // for it takes the first Escape: an events grid's editor with typed text, a number edit with
    // text to undo. The key belongs to the main window, whose shortcuts are live in the pane too.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), &form);
    connect(escape, &QShortcut::activated, this, [this] { errors::guarded([this] { close(); }); });
    connect(this, &QObject::destroyed, escape, &QObject::deleteLater);
}

QLabel *AnalysisPane::figure(const QString &caption, const char *name, int row, int column)
{
    auto *grid = static_cast<QGridLayout *>(figures_->layout());
    grid->addWidget(new QLabel(caption, figures_), row, column);
    auto *value = new QLabel(figures_);
    value->setObjectName(QString::fromLatin1(name));
    value->setAccessibleDescription(caption);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, column + 1);
    return value;
}

void AnalysisPane::buildLayout()
{
    figures_ = new QWidget(this);
    auto *grid = new QGridLayout(figures_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    bets_ = figure(QStringLiteral("Bets"), "bets", 0, 0);
    stakePerBet_ = figure(QStringLiteral("Stake per bet"), "stakePerBet", 1, 0);
    stake_ = figure(QStringLiteral("Total stake"), "totalStake", 2, 0);
    maxReturn_ = figure(QStringLiteral("Maximum return"), "maxReturn", 3, 0);
    totalReturn_ = figure(QStringLiteral("Total return"), "totalReturn", 0, 3);
    profit_ = figure(QStringLiteral("Profit"), "profit", 1, 3);
    returnOnStake_ = figure(QStringLiteral("Return on stake"), "returnOnStake", 2, 3);
    possible_ = figure(QStringLiteral("Profit possible from"), "breakEvenPossible", 4, 0);
    certain_ = figure(QStringLiteral("Profit certain from"), "breakEvenCertain", 4, 3);
    possible_->setAccessibleDescription(QStringLiteral("Break-even: profit possible from"));
    certain_->setAccessibleDescription(QStringLiteral("Break-even: profit certain from"));
    // Figures line up in columns wide enough for the longest form a figure takes.
    const int figureWidth = fontMetrics().horizontalAdvance(QStringLiteral("-8.88888E-0008%"));
    for (const int column : {1, 4})
        grid->setColumnMinimumWidth(column, figureWidth);
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(2, 1);

    chart_ = new AnalysisChart(this);
    chart_->setMinimumHeight(230);

    note_ = new QLabel(text(std::string(core::NegativeOddsNote)), this);
    note_->setObjectName(QStringLiteral("negativeOddsNote"));
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignCenter);
    note_->hide();

    // Decision: with more bankers than events per bet the pane says why there is no bet, as the
    // window's note beside the count does, in the place of the empty what-if table.
    bankersNote_ = new QLabel(QStringLiteral("Too many bankers: no bet holds them all, as there are more bankers "
                                             "than events per bet."),
                              this);
    bankersNote_->setObjectName(QStringLiteral("tooManyBankersNote"));
    bankersNote_->setWordWrap(true);
    bankersNote_->setAlignment(Qt::AlignCenter);
    bankersNote_->hide();

    table_ = new WhatIfTable(this);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("analysisStatus"));
    status_->setAccessibleDescription(QStringLiteral("Analysis status"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 6);
    layout->setSpacing(8);
    layout->addWidget(figures_);
    layout->addWidget(chart_, 3);
    layout->addWidget(note_);
    layout->addWidget(bankersNote_);
    layout->addWidget(table_, 4);
    layout->addWidget(status_);
    // Fixed limits, set before the window exists: the table and the note take turns, and the
    // window's limits must not change with them.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(PaneMinimumWidth, PaneMinimumHeight);
    resize(PaneWidth, PaneHeight);
}

void AnalysisPane::inputChanged()
{
    errors::guarded([this] { recompute(); });
}

void AnalysisPane::placeBesideForm()
{
    // Decision: the pane is a window of its own beside the main window, where it covers nothing of
    // it and every figure is on screen; placePane says where, and when the main window moves.
    const QRect frame = form_.frameGeometry();
    // A window's frame is known only once it is shown; until then the main window's frame, drawn
    // by the same desktop, stands in for it.
    const QWidget &framed = isVisible() ? static_cast<const QWidget &>(*this) : form_;
    const QMargins decoration(framed.geometry().left() - framed.frameGeometry().left(),
                              framed.geometry().top() - framed.frameGeometry().top(),
                              framed.frameGeometry().right() - framed.geometry().right(),
                              framed.frameGeometry().bottom() - framed.geometry().bottom());
    const QRect screen = form_.screen()->availableGeometry();
    // On a screen smaller than the pane's least size (a large scale on a small screen) the pane may
    // shrink to the screen: its table scrolls and its chart draws smaller.
    const QSize room = screen.size().shrunkBy(decoration);
    setMinimumSize(QSize(PaneMinimumWidth, PaneMinimumHeight).boundedTo(room));
    const int height = std::max(PaneHeight, frame.height() - decoration.top() - decoration.bottom());
    const QSize outer(width() + decoration.left() + decoration.right(),
                      height + decoration.top() + decoration.bottom());
    const PanePlace place = placePane(frame, outer, screen, Gap);
    if (place.window != frame.topLeft())
        form_.move(place.window);
    resize(place.pane.size().shrunkBy(decoration));
    move(place.pane.topLeft());
}

void AnalysisPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    recompute();
}

void AnalysisPane::hideEvent(QHideEvent *event)
{
    // Decision: the analysis is computed only while the pane is shown.
    runner_->cancel();
    QWidget::hideEvent(event);
}

void AnalysisPane::recompute()
{
    if (!isVisible())
        return;
    runner_->request(source_.analysisInput());
    setStale(true);
}

void AnalysisPane::setStale(bool stale)
{
    stale_ = stale;
    // Decision: figures being recomputed keep their place and are greyed, so nothing jumps
    // while the user types; the fresh figures replace them when they arrive.
    figures_->setEnabled(!stale);
    table_->setEnabled(!stale);
    note_->setEnabled(!stale);
    bankersNote_->setEnabled(!stale);
    chart_->setStale(stale);
    status_->setText(stale ? QStringLiteral("Updating\u2026") : QString());
}

void AnalysisPane::showAnalysis()
{
    // Without figures (a failure) every figure is emptied: nothing stale may pass for fresh.
    const core::Analysis empty;
    const core::Analysis &analysis = analysis_ ? *analysis_ : empty;
    const char separator = source_.decimalSeparator();
    bets_->setText(analysis_ ? text(core::integerText(analysis.bets)) : QString());
    stakePerBet_->setText(text(core::moneyText(analysis.stakePerBet, separator)));
    // Every bet's stake together, as the report gives it: the stake typed is each bet's with a
    // stake per bet.
    stake_->setText(text(core::moneyText(analysis.totalStake, separator)));
    totalReturn_->setText(text(core::moneyText(analysis.totalReturn, separator)));
    profit_->setText(text(core::moneyText(analysis.profit, separator)));
    returnOnStake_->setText(text(core::percentText(analysis.returnOnStake, separator)));
    maxReturn_->setText(text(core::moneyText(analysis.maxReturn, separator)));
    possible_->setText(analysis.breakEven ? winnersText(analysis.breakEven->possible) : QString());
    certain_->setText(analysis.breakEven ? winnersText(analysis.breakEven->certain) : QString());

    const bool tooManyBankers = core::tooManyBankers(analysis);
    note_->setVisible(analysis.negativeOdds);
    bankersNote_->setVisible(tooManyBankers);
    table_->setVisible(!analysis.negativeOdds && !tooManyBankers);
    table_->setRows(analysis.whatIf, separator);
    chart_->setAnalysis(analysis, separator);
    setStale(false);
}

void AnalysisPane::showFailure(const QString &failure)
{
    analysis_.reset();
    showAnalysis();
    status_->setText(failure);
}

} // namespace analysis
