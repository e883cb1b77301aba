// The general error report: one modal box per failure, with the application's title.
#include "errors/ErrorReport.h"

#include "core/numbers/Failure.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace errors {

namespace {

void showMessageBox(MessageKind kind, const QString &title, const QString &text)
{
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, title, text,
                    QMessageBox::Ok, QApplication::activeWindow());
    // Enter and Escape both press the one button.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    if (kind == MessageKind::Plain) {
        box.adjustSize();
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            box.move(screen->availableGeometry().center() - box.rect().center());
    }
    box.exec();
}

MessageSink &currentSink()
{
    static MessageSink sink = showMessageBox;
    return sink;
}

} // namespace

MessageSink setMessageSink(MessageSink sink) { return std::exchange(currentSink(), std::move(sink)); }

void showMessage(MessageKind kind, const QString &text) { currentSink()(kind, applicationTitle(), text); }

QString applicationTitle()
{
    // Decision: the boxes carry the application's name as it is written, not the executable's
    // file name lowered after its first character.
    return QStringLiteral("Sorvanta");
}

QString reportText(const QString &message) { return QString::fromStdString(core::reportText(message.toStdString())); }

void reportFailure(const std::exception &failure) noexcept
{
    try {
        showMessage(MessageKind::Error, reportText(QString::fromUtf8(failure.what())));
    } catch (...) {
        // Nothing is left to report to; the program carries on.
    }
}

} // namespace errors
