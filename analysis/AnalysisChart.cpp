// The chart of least and greatest returns, on Qt Charts.
#include "analysis/AnalysisChart.h"

#include "core/numbers/NumberText.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLineSeries>
#include <QLocale>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

const QString Title = QStringLiteral("Least and greatest return by losing events");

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
    losing_->setTruncateLabels(false); // "24" fits under its bars even when the axis thinks it does not
    chart->addAxis(losing_, Qt::AlignBottom);
    returns_ = new QValueAxis;
    returns_->setTitleText(QStringLiteral("Return"));
    returns_->setTitleFont(font());
    returns_->setLabelsFont(font());
    returns_->setLabelFormat(QStringLiteral("%.6g"));
    chart->addAxis(returns_, Qt::AlignLeft);
    for (QAbstractSeries *series : {static_cast<QAbstractSeries *>(bars), static_cast<QAbstractSeries *>(stake_)}) {
        series->attachAxis(losing_);
        series->attachAxis(returns_);
    }
    // The view gives up its own empty chart without deleting it.
    QChart *empty = this->chart();
    setChart(chart);
    delete empty;
    clear(Title);
}

void AnalysisChart::clear(const QString &why) { draw({}, {}, {}, {}, why); }

void AnalysisChart::setAnalysis(const core::Analysis &analysis, char separator)
{
    // The line is the money at stake: every bet's stake together, whatever the stake is typed as.
    const core::Money &stake = analysis.totalStake;
    const bool drawable = !analysis.whatIf.empty() && stake && std::isfinite(*stake)
        && std::all_of(analysis.whatIf.begin(), analysis.whatIf.end(), [](const core::WhatIfRow &row) {
               return row.minReturn && row.maxReturn && std::isfinite(*row.minReturn) && std::isfinite(*row.maxReturn);
           });
    if (!drawable) {
        // Decision: a figure beyond the double range cannot be drawn to scale; the table shows it.
        clear(analysis.negativeOdds || analysis.whatIf.empty() || !stake ? Title
                                                                         : QStringLiteral("Beyond the chart's range"));
        return;
    }
    if (separator != separator_) {
        // The axis reads numbers in the window's separator: the C locale for ".", the user's own
        // otherwise, since any other separator comes from it.
        QLocale locale = separator == '.' ? QLocale::c() : QLocale();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        chart()->setLocale(locale);
        chart()->setLocalizeNumbers(true);
        separator_ = separator;
    }
    QStringList categories;
    QList<qreal> least;
    QList<qreal> greatest;
    for (const core::WhatIfRow &row : analysis.whatIf) {
        categories << QString::fromStdString(core::integerText(row.losing));
        least << *row.minReturn;
        greatest << *row.maxReturn;
    }
    // The line runs across the whole plot: from the left edge of the first category to the right
    // edge of the last.
    const auto last = static_cast<qreal>(analysis.whatIf.size() - 1);
    draw(categories, least, greatest, {{-0.5, *stake}, {last + 0.5, *stake}}, Title);
}

void AnalysisChart::draw(const QStringList &categories, const QList<qreal> &least, const QList<qreal> &greatest,
                         const QList<QPointF> &stakeLine, const QString &title)
{
    // Only what differs is changed: the chart lays itself out again at every change, and a set
    // that keeps its number of bars keeps its bars.
    if (losing_->categories() != categories)
        losing_->setCategories(categories);
    for (auto [set, values] : {std::pair{least_, &least}, std::pair{greatest_, &greatest}}) {
        if (set->count() != values->size()) {
            set->remove(0, set->count());
            set->append(*values);
        } else {
            for (int i = 0; i < set->count(); ++i)
                if (set->at(i) != values->at(i))
                    set->replace(i, values->at(i));
        }
    }
    if (stake_->points() != stakeLine)
        stake_->replace(stakeLine);
    qreal top = 1;
    for (const QList<qreal> *values : {&greatest, &least})
        for (const qreal value : *values)
            top = std::max(top, value);
    for (const QPointF &point : stakeLine)
        top = std::max(top, point.y());
    if (top != rangeTop_) {
        rangeTop_ = top;
        returns_->setRange(0, top * 1.05);
        returns_->applyNiceNumbers();
    }
    if (chart()->title() != title)
        chart()->setTitle(title);
    // Decision: an empty chart shows only its title. Without categories the losing-events axis
    // would draw its title outside the plot, at the top left, and a scale or a legend of nothing
    // says nothing.
    const bool drawn = !categories.isEmpty();
    if (losing_->isVisible() != drawn) {
        losing_->setVisible(drawn);
        returns_->setVisible(drawn);
        chart()->legend()->setVisible(drawn);
    }
}

void AnalysisChart::setStale(bool stale) { chart()->setOpacity(stale ? 0.35 : 1.0); }

QList<qreal> AnalysisChart::leastReturns() const { return values(*least_); }

QList<qreal> AnalysisChart::greatestReturns() const { return values(*greatest_); }

QList<QPointF> AnalysisChart::stakeLine() const { return stake_->points(); }

} // namespace analysis
