// The analysis pane: a tool window beside the main window that shows what the system can still
// return, recomputed off the user-interface thread whenever the window's input changes.
#pragma once

#include "core/analysis/Analysis.h"
#include "analysis/AnalysisSource.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace analysis {

class AnalysisChart;
class AnalysisRunner;
class WhatIfTable;

// Opens the pane from the main window; while it is open, moves the keyboard between the two.
inline constexpr Qt::Key AnalysisKey = Qt::Key_F9;

class AnalysisPane final : public QWidget {
    Q_OBJECT
public:
    // A tool window of `form`, reading its input from `source`; it deletes itself when closed.
    AnalysisPane(QWidget &form, const AnalysisSource &source);

    // The window's input changed: the figures are recomputed.
    void inputChanged();

    // Puts the pane beside the form's frame, where it covers nothing of the form.
    void placeBesideForm();

    // True while the figures shown are being recomputed (they are greyed).
    bool isStale() const { return stale_; }
    // The figures shown, once one computation has finished.
    const std::optional<core::Analysis> &analysis() const { return analysis_; }

    AnalysisChart *chart() const { return chart_; }
    WhatIfTable *whatIfTable() const { return table_; }

signals:
    // Fresh figures are shown.
    void figuresShown();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *figure(const QString &caption, const char *name, int row, int column);
    void buildLayout();
    void recompute();
    void setStale(bool stale);
    void showAnalysis();
    void showFailure(const QString &text);

    QWidget &form_;
    const AnalysisSource &source_;
    AnalysisRunner *runner_ = nullptr;
    std::optional<core::Analysis> analysis_;
    bool stale_ = true;

    QWidget *figures_ = nullptr;
    QLabel *bets_ = nullptr;
    QLabel *stakePerBet_ = nullptr;
    QLabel *stake_ = nullptr;
    QLabel *totalReturn_ = nullptr;
    QLabel *profit_ = nullptr;
    QLabel *returnOnStake_ = nullptr;
    QLabel *maxReturn_ = nullptr;
    QLabel *possible_ = nullptr;
    QLabel *certain_ = nullptr;
    AnalysisChart *chart_ = nullptr;
    QLabel *note_ = nullptr;
    QLabel *bankersNote_ = nullptr;
    WhatIfTable *table_ = nullptr;
    QLabel *status_ = nullptr;
};

} // namespace analysis
