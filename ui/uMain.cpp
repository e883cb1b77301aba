// The main window: its layout, and the handlers that bind the edits and grids to the calculation.
#include "ui/uMain.h"

#include "analysis/AnalysisPane.h"
#include "ui/BackgroundTotal.h"
#include "core/output/BetListCsv.h"
#include "analysis/ChangedCells.h"
#include "ui/CombinationsGrid.h"
#include "ui/Contrast.h"
#include "core/walk/Covers.h"
#include "slips/EditLimits.h"
#include "errors/ErrorReport.h"
#include "ui/EventsColumn.h"
#include "ui/EventsGrid.h"
#include "core/numbers/Failure.h"
#include "ui/NumberEdit.h"
#include "core/numbers/NumberText.h"
#include "core/events/OddsEntry.h"
#include "ui/OddsFormatMenu.h"
#include "core/returns/Recalculation.h"
#include "ui/ResultWords.h"
#include "core/returns/Returns.h"
#include "ui/SizesButton.h"
#include "core/returns/SystemReturns.h"
#include "ui/WindowLayout.h"
#include "ui/WindowPlacement.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QUrl>

#include <algorithm>
#include <bit>
#include <limits>

#ifndef SORVANTA_WEB_ADDRESS
#define SORVANTA_WEB_ADDRESS "https://sorvanta.example/"
#endif

