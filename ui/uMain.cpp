// The main window: its layout, and the handlers that bind the edits and grids to the calculation.
#include "uMain.h"

#include "CombinationsGrid.h"
#include "ErrorReport.h"
#include "EventsGrid.h"
#include "Failure.h"
#include "NumberEdit.h"
#include "NumberText.h"
#include "Returns.h"
#include "SlipActions.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

#ifndef SORVANTA_WEB_ADDRESS
#define SORVANTA_WEB_ADDRESS "https://sorvanta.example/"
#endif

namespace ui {

namespace {

constexpr int ClientWidth = 512;
constexpr int ClientHeight = 445;
constexpr int MinimumClientHeight = 200;

const QColor Silver(192, 192, 192);
const QColor CombinationGrey(207, 207, 207);

// What a product or return cell shows when its value is beyond the double range.
// Decision: a marker in the cell instead of an error box, which would come back at every repaint.
const QString OverflowMarker = QStringLiteral("Overflow");

constexpr int RightMargin = ClientWidth - 4;
constexpr int Button1Right = 232 + 75;
constexpr int TotalLeft = 422;
constexpr int TotalWidth = 75;
constexpr int CombinationNumberWidth = 28;
constexpr int EventColumnWidth = 24;
constexpr int FigureColumnWidth = 52;

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent), urlOpener_([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    buildLayout();
    readDecimalSeparator();
    FormCreate(this);
    Grid->setCurrentIndex(gridModel_->index(0, 0));
    Grid->setFocus(Qt::OtherFocusReason);
    connectHandlers();
    new SlipActions(*this);
}

void TForm1::loadEvents(const core::EventTable &events)
{
    events_ = events;
    repaintGrids();
}

TForm1::~TForm1()
{
    // The events grid goes first, while the window is whole: an open editor that loses the
    // focus as it closes commits to this window's handlers.
    delete Grid;
}

void TForm1::setUrlOpener(UrlOpener opener)
{
    urlOpener_ = std::move(opener);
}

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
    setMinimumSize(ClientWidth, MinimumClientHeight);
    setMaximumWidth(ClientWidth);
    resize(ClientWidth, ClientHeight);
    move(241, 232);

    gridModel_ = new PullTableModel(
        {[this](TGridCell cell) { return GridGetCellText(Grid, cell); },
         [this](TGridCell cell) { return GridGetCellColors(Grid, cell); },
         [this](TGridCell cell, const QString &value) { GridSetEditText(Grid, cell, value); },
         [](TGridCell cell) { return cell.column == 1 || cell.column == 2; }},
        this);
    gridModel_->setShape(24, 4);
    gridModel_->setHeaderCaptions({QStringLiteral("#"), QStringLiteral("Odd"), QStringLiteral("Result"), QStringLiteral("Odd*Rslt")});
    Grid = named<EventsGrid>("Grid");
    Grid->setModel(gridModel_);
    Grid->setGeometry(0, 0, 225, ClientHeight);
    for (const auto &[column, width] : {std::pair{0, 30}, {1, 64}, {2, 45}, {3, 64}})
        Grid->setColumnWidth(column, width);
    Grid->setAccessibleName(QStringLiteral("Events"));
    const int rowHeight = fontMetrics().height() + 4;
    Grid->verticalHeader()->setDefaultSectionSize(rowHeight);

    vrnt = numberEdit("vrnt", {239, 25, 40, 21}, {0, 1, 23, 3}, QStringLiteral("Events per combination"));

    Label2 = label("Label2", QStringLiteral("X"), {285, 28});

    strok = numberEdit("strok", {296, 25, 40, 21}, {0, 3, 24, 6}, QStringLiteral("Number of events"));

    Label4 = label("Label4", QStringLiteral("= Bets"), {342, 30});
    // Decision: the desktop's sans-serif is wider than the narrow font the layout was drawn
    // for, so the count follows "= Bets" instead of sitting at a fixed place that it overlaps.
    Label3 = label("Label3", QStringLiteral("Label3"), {std::max(376, Label4->geometry().right() + 4), 30});
    Label3->setAccessibleDescription(QStringLiteral("Number of bets"));

    WWW = label("WWW", QString::fromUtf8(SORVANTA_WEB_ADDRESS), {414, 8});
    QFont linkFont = WWW->font();
    linkFont.setUnderline(true);
    WWW->setFont(linkFont);
    WWW->adjustSize();
    // Decision: a long address keeps its right edge at the window's right margin.
    WWW->move(std::min(414, RightMargin - WWW->width()), 8);
    QPalette linkPalette = WWW->palette();
    linkPalette.setColor(QPalette::WindowText, QColor(128, 0, 255));
    WWW->setPalette(linkPalette);
    WWW->setCursor(Qt::PointingHandCursor);
    WWW->installEventFilter(this);

    Button1 = named<QPushButton>("Button1");
    Button1->setText(QStringLiteral("Calc"));
    Button1->setGeometry(232, 72, 75, 25);

    Label5 = label("Label5", QStringLiteral("$ bet"), {336, 56});

    Summ = numberEdit("Summ", {336, 73, 73, 21}, {2, 0.01, 1000000000, 20}, QStringLiteral("Stake"));
    // Decision: the stake edit keeps its right edge and grows to the left until its largest
    // stake fits whole in the desktop's font.
    const int stakeWidth = std::clamp(Summ->fontMetrics().horizontalAdvance(QStringLiteral("999999999.99")) + 24, 73,
                                      336 + 73 - (Button1Right + 4));
    Summ->setGeometry(336 + 73 - stakeWidth, 73, stakeWidth, 21);

    Label6 = label("Label6", QStringLiteral("$ win"), {422, 56});

    Label7 = named<QLabel>("Label7");
    Label7->setText(QStringLiteral("Label3"));
    Label7->setGeometry(TotalLeft, 77, TotalWidth, 13);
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

    Label8 = label("Label8", QStringLiteral("Full enumeration"), {232, 110});

    gridVModel_ = new PullTableModel({[this](TGridCell cell) { return GridVGetCellText(GridV, cell); },
                                      [this](TGridCell cell) { return GridVGetCellColors(GridV, cell); },
                                      {},
                                      {}},
                                     this);
    GridV = named<CombinationsGrid>("GridV");
    GridV->setModel(gridVModel_);
    GridV->setGeometry(232, 128, 277, 313);
    GridV->horizontalHeader()->setFixedHeight(17);
    GridV->setAccessibleName(QStringLiteral("Combinations"));
    GridV->verticalHeader()->setDefaultSectionSize(rowHeight);

    setTabOrder(Grid, vrnt);
    setTabOrder(vrnt, strok);
    setTabOrder(strok, Summ);
    setTabOrder(Summ, Button1);
    setTabOrder(Button1, GridV);
}

void TForm1::connectHandlers()
{
    connect(vrnt, &NumberEdit::changed, this, [this] { guarded([this] { vrntChange(vrnt); }); });
    connect(strok, &NumberEdit::changed, this, [this] { guarded([this] { strokChange(strok); }); });
    connect(Summ, &NumberEdit::changed, this, [this] { guarded([this] { SummChange(Summ); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(Button1); }); });
    connect(Grid, &EventsGrid::currentCellMoved, this, [this] { guarded([this] { GridChange(Grid); }); });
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
}

void TForm1::repaintGrids()
{
    gridModel_->repaintAll();
    gridVModel_->repaintAll();
}

void TForm1::FormCreate(QObject *Sender)
{
    core::setDefaults(events_);
    strokChange(Sender);
}

void TForm1::strokChange(QObject *Sender)
{
    const core::EditValue n = strok->value();
    if (!n)
        return;
    const int rows = core::toInteger(n);
    Grid->setRowCount(*gridModel_, rows);
    vrnt->setMaxValue(rows);
    if (vrnt->value() && *vrnt->value() > vrnt->maxValue())
        vrnt->setValue(vrnt->maxValue()); // runs vrntChange through vrnt's own change event
    vrntChange(Sender);
}

void TForm1::vrntChange(QObject *)
{
    core::BuildCombinations(combinations_, vrnt->value(), strok->value());
    const int count = combinations_.CombinationCount;
    Label3->setText(text(core::integerText(count)));
    Label3->adjustSize();

    int k = 0;
    try {
        k = core::toInteger(vrnt->value());
    } catch (const core::Failure &) {
        gridVModel_->setShape(count, 0); // no rows and no columns; the failure is reported
        throw;
    }
    gridVModel_->setShape(count, k + 3);
    QList<int> widths(k + 3, EventColumnWidth);
    widths.front() = CombinationNumberWidth;
    widths[k + 1] = FigureColumnWidth;
    widths[k + 2] = FigureColumnWidth;
    GridV->setColumnWidths(widths);

    // The total step swallows its failures: an empty stake leaves the label as it was.
    try {
        showTotal(text(core::generalText(core::TotalReturn(combinations_, events_, vrnt->value(), Summ->value()), 6, 4, separator_)));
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
    const int width = std::max(TotalWidth, Label7->fontMetrics().horizontalAdvance(total) + 4);
    const int left = std::min(TotalLeft, RightMargin - width);
    Label7->setGeometry(left, Label7->y(), width, Label7->height());
    Label7->setText(total);
    Label7->show();
}

void TForm1::GridExit(QObject *Sender)
{
    vrntChange(Sender);
    gridVModel_->repaintAll();
}

void TForm1::Button1Click(QObject *Sender)
{
    GridExit(Sender);
}

void TForm1::SummChange(QObject *Sender)
{
    try {
        GridExit(Sender);
    } catch (const std::exception &) {
        // A stake change never reports: the next complete stake recalculates.
    }
}

void TForm1::GridChange(QObject *)
{
    Label7->hide();
}

QString TForm1::GridGetCellText(QObject *, TGridCell Cell) const
{
    const core::EventRecord &event = events_[static_cast<std::size_t>(Cell.row)];
    switch (Cell.column) {
    case 0:
        return text(core::integerText(Cell.row + 1));
    case 1:
        return text(core::oddsText(core::oddsValue(event), separator_));
    case 2:
        return text(std::string(core::outcomeText(event.Outcome)));
    case 3:
        return text(core::oddsText(core::effectiveOddsValue(event), separator_));
    default:
        return {};
    }
}

QColor TForm1::GridGetCellColors(QObject *, TGridCell Cell) const
{
    return Cell.column == 0 || Cell.column == 3 ? Silver : QColor();
}

void TForm1::GridSetEditText(QObject *, TGridCell Cell, const QString &Value)
{
    core::EventRecord &event = events_[static_cast<std::size_t>(Cell.row)];
    if (Cell.column == 1)
        core::setOdds(event, core::numberEntry(Value.toStdString(), 0.0L, separator_));
    else if (Cell.column == 2)
        event.Outcome = core::ParseOutcome(Value.toStdString());
    repaintGrids();
}

QString TForm1::GridVGetCellText(QObject *, TGridCell Cell) const
{
    const int columns = gridVModel_->columnCount();
    if (Cell.column == 0)
        return text(core::integerText(Cell.row + 1));
    try {
        if (Cell.column == columns - 2)
            return text(core::fixedText(core::CombinationProduct(combinations_, events_, Cell.row, vrnt->value()), 6, 4, separator_));
        if (Cell.column == columns - 1) {
            // Decision: with no stake a bet has no return, and its cell stays empty.
            if (!Summ->value())
                return {};
            return text(core::fixedText(core::betReturn(combinations_, events_, Cell.row, vrnt->value(), Summ->value()), 6, 4, separator_));
        }
        return text(core::integerText(combinations_.entry(Cell.column, Cell.row)));
    } catch (const core::FloatingPointError &) {
        return OverflowMarker;
    } catch (const core::Failure &) {
        return {};
    }
}

QColor TForm1::GridVGetCellColors(QObject *, TGridCell Cell) const
{
    return Cell.column == 0 ? Silver : CombinationGrey;
}

void TForm1::WWWClick(QObject *)
{
    const QUrl address(WWW->text(), QUrl::StrictMode);
    // Only web addresses are handed to the desktop, never a path or another scheme.
    const bool web = address.isValid() && (address.scheme() == u"http" || address.scheme() == u"https") && !address.host().isEmpty();
    if (!web || !urlOpener_(address))
        showMessage(MessageKind::Plain, QStringLiteral("Error run browser !"));
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange) {
        readDecimalSeparator();
        repaintGrids();
    }
    QWidget::changeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The events grid fills the left edge; the combinations grid follows the height.
    Grid->resize(Grid->width(), height());
    GridV->resize(GridV->width(), height() - GridV->y() - (ClientHeight - 128 - 313));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == WWW && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && WWW->rect().contains(mouse->position().toPoint())) {
            guarded([this] { WWWClick(WWW); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
