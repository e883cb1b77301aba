// The empty-able number edit: keys, focus, stepping and signals over the text rules in core.
#include "ui/NumberEdit.h"

#include "core/numbers/NumberEditText.h"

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
#include <string>
#include <string_view>

namespace ui {

namespace {

constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 100;
constexpr int WheelNotch = 120;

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

// The line edit's text as the text rules read it.
std::u16string_view textView(const QString &text)
{
    const QStringView view(text);
    return {view.utf16(), static_cast<std::size_t>(view.size())};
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
    // A character that cannot separate decimals is ignored.
    if (!core::canSeparateDecimals(separator.unicode()) || separator == separator_)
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
    const std::u16string normal = core::withSeparator(textView(input), separator_.unicode());
    if (!core::mayBeTyped(normal, textView(shownText_), decimals_, separator_.unicode()))
        return QValidator::Invalid;
    input = QString::fromStdU16String(normal);
    return QValidator::Acceptable;
}

void NumberEdit::fixup(QString &) const
{
    // Nothing to fix: only acceptable text reaches the edit.
}

bool NumberEdit::event(QEvent *event)
{
    // Escape is the edit's own only while it has something to bring back; otherwise a shortcut of
    // the window may take it. With no such shortcut it still reaches keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && escapeRestores()) {
            event->accept();
            return true;
        }
    }
    return QAbstractSpinBox::event(event);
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

double NumberEdit::roundedAndLimited(double number) const
{
    return core::roundedAndLimited(number, decimals_, minimum_, maximum_);
}

std::optional<double> NumberEdit::numberInText(const QString &text) const
{
    if (core::isBlank(textView(text)))
        return std::nullopt;
    if (const std::optional<double> number = core::typedNumber(textView(text), separator_.unicode()))
        return number;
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
    QString text = QString::number(*number, 'g', core::EditSignificantDigits);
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

bool NumberEdit::escapeRestores() const { return lineEdit()->text() != rememberedText_ || value_ != rememberedValue_; }

void NumberEdit::remember()
{
    rememberedValue_ = value_;
    rememberedText_ = lineEdit()->text();
}

QVariant NumberEdit::accessibleValue() const { return value_ ? QVariant(*value_) : QVariant(); }

} // namespace ui
