// Contrast ratios as the accessibility guidelines define them, from the colours' relative luminance.
#include "ui/Contrast.h"

#include <QStyleOptionViewItem>

#include <algorithm>
#include <cmath>

namespace ui {

double contrast(const QColor &first, const QColor &second)
{
    // Relative luminance: each sRGB channel is made linear, then weighted by how bright the eye
    // sees red, green and blue.
    const auto luminance = [](const QColor &colour) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double lighter = std::max(luminance(first), luminance(second));
    const double darker = std::min(luminance(first), luminance(second));
    // The 0.05 added to both sides keeps the ratio finite: white on black gives 1.05 / 0.05 = 21,
    // and equal colours give 1.
    return (lighter + 0.05) / (darker + 0.05);
}

QColor readableOn(const QColor &background, std::initializer_list<QColor> candidates)
{
    // Invalid candidates are skipped, never returned.
    for (const QColor &candidate : candidates)
        if (candidate.isValid() && contrast(candidate, background) >= MinimumContrast)
            return candidate;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a tie, black is chosen.
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

void makeTextReadable(QStyleOptionViewItem &option)
{
    // A cell whose model gives no background keeps the palette as it is.
    if (option.backgroundBrush.style() == Qt::NoBrush)
        return;
    const QColor background = option.backgroundBrush.color();
    // All three colour groups are set so the text stays readable in an inactive window and in a
    // disabled cell.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        option.palette.setColor(group, QPalette::Text,
                                readableOn(background, {option.palette.color(group, QPalette::Text)}));
}

} // namespace ui
