// A line edit undoes only its own typing since the last change made elsewhere: its history never
// reaches past a cover chosen, a slip opened or a value set by the program.
#include "UndoHistory.h"

#include "EventsGrid.h"
#include "NumberEdit.h"
#include "uMain.h"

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

void endUndoHistoriesOnChanges(TForm1 &form)
{
    for (NumberEdit *edit : {form.vrnt, form.strok, form.Summ})
        QObject::connect(edit, &NumberEdit::changed, &form, [&form, edit] { endUndoHistories(form, edit); });
    QObject::connect(form.Grid->model(), &QAbstractItemModel::dataChanged, &form,
                     [&form] { endUndoHistories(form, form.Grid); });
    for (auto signal : {&TForm1::systemChoiceChanged, &TForm1::oddsFormatChanged})
        QObject::connect(&form, signal, &form, [&form] { endUndoHistories(form); });
}

} // namespace ui
