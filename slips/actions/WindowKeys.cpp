// The window's keys, kept from the claims of its controls.
#include "slips/actions/WindowKeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace slips::actions {

WindowKeys::WindowKeys(QWidget &window, QList<QAction *> actions, QObject *owner)
    : QObject(owner), window_(window), actions_(std::move(actions))
{
    // A claim is made to the control with the focus, which may be made at any time (the events
    // grid makes its editors as the current cell moves), so every object's events are watched.
    QCoreApplication::instance()->installEventFilter(this);
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *control = qobject_cast<QWidget *>(watched);
    if (!control || !window_.isAncestorOf(control))
        return false;
    const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
    // Taken from the control and left unaccepted, the key goes on to the window's shortcut.
    return std::any_of(actions_.begin(), actions_.end(), [&pressed](const QAction *action) {
        return action->isEnabled() && action->shortcut() == pressed;
    });
}

} // namespace slips::actions
