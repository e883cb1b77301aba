// The window's geometry in pixels, named once: every other size and place is derived from these.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace ui::layout {

inline constexpr QSize Client{512, 445};
inline constexpr int MinimumClientHeight = 200;
inline constexpr QPoint WindowPosition{241, 232};
// The gap kept between neighbouring controls and between a control and the window's edge.
inline constexpr int Margin = 4;
inline constexpr int RightEdge = Client.width() - Margin;

// Controls by their names; a label's place is its top left corner, its size follows its text.
inline constexpr QRect Grid{0, 0, 225, Client.height()};
inline constexpr QRect Vrnt{239, 25, 40, 21};
inline constexpr QPoint Label2{285, 28};
// The sizes button sits just above the events-per-bet edit.
inline constexpr QPoint SizesButton{239, 3};
inline constexpr QRect Strok{296, 25, 40, 21};
inline constexpr QPoint Label4{342, 30};
inline constexpr QPoint Label3{376, 30};
inline constexpr QPoint WWW{414, 8};
// The sizes button never reaches past the link on its line (a longer text is shortened), though a
// link moved far left for a long address leaves it this much at least.
inline constexpr int SizesButtonNarrowest = 2 * Vrnt.width();
inline constexpr QRect Button1{232, 72, 75, 25};
inline constexpr QPoint Label5{336, 56};
inline constexpr QRect Summ{336, 73, 73, 21};
inline constexpr QPoint Label6{422, 56};
inline constexpr QRect Label7{422, 77, 75, 13};
inline constexpr QPoint Label8{232, 110};
inline constexpr QRect GridV{232, 128, 277, 313};
// The combinations grid follows the window's height and keeps this gap below it.
inline constexpr int GridVBottomGap = Client.height() - (GridV.y() + GridV.height());
// A window widened beyond the layout gives the combinations grid the width, keeping this gap at its right.
inline constexpr int GridVRightGap = Client.width() - (GridV.x() + GridV.width());
inline constexpr int GridVHeaderHeight = 17;

// A grid row is the font's height and this much more, in both grids.
inline constexpr int RowPadding = 4;

// The events grid's columns: "#", "Odd", "Result", "Odd*Rslt".
inline constexpr std::array<int, 4> EventsColumnWidths{30, 64, 45, 64};

// The combinations grid's columns: the bet number, one per event, the product and the return.
// These widths assume 6-pixel digits; the grid scales them with its font's digits.
inline constexpr int BetNumberWidth = 28;
inline constexpr int EventNumberWidth = 24;
inline constexpr int FigureWidth = 52;
inline constexpr double DigitWidth = 6.0;

} // namespace ui::layout
