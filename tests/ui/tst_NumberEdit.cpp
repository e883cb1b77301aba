// Tests of the number edit alone: typing, stepping, leaving, Escape and the shown forms.
#include "ui/NumberEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QWheelEvent>

#include <optional>

using ui::NumberEdit;

// Decimals and limits of an edit, as the window configures its three.
struct Limits {
    // Digits kept after the separator; with zero, as in Events, a typed separator is refused, so
    // "1.5" becomes "15".
    int decimals = 0;
    // Typed text below this bound is kept as shown while the value reads the bound, and leaving
    // the edit rewrites the text to it.
    double minimum = 0.0;
    double maximum = 0.0;
};

// Whole numbers from 1 to 23; the rounding rows use it so that a half such as 2.5 lands on an even
// integer.
constexpr Limits PerCombination{0, 1, 23};
// Whole numbers from 3 to 24: an empty edit stepped up lands on 3 rather than 1, and a typed 30
// reads 24.
constexpr Limits Events{0, 3, 24};
// Two decimals from 0.01 to a billion; a billion set from code is expected to show as ten plain
// digits.
constexpr Limits Stake{2, 0.01, 1000000000};
constexpr Limits Unlimited{2, 5, 5}; // minimum not below maximum: no limit

// Lets Limits be a QTest data column and be read back by QFETCH, which both pass cells as
// QVariant.
Q_DECLARE_METATYPE(Limits)

namespace {

using Value = std::optional<double>;

// An invalid QVariant marks "no value" in the table columns; toValue turns it into an empty
// optional.
QVariant none() { return QVariant(); }

Value toValue(const QVariant &number) { return number.isValid() ? Value(number.toDouble()) : std::nullopt; }

// Exact and readable: 17 significant digits tell every double apart.
QString exact(Value number) { return number ? QString::number(*number, 'g', 17) : QStringLiteral("no value"); }

// Always called before a QSignalSpy is attached, so the signal from setting the start value is not
// counted in any row's change count.
void configure(NumberEdit &edit, const Limits &limits, QChar separator, const QVariant &start)
{
    edit.setDecimalPlaces(limits.decimals);
    edit.setDecimalSeparator(separator);
    edit.setMinValue(limits.minimum);
    edit.setMaxValue(limits.maximum);
    edit.setValue(toValue(start));
}

// Builds key sequences in one expression: Keys().type("30").press(Qt::Key_Up).
struct Keys {
    // keyRow reads this member directly; the conversion operator below copies it wherever a
    // QTestEventList is expected.
    QTestEventList list;
    // addKeyClicks adds a press and release per character, so "1.5" becomes three key clicks and
    // can cause up to three changes.
    Keys &type(const QString &text)
    {
        list.addKeyClicks(text);
        return *this;
    }
    Keys &press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        list.addKeyClick(key, modifiers);
        return *this;
    }
    // Lets a Keys expression stand where a QTestEventList is taken, as in the changingSeparator
    // rows.
    operator QTestEventList() const { return list; }
};

// One row of the key tables (columns from tst_NumberEdit::addKeyColumns()).
void keyRow(const char *name, const Limits &limits, QChar separator, const QVariant &start, const Keys &keys,
            const QString &shown, const QVariant &value, int changes)
{
    // The values must follow the column order of addKeyColumns: limits, separator, start, keys,
    // shown, value, changes; QTest checks each type against its column.
    QTest::newRow(name) << limits << separator << start << keys.list << shown << value << changes;
}

// A window holding the edit and a line edit to give the focus to; shown and made active by the
// test, which must check that it became active.
struct FocusWindow {
    // Must stay declared before edit and other: their initialisers take its address as parent, and
    // destroying it deletes both.
    QWidget window;
    NumberEdit *edit = new NumberEdit(&window);
    QLineEdit *other = new QLineEdit(&window);

