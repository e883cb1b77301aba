// Where the main window stands on the screen: the layout's place where the window fits, and a
// width of its own while a wide system needs it.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// The frame `frame` where it lies inside the screen's available area `screen`; otherwise made no
// larger than the screen (never below `minimum`) and moved the least it can to lie inside it, or
// to its top left corner when it is larger than the screen all the same.
QRect fitInside(const QRect &frame, const QRect &screen, QSize minimum);

// The desktop's frame around a window: as the desktop drew it once the window is shown, and until
// then the style's title bar and border, which is what a frame usually takes.
QMargins decorationOf(const QWidget &window);

// Moves a window that is not shown yet to `place`, or within its screen's available area where its
// frame would not fit there, shortening it if the screen is lower than the window.
void placeOnScreen(QWidget &window, QPoint place);

// A window that widens itself, within its screen, while what it shows needs more width than it
// has, and returns to the width it had once that need has gone, unless the user has set another
// width since.
class SelfWidening {
public:
    // `needed` is the width the window needs now (0: no more than any); a width the window was
    // given by the user counts as the width it had.
    void fit(QWidget &window, int needed);

private:
    int widenedFrom_ = 0; // 0 while the window has the width it was given
    int widenedTo_ = 0;
};

} // namespace ui
