// The placement of the analysis pane: plain rectangle arithmetic, so that every screen can be tried.
#include "analysis/PanePlacement.h"

#include <algorithm>
#include <cstdlib>

namespace analysis {

namespace {

// Whether a pane whose left edge is at `left` lies inside the screen from side to side.
bool fitsAcross(int left, int width, const QRect &screen)
{
    return left >= screen.left() && left + width - 1 <= screen.right();
}

} // namespace

PanePlace placePane(const QRect &window, QSize pane, const QRect &screen, int gap)
{
    pane = pane.boundedTo(screen.size());
    QPoint windowAt = window.topLeft();
    const int atTheRight = window.right() + 1 + gap;
    const int atTheLeft = window.left() - gap - pane.width();
    int left = 0;
    if (fitsAcross(atTheRight, pane.width(), screen)) {
        left = atTheRight;
    } else if (fitsAcross(atTheLeft, pane.width(), screen)) {
        left = atTheLeft;
    } else if (window.width() + gap + pane.width() <= screen.width()) {
        // Decision: with room at neither side the main window moves, the least it can, so that both
        // stand side by side inside the screen and neither covers the other.
        const int paneRightOfWindow
            = std::clamp(window.left(), screen.left(), screen.right() + 1 - window.width() - gap - pane.width());
        const int paneLeftOfWindow
            = std::clamp(window.left(), screen.left() + pane.width() + gap, screen.right() + 1 - window.width());
        const bool right = std::abs(paneRightOfWindow - window.left()) <= std::abs(paneLeftOfWindow - window.left());
        windowAt.setX(right ? paneRightOfWindow : paneLeftOfWindow);
        left = right ? windowAt.x() + window.width() + gap : windowAt.x() - gap - pane.width();
    } else {
        // Too narrow for both: the pane covers part of the main window, every figure of it on screen.
        const bool moreRoomAtTheRight = screen.right() - window.right() >= window.left() - screen.left();
        left = moreRoomAtTheRight ? std::max(screen.left(), screen.right() + 1 - pane.width()) : screen.left();
    }
    const int top = std::max(screen.top(), std::min(window.top(), screen.bottom() + 1 - pane.height()));
    return {windowAt, QRect(QPoint(left, top), pane)};
}

} // namespace analysis
