// The application object: no failure escapes an event into Qt.
#pragma once

#include <QApplication>

namespace ui {

class Application final : public QApplication {
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace ui