    // Placed by hand: a layout would give the window a minimum size, which the offscreen
    // platform warns it cannot pass on.
    FocusWindow()
    {
        window.resize(200, 40);
        // The edit spans 10 to 83 across and the line edit 100 to 180, so the two never overlap.
        edit->setGeometry(10, 10, 73, 21);
        other->setGeometry(100, 10, 80, 21);
    }
    bool activate()
    {
        // Returns false when the platform never reports the window active; checkScript turns that
        // into a failed QVERIFY before any step runs.
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

// Another window takes the activation, then the edit's window gets it back; the edit keeps the
// focus within its window throughout.
bool goAwayAndBack(FocusWindow &w)
{
    // A bare top-level widget is enough to take the activation; it is destroyed on return, after
    // the edit's window is active again.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    // The edit must not report focus while another window is active; a true hasFocus here fails
    // the step.
    if (!QTest::qWaitForWindowActive(&elsewhere) || w.edit->hasFocus())
        return false;
    // No setFocus is called on return: the edit must get the focus back as the widget its window
    // last focused, which the escape row with "away" relies on.
    return w.activate() && w.edit->hasFocus();
}

// Runs the steps of a focus script on an active window: "enter", "leave", "away" (another
// window becomes active, then this one again), "type:<text>", "set:<number or none>",
// "max:<number>", "escape".
void runScript(FocusWindow &w, const QStringList &script)
{
    // A QVERIFY or QFAIL in a step returns from runScript alone, so the caller has to check
    // currentTestFailed afterwards.
    for (const QString &step : script) {
        // Text after the first colon, empty for steps without one; later colons stay in it, so
        // "set:none" gives "none".
        const QString argument = step.section(u':', 1);
        if (step == u"enter")
            w.edit->setFocus(Qt::MouseFocusReason); // as a click: the text is not selected
        else if (step == u"leave")
            w.other->setFocus(Qt::TabFocusReason);
        else if (step.startsWith(u"type:"))
            QTest::keyClicks(w.edit, argument);
        else if (step.startsWith(u"set:"))
            w.edit->setValue(argument == u"none" ? Value() : Value(argument.toDouble()));
        else if (step.startsWith(u"max:"))
            w.edit->setMaxValue(argument.toDouble());
        else if (step == u"escape")
            QTest::keyClick(w.edit, Qt::Key_Escape);
        else if (step == u"away")
            QVERIFY(goAwayAndBack(w));
        else
            QFAIL(qPrintable(QStringLiteral("unknown script step ") + step));
    }
}

// Puts the clipboard text back when a test ends.
class ClipboardText {
public:
    // The old text is read before the new one is written; the destructor writes it back even when
    // a QCOMPARE ends the test early.
    explicit ClipboardText(const QString &text) : saved_(QGuiApplication::clipboard()->text())
    {
        QGuiApplication::clipboard()->setText(text);
    }
    ~ClipboardText() { QGuiApplication::clipboard()->setText(saved_); }
    // Not copyable, so the saved text is written back exactly once.
    ClipboardText(const ClipboardText &) = delete;
    ClipboardText &operator=(const ClipboardText &) = delete;

private:
    QString saved_;
};

// Builds the style option QAbstractSpinBox uses for its arrows and asks the edit's own style for
// the button's rectangle, so the click lands on it whatever style the edit carries.
QRect buttonRect(const NumberEdit &edit, QStyle::SubControl button)
{
    QStyleOptionSpinBox option;
    option.initFrom(&edit);
    option.buttonSymbols = edit.buttonSymbols();
    option.frame = edit.hasFrame();
    option.subControls
        = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    // Both directions are marked enabled so the style reports a rectangle for either button
    // whatever the value is.
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return edit.style()->subControlRect(QStyle::CC_SpinBox, &option, button, &edit);
}

} // namespace

class tst_NumberEdit : public QObject {
    Q_OBJECT

private slots:
    void init();

    void typing_data();
    void typing();
    void stepping_data();
    void stepping();
    void wheel_data();
    void wheel();
    void buttons_data();
    void buttons();
    void buttonRepeatTiming();
    void paste_data();
    void paste();
    void enterIsTakenQuietly_data();
    void enterIsTakenQuietly();

    void leaving_data();
    void leaving();
    void escape_data();
    void escape();

    void settingValue_data();
    void settingValue();
    void settingBounds_data();
    void settingBounds();
    void changingSeparator_data();
    void changingSeparator();
    void configuringEmitsNothing();
    void accessibleValue();

private:
    // Columns shared by the typing and stepping tables; keyRow fills them in this order and
    // checkKeys fetches them by these names.
    static void addKeyColumns();
    static void checkKeys();
    static void checkScript(const Limits &limits);
};

// Qt 6.4 forgets the pattern after each test function, so it is set before each one.
void tst_NumberEdit::init() { QTest::failOnWarning(QRegularExpression(QStringLiteral(".*"))); }

void tst_NumberEdit::addKeyColumns()
{
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("changes");
}

// Builds the edit of the row, plays its keys and compares text, value and changed() count.
void tst_NumberEdit::checkKeys()
{
    QFETCH(Limits, limits);
    QFETCH(QChar, separator);
    QFETCH(QVariant, start);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, shown);
    QFETCH(QVariant, value);
    QFETCH(int, changes);

    // The edit is never shown or focused: the key events are sent to it directly.
    NumberEdit edit;
    configure(edit, limits, separator, start);
    // Attached after configure, so only changes caused by the keys are counted.
    QSignalSpy changed(&edit, &NumberEdit::changed);
    Value seen;
    // Copies the value at each emission; comparing the last copy with the final value shows that
    // changed() comes after the value is stored.
    connect(&edit, &NumberEdit::changed, &edit, [&] { seen = edit.value(); });
    keys.simulate(&edit);

    QCOMPARE(edit.text(), shown);
    // Compared as 17-digit strings, so a difference in the last bit fails, and two empty values
    // compare equal as "no value".
    QCOMPARE(exact(edit.value()), exact(toValue(value)));
    QCOMPARE(changed.count(), changes);
    if (changes > 0)
        QCOMPARE(exact(seen), exact(edit.value())); // the value is in place when changed() comes
}

