// Keeps the main window's own shortcut keys for the window, whichever of its controls has the focus.
#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

namespace slips::actions {

// A control may claim a key for itself before the window's shortcuts see it: a line edit takes
// Ctrl+E as "end of line" in the X11 desktop's key bindings. For the keys of the given actions
// no control of the window gets that claim, so those keys work from every control, as the menus
// that show them promise.
class WindowKeys final : public QObject {
    Q_OBJECT
public:
    // Watches the keys of every control of `window`; owned by `owner`.
    WindowKeys(QWidget &window, QList<QAction *> actions, QObject *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &window_;
    QList<QAction *> actions_;
};

} // namespace slips::actions
