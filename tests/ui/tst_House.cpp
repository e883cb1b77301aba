// What holds the window together: the application-wide error backstop, the grid model's answer to
// a failed commit, the fallback decimal separator and closing the window with an editor open.
#include "ui/Application.h"
#include "core/numbers/Failure.h"
#include "tests/support/WindowDriver.h"

#include <QAbstractItemModel>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>

#include <memory>

namespace {

constexpr auto ThrowsFailure = static_cast<QEvent::Type>(QEvent::User);
constexpr auto ThrowsAnythingElse = static_cast<QEvent::Type>(QEvent::User + 1);
constexpr auto Counts = static_cast<QEvent::Type>(QEvent::User + 2);

// An object whose event handler fails, as a handler the window forgot to guard would.
class FailingReceiver : public QObject {
public:
    int counted = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == ThrowsFailure)
            throw core::FloatingPointError::overflow();
        if (event->type() == ThrowsAnythingElse)
            throw 42;
        if (event->type() == Counts) {
            ++counted;
            return true;
        }
        return QObject::event(event);
    }
};

// Records every event that reaches the events grid, or a widget in it, once its window is no
// longer the main window but what is left of it while it is destroyed.
class LateEvents : public QObject {
public:
    explicit LateEvents(QWidget *grid) : grid_(grid) { QCoreApplication::instance()->installEventFilter(this); }
    ~LateEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    LateEvents(const LateEvents &) = delete;
    LateEvents &operator=(const LateEvents &) = delete;

    QStringList types;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && grid_ && (widget == grid_ || grid_->isAncestorOf(widget))
            && !qobject_cast<ui::TForm1 *>(widget->window()))
            types << QString::number(event->type());
        return false;
    }

private:
    QPointer<QWidget> grid_;
};

} // namespace

class tst_House : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void aFailingEventEndsInTheReport();
    void setDataTellsWhetherItStored();
    void separatorFallsBackToPoint_data();
    void separatorFallsBackToPoint();
    void closingWithAnEditorOpenLeavesTheGridNothingToAskAHalfGoneWindow();
    void theApplicationNamesItsDesktopEntry();
};

void tst_House::aFailingEventEndsInTheReport()
{
    test::MessageRecorder recorder;
    FailingReceiver receiver;

    QEvent failure(ThrowsFailure);
    QVERIFY(!QCoreApplication::sendEvent(&receiver, &failure));
    QEvent other(ThrowsAnythingElse);
    QVERIFY(!QCoreApplication::sendEvent(&receiver, &other));
    // From the event loop as well: the failure never unwinds through Qt's dispatch.
    QCoreApplication::postEvent(&receiver, new QEvent(ThrowsFailure));
    QCoreApplication::sendPostedEvents(&receiver);

    QCOMPARE(recorder.texts(),
             (QStringList{QStringLiteral("Floating point overflow."), QStringLiteral("Unknown failure."),
                          QStringLiteral("Floating point overflow.")}));
    for (const test::Message &message : recorder.messages)
        QCOMPARE(message.kind, errors::MessageKind::Error);

    // The program carries on: the next event is handled as ever.
    QEvent next(Counts);
    QVERIFY(QCoreApplication::sendEvent(&receiver, &next));
    QCOMPARE(receiver.counted, 1);
    QCOMPARE(recorder.messages.size(), 3);
}

void tst_House::setDataTellsWhetherItStored()
{
    test::MessageRecorder recorder;
    test::Window window;
    QAbstractItemModel *model = window.form.grid()->model();
    const QModelIndex odds = model->index(0, 1);

    // Odds beyond what an event can hold: the commit fails, is reported, and nothing is stored.
    QVERIFY(!model->setData(odds, QStringLiteral("1e30"), Qt::EditRole));
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Invalid floating point operation.")});
    QCOMPARE(window.grid(0, 1), QStringLiteral("1.25"));

    QVERIFY(model->setData(odds, QStringLiteral("2.5"), Qt::EditRole));
    QCOMPARE(window.grid(0, 3), QStringLiteral("2.50"));
    QVERIFY(model->setData(model->index(0, 2), QStringLiteral("-"), Qt::EditRole));
    QCOMPARE(window.grid(0, 3), QStringLiteral("0.00"));

    // A cell that takes no edit, or another role, stores nothing and reports nothing.
    QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("7"), Qt::EditRole));
    QVERIFY(!model->setData(model->index(0, 3), QStringLiteral("7"), Qt::EditRole));
    QVERIFY(!model->setData(odds, QStringLiteral("7"), Qt::DisplayRole));
    QCOMPARE(window.grid(0, 1), QStringLiteral("2.50"));
    QCOMPARE(recorder.messages.size(), 1);
}

void tst_House::separatorFallsBackToPoint_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("Arabic momayyez") << QLocale(QLocale::Arabic, QLocale::Egypt);
    QTest::newRow("Persian momayyez") << QLocale(QLocale::Persian, QLocale::Iran);
}

void tst_House::separatorFallsBackToPoint()
{
    QFETCH(QLocale, locale);
    const QString point = locale.decimalPoint();
    QVERIFY2(point.size() != 1 || point.front().unicode() >= 0x80, qPrintable(point));

    // A window started in the locale, and one that changes to it from a comma.
    test::LocaleScope scope(locale);
    test::Window started;
    QCOMPARE(started.form.decimalSeparator(), '.');
    QCOMPARE(started.form.summ()->decimalSeparator(), QChar(u'.'));
    QCOMPARE(started.grid(0, 1), QStringLiteral("1.25"));
    QCOMPARE(started.gridV(0, 4), QStringLiteral("1.9531"));
    QTest::mouseClick(started.form.button1(), Qt::LeftButton);
    QCOMPARE(started.form.label7()->text(), QStringLiteral("39.0625"));

    std::unique_ptr<test::Window> changed;
    {
        test::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        changed = std::make_unique<test::Window>();
        QCOMPARE(changed->form.decimalSeparator(), ',');
    }
    test::announceLocaleChange(changed->form);
    QCOMPARE(changed->form.decimalSeparator(), '.');
    QCOMPARE(changed->form.vrntEdit()->decimalSeparator(), QChar(u'.'));
    QCOMPARE(changed->grid(0, 1), QStringLiteral("1.25"));
}

void tst_House::closingWithAnEditorOpenLeavesTheGridNothingToAskAHalfGoneWindow()
{
    // Once the window's own destructor has run, only a plain QWidget is left while Qt hides and
    // deletes the children. A grid still there would lay out its open editor, asking the model,
    // and so the window's cell handlers, for a cell of a window whose tables are gone.
    test::MessageRecorder recorder;
    auto window = std::make_unique<test::Window>();
    window->clickCell(0, 1);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QVERIFY(window->form.grid()->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("3"));

    LateEvents late(window->form.grid());
    window.reset();
    QVERIFY2(late.types.isEmpty(), qPrintable(late.types.join(u' ')));
    QVERIFY(recorder.messages.isEmpty());
}

// A desktop (on Wayland, by the window's application id) finds the program's name and icon in the
// desktop entry of that name, the one the package installs.
void tst_House::theApplicationNamesItsDesktopEntry()
{
    const QString name = QGuiApplication::desktopFileName();
    QVERIFY2(name.count(u'.') >= 2, qPrintable(name));
    const QString entry = QStringLiteral(SORVANTA_DATA_DIR "/") + name + QStringLiteral(".desktop");
    QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
}

// The application object of the program itself, so that its notify() is the one under test.
int main(int argc, char **argv)
{
    ui::Application application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    tst_House test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_House.moc"