void tst_NumberEdit::typing_data()
{
    addKeyColumns();
    const QChar dot = u'.';
    const QChar comma = u',';
    const Keys escape = Keys().press(Qt::Key_Escape);

    // clang-format off
    keyRow("digits", Stake, dot, none(), Keys().type("123"), "123", 123.0, 3);
    // With a comma separator, typing a dot still inserts the comma: three characters accepted,
    // three changes.
    keyRow("dot shown as the comma separator", Stake, comma, none(), Keys().type("1.5"), "1,5", 1.5, 3);
    keyRow("comma shown as the dot separator", Stake, dot, none(), Keys().type("1,5"), "1.5", 1.5, 3);
    keyRow("comma kept as the comma separator", Stake, comma, none(), Keys().type("1,5"), "1,5", 1.5, 3);
    // The second dot is refused, leaving four accepted characters and four changes: 1, 1., 1.2,
    // 1.23.
    keyRow("second separator dropped", Stake, dot, none(), Keys().type("1.2.3"), "1.23", 1.23, 4);
    // The third decimal is refused because Stake keeps two places.
    keyRow("decimal beyond the places dropped", Stake, comma, none(), Keys().type("1,234"), "1,23", 1.23, 4);
    keyRow("separator dropped without decimals", Events, dot, none(), Keys().type("1.5"), "15", 15.0, 2);
    keyRow("letters dropped", Stake, dot, none(), Keys().type("1a2b"), "12", 12.0, 2);
    // The minus alone is refused, so only the 5 counts as a change.
    keyRow("leading minus dropped", Stake, dot, none(), Keys().type("-5"), "5", 5.0, 1);
    keyRow("space between digits dropped", Stake, dot, none(), Keys().type("1 2"), "12", 12.0, 2);
    keyRow("leading plus read", Stake, dot, none(), Keys().type("+7"), "+7", 7.0, 2);
    // A lone dot reads 0, below Stake's minimum, so the value is 0.01 while the text stays ".".
    keyRow("lone separator reads zero, then the minimum", Stake, dot, none(), Keys().type("."), ".", 0.01, 1);
    keyRow("exponent", Stake, dot, none(), Keys().type("2e3"), "2e3", 2000.0, 3);
    keyRow("exponent letter without digits reads exponent zero", Stake, dot, none(), Keys().type("5E"), "5E", 5.0, 2);
    keyRow("minus after the exponent letter", Stake, dot, none(), Keys().type("5e-1"), "5e-1", 0.5, 4);
    keyRow("second exponent letter dropped", Stake, dot, none(), Keys().type("1e2e"), "1e2", 100.0, 3);
    // 1e999 is beyond any double; the value reads Stake's maximum of a billion, and each of the
    // five characters counts as a change.
    keyRow("overflowing exponent reads the maximum", Stake, dot, none(), Keys().type("1e999"), "1e999", 1e9, 5);
    // Each space changes the text and emits changed(), though the value stays empty throughout.
    keyRow("blank is no value", Stake, dot, none(), Keys().type("   "), "   ", none(), 3);
    // Starts at "20"; two backspaces empty the text, which reads as no value.
    keyRow("emptied is no value", Stake, dot, 20.0,
           Keys().press(Qt::Key_Backspace).press(Qt::Key_Backspace), "", none(), 2);
    // With Events, "30" reads the maximum 24 while the typed text stays.
    keyRow("above the maximum reads the maximum, text kept", Events, dot, none(), Keys().type("30"), "30", 24.0, 2);
    keyRow("below the minimum reads the minimum, text kept", Events, dot, none(), Keys().type("1"), "1", 3.0, 1);
    // Unlimited has minimum and maximum both 5, so 500 is taken as typed.
    keyRow("no limit unless the minimum is below the maximum", Unlimited, dot, none(), Keys().type("500"), "500",
           500.0, 3);

    // 25e-1 is 2.5; with no decimals the half goes to the even 2, and each of the five characters
    // is a change.
    keyRow("exponent half rounds down to even", PerCombination, dot, none(), Keys().type("25e-1"), "25e-1", 2.0, 5);
    keyRow("exponent half rounds up to even", PerCombination, dot, none(), Keys().type("35e-1"), "35e-1", 4.0, 5);
    // 0.15 rounds to 0 whole units, which is then raised to PerCombination's minimum of 1.
    keyRow("exponent below half a unit rounds to zero, then the minimum", PerCombination, dot, none(),
           Keys().type("15e-2"), "15e-2", 1.0, 5);
    // 1.125 at two places is a half; it goes to the even hundredth, 1.12.
    keyRow("hundredths half rounds down to even", Stake, dot, none(), Keys().type("1125e-3"), "1125e-3", 1.12, 7);
    // The double nearest 2.675 lies just below it, so rounding that double would give 2.67; the
    // expected 2.68 shows the half is judged on the typed decimal digits.
    keyRow("hundredths half judged on the shown digits", Stake, dot, none(), Keys().type("2675e-3"), "2675e-3",
           2.68, 7);

    // 0.005 from code already has more decimals than Stake keeps, so any character added at its
    // end is refused and nothing is emitted.
    keyRow("letter after a value from code with more decimals dropped", Stake, dot, 0.005, Keys().type("a"),
           "0.005", 0.005, 0);
    keyRow("decimal added to a value from code with more decimals dropped", Stake, dot, 0.005, Keys().type("1"),
           "0.005", 0.005, 0);
    // A digit typed before the text is accepted and the extra decimal stays in the text; 10.005
    // reads 10, the half going to the even hundredth 10.00.
    keyRow("digit before a value from code with more decimals kept", Stake, dot, 0.005,
           Keys().press(Qt::Key_Home).type("1"), "10.005", 10.0, 1);
    // Select all, type 3 (one change), then undo back to "2.675" (second change); the letter is
    // refused. 2.675 reads 2.68, its half going to the even hundredth.
    keyRow("undo back to a value from code, then a letter dropped", Stake, dot, 2.675,
           Keys().press(Qt::Key_A, Qt::ControlModifier).type("3").press(Qt::Key_Z, Qt::ControlModifier).type("a"),
           "2.675", 2.68, 2);

    // Four characters give four changes; Enter adds none and leaves "1.50" unformatted.
    keyRow("enter leaves the text as typed", Stake, dot, none(), Keys().type("1.50").press(Qt::Key_Enter), "1.50",
           1.5, 4);
    // Return does not rewrite "+30" to the maximum; the value still reads 24.
    keyRow("return leaves text above the maximum as typed", Events, dot, none(),
           Keys().type("+30").press(Qt::Key_Return), "+30", 24.0, 3);
    // Typing 5 and then Escape each count as a change, the second bringing back "20".
    keyRow("escape restores the value set from code", Stake, dot, 20.0, Keys().type("5").press(Qt::Key_Escape),
           "20", 20.0, 2);
    // Escape on unchanged text emits nothing.
    keyRow("escape with nothing typed emits nothing", Stake, dot, 20.0, escape, "20", 20.0, 0);
    // clang-format on
}

