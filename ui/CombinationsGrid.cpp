// The combinations grid's view settings, its column widths and the painting of its current cell.
#include "ui/CombinationsGrid.h"

#include "ui/Contrast.h"
#include "ui/WindowLayout.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The current cell keeps the background its model gives it. While the grid has the focus, a
// dotted rectangle surrounds it and its text takes the highlight-text colour when that reads
// on the background.
class CurrentCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!(option.state & QStyle::State_HasFocus)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_HasFocus; // the style's own focus frame fills the cell
        const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
        const QColor highlightText = option.palette.color(QPalette::Active, QPalette::HighlightedText);
        // Decision: a highlight-text colour that does not read on the cell's background (white on
        // silver) gives way to the ordinary text colour; the dotted rectangle marks the cell.
        if (!background.isValid() || contrast(highlightText, background) >= MinimumContrast)
            plain.palette.setColor(QPalette::Text, highlightText);
        QStyledItemDelegate::paint(painter, plain, index);

        painter->save();
        const QColor text = option.palette.color(QPalette::Active, QPalette::Text);
        QPen dots(background.isValid() ? readableOn(background, {text}) : text, 1, Qt::CustomDashLine);
        dots.setDashPattern({1, 1});
        painter->setPen(dots);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        makeTextReadable(*option);
    }
};

} // namespace

CombinationsGrid::CombinationsGrid(QWidget *parent) : UniformRowTable(parent)
{
    setItemDelegate(new CurrentCellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // The user may widen a column to read a long figure; it is never sized to its contents.
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(1); // narrow columns keep their widths
    horizontalHeader()->setStretchLastSection(false);
}

void CombinationsGrid::setModel(QAbstractItemModel *model)
{
    UniformRowTable::setModel(model);
    // A rebuild gives every column the header's default width: what the user dragged is read first.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        rememberUserWidths();
        ownWidths_.clear();
    });
}

void CombinationsGrid::rememberUserWidths()
{
    const int columns = std::min(static_cast<int>(ownWidths_.size()), horizontalHeader()->count());
    for (int column = 0; column < columns; ++column)
        if (columnWidth(column) != ownWidths_[column])
            userWidths_[column] = columnWidth(column);
}

void CombinationsGrid::setColumnWidths(int k, const WidestTexts &widest)
{
    if (k != k_) {
        k_ = k;
        userWidths_ = QList<int>(combinationColumnCount(k), 0);
    }
    applyWidths(widest);
}

void CombinationsGrid::fitColumns(const WidestTexts &widest)
{
    rememberUserWidths();
    applyWidths(widest);
}

CellTextWidth::CellTextWidth(const QTableView &view) : metrics_(view.font())
{
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics_.horizontalAdvance(QChar(digit)) > metrics_.horizontalAdvance(widestDigit_))
            widestDigit_ = QChar(digit);
    const int textMargin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    margins_ = 2 * textMargin + (view.showGrid() ? 1 : 0);
}

int CellTextWidth::operator()(const QString &text) const
{
    // The view lays text out in fractions of a pixel and cuts what exceeds its room, so the
    // advance is taken in fractions too, rounded up.
    QString widest = text;
    for (QChar &c : widest)
        if (c.isDigit())
            c = widestDigit_;
    return static_cast<int>(std::ceil(metrics_.horizontalAdvance(widest))) + margins_;
}

void CombinationsGrid::applyWidths(const WidestTexts &widest)
{
    // Decision: the desktop's sans-serif has wider digits than the layout's widths assume, and a
    // figure such as 15.6250 would be cut short in a 52-pixel column. The columns grow with the
    // digits of the grid's font, so they hold as many digits as they were drawn to hold, and
    // further when a figure of the current system needs it.
    const double scale = std::max(1.0, fontMetrics().horizontalAdvance(QLatin1Char('0')) / layout::DigitWidth);
    const CellTextWidth widthOf(*this);
    const int eventNumberWidth = widthOf(widest.eventNumber); // the same for every event column
    const int columns = combinationColumnCount(k_);
    ownWidths_ = QList<int>(columns, 0);
    for (int column = 0; column < columns; ++column) {
        int layoutWidth = layout::EventNumberWidth;
        int textWidth = eventNumberWidth;
        if (column == BetNumberColumn) {
            layoutWidth = layout::BetNumberWidth;
            textWidth = widthOf(widest.betNumber);
        } else if (column == productColumn(k_)) {
            layoutWidth = layout::FigureWidth;
            textWidth = widthOf(widest.product);
        } else if (column == returnColumn(k_)) {
            layoutWidth = layout::FigureWidth;
            textWidth = widthOf(widest.betReturn);
        }
        // Decision: a width the user dragged stays while k stays, never narrower than the figures.
        const int base = userWidths_[column] > 0 ? userWidths_[column] : qRound(layoutWidth * scale);
        ownWidths_[column] = std::max(base, textWidth);
        setColumnWidth(column, ownWidths_[column]);
    }
}

} // namespace ui
