// The empty-able number edit: what typing may enter, how text reads as a number, and stepping.
#include "NumberEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleFactory>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace ui {

namespace {

constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 100;
constexpr int WheelNotch = 120;
constexpr int SignificantDigits = 15;
// Far beyond any double, and beyond the digits a line edit holds, so a capped exponent still
// tells overflow from underflow.
constexpr long long ExponentCap = 1'000'000;

// The edit's own style: the application's look, with the button repeat timing of this edit
// (first repeat after 400 ms, then every 100 ms) and without Qt's ten-fold step on Ctrl.
class StepRepeatStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        switch (hint) {
        case SH_SpinBox_ClickAutoRepeatThreshold:
            return RepeatDelayMs;
        case SH_SpinBox_ClickAutoRepeatRate:
            return RepeatIntervalMs;
        case SH_SpinBox_StepModifier:
            return static_cast<int>(Qt::NoModifier);
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isSeparatorChar(QChar c, QChar separator) { return c == u'.' || c == u',' || c == separator; }

bool isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' '; });
}

// The parts of a text that reads as a number:
// [spaces] [+] [digits] [separator [digits]] [e|E [+|-] [digits]] [spaces].
// Every part may be missing, so each beginning of such a text is such a text too. Typing may not
// add the spaces at the end: a space after digits would only stop the next digit.
struct NumberParts {
    std::string integer;
    std::string fraction;
    bool hasSeparator = false;
    bool negativeExponent = false;
    std::string exponent;
};

std::optional<NumberParts> numberParts(const QString &text, QChar separator, bool spacesAtEnd)
{
    NumberParts parts;
    qsizetype at = 0;
    const qsizetype size = text.size();
    const auto takeDigits = [&](std::string &digits) {
        for (; at < size && isDigit(text[at]); ++at)
            digits += static_cast<char>(text[at].unicode());
    };
    const auto skipSpaces = [&] {
        while (at < size && text[at] == u' ')
            ++at;
    };
    skipSpaces();
    if (at < size && text[at] == u'+')
        ++at;
    takeDigits(parts.integer);
    if (at < size && isSeparatorChar(text[at], separator)) {
        parts.hasSeparator = true;
        ++at;
        takeDigits(parts.fraction);
    }
    if (at < size && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        if (at < size && (text[at] == u'+' || text[at] == u'-')) {
            parts.negativeExponent = text[at] == u'-';
            ++at;
        }
        takeDigits(parts.exponent);
    }
    if (spacesAtEnd)
        skipSpaces();
    if (at != size)
        return std::nullopt;
    return parts;
}

// Digits after the separator, or -1 without a separator. Counts loosely, so that a text shown
// from code that could not be typed (a sign, more decimals) still has a count.
int decimalCount(const QString &text, QChar separator)
{
    const auto start = std::find_if(text.cbegin(), text.cend(), [separator](QChar c) {
        return isSeparatorChar(c, separator);
    });
    if (start == text.cend())
        return -1;
    return static_cast<int>(std::find_if_not(start + 1, text.cend(), isDigit) - (start + 1));
}

// Missing digits read as 0: "." and "+" are 0, "5e" is 5.
double numberOf(const NumberParts &parts)
{
    long long exponent = 0;
    for (char digit : parts.exponent)
        exponent = std::min(exponent * 10 + (digit - '0'), ExponentCap);
    if (parts.negativeExponent)
        exponent = -exponent;

    std::string text = parts.integer.empty() ? std::string("0") : parts.integer;
    if (!parts.fraction.empty())
        text += '.' + parts.fraction;
    text += 'e' + std::to_string(exponent);

    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc::result_out_of_range)
        return error == std::errc() ? number : 0.0;

    // Out of range: too large when the first significant digit stands above the units.
    const std::string digits = parts.integer + parts.fraction;
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0.0;
    const long long magnitude = exponent + static_cast<long long>(parts.integer.size()) - 1
                                - static_cast<long long>(first);
    return magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