void tst_NumberEdit::typing() { checkKeys(); }

void tst_NumberEdit::stepping_data()
{
    addKeyColumns();
    const QChar dot = u'.';
    const Keys up = Keys().press(Qt::Key_Up);
    const Keys down = Keys().press(Qt::Key_Down);

    // clang-format off
    keyRow("up adds one", Events, dot, 6.0, up, "7", 7.0, 1);
    // Each step moves by one unit whatever the decimals: 6 becomes 5.
    keyRow("down subtracts one", Events, dot, 6.0, down, "5", 5.0, 1);
    // Alt does not stop the arrow from stepping.
    keyRow("alt down subtracts one", Events, dot, 6.0, Keys().press(Qt::Key_Down, Qt::AltModifier), "5", 5.0, 1);
    // QAbstractSpinBox steps ten times with its step modifier held; the edit's style reports no
    // step modifier, as buttonRepeatTiming checks.
    keyRow("control up adds one, not ten", Events, dot, 6.0, Keys().press(Qt::Key_Up, Qt::ControlModifier), "7",
           7.0, 1);
    // QAbstractSpinBox would step by ten on Page Up; here the value and text stay untouched.
    keyRow("page up does not step", Events, dot, 6.0, Keys().press(Qt::Key_PageUp), "6", 6.0, 0);
    // From no value, both up and down land on 1, not on 0 plus or minus one.
    keyRow("up from empty gives one", Stake, dot, none(), up, "1", 1.0, 1);
    keyRow("down from empty gives one", Stake, dot, none(), down, "1", 1.0, 1);
    keyRow("up from blank gives one", Stake, dot, none(), Keys().type("  ").press(Qt::Key_Up), "1", 1.0, 3);
    // One is below Events' minimum, so the first step from empty gives 3.
    keyRow("up from empty gives the minimum above one", Events, dot, none(), up, "3", 3.0, 1);
    keyRow("up at the maximum changes nothing", Events, dot, 24.0, up, "24", 24.0, 0);
    keyRow("down at the minimum changes nothing", Events, dot, 3.0, down, "3", 3.0, 0);
    // "30" reads 24, at the maximum; stepping up changes no value but still rewrites the text to
    // "24", a third change.
    keyRow("up from typed text above the maximum shows the maximum", Events, dot, none(),
           Keys().type("30").press(Qt::Key_Up), "24", 24.0, 3);
    // The step is added to the exact 2.5 first: 3.5, whose half goes to the even 4. Down gives
    // 1.5, rounded to 2.
    keyRow("up rounds a half up to even", PerCombination, dot, 2.5, up, "4", 4.0, 1);
    keyRow("down rounds a half down to even", PerCombination, dot, 2.5, down, "2", 2.0, 1);
    // 0.005 plus one is 1.005, which at two places rounds to 1 and shows without decimals.
    keyRow("up rounds a value from code below the minimum", Stake, dot, 0.005, up, "1", 1.0, 1);
    // 0.125 plus one is 1.125, whose hundredths half goes to the even 1.12.
    keyRow("up rounds hundredths half to even", Stake, dot, 0.125, up, "1.12", 1.12, 1);
    keyRow("up shows the comma separator", Stake, u',', 0.5, up, "1,5", 1.5, 1);
    // Two steps and the escape each emit; Escape returns to the 6 set from code.
    keyRow("escape after steps restores the value set from code", Events, dot, 6.0,
           Keys().press(Qt::Key_Up).press(Qt::Key_Up).press(Qt::Key_Escape), "6", 6.0, 3);
    // clang-format on
}

void tst_NumberEdit::stepping() { checkKeys(); }

void tst_NumberEdit::wheel_data()
{
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("changes");

    // clang-format off
    QTest::newRow("notch up adds one") << Events << QVariant(6.0) << QList<int>{120} << "7" << 1;
    QTest::newRow("notch down subtracts one") << Events << QVariant(6.0) << QList<int>{-120} << "5" << 1;
    // Angle deltas count eighths of a degree, 120 to a standard notch; 240 in one event is two
    // steps but a single change.
    QTest::newRow("two notches at once add two") << Events << QVariant(6.0) << QList<int>{240} << "8" << 1;
    // 60 is half a notch, short of a step, so nothing happens.
    QTest::newRow("half notch alone does nothing") << Events << QVariant(6.0) << QList<int>{60} << "6" << 0;
    // The two halves add up to 120, one step, emitted once.
    QTest::newRow("half notches add up to one step") << Events << QVariant(6.0) << QList<int>{60, 60} << "7" << 1;
    // From no value, even a notch down lands on the minimum 3.
    QTest::newRow("notch down from empty gives the minimum") << Events << none() << QList<int>{-120} << "3" << 1;
    QTest::newRow("notch up at the maximum changes nothing") << Events << QVariant(24.0) << QList<int>{120} << "24"
                                                             << 0;
    // clang-format on
}

