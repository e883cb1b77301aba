// Opening and saving slips, exporting and copying the bet list, and asking before changes are lost.
#include "slips/actions/SlipActions.h"

#include "slips/AtomicFile.h"
#include "slips/BetListExport.h"
#include "core/walk/Covers.h"
#include "errors/ErrorReport.h"
#include "slips/NativePath.h"
#include "slips/actions/WindowKeys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPromise>
#include <QPushButton>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

namespace slips::actions {

namespace {

const QString SlipSuffix = QStringLiteral("sorvanta");
const QString ListSuffix = QStringLiteral("csv");

QString askForFile(QWidget *parent, SlipActions::FileQuestion question, const QString &suggestion)
{
    const bool opening = question == SlipActions::FileQuestion::OpenSlip;
    const bool list = question == SlipActions::FileQuestion::ExportList;
    const QString caption = opening ? QStringLiteral("Open slip")
        : list                      ? QStringLiteral("Export bet list")
                                    : QStringLiteral("Save slip");
    QFileDialog dialog(parent, caption, suggestion,
                       list ? QStringLiteral("CSV files (*.csv)") : QStringLiteral("Sorvanta slips (*.sorvanta)"));
    dialog.setAcceptMode(opening ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(opening ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Decision: a name typed without a suffix gets the slip's or the list's suffix.
    dialog.setDefaultSuffix(list ? ListSuffix : SlipSuffix);
    if (!suggestion.isEmpty() && !QFileInfo(suggestion).isDir())
        dialog.selectFile(suggestion);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return pathFromDialog(dialog.selectedFiles().front());
}

SlipActions::SaveChoice askToSave(QWidget *parent, const QString &slipName)
{
    QMessageBox box(QMessageBox::Question, errors::applicationTitle(),
                    QStringLiteral("Save the changes to \"%1\"?").arg(slipName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SlipActions::SaveChoice::Save;
    case QMessageBox::Discard:
        return SlipActions::SaveChoice::Discard;
    default:
        return SlipActions::SaveChoice::Cancel;
    }
}

// Decision: a slip always holds n and k, so saving with either edit empty is refused; Save as
// refuses before it asks for a file, since no name could make the slip whole. `path` is the file
// the slip was to be saved to, or empty when none was asked for yet.
void refuseIncompleteSlip(const QString &path)
{
    const QString reason = QStringLiteral("the number of events and the events per combination must both be filled in");
    errors::showMessage(errors::MessageKind::Error,
                        path.isEmpty() ? QStringLiteral("The slip cannot be saved: %1.").arg(reason)
                                       : fileMessage(QStringLiteral("slip"), path, QStringLiteral("saved"), reason));
}

} // namespace

SlipActions::SlipActions(std::unique_ptr<SlipWindow> window)
    : QObject(&window->widget()), window_(std::move(window)), form_(*window_),
      chooser_([this](FileQuestion question, const QString &suggestion) {
          return askForFile(&form_.widget(), question, suggestion);
      }),
      question_([this](const QString &name) { return askToSave(&form_.widget(), name); })
{
    const auto action = [this](const QString &text, const QKeySequence &keys, QWidget *owner,
                               void (SlipActions::*run)()) {
        auto *made = new QAction(text, owner);
        made->setShortcut(keys);
        made->setShortcutContext(owner == &form_.widget() ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
        connect(made, &QAction::triggered, this, [this, run] { errors::guarded([this, run] { (this->*run)(); }); });
        owner->addAction(made);
        return made;
    };
    openAction
        = action(QStringLiteral("Open slip…"), QKeySequence(Qt::CTRL | Qt::Key_O), &form_.widget(), &SlipActions::open);
    saveAction
        = action(QStringLiteral("Save slip"), QKeySequence(Qt::CTRL | Qt::Key_S), &form_.widget(), &SlipActions::save);
    saveAsAction = action(QStringLiteral("Save slip as…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                          &form_.widget(), &SlipActions::saveAs);
    exportAction = action(QStringLiteral("Export bet list…"), QKeySequence(Qt::CTRL | Qt::Key_E), &form_.widget(),
                          &SlipActions::exportList);
    copyBetAction = action(QStringLiteral("Copy bet"), QKeySequence(Qt::CTRL | Qt::Key_C), &form_.betList(),
                           &SlipActions::copyBet);
    copyListAction = new QAction(QStringLiteral("Copy whole list"), this);
    connect(copyListAction, &QAction::triggered, this, [this] { errors::guarded([this] { copyList(); }); });
    // Decision: the window's keys work from every control of it, an editor or a number edit too,
    // where the desktop may bind Ctrl+E to "end of line" (End still moves there).
    new WindowKeys(form_.widget(), {openAction, saveAction, saveAsAction, exportAction}, this);

    for (QWidget *widget : {&form_.widget(), &form_.eventsGrid(), static_cast<QWidget *>(&form_.betList())}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](QPoint at) {
            auto *area = qobject_cast<QAbstractScrollArea *>(widget);
            QMenu *menu = contextMenu(widget);
            form_.extendContextMenu(*menu, *widget);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup((area ? area->viewport() : widget)->mapToGlobal(at));
        });
    }

    // Decision: the visible way in is a small button, placed by the window where its layout leaves room.
    button = new QToolButton(&form_.widget());
    button->setObjectName(QStringLiteral("SlipButton"));
    button->setText(QStringLiteral("Slip"));
    button->setAccessibleName(QStringLiteral("Slip and bet list"));
    button->setToolTip(QStringLiteral("Open, save or export"));
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    auto *menu = new QMenu(button);
    menu->addActions({openAction, saveAction, saveAsAction});
    menu->addSeparator();
    menu->addAction(exportAction);
    button->setMenu(menu);
    button->adjustSize();
    form_.placeSlipButton(*button);
    button->setFocusPolicy(Qt::NoFocus); // the window's tab order stays as it was
    button->show();

    form_.widget().installEventFilter(this);

    // The title's mark of unsaved changes follows every change of the figures a slip holds.
    form_.whenSlipFiguresChange([this] { errors::guarded([this] { showModified(); }); });
}

SlipActions::~SlipActions()
{
    if (exportWatcher_ && exportWatcher_->isRunning()) {
        exportWatcher_->cancel();
        exportWatcher_->waitForFinished();
    }
}

QProgressDialog *SlipActions::progressDialog() const { return progress_; }

void SlipActions::setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

void SlipActions::setSaveQuestion(SaveQuestion question) { question_ = std::move(question); }

QMenu *SlipActions::contextMenu(QWidget *over) const
{
    auto *menu = new QMenu(over);
    menu->addActions({openAction, saveAction, saveAsAction});
    menu->addSeparator();
    menu->addAction(exportAction);
    if (over == &form_.betList()) {
        menu->addSeparator();
        // Greyed while the menu shows no bet to copy; the action also carries the grid's Ctrl+C,
        // which must work again once the menu is gone.
        copyBetAction->setEnabled(form_.betList().currentIndex().isValid());
        connect(menu, &QObject::destroyed, copyBetAction, [action = copyBetAction] { action->setEnabled(true); });
        menu->addAction(copyBetAction);
        const int rows = form_.betList().model()->rowCount();
        copyListAction->setEnabled(rows > 0 && rows <= CopyRowLimit);
        copyListAction->setText(rows <= CopyRowLimit
                                    ? QStringLiteral("Copy whole list")
                                    : QStringLiteral("Copy whole list: over 100,000 bets, use Export bet list"));
        menu->addAction(copyListAction);
    }
    return menu;
}

std::optional<core::Ticket> SlipActions::shownSlip() const { return form_.editedTicket(); }

core::Ticket SlipActions::shownSystem() const
{
    // The list is the one the combinations grid shows: the last enumeration, with the k the
    // grid reads and the n it was made for; an empty edit, or no enumeration, is an n or k of 0.
    const core::CombinationTable &table = form_.combinations();
    core::Ticket system = form_.shownTicket();
    system.n = table.CombinationCount > 0 ? table.eventCount() : 0;
    system.k = form_.perBet() ? core::toInteger(form_.perBet()) : 0;
    // Listed by sizes, the grid shows no table: its n is the edit's.
    if (system.sizes != 0 || system.stakeBasis == core::StakeBasis::PerBet)
        system.n = form_.eventCount() ? core::toInteger(form_.eventCount()) : 0;
    return system;
}

namespace {

QString rowText(const QAbstractItemModel &model, int row)
{
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column)
        cells << model.index(row, column).data().toString();
    return cells.join(u'\t');
}

} // namespace

QString SlipActions::currentBetText() const
{
    const QModelIndex current = form_.betList().currentIndex();
    return current.isValid() ? rowText(*form_.betList().model(), current.row()) : QString();
}

// Decision: a copied list has one line per bet, each ended by a line feed, and no header, as the
// grid shows none.
QString SlipActions::wholeListText() const
{
    const QAbstractItemModel &model = *form_.betList().model();
    QString text;
    for (int row = 0; row < model.rowCount(); ++row)
        text += rowText(model, row) + u'\n';
    return text;
}

void SlipActions::copyBet()
{
    const QString text = currentBetText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void SlipActions::copyList()
{
    if (form_.betList().model()->rowCount() > CopyRowLimit)
        return;
    QGuiApplication::clipboard()->setText(wholeListText());
}

// Decision: changes are judged by comparing the window with the slip as last opened or saved,
// figure by figure, so a change undone by hand asks nothing.
bool SlipActions::hasChanges() const
{
    if (slipPath_.isEmpty())
        return false;
    const std::optional<core::Ticket> shown = shownSlip();
    return !shown || !core::sameTicket(*shown, saved_);
}

bool SlipActions::mayLeaveSlip()
{
    // What was typed in the events grid counts, as if Enter had been pressed.
    form_.commitOpenEditor();
    if (!hasChanges())
        return true;
    switch (question_(QFileInfo(slipPath_).fileName())) {
    case SaveChoice::Save:
        return saveSlip(slipPath_);
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

void SlipActions::apply(const core::Ticket &slip)
{
    // Decision: the slip's banker marks replace the window's whole, so a slip without bankers
    // (version 1) opens with none.
    form_.showSlip(slip);
}

void SlipActions::setSlipPath(const QString &path, const core::Ticket &saved)
{
    slipPath_ = path;
    saved_ = saved;
    showTitle();
}

void SlipActions::showTitle()
{
    // Decision: while the slip has changes, the title carries the desktop's mark of them where Qt
    // puts "[*]" ("Sorvanta — weekend.sorvanta*"); with no slip it is "Sorvanta", as ever.
    form_.widget().setWindowTitle(
        slipPath_.isEmpty() ? QStringLiteral("Sorvanta")
                            : QStringLiteral("Sorvanta \u2014 %1[*]").arg(shownPath(QFileInfo(slipPath_).fileName())));
    showModified();
}

void SlipActions::showModified() { form_.widget().setWindowModified(hasChanges()); }

bool SlipActions::openSlip(const QString &path)
{
    core::Ticket slip;
    try {
        slip = readSlip(path);
    } catch (const SlipFileError &error) {
        errors::showMessage(errors::MessageKind::Error, QString::fromStdString(error.what()));
        return false;
    }
    apply(slip);
    setSlipPath(path, slip);
    return true;
}

bool SlipActions::saveSlip(const QString &path)
{
    form_.commitOpenEditor();
    const std::optional<core::Ticket> slip = shownSlip();
    if (!slip) {
        refuseIncompleteSlip(path);
        return false;
    }
    try {
        writeSlip(path, *slip);
    } catch (const SlipFileError &error) {
        errors::showMessage(errors::MessageKind::Error, QString::fromStdString(error.what()));
        return false;
    }
    setSlipPath(path, *slip);
    return true;
}

void SlipActions::open()
{
    if (!mayLeaveSlip())
        return;
    const QString path
        = chooser_(FileQuestion::OpenSlip, slipPath_.isEmpty() ? QDir::homePath() : QFileInfo(slipPath_).path());
    if (!path.isEmpty())
        openSlip(path);
}

void SlipActions::save()
{
    if (slipPath_.isEmpty())
        saveAs();
    else
        saveSlip(slipPath_);
}

void SlipActions::saveAs()
{
    if (!shownSlip()) {
        refuseIncompleteSlip({});
        return;
    }
    const QString suggestion = slipPath_.isEmpty() ? QDir::home().filePath(QStringLiteral("slip.sorvanta")) : slipPath_;
    const QString path = chooser_(FileQuestion::SaveSlip, suggestion);
    if (!path.isEmpty())
        saveSlip(path);
}

void SlipActions::exportList()
{
    const QString base = slipPath_.isEmpty()
        ? QDir::home().filePath(QStringLiteral("bets"))
        : QFileInfo(slipPath_).path() + u'/' + QFileInfo(slipPath_).completeBaseName();
    const QString path = chooser_(FileQuestion::ExportList, base + QStringLiteral(".csv"));
    if (!path.isEmpty())
        startExport(path);
}

void SlipActions::startExport(const QString &path)
{
    if (exportWatcher_)
        return; // one export at a time; its dialog keeps the window from asking for another
    form_.commitOpenEditor();
    const core::Ticket system = shownSystem();
    const int rows = form_.combinations().CombinationCount;

    exportWatcher_ = new QFutureWatcher<void>(this);
    auto outcome = std::make_shared<ExportOutcome>();
    exportOutcome_ = outcome;
    progress_ = new QProgressDialog(
        QStringLiteral("Writing %1 bets to \"%2\"…").arg(QLocale().toString(rows), QFileInfo(path).fileName()),
        QStringLiteral("Cancel"), 0, rows, &form_.widget());
    progress_->setWindowTitle(QStringLiteral("Export bet list"));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setMinimumDuration(400);
    connect(progress_, &QProgressDialog::canceled, exportWatcher_, &QFutureWatcher<void>::cancel);
    connect(exportWatcher_, &QFutureWatcher<void>::progressValueChanged, progress_, &QProgressDialog::setValue);
    connect(exportWatcher_, &QFutureWatcher<void>::finished, this,
            [this] { errors::guarded([this] { exportDone(); }); });

    // The worker has its own copy of the system and of the path; it never touches the window.
    // What the worker did is told by the worker itself: a Cancel that comes after the list was
    // put in place cancels nothing.
    exportWatcher_->setFuture(QtConcurrent::run([path, system, rows, outcome](QPromise<void> &promise) {
        promise.setProgressRange(0, rows);
        try {
            outcome->end = exportBetList(
                path, system, [&promise] { return promise.isCanceled(); },
                [&promise](std::int64_t written, std::int64_t) {
                    promise.setProgressValue(static_cast<int>(written));
                });
        } catch (const std::exception &failure) {
            outcome->failure = QString::fromStdString(failure.what());
        }
    }));
}

void SlipActions::exportDone()
{
    const ExportOutcome outcome = *exportOutcome_;
    exportOutcome_.reset();
    exportWatcher_->deleteLater();
    exportWatcher_ = nullptr;
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
    }
    if (!outcome.failure.isEmpty())
        errors::showMessage(errors::MessageKind::Error, outcome.failure);
    emit exportFinished(outcome.failure.isEmpty() && outcome.end == core::ListEnd::Complete);
}

bool SlipActions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &form_.widget() && event->type() == QEvent::Close) {
        bool mayClose = false;
        errors::guarded([this, &mayClose] { mayClose = mayLeaveSlip(); });
        if (!mayClose) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace slips::actions
