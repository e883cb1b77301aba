// Text that reads on the colour behind it: the contrast of two colours, and the text colour a
// fixed background is given whatever the desktop's palette.
#pragma once

#include <QColor>

#include <initializer_list>

class QStyleOptionViewItem;

namespace ui {

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrast(const QColor &first, const QColor &second);

// The contrast that ordinary text needs to be read with ease.
inline constexpr double MinimumContrast = 4.5;

// The first of `candidates` that reads on `background`; when none does, black or white, whichever
// reads better.
QColor readableOn(const QColor &background, std::initializer_list<QColor> candidates);

// A cell whose model fixes its background keeps the palette's text colour where that reads on it,
// and takes black or white otherwise (the near-white text of a dark palette on silver).
void makeTextReadable(QStyleOptionViewItem &option);

} // namespace ui