void tst_NumberEdit::wheel()
{
    QFETCH(Limits, limits);
    QFETCH(QVariant, start);
    QFETCH(QList<int>, deltas);
    QFETCH(QString, shown);
    QFETCH(int, changes);

    NumberEdit edit;
    configure(edit, limits, u'.', start);
    // Gives the edit a real size so its centre lies inside it.
    edit.resize(60, 21);
    QSignalSpy changed(&edit, &NumberEdit::changed);
    const QPointF centre = QRectF(edit.rect()).center();
    for (int delta : deltas) {
        // No pixel delta, only a vertical angle delta, as a mouse wheel sends.
        QWheelEvent event(centre, edit.mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&edit, &event);
        // The wheel event is accepted even when it steps nothing, as with a half notch or at the
        // maximum.
        QVERIFY(event.isAccepted());
    }

    QCOMPARE(edit.text(), shown);
    QCOMPARE(changed.count(), changes);
}

void tst_NumberEdit::buttons_data()
{
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<bool>("upper");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("changes");

    QTest::newRow("upper button adds one") << Events << QVariant(6.0) << true << "7" << 1;
    QTest::newRow("lower button subtracts one") << Events << QVariant(6.0) << false << "5" << 1;
    // Like the Up key, the upper button on an empty edit gives Events' minimum 3.
    QTest::newRow("upper button from empty gives the minimum") << Events << none() << true << "3" << 1;
    QTest::newRow("lower button at the minimum changes nothing") << Events << QVariant(3.0) << false << "3" << 0;
}

// At the smallest size the window gives an edit, each button is there and steps once per click.
void tst_NumberEdit::buttons()
{
    QFETCH(Limits, limits);
    QFETCH(QVariant, start);
    QFETCH(bool, upper);
    QFETCH(QString, shown);
    QFETCH(int, changes);

    NumberEdit edit;
    configure(edit, limits, u'.', start);
    edit.resize(40, 21);
    const QRect button = buttonRect(edit, upper ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown);
    // An empty rectangle would mean the style left no room for the button at this size.
    QVERIFY(!button.isEmpty());
    QSignalSpy changed(&edit, &NumberEdit::changed);
    // Clicks at the centre of the rectangle the style reports, not at a fixed offset.
    QTest::mouseClick(&edit, Qt::LeftButton, Qt::NoModifier, button.center());

    QCOMPARE(edit.text(), shown);
    QCOMPARE(changed.count(), changes);
}

// QAbstractSpinBox times a held button by these hints of the edit's style.
void tst_NumberEdit::buttonRepeatTiming()
{
    NumberEdit edit;
    const QStyle *style = edit.style();
    // Qt gives these in milliseconds: 400 before a held button starts repeating, then 100 between
    // steps.
    QCOMPARE(style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, &edit), 400);
    QCOMPARE(style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, &edit), 100);
    QCOMPARE(style->styleHint(QStyle::SH_SpinBox_StepModifier, nullptr, &edit), static_cast<int>(Qt::NoModifier));
    // The hints come from a style of the edit's own, not from the application style.
    QVERIFY(style != QApplication::style());
}

void tst_NumberEdit::paste_data()
{
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("overTyped");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("changes");

    // clang-format off
    QTest::newRow("digits pasted") << Stake << QChar(u'.') << "" << false << "125" << "125" << QVariant(125.0) << 1;
    // A dot on the clipboard is pasted as the edit's comma.
    QTest::newRow("other separator pasted as ours")
        << Stake << QChar(u',') << "" << false << "1.5" << "1,5" << QVariant(1.5) << 1;
    // "1e" takes two changes as typed; the paste completes it to 1e-2, 0.01, a third.
    QTest::newRow("exponent completed by paste")
        << Stake << QChar(u'.') << "1e" << false << "-2" << "1e-2" << QVariant(0.01) << 3;
    // Ctrl+A selects the typed "12", so the paste replaces it; two typed changes plus one for the
    // paste.
    QTest::newRow("typed text replaced by paste")
        << Stake << QChar(u'.') << "12" << true << "7" << "7" << QVariant(7.0) << 3;
    // Pasting "1,5" over "1.5" yields the same text, so the paste adds no change to the three
    // typed.
    QTest::newRow("same number pasted over itself emits nothing")
        << Stake << QChar(u'.') << "1.5" << true << "1,5" << "1.5" << QVariant(1.5) << 3;
    // A paste is taken whole or refused: "2a" is refused entirely, not reduced to "2".
    QTest::newRow("letters refused") << Stake << QChar(u'.') << "1" << false << "2a" << "1" << QVariant(1.0) << 1;
    // Unlike a typed minus, which is dropped on its own, a pasted negative number leaves the text
    // untouched.
    QTest::newRow("negative number refused") << Stake << QChar(u'.') << "" << false << "-5" << "" << none() << 0;
    QTest::newRow("too many decimals refused") << Stake << QChar(u'.') << "" << false << "1.234" << "" << none() << 0;
    // Events keeps no decimals, so even "1.0" is refused.
    QTest::newRow("separator without decimals refused")
        << Events << QChar(u'.') << "" << false << "1.0" << "" << none() << 0;
    // clang-format on
}

