// A number edit that may be empty: the stake and system-size inputs of the window.
#pragma once

#include <QAbstractSpinBox>

#include <optional>

namespace ui {

class NumberEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget *parent = nullptr);

    // The number shown, or no value while the text is empty or blank.
    std::optional<double> value() const;
    // Stores the number unchanged (neither limited nor rounded) and shows it.
    void setValue(std::optional<double> value);

    double minValue() const;
    void setMinValue(double minimum);
    // Neither changes the value nor emits changed().
    double maxValue() const;
    void setMaxValue(double maximum);

    int decimalPlaces() const;
    void setDecimalPlaces(int places);

    QChar decimalSeparator() const;
    void setDecimalSeparator(QChar separator);

    void stepBy(int steps) override;

signals:
    // The text changed; value() already holds the new value.
    void changed();

protected:
    StepEnabled stepEnabled() const override;

private:
    std::optional<double> value_;
    double minimum_ = 0.0;
    double maximum_ = 0.0;
    int decimals_ = 2;
    QChar separator_ = u'.';
};

} // namespace ui
