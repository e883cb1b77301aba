// Placeholder implementation, replaced by the full edit.
#include "NumberEdit.h"

#include <QLineEdit>

namespace ui {

NumberEdit::NumberEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString &text) {
        bool ok = false;
        const double number = QString(text).replace(separator_, u'.').toDouble(&ok);
        value_ = ok ? std::optional<double>(number) : std::nullopt;
        emit changed();
    });
}

std::optional<double> NumberEdit::value() const { return value_; }

void NumberEdit::setValue(std::optional<double> value)
{
    value_ = value;
    const QString text = value ? QString::number(*value, 'g', 15).replace(u'.', separator_) : QString();
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
}

double NumberEdit::minValue() const { return minimum_; }
void NumberEdit::setMinValue(double minimum) { minimum_ = minimum; }
double NumberEdit::maxValue() const { return maximum_; }
void NumberEdit::setMaxValue(double maximum) { maximum_ = maximum; }
int NumberEdit::decimalPlaces() const { return decimals_; }
void NumberEdit::setDecimalPlaces(int places) { decimals_ = places; }
QChar NumberEdit::decimalSeparator() const { return separator_; }
void NumberEdit::setDecimalSeparator(QChar separator) { separator_ = separator; }

void NumberEdit::stepBy(int steps)
{
    double next = value_ ? *value_ + steps : 1.0;
    next = std::clamp(next, minimum_, maximum_);
    setValue(next);
}

QAbstractSpinBox::StepEnabled NumberEdit::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

} // namespace ui