void tst_NumberEdit::paste()
{
    QFETCH(Limits, limits);
    QFETCH(QChar, separator);
    QFETCH(QString, typed);
    QFETCH(bool, overTyped);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(QVariant, value);
    QFETCH(int, changes);

    // Declared first so it is destroyed last, after the edit, putting the old clipboard text back.
    const ClipboardText clipboardText(clipboard);
    NumberEdit edit;
    // Always starts empty; rows with typed text enter it through the keys below.
    configure(edit, limits, separator, none());
    QSignalSpy changed(&edit, &NumberEdit::changed);
    QTest::keyClicks(&edit, typed);
    if (overTyped)
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(edit.text(), shown);
    QCOMPARE(exact(edit.value()), exact(toValue(value)));
    QCOMPARE(changed.count(), changes);
}

void tst_NumberEdit::enterIsTakenQuietly_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("enter on the keypad") << int(Qt::Key_Enter);
}

// Enter neither passes on to the window nor makes QAbstractSpinBox finish the edit.
void tst_NumberEdit::enterIsTakenQuietly()
{
    QFETCH(int, key);

    NumberEdit edit;
    configure(edit, Events, u'.', none());
    QTest::keyClicks(&edit, "30");
    QSignalSpy changed(&edit, &NumberEdit::changed);
    QSignalSpy finished(&edit, &NumberEdit::editingFinished);
    // The keypad Enter carries KeypadModifier as a real keypad sends it; both keys carry a
    // carriage return as text.
    QKeyEvent press(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, "\r");
    QApplication::sendEvent(&edit, &press);

    // Accepted, so the key press goes no further up to a parent or window.
    QVERIFY(press.isAccepted());
    QCOMPARE(edit.text(), "30");
    QCOMPARE(changed.count(), 0);
    QCOMPARE(finished.count(), 0);
}

void tst_NumberEdit::leaving_data()
{
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("changes");

    // Two typed changes, then leaving rewrites "30" to the maximum: a third.
    QTest::newRow("text above the maximum shows the maximum")
        << Events << QStringList{"enter", "type:30", "leave"} << "24" << QVariant(24.0) << 3;
    QTest::newRow("text below the minimum shows the minimum")
        << Events << QStringList{"enter", "type:1", "leave"} << "3" << QVariant(3.0) << 2;
    // Five typed characters, then leaving rewrites 25e-1 as its rounded "2": six changes.
    QTest::newRow("rounded exponent shows the rounded value")
        << PerCombination << QStringList{"enter", "type:25e-1", "leave"} << "2" << QVariant(2.0) << 6;
    QTest::newRow("lone separator shows the minimum")
        << Stake << QStringList{"enter", "type:.", "leave"} << "0.01" << QVariant(0.01) << 2;
    QTest::newRow("overflowing exponent shows the maximum")
        << Stake << QStringList{"enter", "type:1e999", "leave"} << "1000000000" << QVariant(1e9) << 6;
    // "+1.50" is within the limits and leaving leaves it as typed: only the five typed changes.
    QTest::newRow("typed form of a number within the limits stays")
        << Stake << QStringList{"enter", "type:+1.50", "leave"} << "+1.50" << QVariant(1.5) << 5;
    QTest::newRow("blank stays blank") << Stake << QStringList{"enter", "type:  ", "leave"} << "  " << none() << 2;
    // Leaving does not bring a value set from code within the limits; the one change is from
    // setValue.
    QTest::newRow("value from code outside the limits stays")
        << Stake << QStringList{"set:0.005", "enter", "leave"} << "0.005" << QVariant(0.005) << 1;
    // Losing the window is not leaving the edit: "30" stays and no rewrite is counted.
    QTest::newRow("window going away keeps the typed text")
        << Events << QStringList{"enter", "type:30", "away"} << "30" << QVariant(24.0) << 2;
    // First leave rewrites 30 to 24 (three changes); "241" after typing 1 reads 24, and the second
    // leave rewrites it to "24": five in all.
    QTest::newRow("typing goes on after coming back")
        << Events << QStringList{"enter", "type:30", "leave", "enter", "type:1", "leave"} << "24" << QVariant(24.0)
        << 5;
}

// Runs the current row's script on an edit with the given limits and checks text, value and signals.
void tst_NumberEdit::checkScript(const Limits &limits)
{
    // Both the leaving and the escape tables have these four columns; limits are passed in because
    // only leaving has a column for them.
    QFETCH(QStringList, script);
    QFETCH(QString, shown);
    QFETCH(QVariant, value);
    QFETCH(int, changes);

    FocusWindow w;
    configure(*w.edit, limits, u'.', none());
    // Activated before the spy is attached, so focus changes from showing the window are not
    // counted.
    QVERIFY(w.activate());
    QSignalSpy changed(w.edit, &NumberEdit::changed);
    runScript(w, script);
    // A step that failed has already been reported; going on would compare against a half-run
    // script.
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(w.edit->text(), shown);
    QCOMPARE(exact(w.edit->value()), exact(toValue(value)));
    QCOMPARE(changed.count(), changes);
}

