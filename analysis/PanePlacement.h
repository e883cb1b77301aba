// Where the analysis pane opens beside the main window, and where the main window moves to make room.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace analysis {

struct PanePlace {
    QPoint window; // the main window's frame, moved only when neither side of it has room
    QRect pane;    // the pane's frame, inside the screen
};

// Places a pane of frame size `pane` beside the frame `window`, `gap` pixels apart with the top
// edges level, on the screen's available area `screen`: at the right, or at the left when only
// that side has room; with room at neither side, the main window moves along the screen the least
// it can for the pane to fit beside it; on a screen too narrow for both, the pane stands inside
// the screen at the side with more room. The pane rises when the screen's bottom would cut it, and
// is never wider or taller than the screen.
PanePlace placePane(const QRect &window, QSize pane, const QRect &screen, int gap);

} // namespace analysis