namespace ui {

namespace {

const QColor Silver(192, 192, 192);
const QColor CombinationGrey(207, 207, 207);
// A banker's row: amber, deeper where the other rows are silver.
const QColor BankerAmber(255, 176, 0);
const QColor BankerLightAmber(255, 222, 130);
const QColor LinkPurple(128, 0, 255);

// What a product or return cell or the total shows when its value is beyond the double range.
// Decision: a marker in the cell instead of an error box, which would come back at every repaint.
const QString OverflowMarker
    = QString::fromLatin1(core::OverflowText.data(), static_cast<qsizetype>(core::OverflowText.size()));

// The widest stake the stake edit holds, as it shows it.
const QString WidestStake = QStringLiteral("999999999.99");

QString toQString(const std::string &text) { return QString::fromStdString(text); }

// The width a number edit needs to show `text` whole: the text, the line edit's margins and
// cursor, the frame and the up/down buttons.
int numberEditWidthFor(const NumberEdit &edit, const QString &text)
{
    QStyleOptionSpinBox option;
    option.initFrom(&edit);
    option.rect = QRect(0, 0, layout::Summ.width(), layout::Summ.height());
    option.subControls
        = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    option.buttonSymbols = edit.buttonSymbols();
    option.frame = edit.hasFrame();
    const QRect field = edit.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, &edit);
    constexpr int LineEditMargins = 2 * 2; // the line edit's fixed margin on each side
    constexpr int Cursor = 1;
    return edit.fontMetrics().horizontalAdvance(text) + LineEditMargins + Cursor + option.rect.width() - field.width();
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QWidget(parent), urlOpener_([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    buildLayout();
    readDecimalSeparator();
    FormCreate(this);
    Grid->setCurrentIndex(gridModel_->index(0, 0));
    Grid->setFocus(Qt::OtherFocusReason);
    // Before every other handler of the edit, so that whatever reads the window on its change
    // sees the one size it returns to.
    connect(vrnt, &NumberEdit::changed, this, [this] {
        if (ticket_.sizes != 0) {
            ticket_.sizes = 0;
            emit systemChoiceChanged();
        }
    });
    buildAnalysisLink();
    connectHandlers();
    buildSlipActions();
    buildSizesButton();
    buildOddsFormatMenu();
    endUndoHistoriesOnChanges();
}

void TForm1::loadEvents(const core::EventTable &events, const core::Bankers &bankers)
{
    ticket_.events = events;
    ticket_.bankers = bankers;
    repaintGrids();
    fitOddsColumns();
}

TForm1::~TForm1()
{
    // The events grid goes first, while the window is whole: as the window's children are
    // hidden, a grid with an open editor lays it out again and asks its model for cell texts,
    // which would reach this window's handlers after its members are gone.
    delete Grid;
}

void TForm1::setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

template <class Control>
Control *TForm1::named(const char *name)
{
    auto *control = new Control(this);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QLabel *TForm1::label(const char *name, const QString &caption, QPoint at)
{
    auto *control = named<QLabel>(name);
    control->setText(caption);
    control->move(at);
    control->adjustSize();
    return control;
}

NumberEdit *TForm1::numberEdit(const char *name, QRect geometry, NumberSettings settings, const QString &accessibleName)
{
    auto *edit = named<NumberEdit>(name);
    edit->setGeometry(geometry);
    edit->setDecimalPlaces(settings.decimals);
    edit->setMinValue(settings.minimum);
    edit->setMaxValue(settings.maximum);
    edit->setValue(settings.value);
    edit->setAccessibleName(accessibleName);
    return edit;
}

void TForm1::buildLayout()
{
    setWindowTitle(QStringLiteral("Sorvanta"));
    setWindowIcon(QIcon(QStringLiteral(":/sorvanta.svg")));
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    setAutoFillBackground(true);
    // Decision: the window may be widened (the combinations grid takes the width), and it widens
    // itself while a system of several sizes needs it; it opens at its place where it fits there.
    setMinimumSize(layout::Client.width(), layout::MinimumClientHeight);
    resize(layout::Client);
    placeOnScreen(*this, layout::WindowPosition);

    gridModel_
        = new PullTableModel({[this](TGridCell cell) { return GridGetCellText(Grid, cell); },
                              [this](TGridCell cell) { return GridGetCellColors(Grid, cell); },
                              [this](TGridCell cell, const QString &value) { GridSetEditText(Grid, cell, value); },
                              [](TGridCell cell) { return cell.column == OddsColumn || cell.column == OutcomeColumn; },
                              [this](TGridCell cell) { return gridCellDescription(cell); }},
                             this);
    gridModel_->setShape(24, 4);
    gridModel_->setHeaderCaptions(
        {QStringLiteral("#"), QStringLiteral("Odd"), QStringLiteral("Result"), QStringLiteral("Odd*Rslt")});
    Grid = named<EventsGrid>("Grid");
    Grid->setModel(gridModel_);
    Grid->setGeometry(layout::Grid);
    for (int column = 0; column < static_cast<int>(layout::EventsColumnWidths.size()); ++column)
        Grid->setColumnWidth(column, layout::EventsColumnWidths[static_cast<std::size_t>(column)]);
    Grid->setAccessibleName(QStringLiteral("Events"));
    const int rowHeight = fontMetrics().height() + layout::RowPadding;
    Grid->verticalHeader()->setDefaultSectionSize(rowHeight);

    // Its maximum follows the number of events, from strokChange on.
    vrnt = numberEdit("vrnt", layout::Vrnt, {0, slips::FewestPerBet, slips::MostPerBet, 3},
                      QStringLiteral("Events per combination"));

    Label2 = label("Label2", QStringLiteral("X"), layout::Label2);

    strok = numberEdit("strok", layout::Strok, {0, slips::FewestEvents, slips::MostEvents, 6},
                       QStringLiteral("Number of events"));

    Label4 = label("Label4", QStringLiteral("= Bets"), layout::Label4);
    // Decision: the layout's places assume 6-pixel digits; the desktop's sans-serif is wider, so
    // the count follows "= Bets" instead of sitting at a fixed place that it overlaps.
    const int countLeft = std::max(layout::Label3.x(), Label4->geometry().right() + layout::Margin);
    Label3 = label("Label3", QStringLiteral("Label3"), {countLeft, layout::Label3.y()});
    Label3->setAccessibleDescription(QStringLiteral("Number of bets"));

    WWW = label("WWW", QString::fromUtf8(SORVANTA_WEB_ADDRESS), layout::WWW);
    QFont linkFont = WWW->font();
    linkFont.setUnderline(true);
    WWW->setFont(linkFont);
    WWW->adjustSize();
    // Decision: a long address keeps its right edge at the window's right margin.
    WWW->move(std::min(layout::WWW.x(), layout::RightEdge - WWW->width()), layout::WWW.y());
    colourLink();
    WWW->setCursor(Qt::PointingHandCursor);
    WWW->installEventFilter(this);

    Button1 = named<QPushButton>("Button1");
    Button1->setText(QStringLiteral("Calc"));
    Button1->setGeometry(layout::Button1);
    Button1->installEventFilter(this);

    Label5 = label("Label5", QStringLiteral("$ bet"), layout::Label5);

    Summ = numberEdit("Summ", layout::Summ,
                      {slips::StakeDecimals, slips::StakeMinimum, slips::StakeMaximum, core::StartStake},
                      QStringLiteral("Stake"));
    // Decision: the stake edit keeps its right edge and grows to the left until its widest
    // stake fits whole in the desktop's font; beyond the layout's gap to "Calc", the button
    // gives up the width the stake needs.
    const int stakeWidth = std::max(layout::Summ.width(), numberEditWidthFor(*Summ, WidestStake));
    Summ->setGeometry(layout::Summ.x() + layout::Summ.width() - stakeWidth, layout::Summ.y(), stakeWidth,
                      layout::Summ.height());
    Button1->setGeometry(layout::Button1.x(), layout::Button1.y(),
                         std::min(layout::Button1.width(), Summ->x() - layout::Margin - layout::Button1.x()),
                         layout::Button1.height());

    Label6 = label("Label6", QStringLiteral("$ win"), layout::Label6);

    Label7 = named<QLabel>("Label7");
    Label7->setText(QStringLiteral("Label3"));
    Label7->setGeometry(layout::Label7);
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7->setAutoFillBackground(true);
    QPalette totalPalette = Label7->palette();
    totalPalette.setColor(QPalette::Window, QColor(255, 128, 192));
    totalPalette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label7->setPalette(totalPalette);
    QFont totalFont = Label7->font();
    totalFont.setBold(true);
    Label7->setFont(totalFont);
    Label7->setAccessibleDescription(QStringLiteral("Total return"));
    Label7->hide();

    Label8 = label("Label8", QStringLiteral("Full enumeration"), layout::Label8);

    gridVModel_ = new PullTableModel({[this](TGridCell cell) { return GridVGetCellText(GridV, cell); },
                                      [this](TGridCell cell) { return GridVGetCellColors(GridV, cell); },
                                      {},
                                      {},
                                      {}},
                                     this);
    // Decision: the header stays a blank strip on screen; a screen reader hears each column named as
    // the exported list names it.
    gridVModel_->setHeaderNames([this](int column) {
        return toQString(core::betListColumnName(column, eventsPerBet(gridVModel_->columnCount())));
    });
    GridV = named<CombinationsGrid>("GridV");
    GridV->setModel(gridVModel_);
    GridV->setGeometry(layout::GridV);
    GridV->horizontalHeader()->setFixedHeight(layout::GridVHeaderHeight);
    GridV->setAccessibleName(QStringLiteral("Combinations"));
    GridV->verticalHeader()->setDefaultSectionSize(rowHeight);

    // Each grid tells a screen reader of the cells on screen that show new texts.
    for (auto [model, view] : {std::pair<PullTableModel *, QTableView *>{gridModel_, Grid}, {gridVModel_, GridV}})
        connect(model, &QAbstractItemModel::dataChanged, view,
                [view](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                    analysis::announceChangedCells(*view, topLeft, bottomRight);
                });

    setTabOrder(Grid, vrnt);
    setTabOrder(vrnt, strok);
    setTabOrder(strok, Summ);
    setTabOrder(Summ, Button1);
    setTabOrder(Button1, GridV);
}

void TForm1::connectHandlers()
{
    connect(vrnt, &NumberEdit::changed, this, [this] { errors::guarded([this] { vrntChange(vrnt); }); });
    connect(strok, &NumberEdit::changed, this, [this] { errors::guarded([this] { strokChange(strok); }); });
    connect(Summ, &NumberEdit::changed, this, [this] { errors::guarded([this] { SummChange(Summ); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { errors::guarded([this] { Button1Click(Button1); }); });
    connect(Grid, &EventsGrid::currentCellMoved, this, [this] { errors::guarded([this] { GridChange(Grid); }); });
    connect(Grid, &EventsGrid::bankerToggled, this,
            [this](int row) { errors::guarded([this, row] { toggleBanker(row); }); });
    // Typing in another cell is another text, to report again if it is refused.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { rejectedOdds_.reset(); });
}

void TForm1::readDecimalSeparator()
{
    // Decision: a separator that is not one ASCII character falls back to ".", as one that
    // cannot be read as a single character does.
    const QString point = QLocale().decimalPoint();
    separator_ = point.size() == 1 && point.front().unicode() < 0x80 ? static_cast<char>(point.front().unicode()) : '.';
    const QChar separator = QChar::fromLatin1(separator_);
    for (NumberEdit *edit : {vrnt, strok, Summ})
        edit->setDecimalSeparator(separator);
    if (oddsFormatMenu)
        oddsFormatMenu->setSeparator(separator_);
}

void TForm1::repaintGrids()
{
    gridModel_->repaintAll();
    gridVModel_->repaintAll();
}

void TForm1::fitOddsColumns()
{
    // Decision: the odds columns keep the layout's 64 pixels and widen while odds of 100000 or
    // more, or a fraction or American price of many digits, would not fit, narrowing back when
    // those odds are gone.
    const CellTextWidth widthOf(*Grid);
    for (int column : {OddsColumn, EffectiveOddsColumn}) {
        int width = layout::EventsColumnWidths[static_cast<std::size_t>(column)];
        for (int row = 0; row < gridModel_->rowCount(); ++row)
            width = std::max(width, widthOf(GridGetCellText(Grid, {column, row})));
        if (Grid->columnWidth(column) != width)
            Grid->setColumnWidth(column, width);
    }
}

CombinationsGrid::WidestTexts TForm1::widestCombinationTexts() const
{
    if (listsBySizes())
        return widestTextsBySizes();
    const int count = combinations_.CombinationCount;
    const int k = combinations_.width();
    if (count == 0 || k == 0)
        return {};
    // The last combination holds the largest event number of any combination.
    const int n = combinations_.entry(k, count - 1);
    // Decision: the product and return columns fit the largest magnitude a product can have,
    // with room for a sign when an event's odds are negative; the bound is never shown.
    const core::ProductBound product = core::productBound(ticket_.events, n, k);
    CombinationsGrid::WidestTexts widest{
        toQString(core::integerText(count)),
        toQString(core::integerText(n)),
        toQString(core::widestFigureText(product.magnitude, product.negative, separator_)),
        {}};
    if (const core::EditValue stake = Summ->value()) {
        const long double betReturn = product.magnitude * core::stakePerBet(combinations_, stake);
        widest.betReturn = toQString(core::widestFigureText(
            std::min<long double>(betReturn, std::numeric_limits<double>::max()), product.negative, separator_));
    }
    return widest;
}

void TForm1::FormCreate(QObject *Sender)
{
    core::setDefaults(ticket_.events);
    strokChange(Sender);
}

void TForm1::strokChange(QObject *Sender)
{
    const core::EditValue n = strok->value();
    if (!n)
        return;
    const int rows = core::toInteger(n);
    Grid->setRowCount(*gridModel_, rows);
    fitOddsColumns(); // events that come back may hold wide odds
    vrnt->setMaxValue(rows);
    if (vrnt->value() && *vrnt->value() > vrnt->maxValue())
        vrnt->setValue(vrnt->maxValue()); // runs vrntChange through vrnt's own change event
    vrntChange(Sender);
}

void TForm1::vrntChange(QObject *)
{
    showSizes();
    if (listsBySizes()) {
        recalculateBySizes();
        fitWidthToSystem();
        return;
    }
    fitWidthToSystem(); // one size: the width the window had
    listed_ = {};
    if (backgroundTotal_)
        backgroundTotal_->cancel();
    // The total is made alongside the table; its failures wait for the point below where it is shown.
    const core::RecalculatedTotal total = core::recalculate(combinations_, ticket_.events, vrnt->value(),
                                                            strok->value(), ticket_.bankers, Summ->value());
    systemOfEdits(ticket_);
    // The edits told the analysis of their change before this recalculation; without a number of
    // events it leaves no bets, which the analysis learns only now.
    if (!strok->value())
        emit analysisInputChanged();
    const int count = combinations_.CombinationCount;
    Label3->setText(toQString(core::integerText(count)));
    Label3->adjustSize();
    // Decision: more bankers than events per bet is no failure: the count shows 0, the
    // combinations grid is empty, this note says why and no total is shown.
    const bool tooManyBankers = core::bankersExceed(ticket_.bankers, vrnt->value(), strok->value());
    showBankersNote(tooManyBankers);

    int k = 0;
    try {
        k = core::toInteger(vrnt->value());
    } catch (const core::Failure &) {
        gridVModel_->setShape(count, 0); // no rows and no columns; the failure is reported
        throw;
    }
    gridVModel_->setShape(count, combinationColumnCount(k));
    GridV->setColumnWidths(k, widestCombinationTexts());

    // Decision: with no stake there is no total, and a total of another system must not stand
    // beside this one's count: the total is hidden until a stake is given.
    if (!Summ->value() || tooManyBankers) {
        Label7->hide();
        return;
    }
    showTotalResult([&total] { return total.value(); });
}

void TForm1::showTotalResult(const std::function<double()> &total)
{
    // Computing the total swallows its failures: the label keeps its text and visibility.
    try {
        showTotal(toQString(core::totalText(total(), separator_)));
    } catch (const core::FloatingPointError &) {
        // Decision: a total beyond the double range shows the marker, never a stale total.
        showTotal(OverflowMarker);
    } catch (const core::Failure &) {
        // Swallowed without a report; the label keeps its text and visibility.
    }
}

void TForm1::showTotal(const QString &total)
{
    // Decision: when the desktop's wider font needs more than the total's 75 pixels, the label
    // grows to the right margin, then to the left, so no digit is ever cut off.
    const int width = std::max(layout::Label7.width(), Label7->fontMetrics().horizontalAdvance(total) + 4);
    const int left = std::min(layout::Label7.x(), layout::RightEdge - width);
    Label7->setGeometry(left, Label7->y(), width, Label7->height());
    Label7->setText(total);
    Label7->show();
}

void TForm1::showBankersNote(bool shown)
{
    if (!bankersNote && !shown)
        return;
    if (!bankersNote) {
        // Made when first needed, so that a window never given too many bankers has exactly the
        // controls and accessibility tree it always had.
        bankersNote = label("bankersNote", QStringLiteral("Too many bankers"), Label3->pos());
        bankersNote->setAccessibleDescription(
            QStringLiteral("More bankers than events per bet: no bet holds them all"));
    }
    bankersNote->move(Label3->geometry().right() + layout::Margin, Label3->y());
    bankersNote->setVisible(shown);
}

void TForm1::toggleBanker(int row)
{
    const int event = row + 1;
    ticket_.bankers.mark(event, !ticket_.bankers.holds(event));
    gridModel_->repaintAll();
    GridExit(Grid);
}

void TForm1::GridExit(QObject *Sender)
{
    vrntChange(Sender);
    gridVModel_->repaintAll();
}

void TForm1::Button1Click(QObject *Sender) { GridExit(Sender); }

void TForm1::SummChange(QObject *Sender)
{
    try {
        GridExit(Sender);
    } catch (const std::exception &) {
        // A stake change never reports: the next complete stake recalculates.
    }
}

void TForm1::GridChange(QObject *) { Label7->hide(); }

QString TForm1::GridGetCellText(QObject *, TGridCell Cell) const
{
    const core::EventRecord &event = ticket_.events[static_cast<std::size_t>(Cell.row)];
    switch (Cell.column) {
    case NumberColumn:
        // Decision: a banker's number carries a "B", so the mark does not rest on colour alone.
        return toQString(core::eventNumberText(Cell.row + 1, ticket_.bankers.holds(Cell.row + 1)));
    case OddsColumn:
        return toQString(core::oddsTextIn(event, ticket_.oddsFormat, separator_));
    case OutcomeColumn:
        return toQString(std::string(core::outcomeText(event.Outcome)));
    case EffectiveOddsColumn:
        return toQString(core::oddsText(core::effectiveOddsValue(event), separator_));
    default:
        return {};
    }
}

QString TForm1::gridCellDescription(TGridCell cell) const
{
    QStringList description;
    // Decision: a newer result's code is also said in words, as its pick list item is.
    if (cell.column == OutcomeColumn) {
        if (const QString words = resultWords(ticket_.events[static_cast<std::size_t>(cell.row)].Outcome);
            !words.isEmpty())
            description << words;
    }
    if (ticket_.bankers.holds(cell.row + 1))
        description << QStringLiteral("Banker");
    return description.join(QStringLiteral(", "));
}

QColor TForm1::GridGetCellColors(QObject *, TGridCell Cell) const
{
    const bool shaded = Cell.column == NumberColumn || Cell.column == EffectiveOddsColumn;
    // Decision: a banker's whole row is amber, so it stands out at a glance.
    if (ticket_.bankers.holds(Cell.row + 1))
        return shaded ? BankerAmber : BankerLightAmber;
    return shaded ? Silver : QColor();
}

void TForm1::GridSetEditText(QObject *, TGridCell Cell, const QString &Value)
{
    core::EventRecord &event = ticket_.events[static_cast<std::size_t>(Cell.row)];
    if (Cell.column == OddsColumn) {
        // Decision: odds committed with the very text the cell shows are left as they are: that
        // text may hold fewer digits than the odds (a 5/6 shows 1.83 in decimal), and reading it
        // back would round them.
        if (Value == GridGetCellText(Grid, Cell))
            return;
        // Decision: odds text that was refused is reported once; the editor keeps it, and every
        // click or key that commits it again leaves the event as it is without another report.
        if (rejectedOdds_ && rejectedOdds_->cell.column == Cell.column && rejectedOdds_->cell.row == Cell.row
            && rejectedOdds_->text == Value)
            return;
        try {
            core::enterOdds(event, Value.toStdString(), ticket_.oddsFormat, separator_);
        } catch (...) {
            rejectedOdds_ = RejectedOdds{Cell, Value};
            throw;
        }
        rejectedOdds_.reset();
    } else if (Cell.column == OutcomeColumn)
        event.Outcome = core::ParseOutcome(Value.toStdString());
    repaintGrids();
    fitOddsColumns();
    if (gridVModel_->columnCount() > 0)
        GridV->fitColumns(widestCombinationTexts());
    fitWidthToSystem();
}

QString TForm1::GridVGetCellText(QObject *, TGridCell Cell) const
{
    if (listsBySizes())
        return listedCellText(Cell);
    const int k = eventsPerBet(gridVModel_->columnCount());
    if (Cell.column == BetNumberColumn)
        return toQString(core::integerText(Cell.row + 1));
    try {
        if (Cell.column == productColumn(k))
            return toQString(core::productText(
                core::CombinationProduct(combinations_, ticket_.events, Cell.row, vrnt->value()), separator_));
        if (Cell.column == returnColumn(k)) {
            // Decision: with no stake a bet has no return, and its cell stays empty.
            if (!Summ->value())
                return {};
            const double bet = core::betReturn(combinations_, ticket_.events, Cell.row, vrnt->value(), Summ->value());
            return toQString(core::returnText(bet, separator_));
        }
        return toQString(core::integerText(combinations_.entry(Cell.column, Cell.row)));
    } catch (const core::FloatingPointError &) {
        return OverflowMarker;
    } catch (const core::Failure &) {
        return {};
    }
}

QColor TForm1::GridVGetCellColors(QObject *, TGridCell Cell) const
{
    return Cell.column == BetNumberColumn ? Silver : CombinationGrey;
}

void TForm1::WWWClick(QObject *)
{
    const QUrl address(WWW->text(), QUrl::StrictMode);
    // Only web addresses are handed to the desktop, never a path or another scheme.
    const bool web = address.isValid() && (address.scheme() == u"http" || address.scheme() == u"https")
        && !address.host().isEmpty();
    if (!web || !urlOpener_(address))
        errors::showMessage(errors::MessageKind::Plain, QStringLiteral("Error run browser !"));
}

void TForm1::colourLink()
{
    // Decision: the link keeps its purple wherever it reads on the window's background; on a dark
    // one it takes the palette's link colour, or black or white, so that it can be read.
    QPalette linkPalette = WWW->palette();
    linkPalette.setColor(QPalette::WindowText,
                         readableOn(palette().color(QPalette::Window), {LinkPurple, palette().color(QPalette::Link)}));
    WWW->setPalette(linkPalette);
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange) {
        readDecimalSeparator();
        repaintGrids();
    }
    if (event->type() == QEvent::PaletteChange && WWW)
        colourLink();
    QWidget::changeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The events grid fills the left edge; the combinations grid follows the height and the width.
    Grid->resize(Grid->width(), height());
    GridV->resize(width() - GridV->x() - layout::GridVRightGap, height() - GridV->y() - layout::GridVBottomGap);
}

void TForm1::fitWidthToSystem()
{
    // A system of several sizes lists up to 24 event columns: the window widens until they all
    // show, with the bet's number, product and return, as far as the screen allows.
    int needed = 0;
    if (std::popcount(ticket_.sizes) > 1) {
        const int frames = 2 * GridV->frameWidth();
        const bool scrolls
            = static_cast<long long>(gridVModel_->rowCount()) * GridV->verticalHeader()->defaultSectionSize()
            > GridV->height() - frames - GridV->horizontalHeader()->height();
        const int scrollBar = scrolls ? GridV->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, GridV) : 0;
        needed = GridV->x() + GridV->horizontalHeader()->length() + frames + scrollBar + layout::GridVRightGap;
    }
    const int before = width();
    widening_.fit(*this, needed);
    // An open analysis pane stays beside the window, covering nothing of it.
    if (width() != before && analysisPane_ && analysisPane_->isVisible())
        analysisPane_->placeBesideForm();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Button1 && event->type() == QEvent::KeyPress) {
        // Enter presses the focused button, as Space does (Return, or Enter on the keypad).
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            Button1->click();
            return true;
        }
    }
    if (watched == WWW && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && WWW->rect().contains(mouse->position().toPoint())) {
            errors::guarded([this] { WWWClick(WWW); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::buildAnalysisLink()
{
    // Made after every other control, so the others keep their order; it takes no keyboard
    // focus, so the tab order is as it was.
    analysisLink = named<QLabel>("analysisLink");
    analysisLink->setText(QStringLiteral("<a href=\"analysis\">Analysis</a>"));
    analysisLink->setTextFormat(Qt::RichText);
    analysisLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    analysisLink->adjustSize();
    analysisLink->move(layout::RightEdge - analysisLink->width(), Label8->y());
    const QString key = QKeySequence(analysis::AnalysisKey).toString(QKeySequence::NativeText);
    analysisLink->setToolTip(QStringLiteral("What the system can still return (%1)").arg(key));
    analysisLink->setAccessibleName(QStringLiteral("Analysis"));
    analysisLink->setAccessibleDescription(QStringLiteral("Opens the analysis of the system (%1)").arg(key));
    connect(analysisLink, &QLabel::linkActivated, this, [this] { errors::guarded([this] { openAnalysis(false); }); });
    auto *shortcut = new QShortcut(QKeySequence(analysis::AnalysisKey), this);
    connect(shortcut, &QShortcut::activated, this, [this] { errors::guarded([this] { openAnalysis(true); }); });

    // Connected before the window's own handlers, so the analysis starts on its thread while
    // the window recalculates on this one.
    for (NumberEdit *edit : {vrnt, strok, Summ})
        connect(edit, &NumberEdit::changed, this, &TForm1::analysisInputChanged);
    // The events grid repaints when an event is stored and when the separator changes.
    connect(gridModel_, &QAbstractItemModel::dataChanged, this, &TForm1::analysisInputChanged);
}

void TForm1::openAnalysis(bool moveKeyboard)
{
    if (!analysisPane_) {
        analysisPane_ = new analysis::AnalysisPane(*this, *this);
        connect(this, &TForm1::analysisInputChanged, analysisPane_, &analysis::AnalysisPane::inputChanged);
        analysisPane_->placeBesideForm();
        analysisPane_->show();
        return;
    }
    analysisPane_->show();
    analysisPane_->raise();
    // The window's shortcuts stay live while its tool window has the keyboard.
    if (moveKeyboard && analysisPane_->isActiveWindow())
        activateWindow();
    else if (moveKeyboard)
        analysisPane_->activateWindow();
}

void TForm1::buildOddsFormatMenu()
{
    // The events grid's, as the menus that offer it are: the window's own controls stay as they were.
    oddsFormatMenu = new OddsFormatMenu(Grid);
    oddsFormatMenu->setSeparator(separator_);
    connect(oddsFormatMenu, &OddsFormatMenu::formatChosen, this, [this](core::OddsFormat format) {
        errors::guarded([this, format] {
            setOddsFormat(format);
            emit oddsFormatChosen(format);
        });
    });
    Grid->setEditorMenuAddition(oddsFormatMenu);
    // Decision: Shift+F10 opens the context menu of the control with the keyboard, as the menu
    // key does, so the odds format is in reach of a keyboard that has no menu key.
    auto *menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this, [] {
        QWidget *control = QApplication::focusWidget();
        if (!control)
            return;
        const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &request);
    });
}

void TForm1::setOddsFormat(core::OddsFormat format)
{
    oddsFormatMenu->showFormat(format);
    if (format == ticket_.oddsFormat)
        return;
    Grid->commitOpenEditor();
    ticket_.oddsFormat = format;
    gridModel_->repaintAll();
    Grid->reloadOpenEditor();
    fitOddsColumns();
    emit oddsFormatChanged();
}

analysis::AnalysisPane *TForm1::analysisPane() const { return analysisPane_; }

void TForm1::systemOfEdits(core::Ticket &ticket) const
{
    ticket.n = strok->value() ? core::toInteger(strok->value()) : gridModel_->rowCount();
    ticket.k = vrnt->value() && strok->value() ? core::toInteger(vrnt->value()) : 0;
}

core::Ticket TForm1::shownTicket() const
{
    // Decision: the window shows the system of its edits. While the number of events is empty
    // the window keeps the system it last recalculated, its count, total and rows, until a
    // recalculation without a number of events leaves it no bets; an empty events per combination
    // leaves no bets at once.
    core::Ticket shown = ticket_;
    if (strok->value())
        systemOfEdits(shown);
    shown.stake = Summ->value();
    return shown;
}

std::optional<core::Ticket> TForm1::editedTicket() const
{
    if (!strok->value() || !vrnt->value())
        return std::nullopt;
    core::Ticket edited = shownTicket();
    // Sizes beyond n give no bets; the slip keeps those that do, and the one size k as none.
    edited.sizes = core::keptSizes(edited.sizes & core::sizesFrom(1, edited.n), edited.k);
    return edited;
}

// Decision: the analysis is of the system the window shows.
core::Ticket TForm1::analysisInput() const { return shownTicket(); }

} // namespace ui
