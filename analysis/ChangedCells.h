// Tells a screen reader which cells of a grid on screen show new texts: the what-if table's here,
// and the main window's grids, which sit above this room.
#pragma once

class QModelIndex;
class QTableView;

namespace analysis {

// Announces a name change for every cell from topLeft to bottomRight that is on screen: a screen
// reader keeps the text it read of a cell, and a grid's view tells it of no change of the cells'
// texts. Does nothing while no assistive technology listens; cells off screen are read afresh
// when they scroll into view.
void announceChangedCells(QTableView &view, const QModelIndex &topLeft, const QModelIndex &bottomRight);

} // namespace analysis
