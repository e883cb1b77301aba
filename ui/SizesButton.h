// The small button beside the events-per-bet edit that chooses the sizes of the bets, a named
// cover, and whether the stake is each bet's or the total.
#pragma once

#include <QToolButton>

#include <cstdint>

class QActionGroup;
class QMenu;

namespace ui {

class SizesButton final : public QToolButton {
    Q_OBJECT
public:
    explicit SizesButton(QWidget *parent = nullptr);

    // Shows the system the window holds: n events, k per bet, its sizes (bit k - 1 for size k; 0:
    // the one size k) and the stake's basis. The text says it at a glance, the accessible
    // description in words, and the menu offers what fits it. A text too long for the widest the
    // button may be is shortened in the middle, and the tooltip holds it whole.
    void showSystem(int n, int k, std::uint32_t sizes, bool perBet);

    // The widest the button may grow, in pixels: a longer text is shortened to fit.
    void setWidest(int pixels);

    // The text shown at a glance and the words that say it, for a system as showSystem takes it.
    static QString glanceText(int n, int k, std::uint32_t sizes);
    static QString wordsFor(int n, int k, std::uint32_t sizes, bool perBet);

signals:
    // The user chose sizes (0: the one size of the events-per-bet edit) over n events; a cover
    // may ask for another n.
    void sizesChosen(int n, std::uint32_t sizes);
    // The user chose the stake's basis: each bet's own, or the total of every bet.
    void perBetChosen(bool perBet);

private:
    void fillMenu();

    QMenu *menu_ = nullptr;
    QActionGroup *sizesGroup_ = nullptr; // the entries that choose the sizes, not the stake's basis
    int widest_ = QWIDGETSIZE_MAX;
    QString toolTip_; // what the button does; a shortened text adds the whole one above it
    int n_ = 0;
    int k_ = 0;
    std::uint32_t sizes_ = 0;
    bool perBet_ = false;
};

} // namespace ui