// Rounds to `places` decimals, halves to even. The half is judged on the number's 15 significant
// digits, the digits the edit shows, so 2.675 rounds to 2.68 as written, though the double
// nearest to it lies a little below.
double roundedHalfEven(double number, int places)
{
    if (number == 0.0)
        return 0.0;
    if (!std::isfinite(number))
        return number;

    std::array<char, 40> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(number),
                                       std::chars_format::scientific, SignificantDigits - 1);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data()));
    const std::size_t letter = text.find('e');
    std::string digits(1, text[0]);
    digits += text.substr(2, letter - 2);
    std::size_t exponentAt = letter + 1;
    if (text[exponentAt] == '+')
        ++exponentAt;
    int exponent = 0;
    std::from_chars(text.data() + exponentAt, text.data() + text.size(), exponent);

    const long long keep = exponent + static_cast<long long>(places) + 1;
    if (keep >= SignificantDigits)
        return number;
    if (keep < 0)
        return 0.0;

    const auto kept = static_cast<std::size_t>(keep);
    std::uint64_t units = 0;
    for (std::size_t i = 0; i < kept; ++i)
        units = units * 10 + static_cast<std::uint64_t>(digits[i] - '0');
    const int next = digits[kept] - '0';
    const bool restAboveZero = digits.find_first_not_of('0', kept + 1) != std::string::npos;
    if (next > 5 || (next == 5 && (restAboveZero || units % 2 == 1)))
        ++units;
    if (units == 0)
        return 0.0;

    const std::string roundedText = std::to_string(units) + 'e' + std::to_string(exponent - keep + 1);
    double rounded = 0.0;
    std::from_chars(roundedText.data(), roundedText.data() + roundedText.size(), rounded);
    return number < 0.0 ? -rounded : rounded;
}

// Focus that comes and goes with the window's activation or a popup menu is no edit's start or
// end: the user is still at the same edit.
bool movesFocus(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

NumberEdit::NumberEdit(QWidget *parent) : QAbstractSpinBox(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    auto *style = new StepRepeatStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);

    // QAbstractSpinBox without a value type of its own never interprets, fixes up or rewrites the
    // text; its line edit asks validate() about every change, so that is where typing is judged.
    connect(lineEdit(), &QLineEdit::textChanged, this, &NumberEdit::takeEditedText);
}

std::optional<double> NumberEdit::value() const { return value_; }

void NumberEdit::setValue(std::optional<double> value)
{
    showText(textOf(value), value);
    remember();
}

double NumberEdit::minValue() const { return minimum_; }

void NumberEdit::setMinValue(double minimum)
{
    minimum_ = minimum;
    remember();
}

double NumberEdit::maxValue() const { return maximum_; }

void NumberEdit::setMaxValue(double maximum)
{
    maximum_ = maximum;
    remember();
}

int NumberEdit::decimalPlaces() const { return decimals_; }

void NumberEdit::setDecimalPlaces(int places) { decimals_ = std::max(places, 0); }

QChar NumberEdit::decimalSeparator() const { return separator_; }

void NumberEdit::setDecimalSeparator(QChar separator)
{
    // Decision: a character that is part of a number's own writing (a digit, sign, exponent
    // letter, space) or no character at all cannot separate decimals; such a call is ignored.
    if (separator.isNull() || isDigit(separator) || separator == u' ' || separator == u'+'
        || separator == u'-' || separator == u'e' || separator == u'E' || separator == separator_)
        return;
    const QChar previous = separator_;
    separator_ = separator;
    // Decision: the separator is swapped in the text rather than the value written anew, so a
    // half-typed text keeps its digits; only the separator changes.
    const auto swapped = [&](QString text) { return text.replace(previous, separator); };
    rememberedText_ = swapped(rememberedText_);
    showText(swapped(lineEdit()->text()), value_);
}

void NumberEdit::stepBy(int steps)
{
    if (steps == 0)
        return;
    const double stepped = roundedAndLimited(value_ ? *value_ + steps : 1.0);
    showText(textOf(stepped), stepped);
}

QAbstractSpinBox::StepEnabled NumberEdit::stepEnabled() const
{
    // Both ways always: a step at a bound is a step that changes nothing.
    return isReadOnly() ? StepNone : (StepUpEnabled | StepDownEnabled);
}

QValidator::State NumberEdit::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    if (input == ownText_)
        return QValidator::Acceptable;
    QString normal = input;
    for (QChar &c : normal) {
        if (isSeparatorChar(c, separator_))
            c = separator_;
    }
    if (!numberParts(normal, separator_, false))
        return QValidator::Invalid;
    // No more decimals than allowed, and no separator at all without decimals; a text shown from
    // code with more may keep them, but an edit never adds one beyond.
    const int allowed = decimals_ > 0 ? decimals_ : -1;
    if (decimalCount(normal, separator_) > std::max(allowed, decimalCount(shownText_, separator_)))
        return QValidator::Invalid;
    input = normal;
    return QValidator::Acceptable;
}

