// The application's general error report and the sink its message boxes go to.
#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <stdexcept>
#include <utility>

namespace errors {

enum class MessageKind { Error, Plain };

// Shows one modal message; the program's sink opens a message box, tests install a recorder.
using MessageSink = std::function<void(MessageKind kind, const QString &title, const QString &text)>;

// Installs a sink and returns the one it replaces.
MessageSink setMessageSink(MessageSink sink);

// Shows a message through the current sink.
void showMessage(MessageKind kind, const QString &text);

// The title of every message box: the application's name, as the window's title gives it.
QString applicationTitle();

// A failure's text as the report shows it: a "." is added when the last character sorts after ".".
QString reportText(const QString &message);

// Reports a failure that escaped a handler; the program carries on.
void reportFailure(const std::exception &failure) noexcept;

// Runs one handler; a failure ends here, in the general report.
template <class Body>
void guarded(Body &&body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (const std::exception &failure) {
        reportFailure(failure);
    } catch (...) {
        reportFailure(std::runtime_error("Unknown failure"));
    }
}

} // namespace errors