void tst_NumberEdit::leaving()
{
    QFETCH(Limits, limits);
    checkScript(limits);
}

void tst_NumberEdit::escape_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("changes");

    // clang-format off
    QTest::newRow("restores the text at focus in")
        << QStringList{"set:5", "enter", "type:7", "escape"} << "5" << QVariant(5.0) << 3;
    // 5 from code, then 57 is typed and left; focusing again makes "57" the text to restore, so
    // Escape after typing 1 brings back 57, not 5.
    QTest::newRow("restores the latest focus in, not an older value from code")
        << QStringList{"set:5", "enter", "type:7", "leave", "enter", "type:1", "escape"} << "57" << QVariant(57.0)
        << 4;
    // setValue while focused resets what Escape restores: "81" goes back to 8, not to the empty
    // text at focus in.
    QTest::newRow("restores a value set from code after focus in")
        << QStringList{"enter", "type:7", "set:8", "type:1", "escape"} << "8" << QVariant(8.0) << 4;
    // Setting a bound also resets it: the text was "50" when the maximum became 100, so Escape
    // turns "500" back to "50".
    QTest::newRow("restores the typed text a bound was set at")
        << QStringList{"set:5", "enter", "type:0", "max:100", "type:0", "escape"} << "50" << QVariant(50.0) << 4;
    QTest::newRow("restores no value") << QStringList{"enter", "type:12", "escape"} << "" << none() << 3;
    QTest::newRow("emits nothing when the text is the same")
        << QStringList{"set:5", "enter", "escape"} << "5" << QVariant(5.0) << 1;
    // Focus returning with the window does not move the restore point, so Escape still gives 5
    // rather than 57.
    QTest::newRow("does not count focus that returns with the window")
        << QStringList{"set:5", "enter", "type:7", "away", "escape"} << "5" << QVariant(5.0) << 3;
    // clang-format on
}

void tst_NumberEdit::escape() { checkScript(Stake); }

void tst_NumberEdit::settingValue_data()
{
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("set");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("changes");

    // A whole stake shows without decimals, and 20.5 below shows one decimal, not two.
    QTest::newRow("whole stake without decimals") << Stake << none() << QVariant(20.0) << "20" << 1;
    QTest::newRow("stake with one decimal") << Stake << none() << QVariant(20.5) << "20.5" << 1;
    QTest::newRow("billion in full digits") << Stake << none() << QVariant(1e9) << "1000000000" << 1;
    // 0.1 + 0.2 is 0.30000000000000004 as a double; fifteen significant digits show it as "0.3".
    QTest::newRow("sum of tenths in fifteen digits") << Stake << none() << QVariant(0.1 + 0.2) << "0.3" << 1;
    // 1e20 needs 21 digits, more than fifteen, so it shows in exponent form.
    QTest::newRow("beyond fifteen digits in exponent form") << Stake << none() << QVariant(1e20) << "1e+20" << 1;
    // setValue neither clamps to the bounds nor rounds to the decimals, as these three rows show.
    QTest::newRow("below the minimum kept") << Stake << none() << QVariant(0.005) << "0.005" << 1;
    QTest::newRow("above the maximum kept") << Events << none() << QVariant(25.0) << "25" << 1;
    QTest::newRow("more decimals kept") << Stake << none() << QVariant(2.675) << "2.675" << 1;
    QTest::newRow("no value empties") << Stake << QVariant(20.0) << none() << "" << 1;
    QTest::newRow("same number emits nothing") << Stake << QVariant(20.0) << QVariant(20.0) << "20" << 0;
    // The stored double changes from 0.3 to 0.30000000000000004, but the text does not, so nothing
    // is emitted.
    QTest::newRow("other number with the same text emits nothing")
        << Stake << QVariant(0.3) << QVariant(0.1 + 0.2) << "0.3" << 0;
}

void tst_NumberEdit::settingValue()
{
    QFETCH(Limits, limits);
    QFETCH(QVariant, before);
    QFETCH(QVariant, set);
    QFETCH(QString, shown);
    QFETCH(int, changes);

    NumberEdit edit;
    configure(edit, limits, u'.', before);
    QSignalSpy changed(&edit, &NumberEdit::changed);
    QVariant seen;
    connect(&edit, &NumberEdit::changed, &edit, [&] { seen = QVariant::fromValue(exact(edit.value())); });
    edit.setValue(toValue(set));

    QCOMPARE(edit.text(), shown);
    // Compared exactly: the double passed is what value() returns, even when the text is shorter.
    QCOMPARE(exact(edit.value()), exact(toValue(set)));
    QCOMPARE(changed.count(), changes);
    if (changes > 0)
        QCOMPARE(seen.toString(), exact(toValue(set))); // the value is in place when changed() comes
}

void tst_NumberEdit::settingBounds_data()
{
    QTest::addColumn<Limits>("limits");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("value");

    // clang-format off
    QTest::newRow("maximum below the value") << PerCombination << QVariant(20.0) << "" << 1.0 << 10.0 << "20"
                                             << QVariant(20.0);
    // A new minimum above the value neither changes nor clamps the shown 3.
    QTest::newRow("minimum above the value") << Events << QVariant(3.0) << "" << 5.0 << 24.0 << "3" << QVariant(3.0);
    // The typed "30" already reads 24 under Events; lowering the maximum to 10 leaves text and
    // value as they were.
    QTest::newRow("maximum below a limited typed value")
        << Events << none() << "30" << 3.0 << 10.0 << "30" << QVariant(24.0);
    // clang-format on
}