void NumberEdit::fixup(QString &) const
{
    // Nothing to fix: only acceptable text reaches the edit.
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->accept();
        if (stepEnabled() != StepNone)
            stepBy(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Decision: the edit steps by 1 only; Qt's ten-step page keys are left to the window.
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken and left alone: Qt would reinterpret the text and report editing finished.
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        showText(rememberedText_, rememberedValue_);
        return;
    default:
        break;
    }
    const QString text = event->text();
    if ((text == u"." || text == u",") && text.front() != separator_) {
        QKeyEvent separatorKey(event->type(), event->key(), event->modifiers(), QString(separator_),
                               event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QAbstractSpinBox::keyPressEvent(&separatorKey);
        event->setAccepted(separatorKey.isAccepted());
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void NumberEdit::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (stepEnabled() == StepNone)
        return;
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / WheelNotch;
    wheelRemainder_ -= notches * WheelNotch;
    stepBy(notches);
}

void NumberEdit::focusInEvent(QFocusEvent *event)
{
    if (movesFocus(event->reason()))
        remember();
    QAbstractSpinBox::focusInEvent(event);
}

void NumberEdit::focusOutEvent(QFocusEvent *event)
{
    // Text that reads as another number than the value (above the maximum, below the minimum,
    // more decimals from an exponent) gives way to the value when the user leaves the edit.
    if (movesFocus(event->reason()) && numberInText(lineEdit()->text()) != value_)
        showText(textOf(value_), value_);
    QAbstractSpinBox::focusOutEvent(event);
}

// Decision: an exponent may reach past the decimal places ("15e-2" where there are none); it is
// typed as written and its value is rounded like any other (here to 0, then the minimum), the
// text showing that value once the user leaves the edit.
double NumberEdit::roundedAndLimited(double number) const
{
    number = roundedHalfEven(number, decimals_);
    if (minimum_ < maximum_)
        number = std::clamp(number, minimum_, maximum_);
    return number;
}

std::optional<double> NumberEdit::numberInText(const QString &text) const
{
    if (isBlank(text))
        return std::nullopt;
    if (const std::optional<NumberParts> parts = numberParts(text, separator_, true))
        return numberOf(*parts);
    // Decision: a text shown from code that typing could not give ("-5", "inf") reads as Qt
    // wrote it; no other text reaches the edit, and one that still did would read as no value.
    bool ok = false;
    const double written = QLocale::c().toDouble(QString(text).replace(separator_, u'.').trimmed(), &ok);
    return ok ? std::optional<double>(written) : std::nullopt;
}

std::optional<double> NumberEdit::valueOfText(const QString &text) const
{
    const std::optional<double> number = numberInText(text);
    return number ? std::optional<double>(roundedAndLimited(*number)) : std::nullopt;
}

QString NumberEdit::textOf(std::optional<double> number) const
{
    if (!number)
        return QString();
    QString text = QString::number(*number, 'g', SignificantDigits);
    if (separator_ != u'.')
        text.replace(u'.', separator_);
    return text;
}

void NumberEdit::takeEditedText(const QString &text)
{
    // The line edit also reports a change that ended as the text it replaced: "1,5" pasted over
    // "1.5", once its separator is made ours.
    if (showing_ || text == shownText_)
        return;
    shownText_ = text;
    value_ = valueOfText(text);
    announceChange();
}

void NumberEdit::showText(const QString &text, std::optional<double> number)
{
    value_ = number;
    if (text == lineEdit()->text())
        return;
    ownText_ = text;
    {
        const QScopedValueRollback<bool> showing(showing_, true);
        lineEdit()->setText(text);
    }
    shownText_ = text;
    announceChange();
}

void NumberEdit::announceChange()
{
    emit changed();
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, accessibleValue());
        QAccessible::updateAccessibility(&event);
    }
}

void NumberEdit::remember()
{
    rememberedValue_ = value_;
    rememberedText_ = lineEdit()->text();
}

QVariant NumberEdit::accessibleValue() const { return value_ ? QVariant(*value_) : QVariant(); }

} // namespace ui
