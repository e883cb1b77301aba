// Slips and the bet list leaving the window: open, save, export and copy, by keys, menus and a button.
#pragma once

#include "core/output/BetListCsv.h"
#include "slips/Slip.h"
#include "slips/actions/SlipWindow.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QProgressDialog;
class QToolButton;
class QWidget;

namespace slips::actions {

class SlipActions final : public QObject {
    Q_OBJECT
public:
    // Installs the actions, the context menus and the button on the window; owned by the window,
    // it owns the window's side of them.
    explicit SlipActions(std::unique_ptr<SlipWindow> window);
    ~SlipActions() override;

    enum class FileQuestion { OpenSlip, SaveSlip, ExportList };
    // Asks for a file; an empty path means the user cancelled. The program opens a file dialog,
    // tests answer at once.
    using FileChooser = std::function<QString(FileQuestion question, const QString &suggestion)>;
    void setFileChooser(FileChooser chooser);

    enum class SaveChoice { Save, Discard, Cancel };
    // Asks whether to save the changes to the slip of the given name first.
    using SaveQuestion = std::function<SaveChoice(const QString &slipName)>;
    void setSaveQuestion(SaveQuestion question);

    // Lists of at most this many bets can be copied whole; longer ones are for Export.
    static constexpr int CopyRowLimit = 100000;

    QAction *openAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *saveAsAction = nullptr;
    QAction *exportAction = nullptr;
    QAction *copyBetAction = nullptr;
    QAction *copyListAction = nullptr;
    QToolButton *button = nullptr;

    // Opens the slip at path into the window; a file that cannot be read is reported and changes
    // nothing. True when it was opened.
    bool openSlip(const QString &path);
    // Saves the window to path and makes it the window's slip. True when it was saved.
    bool saveSlip(const QString &path);
    // Starts writing the bet list on screen to path, off the user-interface thread, with a
    // progress dialog that can cancel it. exportFinished() follows.
    void startExport(const QString &path);

    // The slip opened or saved last; empty when there is none.
    QString slipPath() const { return slipPath_; }
    // The system on screen as a slip; no value while n or k is empty.
    std::optional<core::Ticket> shownSlip() const;
    // The system behind the combinations grid, as the bet list is written from it.
    core::Ticket shownSystem() const;
    // The current bet of the combinations grid as tab-separated text, as shown; empty with none.
    QString currentBetText() const;
    // Every bet as tab-separated text, one line each, as shown.
    QString wholeListText() const;
    // The menu the window and both grids offer; the caller owns it.
    QMenu *contextMenu(QWidget *over) const;
    // The progress dialog of the export that runs, or null.
    QProgressDialog *progressDialog() const;

signals:
    // An export ended: written (empty message), cancelled, or failed with the message shown.
    void exportFinished(bool written);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void open();
    void save();
    void saveAs();
    void exportList();
    void copyBet();
    void copyList();
    // Asks Save / Discard / Cancel when the window's slip has changes; false to stop.
    bool mayLeaveSlip();
    bool hasChanges() const;
    void apply(const core::Ticket &slip);
    void setSlipPath(const QString &path, const core::Ticket &saved);
    void showTitle();
    // Marks the title while the slip has changes.
    void showModified();
    void exportDone();

    std::unique_ptr<SlipWindow> window_;
    SlipWindow &form_;
    FileChooser chooser_;
    SaveQuestion question_;
    QString slipPath_;
    core::Ticket saved_;
    // How the running export ended, as its worker tells it.
    struct ExportOutcome {
        core::ListEnd end = core::ListEnd::Cancelled;
        QString failure; // empty unless it failed
    };
    QFutureWatcher<void> *exportWatcher_ = nullptr;
    std::shared_ptr<ExportOutcome> exportOutcome_;
    QPointer<QProgressDialog> progress_;
};

} // namespace slips::actions