void tst_NumberEdit::settingBounds()
{
    QFETCH(Limits, limits);
    QFETCH(QVariant, start);
    QFETCH(QString, typed);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, shown);
    QFETCH(QVariant, value);

    NumberEdit edit;
    configure(edit, limits, u'.', start);
    // Typed before the spy is attached, so only changes from the bounds would be counted.
    QTest::keyClicks(&edit, typed);
    QSignalSpy changed(&edit, &NumberEdit::changed);
    edit.setMinValue(minimum);
    edit.setMaxValue(maximum);

    QCOMPARE(edit.minValue(), minimum);
    QCOMPARE(edit.maxValue(), maximum);
    QCOMPARE(edit.text(), shown);
    QCOMPARE(exact(edit.value()), exact(toValue(value)));
    // Changing bounds emits nothing in any row.
    QCOMPARE(changed.count(), 0);
}

void tst_NumberEdit::changingSeparator_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QTestEventList>("after");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("changes");

    // clang-format off
    QTest::newRow("value shown with the new separator")
        << QVariant(1.5) << "" << QTestEventList() << "1,5" << QVariant(1.5) << 1;
    // A whole value has no separator to change, so switching separators emits nothing.
    QTest::newRow("whole value emits nothing") << QVariant(20.0) << "" << QTestEventList() << "20" << QVariant(20.0)
                                               << 0;
    // Four typed characters, then the switch rewrites "1.50" to "1,50", a fifth change.
    QTest::newRow("typed text keeps its digits") << none() << "1.50" << QTestEventList() << "1,50" << QVariant(1.5)
                                                 << 5;
    // After the switch, a typed dot goes in as the new comma: one typed change before, two after.
    QTest::newRow("typing goes on with the new separator")
        << none() << "1" << QTestEventList(Keys().type(".5")) << "1,5" << QVariant(1.5) << 3;
    // The start is set before the spy; "1.52" becomes "1,52" on the switch and Escape gives "1,5":
    // three changes.
    QTest::newRow("escape restores with the new separator")
        << QVariant(1.5) << "2" << QTestEventList(Keys().press(Qt::Key_Escape)) << "1,5" << QVariant(1.5) << 3;
    // clang-format on
}

void tst_NumberEdit::changingSeparator()
{
    QFETCH(QVariant, start);
    QFETCH(QString, typed);
    QFETCH(QTestEventList, after);
    QFETCH(QString, shown);
    QFETCH(QVariant, value);
    QFETCH(int, changes);

    NumberEdit edit;
    configure(edit, Stake, u'.', start);
    QSignalSpy changed(&edit, &NumberEdit::changed);
    QTest::keyClicks(&edit, typed);
    edit.setDecimalSeparator(u',');
    after.simulate(&edit);

    QCOMPARE(edit.decimalSeparator(), QChar(u','));
    QCOMPARE(edit.text(), shown);
    QCOMPARE(exact(edit.value()), exact(toValue(value)));
    QCOMPARE(changed.count(), changes);
}

// The window configures its edits before it connects changed(); showing them must stay silent.
void tst_NumberEdit::configuringEmitsNothing()
{
    QWidget window;
    auto *edit = new NumberEdit(&window);
    QSignalSpy changed(edit, &NumberEdit::changed);
    // None of the four configuring calls emits; only setValue below does.
    edit->setDecimalPlaces(2);
    edit->setMinValue(0.01);
    edit->setMaxValue(1000000000);
    edit->setDecimalSeparator(u',');
    QCOMPARE(changed.count(), 0);
    edit->setValue(20.5);
    QCOMPARE(changed.count(), 1);

    // Showing the window must not emit again or reformat "20,5".
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(edit->text(), "20,5");
    QCOMPARE(edit->alignment(), Qt::AlignRight | Qt::AlignVCenter);
}

void tst_NumberEdit::accessibleValue()
{
    NumberEdit edit;
    configure(edit, Stake, u'.', none());
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&edit);
    QVERIFY(accessible);
    QAccessibleValueInterface *values = accessible->valueInterface();
    QVERIFY(values);
    // An empty edit reports no current value.
    QVERIFY(!values->currentValue().isValid());

    QTest::keyClicks(&edit, "12.5");
    QCOMPARE(accessible->text(QAccessible::Value), "12.5");
    QCOMPARE(values->currentValue(), QVariant(12.5));
    QCOMPARE(values->minimumValue(), QVariant(0.01));
    QCOMPARE(values->maximumValue(), QVariant(1e9));
    // The step size of one matches the one-unit steps of the arrows, wheel and buttons.
    QCOMPARE(values->minimumStepSize(), QVariant(1.0));

    values->setCurrentValue(7.0); // read-only: must not leave a stray property behind
    // The value and text stay those typed: setting through the accessible interface changes
    // nothing.
    QCOMPARE(values->currentValue(), QVariant(12.5));
    QCOMPARE(edit.text(), "12.5");
}

// QTEST_MAIN creates the application object, here a widgets application, which the focus,
// clipboard and window tests need.
QTEST_MAIN(tst_NumberEdit)
#include "tst_NumberEdit.moc"
