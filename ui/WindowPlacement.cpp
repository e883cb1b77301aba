// The main window's place and width, worked out against the screen's available area.
#include "ui/WindowPlacement.h"

#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ui {

QRect fitInside(const QRect &frame, const QRect &screen, QSize minimum)
{
    if (screen.contains(frame))
        return frame;
    QRect fitted = frame;
    // Width and height are capped at the screen's, but the minimum wins over the screen: a frame
    // 600 wide on a 500-wide screen with minimum 520 gets 520.
    fitted.setWidth(std::max(minimum.width(), std::min(frame.width(), screen.width())));
    fitted.setHeight(std::max(minimum.height(), std::min(frame.height(), screen.height())));
    // The left edge moves back just far enough for the right edge to reach the screen's last
    // column; when the fitted frame is wider than the screen, the outer max pins it to the
    // screen's left.
    fitted.moveLeft(std::max(screen.left(), std::min(frame.left(), screen.right() + 1 - fitted.width())));
    fitted.moveTop(std::max(screen.top(), std::min(frame.top(), screen.bottom() + 1 - fitted.height())));
    return fitted;
}

QMargins decorationOf(const QWidget &window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    // Before the desktop has framed the window both rectangles coincide, so the style's metrics
    // stand in.
    if (window.isVisible() && outer != inner)
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, title + border, border, border};
}

namespace {

// Gives the window the frame `frame` as fitInside places it on the window's screen.
void setFrame(QWidget &window, const QRect &frame)
{
    // Work happens in frame terms: the minimum is grown by the decoration and the fitted size
    // shrunk back by it for resize.
    const QMargins decoration = decorationOf(window);
    const QSize minimum = window.minimumSize().grownBy(decoration);
    const QRect fitted = fitInside(frame, window.screen()->availableGeometry(), minimum);
    window.resize(fitted.size().shrunkBy(decoration));
    window.move(fitted.topLeft());
}

} // namespace

void placeOnScreen(QWidget &window, QPoint place)
{
    setFrame(window, QRect(place, window.size().grownBy(decorationOf(window))));
}

void SelfWidening::fit(QWidget &window, int needed)
{
    if (widenedTo_ != 0 && window.width() != widenedTo_)
        widenedFrom_ = widenedTo_ = 0; // the user gave the window another width since
    const int given = widenedFrom_ != 0 ? widenedFrom_ : window.width();
    // With needed 0, wanted is the width held before widening, so the window returns to it.
    const int wanted = std::max(given, needed);
    if (wanted == window.width())
        return;
    const QMargins decoration = decorationOf(window);
    setFrame(window, QRect(window.frameGeometry().topLeft(), QSize(wanted, window.height()).grownBy(decoration)));
    // Example: given 512, needed 700, screen allows 650: widenedFrom_ 512, widenedTo_ 650; a
    // screen allowing no more records nothing.
    if (window.width() == given) {
        widenedFrom_ = widenedTo_ = 0;
    } else {
        widenedFrom_ = given;
        widenedTo_ = window.width();
    }
}

} // namespace ui
