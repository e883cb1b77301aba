// The line edits' own undo histories, ended by a change made elsewhere in the window.
#pragma once

class QWidget;

namespace ui {

class TForm1;

// Ends the undo and redo history of every line edit in `window` but those in `except` (or
// `except` itself), each keeping its text, caret and selection.
void endUndoHistories(QWidget &window, const QWidget *except = nullptr);

// Ends the histories at every change of the form that some line edit did not make itself: a
// number edit changed (the others' histories), an event stored or marked (all but the events
// grid's editor), a cover, a stake's basis or an odds format chosen (all).
void endUndoHistoriesOnChanges(TForm1 &form);

} // namespace ui
