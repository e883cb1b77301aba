// Drives the main window in tests as a user does, and records the message boxes it would show.
#pragma once

#include "ui/CombinationsGrid.h"
#include "errors/ErrorReport.h"
#include "ui/EventsGrid.h"
#include "ui/NumberEdit.h"
#include "ui/uMain.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace test {

struct Message {
    errors::MessageKind kind;
    QString title;
    QString text;
};

// Replaces the message boxes with a list for as long as it lives.
class MessageRecorder {
public:
    MessageRecorder()
        : previous_(errors::setMessageSink([this](errors::MessageKind kind, const QString &title, const QString &text) {
              messages.append({kind, title, text});
          }))
    { }
    ~MessageRecorder() { errors::setMessageSink(previous_); }
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QStringList texts() const
    {
        QStringList list;
        for (const Message &message : messages)
            list << message.text;
        return list;
    }

    QList<Message> messages;

private:
    errors::MessageSink previous_;
};

// Sets the default locale for as long as it lives, telling the window when it changes.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale &locale) : previous_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale previous_;
};

inline void announceLocaleChange(QWidget &window)
{
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(&window, &change);
}

// A shown, active main window with both grid models under a model tester.
struct Window {
    explicit Window(bool testModels = true)
    {
        form.show();
        QApplication::setActiveWindow(&form);
        if (!QTest::qWaitForWindowActive(&form))
            qWarning("The window did not become active");
        if (testModels) {
            gridTester = std::make_unique<QAbstractItemModelTester>(
                form.grid()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            gridVTester = std::make_unique<QAbstractItemModelTester>(
                form.gridV()->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        }
    }

    QString grid(int row, int column) const { return form.grid()->model()->index(row, column).data().toString(); }
    QString gridV(int row, int column) const { return form.gridV()->model()->index(row, column).data().toString(); }
    QStringList gridVRow(int row) const
    {
        QStringList texts;
        for (int column = 0; column < form.gridV()->model()->columnCount(); ++column)
            texts << gridV(row, column);
        return texts;
    }

    // Replaces an edit's whole text by typing, the way a user selects it and types over it.
    void retype(ui::NumberEdit *edit, const QString &text)
    {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // Leaves an edit, as a click elsewhere does.
    void leave() { form.button1()->setFocus(Qt::TabFocusReason); }

    // Clicks a cell of the events grid, which moves the current cell there.
    void clickCell(int row, int column)
    {
        const QModelIndex index = form.grid()->model()->index(row, column);
        form.grid()->scrollTo(index);
        QTest::mouseClick(form.grid()->viewport(), Qt::LeftButton, {}, form.grid()->visualRect(index).center());
    }

    // Gives the keyboard to a control by its object name, or to a cell of the events grid's `row` by
    // its column ("number", "odds", "outcome"), which a click opens; the widget that has it then.
    QWidget *focusOn(const QString &control, int row = 1)
    {
        const QStringList columns{QStringLiteral("number"), QStringLiteral("odds"), QStringLiteral("outcome")};
        if (columns.contains(control)) {
            clickCell(row, static_cast<int>(columns.indexOf(control)));
        } else if (QWidget *widget = form.findChild<QWidget *>(control)) {
            widget->setFocus(Qt::TabFocusReason);
        } else {
            qWarning("No control named %s", qPrintable(control));
        }
        return QApplication::focusWidget();
    }

    // Types into the editor of a cell of the events grid and ends with a key (Enter commits).
    void typeInCell(int row, int column, const QString &text, Qt::Key finish = Qt::Key_Return)
    {
        clickCell(row, column);
        QWidget *editor = QApplication::focusWidget();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, finish);
    }

    // The text of the open editor of the events grid, or a null string when none is open.
    QString editorText() const
    {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || !form.grid()->isAncestorOf(focus))
            return {};
        if (auto *box = qobject_cast<QComboBox *>(focus))
            return box->currentText();
        if (auto *edit = qobject_cast<QLineEdit *>(focus))
            return edit->text();
        return {};
    }

    ui::TForm1 form;
    std::unique_ptr<QAbstractItemModelTester> gridTester;
    std::unique_ptr<QAbstractItemModelTester> gridVTester;
};

} // namespace test
