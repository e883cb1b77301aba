// The chart of least and greatest returns, on Qt Charts.
#include "AnalysisChart.h"

#include "NumberText.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The chart's usual title, kept also while nothing can be drawn because the table is empty, the
// stake is unset or the odds are negative.
const QString Title = QStringLiteral("Least and greatest return by losing events");

// Copies a bar set's values in index order; an empty set gives an empty list.
QList<qreal> values(const QBarSet &set)
{
    QList<qreal> list;
    for (int i = 0; i < set.count(); ++i)
        list << set.at(i);
    return list;
}

} // namespace

AnalysisChart::AnalysisChart(QWidget *parent) : QChartView(parent)
{
    setObjectName(QStringLiteral("analysisChart"));
    setAccessibleName(QStringLiteral("Returns chart"));
    setAccessibleDescription(
        QStringLiteral("Least and greatest return for each number of losing events, with the stake as a line"));
    setRenderHint(QPainter::Antialiasing);

    // The chart takes the view's font so its title, legend and axes match the widget around it;
    // the view owns the chart once it is set below.
    auto *chart = new QChart;
    chart->setFont(font());
    chart->setTitleFont(font());
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setFont(font());

    least_ = new QBarSet(QStringLiteral("Least return"));
    least_->setColor(QColor(214, 96, 77));
    greatest_ = new QBarSet(QStringLiteral("Greatest return"));
    greatest_->setColor(QColor(67, 147, 195));
    // Both sets go into one series, so each category shows its least and greatest return side by
    // side.
    auto *bars = new QBarSeries;
    bars->append(least_);
    bars->append(greatest_);
    bars->setBarWidth(0.8);
    chart->addSeries(bars);

    stake_ = new QLineSeries;
    stake_->setName(QStringLiteral("Stake"));
    stake_->setPen(QPen(QColor(40, 40, 40), 2, Qt::DashLine));
    chart->addSeries(stake_);

    losing_ = new QBarCategoryAxis;
    losing_->setTitleText(QStringLiteral("Losing events"));
    losing_->setTitleFont(font());
    losing_->setLabelsFont(font());
    chart->addAxis(losing_, Qt::AlignBottom);
    returns_ = new QValueAxis;
    returns_->setTitleText(QStringLiteral("Return"));
    returns_->setTitleFont(font());
    returns_->setLabelsFont(font());
    returns_->setLabelFormat(QStringLiteral("%.6g"));
    chart->addAxis(returns_, Qt::AlignLeft);
    // Both series use both axes, so the stake line shares the bars' scale; on the category axis
    // the i-th category sits at x = i.
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(bars), static_cast<QAbstractSeries *>(stake_)}) {
        series->attachAxis(losing_);
        series->attachAxis(returns_);
    }
    setChart(chart);
    clear(Title);
}

void AnalysisChart::clear(const QString &why)
{
    // Empties both sets, the line and the categories; the range 0 to 1 keeps the empty value axis
    // valid.
    least_->remove(0, least_->count());
    greatest_->remove(0, greatest_->count());
    stake_->clear();
    losing_->clear();
    returns_->setRange(0, 1);
    chart()->setTitle(why);
}

void AnalysisChart::setAnalysis(const core::Analysis &analysis, char separator)
{
    // Drawable only with at least one row, a stake, and both returns present and finite in every
    // row; a single infinite greatest return is enough to refuse the chart.
    const bool drawable = !analysis.whatIf.empty() && analysis.stake &&
                          std::all_of(analysis.whatIf.begin(), analysis.whatIf.end(), [](const core::WhatIfRow &row) {
                              return row.minReturn && row.maxReturn && std::isfinite(*row.minReturn) &&
                                     std::isfinite(*row.maxReturn);
                          });
    if (!drawable) {
        // Decision: a figure beyond the double range cannot be drawn to scale; the table shows it.
        clear(analysis.negativeOdds || analysis.whatIf.empty() || !analysis.stake ? Title
                                                                                   : QStringLiteral("Beyond the chart's range"));
        return;
    }
    // Clearing first stops a second analysis from adding its bars after the first one's.
    clear(Title);
    // The axis reads numbers in the window's separator: the C locale for ".", the user's own
    // otherwise, since any other separator comes from it.
    QLocale locale = separator == '.' ? QLocale::c() : QLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    chart()->setLocale(locale);
    chart()->setLocalizeNumbers(true);

    QStringList categories;
    // Starting from the stake keeps the stake line inside the range even when every return is
    // below it.
    double top = *analysis.stake;
    for (const core::WhatIfRow &row : analysis.whatIf) {
        categories << QString::fromStdString(core::integerText(row.losing));
        least_->append(*row.minReturn);
        greatest_->append(*row.maxReturn);
        top = std::max(top, *row.maxReturn);
    }
    losing_->append(categories);
    // The line runs across the whole plot: from the left edge of the first category to the right
    // edge of the last.
    const auto last = static_cast<qreal>(analysis.whatIf.size() - 1);
    stake_->append(-0.5, *analysis.stake);
    stake_->append(last + 0.5, *analysis.stake);
    // A top of 200 gives 0 to 210, and nice numbers then move the bounds to tick-friendly values.
    // A top of 0 or below gives 0 to 1.
    returns_->setRange(0, top > 0 ? top * 1.05 : 1);
    returns_->applyNiceNumbers();
}

void AnalysisChart::setStale(bool stale)
{
    // Dims the whole chart to show that its figures no longer match the inputs; the values stay as
    // they are.
    chart()->setOpacity(stale ? 0.35 : 1.0);
}

QList<qreal> AnalysisChart::leastReturns() const
{
    return values(*least_);
}

QList<qreal> AnalysisChart::greatestReturns() const
{
    return values(*greatest_);
}

} // namespace ui
