// A line edit undoes only its own typing since the last change made elsewhere: its history never
// reaches past a cover chosen, a slip opened or a value set by the program.
#include "ui/UndoHistory.h"

#include "ui/EventsGrid.h"
#include "ui/NumberEdit.h"
#include "ui/uMain.h"

#include <QAbstractItemModel>
#include <QLineEdit>

namespace ui {

void endUndoHistories(QWidget &window, const QWidget *except)
{
    for (QLineEdit *edit : window.findChildren<QLineEdit *>()) {
        if (!edit->isUndoAvailable() && !edit->isRedoAvailable())
            continue;
        if (except && (edit == except || except->isAncestorOf(edit)))
            continue;
        // Setting a line edit's text clears its history; the same text changes nothing else.
        const int start = edit->selectionStart();
        const int length = edit->selectionLength();
        const int caret = edit->cursorPosition();
        edit->setText(edit->text());
        if (length > 0)
            edit->setSelection(caret == start ? start + length : start, caret == start ? -length : length);
        else
            edit->setCursorPosition(caret);
    }
}

// The histories end at every change of the form that some line edit did not make itself: a
// number edit changed (the others' histories), an event stored or marked (all but the events
// grid's editor), a cover, a stake's basis or an odds format chosen (all).
void TForm1::endUndoHistoriesOnChanges()
{
    for (NumberEdit *edit : {vrnt, strok, Summ})
        connect(edit, &NumberEdit::changed, this, [this, edit] { endUndoHistories(*this, edit); });
    connect(Grid->model(), &QAbstractItemModel::dataChanged, this, [this] { endUndoHistories(*this, Grid); });
    for (auto signal : {&TForm1::systemChoiceChanged, &TForm1::oddsFormatChanged})
        connect(this, signal, this, [this] { endUndoHistories(*this); });
}

} // namespace ui
