// A number edit that may be empty: the stake and system-size inputs of the window.
#pragma once

#include <QAbstractSpinBox>
#include <QString>
#include <QVariant>

#include <optional>

namespace ui {

// A right-aligned edit for one non-negative number, with up/down buttons that step by 1.
// Typing and stepping give values rounded to decimalPlaces() (halves to even) and limited to
// [minValue(), maxValue()] when minValue() < maxValue(); setValue() from code stores its number
// as given. Typed text stays as typed until the user leaves the edit, then shows the value if it
// reads otherwise. Escape brings back the value and text of the latest focus in, setValue(),
// setMinValue() or setMaxValue(), and is left to the window's shortcuts when that is what the edit
// shows already; Enter does nothing.
class NumberEdit : public QAbstractSpinBox {
    Q_OBJECT
    // Read by the accessible spin box interface (value, range and step of the edit).
    Q_PROPERTY(QVariant value READ accessibleValue STORED false)
    Q_PROPERTY(double minimum READ minValue STORED false)
    Q_PROPERTY(double maximum READ maxValue STORED false)
    Q_PROPERTY(double stepSize READ stepSize CONSTANT STORED false)
public:
    explicit NumberEdit(QWidget *parent = nullptr);

    // The number shown, or no value while the text is empty or blank.
    std::optional<double> value() const;
    // Stores the number unchanged (neither limited nor rounded) and shows it.
    void setValue(std::optional<double> value);

    // The limits of typing and stepping. Setting one neither changes the value nor emits changed().
    double minValue() const;
    void setMinValue(double minimum);
    double maxValue() const;
    void setMaxValue(double maximum);

    int decimalPlaces() const;
    void setDecimalPlaces(int places);

    // The separator shown between the integer and the decimal digits; "." and "," typed or
    // pasted are shown as it. Setting it swaps it into the text, leaving the value as it was.
    QChar decimalSeparator() const;
    void setDecimalSeparator(QChar separator);

    // Adds steps to the value (from no value: 1), then rounds and limits it like typing does.
    void stepBy(int steps) override;

signals:
    // The text changed (typing, a step, setValue(), leaving, Escape, a new separator); value()
    // already holds the new value.
    void changed();

protected:
    bool event(QEvent *event) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    double roundedAndLimited(double number) const;
    std::optional<double> numberInText(const QString &text) const;
    std::optional<double> valueOfText(const QString &text) const;
    QString textOf(std::optional<double> number) const;
    void takeEditedText(const QString &text);
    void showText(const QString &text, std::optional<double> number);
    void announceChange();
    void remember();
    // Whether Escape would bring back another text or value than the edit shows.
    bool escapeRestores() const;
    QVariant accessibleValue() const;
    static double stepSize() { return 1.0; }

    std::optional<double> value_;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    int decimals_ = 2;
    QChar separator_ = u'.';
    // The text the line edit holds as far as this edit knows; an edit is judged against it.
    QString shownText_;
    // The last text this edit showed itself; always accepted, so that undoing back to it works.
    QString ownText_;
    // What Escape restores.
    std::optional<double> rememberedValue_;
    QString rememberedText_;
    bool showing_ = false;
    int wheelRemainder_ = 0;
};

} // namespace ui
