// The chart of the analysis pane: the least and the greatest return for each number of losing
// events as bars, and the stake as a line, so the break-even is where the bars cross the line.
#pragma once

#include "core/analysis/Analysis.h"

#include <QChartView>

class QBarCategoryAxis;
class QBarSet;
class QLineSeries;
class QValueAxis;

namespace analysis {

class AnalysisChart final : public QChartView {
    Q_OBJECT
public:
    explicit AnalysisChart(QWidget *parent = nullptr);

    // Draws the what-if rows of the analysis against the total stake; without them, or without a
    // stake, the chart is empty, without axes or legend, and its title says why.
    void setAnalysis(const core::Analysis &analysis, char separator);
    // Empties the chart.
    void clear(const QString &why);
    // Grey while the figures drawn are being recomputed.
    void setStale(bool stale);

    // The bars as drawn, for tests: one value per number of losing events.
    QList<qreal> leastReturns() const;
    QList<qreal> greatestReturns() const;
    // The stake line as drawn, for tests: its two ends; none while the chart is empty.
    QList<QPointF> stakeLine() const;

private:
    void draw(const QStringList &categories, const QList<qreal> &least, const QList<qreal> &greatest,
              const QList<QPointF> &stakeLine, const QString &title);

    char separator_ = 0;  // the separator the axis labels are written in
    qreal rangeTop_ = -1; // the greatest value the axis was last fitted to
    QBarSet *least_ = nullptr;
    QBarSet *greatest_ = nullptr;
    QLineSeries *stake_ = nullptr;
    QBarCategoryAxis *losing_ = nullptr;
    QValueAxis *returns_ = nullptr;
};

} // namespace analysis
