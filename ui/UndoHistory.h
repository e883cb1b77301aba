// The line edits' own undo histories, ended by a change made elsewhere in the window.
#pragma once

class QWidget;

namespace ui {

// Ends the undo and redo history of every line edit in `window` but those in `except` (or
// `except` itself), each keeping its text, caret and selection.
void endUndoHistories(QWidget &window, const QWidget *except = nullptr);

} // namespace ui
