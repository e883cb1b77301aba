// Slips and the bet list in the window: save and open to the bit, bad files that change nothing,
// the question before changes are lost, export with its progress and cancel, and copy.
#include "tests/support/FileSizeLimit.h"
#include "tests/support/WindowDriver.h"

#include "core/output/BetListCsv.h"
#include "core/numbers/NumberText.h"
#include "cli/ReportCommand.h"
#include "slips/actions/SlipActions.h"
#include "ui/WindowSlips.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QWindow>

#include <bit>
#include <sstream>

namespace {

// Searches the form's whole child tree and returns the first SlipActions found. Every test needs
// the window to own one; the assertion stops a debug build where it is missing.
slips::actions::SlipActions &actionsOf(ui::TForm1 &form)
{
    auto *actions = form.findChild<slips::actions::SlipActions *>();
    Q_ASSERT(actions);
    return *actions;
}

// Everything the window shows and holds that a slip decides, to compare two windows by.
struct Shown {
    // Texts in a fixed order: the three edits and label3, the total, the bankers note, each event
    // cell with its background colour name, then each combination row joined by '|'.
    QStringList texts;
    // Raw bits, not compared values, so a figure that rounds differently after a save and an open
    // fails even when it prints the same.
    QList<std::uint64_t> bits;

    // The defaulted comparison goes element by element. Two windows are equal only when every
    // entry matches in the same order.
    bool operator==(const Shown &) const = default;
};

// Collects everything a slip decides from one window, so a window before a save can be compared
// with a fresh one after an open. Nothing outside the slip is read.
Shown shownBy(test::Window &window)
{
    ui::TForm1 &form = window.form;
    Shown shown;
    shown.texts << form.vrntEdit()->text() << form.strokEdit()->text() << form.summ()->text() << form.label3()->text();
    // A hidden total keeps the text it last showed, which no one sees.
    shown.texts << (form.label7()->isHidden() ? QStringLiteral("no total") : form.label7()->text());
    // An absent note and a hidden one both give an empty string, so windows differ here only when
    // the note is actually visible.
    shown.texts << (form.bankersNoteLabel() && !form.bankersNoteLabel()->isHidden() ? form.bankersNoteLabel()->text()
                                                                                    : QString());
    // Only the rows the model shows are read here. Events beyond n are not on screen and are
    // caught by the events() loop below instead.
    for (int row = 0; row < form.grid()->model()->rowCount(); ++row)
        for (int column = 0; column < 4; ++column)
            shown.texts << window.grid(row, column)
                        << form.grid()->model()->index(row, column).data(Qt::BackgroundRole).value<QColor>().name();
    for (int row = 0; row < form.gridV()->model()->rowCount(); ++row)
        shown.texts << window.gridVRow(row).join(u'|');
    // An empty edit is written as all ones; a filled one as the bits of its value. std::bit_cast
    // needs the value to be eight bytes wide, or this line does not compile.
    for (const core::EditValue &value : {form.vrntEdit()->value(), form.strokEdit()->value(), form.summ()->value()})
        shown.bits << (value ? std::bit_cast<std::uint64_t>(*value) : 0xFFFF'FFFF'FFFF'FFFFu);
    // This covers every record events() returns, hidden ones included. An odds value typed beyond
    // n and then hidden still counts in the comparison.
    for (const core::EventRecord &event : form.events())
        shown.bits << static_cast<std::uint64_t>(event.Odds) << static_cast<std::uint64_t>(event.Outcome);
    shown.bits << form.bankers().among(core::MaxEvents); // all 24 marks, those beyond n too
    return shown;
}

// Answers the file dialogs and the save question of a window at once, recording what was asked.
struct Answers {
    // The lambdas capture this, so the Answers must stay alive as long as the window may ask. file
    // and choice are read when a question comes, so a test can change them between triggers.
    explicit Answers(ui::TForm1 &form)
    {
        // Each file question is recorded with its suggested name, and `file` is returned. Left
        // empty by default, that answer is what windowKeysWorkFromEveryControl counts on to cancel
        // every dialog.
        actionsOf(form).setFileChooser(
            [this](slips::actions::SlipActions::FileQuestion question, const QString &suggestion) {
                questions << question;
                suggestions << suggestion;
                return file;
            });
        // Records the slip name the save question names and returns `choice`. Tests count
        // askedAbout to prove a question came, or did not.
        actionsOf(form).setSaveQuestion([this](const QString &name) {
            askedAbout << name;
            return choice;
        });
    }
    QString file;
    // Starting at Cancel means an unexpected question keeps the window open rather than writing or
    // dropping a slip.
    slips::actions::SlipActions::SaveChoice choice = slips::actions::SlipActions::SaveChoice::Cancel;
    QList<slips::actions::SlipActions::FileQuestion> questions;
    QStringList suggestions;
    QStringList askedAbout;
};

// A system of five from seven with mixed odds and outcomes, typed as a user does.
void typeSystem(test::Window &window)
{
    // n goes to 21 first so that row 20 exists to type into. Once n drops back to 7, the 9.99
    // stays in events()[20]; the test reads it back as Odds 99900.
    window.retype(window.form.strokEdit(), QStringLiteral("21"));
    window.typeInCell(20, 1, QStringLiteral("9.99")); // hidden below, kept all the same
    window.retype(window.form.strokEdit(), QStringLiteral("7"));
    // Five of seven gives C(7, 5) = 21 bets, which the tests read back from label3.
    window.retype(window.form.vrntEdit(), QStringLiteral("5"));
    window.retype(window.form.summ(), QStringLiteral("33.33"));
    window.typeInCell(0, 1, QStringLiteral("1.07"));
    window.typeInCell(1, 1, QStringLiteral("123456.78"));
    window.typeInCell(2, 1, QStringLiteral("2.345")); // stored as 2.34: halves to even
    // Column 2 is the outcome pick list. One event gets "-" and another "1", so both kinds of
    // outcome go through a save.
    window.typeInCell(3, 2, QStringLiteral("-"));
    window.typeInCell(4, 2, QStringLiteral("1"));
    window.typeInCell(5, 1, QStringLiteral("0.5"));
}

// Marks or unmarks the event of `row` with a click on its number, showing 21 events while it
// does for a row beyond the system, and the system's n again after.
void toggleBanker(test::Window &window, int row)
{
    const QString n = window.form.strokEdit()->text();
    // "Beyond" means beyond the rows the grid shows now, that is, beyond the current n.
    const bool beyond = row >= window.form.grid()->model()->rowCount();
    if (beyond)
        window.retype(window.form.strokEdit(), QStringLiteral("21"));
    // A click in column 0, the event's number, toggles the mark. The cell then shows the number
    // with " B".
    window.clickCell(row, 0);
    // Putting n back keeps the mark on the hidden event. markingABankerIsAChange checks that n
    // reads "6" again afterwards.
    if (beyond)
        window.retype(window.form.strokEdit(), n);
}

// Stops the whole run if the file cannot be opened or is written only in part, so no test goes on
// with half a file.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("Cannot write %s", qPrintable(path));
}

// The title as the desktop shows it: Qt puts the mark of changes in the place of "[*]".
QString shownTitle(const QWidget &window) { return window.windowHandle()->title(); }

// Claims Ctrl+E for the control it watches, as a line edit does with the X11 desktop's key
// bindings ("end of line"), which the offscreen platform does not have.
class EndOfLineKey : public QObject {
public:
    using QObject::QObject;
    // Only a ShortcutOverride for a plain Ctrl+E is taken; every other event and key falls through
    // with false.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_E || key->modifiers() != Qt::ControlModifier)
            return false;
        // Accepting the override has Qt deliver Ctrl+E to the control as an ordinary key press,
        // not as a shortcut. The test then needs the window to start the export all the same.
        event->accept();
        return true;
    }
};

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each private slot is one test. Qt Test runs init() before each, and runs the `_data` slot of a
// test once per row it adds.
class tst_Slips : public QObject {
    Q_OBJECT
private slots:
    // Turns every warning into a failure. menusAndButtonOfferTheActions declares the two platform
    // warnings it expects with ignoreMessage.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void saveAndOpenRestoreEveryFigure();
    void anEmptyStakeIsKept();
    void bankersAreSavedAndOpened_data();
    void bankersAreSavedAndOpened();
    void aVersionOneSlipOpensWithNoBankers();
    void openingOverAnOpenEditorShowsTheSlip();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void failedSaveIsReportedAndKeepsTheTitle();
    void aSaveThatFailsOnTheDiskKeepsTheChanges();
    void anEmptySystemEditIsRefusedBeforeAnyFileIsAsked_data();
    void anEmptySystemEditIsRefusedBeforeAnyFileIsAsked();
    void closingAsksOnlyAfterChangesToASlip();
    void openingAnotherSlipAsksFirst();
    void markingABankerIsAChange();
    void theCommandLineOpensASlip();
    void theCommandLineOpensASystemUnsaved();
    void menusAndButtonOfferTheActions();
    void windowKeysWorkFromEveryControl_data();
    void windowKeysWorkFromEveryControl();
    void theTitleMarksUnsavedChanges_data();
    void theTitleMarksUnsavedChanges();
    void copyPutsTheCurrentBetAsShown();
    void copyingTheWholeList();
    void copyWorksAfterAMenuWithNoBet();
    void wideOddsInAnOpenedSlipShowWhole();
    void exportWritesTheListOnScreen_data();
    void exportWritesTheListOnScreen();
    void cancelledFullScaleExportLeavesNothing();
    void aCancelAfterTheListIsInPlaceReportsItWritten();
};

// Two windows in separate scopes: the second starts fresh, so matching Shown values prove the file
// alone carries every figure, hidden ones included.
void tst_Slips::saveAndOpenRestoreEveryFigure()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("weekend.sorvanta"));
    Shown saved;
    {
        test::Window window;
        Answers answers(window.form);
        typeSystem(window);
        // "21" is C(7, 5), the number of bets for five of seven.
        QCOMPARE(window.form.label3()->text(), QStringLiteral("21"));
        answers.file = path;
        // The key goes to whatever holds the focus, so this also shows that Ctrl+S reaches the
        // slip actions from the events grid.
        window.form.grid()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); // no slip yet: Save asks where
        QCOMPARE(answers.questions, QList{slips::actions::SlipActions::FileQuestion::SaveSlip});
        // The title names only the file, not its folder, after an em dash.
        QCOMPARE(shownTitle(window.form), QStringLiteral("Sorvanta \u2014 weekend.sorvanta"));
        // The snapshot is taken after a click on button1, the Calc button. The opened window must
        // then match a calculated one.
        QTest::mouseClick(window.form.button1(), Qt::LeftButton);
        saved = shownBy(window);
    }
    {
        test::Window window;
        Answers answers(window.form);
        answers.file = path;
        // Ctrl+O from the events-per-combination edit opens the slip, since `file` still holds the
        // saved path.
        QTest::keyClick(window.form.vrntEdit(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(answers.questions, QList{slips::actions::SlipActions::FileQuestion::OpenSlip});
        QVERIFY(answers.askedAbout.isEmpty()); // no slip was open: nothing to ask
        QCOMPARE(shownTitle(window.form), QStringLiteral("Sorvanta \u2014 weekend.sorvanta"));
        QCOMPARE(shownBy(window), saved);
        // Large odds come back whole. 2.345, typed earlier, reads as 2.34 after its halving to
        // even.
        QCOMPARE(window.grid(1, 1), QStringLiteral("123456.78"));
        QCOMPARE(window.grid(2, 1), QStringLiteral("2.34"));
        // Event 21, hidden beyond n = 7, still holds 9.99, stored as 99900.
        QCOMPARE(window.form.events()[20].Odds, 99900);

        // Saving again under the same name asks nothing and writes the same file.
        const QByteArray before = contentsOf(path);
        // With a slip path now set, Ctrl+S from the stake edit asks no question, so the question
        // count stays at 1.
        QTest::keyClick(window.form.summ(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.questions.size(), 1);
        // The file is byte for byte the same, so saving an unchanged slip is stable.
        QCOMPARE(contentsOf(path), before);
    }
    // On failure, the recorded messages are printed one per line.
    QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.texts().join(u'\n')));
}

void tst_Slips::anEmptyStakeIsKept()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("no stake.sorvanta"));
    Shown saved;
    {
        test::Window window;
        // An empty stake edit is a state of its own, distinct from zero.
        window.retype(window.form.summ(), QString());
        // saveSlip and openSlip take a path directly and show no file dialog.
        QVERIFY(actionsOf(window.form).saveSlip(path));
        saved = shownBy(window);
    }
    test::Window window;
    QVERIFY(actionsOf(window.form).openSlip(path));
    // The stake comes back empty rather than as a number.
    QVERIFY(!window.form.summ()->value());
    // Column 5 of the combinations grid is the return, which stays blank without a stake.
    QCOMPARE(window.gridV(0, 5), QString());
    QCOMPARE(shownBy(window), saved);
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Slips::bankersAreSavedAndOpened_data()
{
    // The rows are 0-based grid rows, and event numbers are row + 1 (row 2 shows as "3 B"). count
    // is the bet count label3 should show.
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("tooMany");
    // Five of seven with event 3 in every bet: C(6, 4); event 20 is beyond n and keeps its mark.
    QTest::newRow("one in the system, one beyond it") << QList<int>{2, 19} << QStringLiteral("15") << false;
    // Six marks fall within the seven events, more than the five per bet, so no bet can hold them
    // all. The count is 0, the total is hidden and the note is shown.
    QTest::newRow("more bankers than per bet") << QList<int>{0, 1, 2, 3, 5, 6, 19} << QStringLiteral("0") << true;
}

void tst_Slips::bankersAreSavedAndOpened()
{
    QFETCH(QList<int>, rows);
    QFETCH(QString, count);
    QFETCH(bool, tooMany);
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bankers.sorvanta"));
    Shown saved;
    // Kept outside the scope so the marks can be compared once the first window is gone.
    core::Bankers marked;
    {
        test::Window window;
        typeSystem(window);
        // Row 19 is beyond n = 7, so toggleBanker widens n to 21 for the click and then restores
        // it.
        for (const int row : rows)
            toggleBanker(window, row);
        QCOMPARE(window.form.label3()->text(), count);
        QCOMPARE(window.form.label7()->isHidden(), tooMany);
        QCOMPARE(window.form.bankersNoteLabel() && !window.form.bankersNoteLabel()->isHidden(), tooMany);
        QCOMPARE(window.grid(2, 0), QStringLiteral("3 B"));
        QVERIFY(actionsOf(window.form).saveSlip(path));
        saved = shownBy(window);
        marked = window.form.bankers();
    }
    // holds takes the event number, so row 19 is event 20.
    QVERIFY(marked.holds(20));
    // The marks read straight from the file equal the window's, hidden one included.
    QCOMPARE(slips::readSlip(path).bankers, marked);

    test::Window window;
    toggleBanker(window, 4); // a mark the slip does not hold: opening replaces every mark
    QVERIFY(actionsOf(window.form).openSlip(path));
    QCOMPARE(window.form.bankers(), marked);
    QCOMPARE(shownBy(window), saved);
    QCOMPARE(window.grid(2, 0), QStringLiteral("3 B"));
    // Row 4 shows no " B", so the mark made before the open is gone.
    QCOMPARE(window.grid(4, 0), QStringLiteral("5"));
    QCOMPARE(window.form.label3()->text(), count);
    QCOMPARE(window.form.bankersNoteLabel() && !window.form.bankersNoteLabel()->isHidden(), tooMany);
    // The total is checked only when it is expected to show; with too many bankers it stays
    // hidden.
    if (!tooMany)
        QVERIFY(!window.form.label7()->isHidden());

    // The mark beyond n comes back with its event.
    window.retype(window.form.strokEdit(), QStringLiteral("21"));
    QCOMPARE(window.grid(19, 0), QStringLiteral("20 B"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Slips::aVersionOneSlipOpensWithNoBankers()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("old.sorvanta"));
    slips::Slip slip;
    slip.k = 2;
    slip.stake = 10.0;
    // A version-2 file with k = 2 and a stake of 10. The replacements below depend on slipJson's
    // exact spacing of "banker" and "version".
    QString json = QString::fromUtf8(slips::slipJson(slip));
    // Removes every `"banker": false,` entry along with the whitespace before it, so the file has
    // no banker field at all, as version 1 has.
    json.replace(QRegularExpression(QStringLiteral("\\s*\"banker\": false,")), QString());
    json.replace(QStringLiteral("\"version\": 2"), QStringLiteral("\"version\": 1"));
    writeFile(path, json.toUtf8());

    test::Window window;
    // Event 2 within n and event 23 beyond it. With the start system of three per bet from six,
    // one banker gives C(5, 2) = 10 bets.
    toggleBanker(window, 1);
    toggleBanker(window, 22);
    QCOMPARE(window.form.label3()->text(), QStringLiteral("10"));
    QVERIFY(actionsOf(window.form).openSlip(path));
    // Opening a file with no banker field clears every mark, even the one beyond n.
    QCOMPARE(window.form.bankers(), core::Bankers{});
    // Two per bet from six events gives C(6, 2) = 15.
    QCOMPARE(window.form.label3()->text(), QStringLiteral("15"));
    QCOMPARE(window.grid(1, 0), QStringLiteral("2"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Slips::openingOverAnOpenEditorShowsTheSlip()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.sorvanta"));
    {
        test::Window window;
        // Odds for event 1, stored as 3.5 and shown with two decimals.
        window.typeInCell(0, 1, QStringLiteral("3.5"));
        QVERIFY(actionsOf(window.form).saveSlip(path));
    }
    test::Window window;
    // This opens an editor on the odds cell and types 7 without committing it.
    window.clickCell(0, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
    QVERIFY(actionsOf(window.form).openSlip(path));
    QCOMPARE(window.editorText(), QStringLiteral("3.50")); // the typing gave way to the slip
    // Down commits the editor. The cell keeps 3.50, so the uncommitted 7 was dropped and not
    // written over the slip.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(window.grid(0, 1), QStringLiteral("3.50"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Slips::badFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("reason");
    // Each variant starts from the default slip's JSON, which contains `"version": 2` and `"k": 3`
    // in exactly this spacing.
    QByteArray newer = slips::slipJson(slips::Slip{});
    newer.replace("\"version\": 2", "\"version\": 5");
    QByteArray kAboveN = slips::slipJson(slips::Slip{});
    kAboveN.replace("\"k\": 3", "\"k\": 9");
    // The text stops after the first key, so parsing fails.
    QTest::newRow("not JSON") << QByteArray("{\"format\": ") << "it is not JSON";
    QTest::newRow("a newer version") << newer << "written by a newer Sorvanta";
    // The default slip has six events; the message states the allowed range for k as 1 to that n.
    QTest::newRow("k above n") << kAboveN << "\"k\" must be a whole number from 1 to 6";
}

void tst_Slips::badFilesChangeNothing()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("good.sorvanta"));
    const QString bad = folder.filePath(QStringLiteral("bad.sorvanta"));
    writeFile(bad, contents);

    test::Window window;
    typeSystem(window);
    // Saving first gives the window a slip path and a title, which the failed open must leave in
    // place.
    QVERIFY(actionsOf(window.form).saveSlip(good));
    const Shown before = shownBy(window);
    QVERIFY(!actionsOf(window.form).openSlip(bad));
    // Exactly one message, an error naming the bad path and giving the row's reason.
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.front().kind, errors::MessageKind::Error);
    QVERIFY2(recorder.messages.front().text.startsWith(QStringLiteral("The slip \"%1\" cannot be opened: ").arg(bad)),
             qPrintable(recorder.messages.front().text));
    QVERIFY2(recorder.messages.front().text.contains(reason), qPrintable(recorder.messages.front().text));
    // Every figure, hidden or shown, is as it was before the failed open.
    QCOMPARE(shownBy(window), before);
    QCOMPARE(actionsOf(window.form).slipPath(), good);
    QCOMPARE(shownTitle(window.form), QStringLiteral("Sorvanta \u2014 good.sorvanta"));
}

void tst_Slips::failedSaveIsReportedAndKeepsTheTitle()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    test::Window window;
    // A folder's path is refused with "it is a folder.". No path is taken, so the title stays as
    // the program's name alone.
    QVERIFY(!actionsOf(window.form).saveSlip(folder.path()));
    QCOMPARE(recorder.texts(),
             QStringList{QStringLiteral("The slip \"%1\" cannot be saved: it is a folder.").arg(folder.path())});
    QCOMPARE(window.form.windowTitle(), QStringLiteral("Sorvanta"));
    QVERIFY(actionsOf(window.form).slipPath().isEmpty());

    window.retype(window.form.vrntEdit(), QString());
    // Emptying the events-per-combination edit brings the window's own report, which must not
    // count here.
    recorder.messages.clear();
    QVERIFY(!actionsOf(window.form).saveSlip(folder.filePath(QStringLiteral("x.sorvanta"))));
    QCOMPARE(recorder.messages.size(), 1);
    QVERIFY(recorder.messages.front().text.contains(QStringLiteral("must both be filled in")));
    // The refusal comes before any file is created.
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("x.sorvanta"))));
}

void tst_Slips::aSaveThatFailsOnTheDiskKeepsTheChanges()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("weekend.sorvanta"));
    test::Window window;
    Answers answers(window.form);
    // The slip is saved once, so Ctrl+S later writes to this path without asking.
    QVERIFY(actionsOf(window.form).saveSlip(path));
    const QByteArray saved = contentsOf(path);
    window.retype(window.form.summ(), QStringLiteral("5"));
    {
        const test::FileSizeLimit full(100);          // the slip is larger: its write fails part way
        actionsOf(window.form).saveAction->trigger(); // Ctrl+S on the opened slip
    }
    QCOMPARE(recorder.texts(),
             QStringList{QStringLiteral("The slip \"%1\" cannot be saved: File too large.").arg(path)});
    // The earlier file keeps its bytes, even though a write larger than the limit was attempted.
    QCOMPARE(contentsOf(path), saved);
    answers.choice = slips::actions::SlipActions::SaveChoice::Cancel;
    // The failed save left the slip changed, so closing asks. The Cancel answer keeps the window
    // open.
    QVERIFY(!window.form.close()); // still changed: closing asks
    QCOMPARE(answers.askedAbout, QStringList{QStringLiteral("weekend.sorvanta")});
}

void tst_Slips::anEmptySystemEditIsRefusedBeforeAnyFileIsAsked_data()
{
    QTest::addColumn<QString>("edit");
    // Each row is the object name of an edit looked up with findChild.
    QTest::newRow("events per combination empty") << "vrnt";
    QTest::newRow("number of events empty") << "strok";
}

void tst_Slips::anEmptySystemEditIsRefusedBeforeAnyFileIsAsked()
{
    QFETCH(QString, edit);
    test::MessageRecorder recorder;
    test::Window window;
    Answers answers(window.form);
    answers.file = QDir::temp().filePath(QStringLiteral("never.sorvanta"));
    // findChild looks the edit up by object name, as given in the row.
    window.retype(window.form.findChild<ui::NumberEdit *>(edit), QString());
    recorder.messages.clear(); // an empty events-per-combination edit brings the window's own report
    // Save with no slip yet asks for a name as Save as does; neither may ask before refusing.
    actionsOf(window.form).saveAction->trigger();
    actionsOf(window.form).saveAsAction->trigger();
    // Both actions refused before the file chooser was called at all.
    QVERIFY(answers.questions.isEmpty());
    const QString refusal = QStringLiteral("The slip cannot be saved: the number of events and the events per "
                                           "combination must both be filled in.");
    // One refusal per action, worded identically.
    QCOMPARE(recorder.texts(), QStringList({refusal, refusal}));
    QVERIFY(actionsOf(window.form).slipPath().isEmpty());
}

void tst_Slips::closingAsksOnlyAfterChangesToASlip()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("close.sorvanta"));
    {
        test::Window window; // no slip: closing asks nothing, as ever
        Answers answers(window.form);
        window.typeInCell(0, 1, QStringLiteral("4"));
        // With no slip, close() returns true and asks nothing, however many edits were made.
        QVERIFY(window.form.close());
        QVERIFY(answers.askedAbout.isEmpty());
    }
    {
        test::Window window; // a slip with no changes
        Answers answers(window.form);
        // A slip just saved holds no changes, so closing asks nothing.
        QVERIFY(actionsOf(window.form).saveSlip(path));
        QVERIFY(window.form.close());
        QVERIFY(answers.askedAbout.isEmpty());
    }
    test::Window window;
    Answers answers(window.form);
    QVERIFY(actionsOf(window.form).openSlip(path));
    window.clickCell(1, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2.2")); // typed, not yet committed: a change
    answers.choice = slips::actions::SlipActions::SaveChoice::Cancel;
    // Cancel keeps the window open and shown.
    QVERIFY(!window.form.close());
    QCOMPARE(answers.askedAbout, QStringList{QStringLiteral("close.sorvanta")});
    QVERIFY(window.form.isVisible());

    answers.choice = slips::actions::SlipActions::SaveChoice::Save;
    QVERIFY(window.form.close());
    // Saving at close includes the uncommitted "2.2", stored as 22000.
    QCOMPARE(slips::readSlip(path).events[1].Odds, 22000);
    QVERIFY(recorder.messages.isEmpty());

    // The same window and the same slip path; the earlier Save made the window match the file
    // again.
    window.form.show();
    window.retype(window.form.summ(), QStringLiteral("5"));
    answers.choice = slips::actions::SlipActions::SaveChoice::Discard;
    QVERIFY(window.form.close());
    // Discard closes without writing. The stake stays at the start value of 20 saved with the
    // slip.
    QCOMPARE(*slips::readSlip(path).stake, 20.0);
    // One question for each of the three closes that had changes.
    QCOMPARE(answers.askedAbout.size(), 3);
}

void tst_Slips::openingAnotherSlipAsksFirst()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.sorvanta"));
    const QString second = folder.filePath(QStringLiteral("second.sorvanta"));
    test::Window window;
    Answers answers(window.form);
    QVERIFY(actionsOf(window.form).saveSlip(second));
    // Both files hold the same slip. The last save makes first.sorvanta the window's slip.
    QVERIFY(actionsOf(window.form).saveSlip(first));
    window.retype(window.form.strokEdit(), QStringLiteral("9"));

    answers.file = second;
    answers.choice = slips::actions::SlipActions::SaveChoice::Cancel;
    // The save question comes before the file chooser. Answering Cancel stops there, so no file is
    // asked for.
    actionsOf(window.form).openAction->trigger();
    QCOMPARE(answers.askedAbout, QStringList{QStringLiteral("first.sorvanta")});
    QVERIFY(answers.questions.isEmpty()); // cancelled before any file was asked for
    QCOMPARE(window.form.strokEdit()->text(), QStringLiteral("9"));

    answers.choice = slips::actions::SlipActions::SaveChoice::Discard;
    // Discard lets the chooser answer second.sorvanta, whose n of 6 replaces the unsaved 9.
    actionsOf(window.form).openAction->trigger();
    QCOMPARE(window.form.strokEdit()->text(), QStringLiteral("6"));
    QCOMPARE(shownTitle(window.form), QStringLiteral("Sorvanta \u2014 second.sorvanta"));
    // first.sorvanta still holds the n it was saved with.
    QCOMPARE(slips::readSlip(first).n, 6); // discarded, never saved
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Slips::markingABankerIsAChange()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("marks.sorvanta"));
    test::Window window;
    Answers answers(window.form);
    QVERIFY(actionsOf(window.form).saveSlip(path));

    // A banker mark on a saved slip is enough for closing to ask.
    toggleBanker(window, 3);
    answers.choice = slips::actions::SlipActions::SaveChoice::Cancel;
    QVERIFY(!window.form.close());
    QCOMPARE(answers.askedAbout, QStringList{QStringLiteral("marks.sorvanta")});

    toggleBanker(window, 3); // unmarked again: the window is the slip as saved
    // Closing asks nothing. A mark undone leaves no change, so the state is compared with the
    // saved slip rather than counted edit by edit.
    QVERIFY(window.form.close());
    QCOMPARE(answers.askedAbout.size(), 1);

    window.form.show();
    toggleBanker(window, 3);
    answers.choice = slips::actions::SlipActions::SaveChoice::Save;
    QVERIFY(window.form.close());
    QCOMPARE(answers.askedAbout.size(), 2);
    // Row 3 is event 4, now held in the file.
    QVERIFY(slips::readSlip(path).bankers.holds(4));

    // A mark beyond n is a change too, though no figure on screen shows it.
    window.form.show();
    // Row 19 is beyond n = 6. toggleBanker passes through n = 21, and the next line checks that n
    // came back.
    toggleBanker(window, 19);
    QCOMPARE(window.form.strokEdit()->text(), QStringLiteral("6"));
    answers.choice = slips::actions::SlipActions::SaveChoice::Discard;
    QVERIFY(window.form.close());
    QCOMPARE(answers.askedAbout.size(), 3);
    // Discard leaves the file without the mark on event 20.
    QVERIFY(!slips::readSlip(path).bankers.holds(20));
    QVERIFY(recorder.messages.isEmpty());
}

namespace {

// A slip of 9 events, 4 per bet, stake 12.50, in the folder, for the command line to start from.
QString startSlip(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("start.sorvanta"));
    slips::Slip slip;
    slip.n = 9;
    slip.k = 4;
    slip.stake = 12.5;
    // A slip of nine events, four per bet, is C(9, 4) = 126 bets, which the tests check in label3.
    slips::writeSlip(path, slip);
    return path;
}

} // namespace

void tst_Slips::theCommandLineOpensASlip()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = startSlip(folder);
    {
        test::Window window;
        // The list includes the program name, as the command line gives it. The `-style=fusion`
        // option is passed over and the path is opened.
        ui::openSlipArgument(window.form, {QStringLiteral("sorvanta"), QStringLiteral("-style=fusion"), path});
        QCOMPARE(window.form.label3()->text(), QStringLiteral("126"));
        QCOMPARE(shownTitle(window.form), QStringLiteral("Sorvanta \u2014 start.sorvanta"));
    }
    {
        test::Window window;
        // With only the program name, the start system of three from six stays: C(6, 3) = 20.
        ui::openSlipArgument(window.form, {QStringLiteral("sorvanta")});
        QCOMPARE(window.form.label3()->text(), QStringLiteral("20"));
        QCOMPARE(window.form.windowTitle(), QStringLiteral("Sorvanta"));
    }
    // Checked before the missing file, which is expected to bring a report.
    QVERIFY(recorder.messages.isEmpty());
    test::Window window;
    const QString missing = folder.filePath(QStringLiteral("missing.sorvanta"));
    // A missing file is reported, and the window keeps its start values and plain title.
    ui::openSlipArgument(window.form, {QStringLiteral("sorvanta"), missing});
    QCOMPARE(recorder.texts(),
             QStringList{QStringLiteral("The slip \"%1\" cannot be opened: No such file or directory.").arg(missing)});
    QCOMPARE(window.form.label3()->text(), QStringLiteral("20"));
    QCOMPARE(window.form.windowTitle(), QStringLiteral("Sorvanta"));
}

void tst_Slips::theCommandLineOpensASystemUnsaved()
{
    test::MessageRecorder recorder;
    // Prepends the program name and stops the run if windowSystem finds no system in the options.
    const auto systemOf = [](QStringList options) {
        options.prepend(QStringLiteral("sorvanta"));
        const std::optional<slips::Slip> system = cli::windowSystem(options);
        if (!system)
            qFatal("no system for %s", qPrintable(options.join(u' ')));
        return *system;
    };
    {
        // A Lucky 15 at 20 in all, every event won: 20/15 × ((1 + 2)(1 + 3.5)(1 + 4)(1 + 1.5) − 1).
        test::Window window;
        ui::showSystemArgument(window.form,
                               systemOf({QStringLiteral("--cover"), QStringLiteral("lucky15"), QStringLiteral("--odds"),
                                         QStringLiteral("2,3.5,4,1.5")}));
        QCOMPARE(window.form.strokEdit()->text(), QStringLiteral("4"));
        QCOMPARE(window.form.vrntEdit()->text(), QStringLiteral("1"));
        // All four lowest bits are set. The 15 bets are 4 + 6 + 4 + 1, every size from one event
        // to four.
        QCOMPARE(window.form.sizes(), 0b1111u);
        QCOMPARE(window.form.label3()->text(), QStringLiteral("15"));
        // (3)(4.5)(5)(2.5) = 168.75; minus 1 is 167.75; times 20/15 gives 223.666…, shown as
        // 223.667.
        QCOMPARE(window.form.label7()->text(), QStringLiteral("223.667"));
        // The second odds, 3.5, is stored as 35000.
        QCOMPARE(window.form.events()[1].Odds, 35000);
        QCOMPARE(window.form.windowTitle(), QStringLiteral("Sorvanta"));
        // A system from the command line leaves the window tied to no file.
        QVERIFY(actionsOf(window.form).slipPath().isEmpty());
    }
    {
        // Any one option: 24 events, three per bet, the other start values.
        test::Window window;
        ui::showSystemArgument(window.form, systemOf({QStringLiteral("--events"), QStringLiteral("24")}));
        QCOMPARE(window.form.strokEdit()->text(), QStringLiteral("24"));
        // Three per bet from 24 events is C(24, 3) = 2024.
        QCOMPARE(window.form.label3()->text(), QStringLiteral("2024"));
    }
    {
        // A slip gives the start values, as for the report, and the window is not tied to it.
        QTemporaryDir folder;
        const QString path = startSlip(folder);
        test::Window window;
        ui::showSystemArgument(window.form, systemOf({path, QStringLiteral("--per-bet"), QStringLiteral("2")}));
        QCOMPARE(window.form.strokEdit()->text(), QStringLiteral("9"));
        // The slip's nine events with --per-bet 2 give C(9, 2) = 36 bets. The stake of 12.5 comes
        // from the slip.
        QCOMPARE(window.form.label3()->text(), QStringLiteral("36"));
        QCOMPARE(window.form.summ()->value(), core::EditValue(12.5));
        QVERIFY(actionsOf(window.form).slipPath().isEmpty());
    }
    QVERIFY(recorder.messages.isEmpty());
    // No option: the slip, or nothing, is opened as ever.
    QVERIFY(!cli::windowSystem({QStringLiteral("sorvanta")}));
    QVERIFY(!cli::windowSystem({QStringLiteral("sorvanta"), QStringLiteral("weekend.sorvanta")}));
    // Bad input is refused in the report's words.
    for (const auto &[options, message] :
         {std::pair{QStringList{QStringLiteral("--events"), QStringLiteral("2")},
                    "--events: \"2\" is not a whole number from 3 to 24"},
          std::pair{QStringList{QStringLiteral("--colour")}, "Unknown option 'colour'."},
          std::pair{QStringList{QStringLiteral("a"), QStringLiteral("b")},
                    "unexpected argument \"b\": one slip at most"},
          std::pair{QStringList{QStringLiteral("missing.sorvanta"), QStringLiteral("--events"), QStringLiteral("5")},
                    "The slip \"missing.sorvanta\" cannot be opened: No such file or directory."}}) {
        // Each set of options must throw. A return falls through to QFAIL.
        try {
            cli::windowSystem(QStringList{QStringLiteral("sorvanta")} + options);
            QFAIL("the options were taken");
        } catch (const cli::CommandLineError &bad) {
            // The exception text must match the expected words exactly.
            QCOMPARE(QString::fromUtf8(bad.what()), QString::fromUtf8(message));
        }
    }
}

void tst_Slips::menusAndButtonOfferTheActions()
{
    test::Window window;
    slips::actions::SlipActions &actions = actionsOf(window.form);
    QCOMPARE(actions.openAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(actions.saveAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    QCOMPARE(actions.saveAsAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(actions.exportAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    QCOMPARE(actions.copyBetAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));

    // Lists the menu's texts without separators and deletes the menu. The caller owns each menu
    // contextMenu returns.
    const auto texts = [](QMenu *menu) {
        QStringList list;
        for (QAction *action : menu->actions())
            if (!action->isSeparator())
                list << action->text();
        delete menu;
        return list;
    };
    const QStringList slipActions{"Open slip…", "Save slip", "Save slip as…", "Export bet list…"};
    // The window and the events grid offer only the four slip actions. The combinations grid adds
    // the two copy actions.
    QCOMPARE(texts(actions.contextMenu(&window.form)), slipActions);
    QCOMPARE(texts(actions.contextMenu(window.form.grid())), slipActions);
    QCOMPARE(texts(actions.contextMenu(window.form.gridV())),
             (slipActions + QStringList{"Copy bet", "Copy whole list"}));
    QVERIFY(window.form.gridV()->contextMenuPolicy() == Qt::CustomContextMenu);

    // A right click opens the menu where it was made; the offscreen platform says it cannot
    // raise it or grab the keyboard for it.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
    // A mouse context event at (20, 20) in the viewport, with its global position mapped to match.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            window.form.gridV()->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(window.form.gridV()->viewport(), &click);
    // The menu opens as a popup; QTRY waits for it.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    // Four slip actions and two copies. texts() also deletes this popup.
    QCOMPARE(texts(qobject_cast<QMenu *>(QApplication::activePopupWidget())).size(), 6);

    QVERIFY(actions.button->isVisible());
    // The button lies inside the window and overlaps neither the combinations grid nor label8.
    QVERIFY(window.form.rect().contains(actions.button->geometry()));
    QVERIFY(!actions.button->geometry().intersects(window.form.gridV()->geometry()));
    QVERIFY(!actions.button->geometry().intersects(window.form.label8()->geometry()));
    QCOMPARE(actions.button->menu()->actions().size(), 5); // the four actions and a separator
}

void tst_Slips::windowKeysWorkFromEveryControl_data()
{
    QTest::addColumn<QString>("control"); // an object name, or the events grid's column: "odds", "outcome"
    QTest::newRow("the events grid's number") << "number";
    QTest::newRow("the events grid's odds editor") << "odds";
    QTest::newRow("the events grid's pick list") << "outcome";
    QTest::newRow("the events per combination") << "vrnt";
    QTest::newRow("the number of events") << "strok";
    QTest::newRow("the stake") << "Summ";
    QTest::newRow("the Calc button") << "Button1";
    QTest::newRow("the combinations grid") << "GridV";
}

void tst_Slips::windowKeysWorkFromEveryControl()
{
    QFETCH(QString, control);
    test::MessageRecorder recorder;
    test::Window window;
    Answers answers(window.form); // every file question is cancelled
    // focusOn gives the focused widget, which must be inside the window.
    QWidget *focus = window.focusOn(control);
    QVERIFY(focus && window.form.isAncestorOf(focus));
    EndOfLineKey endOfLine;
    // The filter is destroyed before the window, and a destroyed filter is dropped from its
    // watched object.
    focus->installEventFilter(&endOfLine);
    // Even though the control claims Ctrl+E, the export must still be asked for.
    QTest::keyClick(focus, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(answers.questions, QList{slips::actions::SlipActions::FileQuestion::ExportList});
    QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
    // Ctrl+O asks for a file a second time. With no slip open, no save question comes first.
    QCOMPARE(answers.questions.size(), 2);
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Slips::theTitleMarksUnsavedChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a stake typed") << "stake";
    QTest::newRow("odds stored") << "odds";
    QTest::newRow("a banker marked") << "banker";
    QTest::newRow("the number of events emptied") << "events";
}

void tst_Slips::theTitleMarksUnsavedChanges()
{
    QFETCH(QString, change);
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    test::Window window;
    ui::TForm1 &form = window.form;
    // make(false) makes the row's change; make(true) sets the start value again. A second banker
    // toggle undoes the first.
    const auto make = [&](bool back) {
        if (change == u"stake")
            window.retype(form.summ(), back ? QStringLiteral("20") : QStringLiteral("25"));
        else if (change == u"odds")
            window.typeInCell(2, 1, back ? QStringLiteral("1.25") : QStringLiteral("3"), Qt::Key_Down);
        else if (change == u"banker")
            toggleBanker(window, 2);
        else
            window.retype(form.strokEdit(), back ? QStringLiteral("6") : QString());
    };

    // Without a slip the title is the program's name, whatever changes.
    make(false);
    QCOMPARE(form.windowTitle(), QStringLiteral("Sorvanta"));
    QCOMPARE(shownTitle(form), QStringLiteral("Sorvanta"));
    // Without a slip, even a real change leaves the window unmarked.
    QVERIFY(!form.isWindowModified());
    make(true);

    QVERIFY(actionsOf(form).saveSlip(folder.filePath(QStringLiteral("weekend.sorvanta"))));
    QCOMPARE(shownTitle(form), QStringLiteral("Sorvanta \u2014 weekend.sorvanta"));
    make(false);
    QVERIFY(form.isWindowModified());
    // Qt puts the "*" where the title's "[*]" stands once the window is modified.
    QCOMPARE(shownTitle(form), QStringLiteral("Sorvanta \u2014 weekend.sorvanta*"));
    make(true); // undone by hand: the window is the slip as saved
    QVERIFY(!form.isWindowModified());
    QCOMPARE(shownTitle(form), QStringLiteral("Sorvanta \u2014 weekend.sorvanta"));
    if (change != u"events") { // a slip without a number of events cannot be saved
        make(false);
        // Ctrl+S from the combinations grid saves under the slip's name without a question and
        // clears the mark.
        QTest::keyClick(form.gridV(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!form.isWindowModified());
        QCOMPARE(shownTitle(form), QStringLiteral("Sorvanta \u2014 weekend.sorvanta"));
    }
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Slips::copyPutsTheCurrentBetAsShown()
{
    test::Window window;
    window.retype(window.form.summ(), QStringLiteral("7"));
    // Row 2 of the combinations grid, the third bet, at column 3.
    const QModelIndex third = window.form.gridV()->model()->index(2, 3);
    window.form.gridV()->setFocus();
    window.form.gridV()->setCurrentIndex(third);
    // The clipboard is cleared first, so text left by an earlier test cannot pass the check.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window.form.gridV(), Qt::Key_C, Qt::ControlModifier);
    // Bet 3 holds events 1, 2 and 5. Its product is 1.25³ = 1.953125, and 1.953125 × 0.35 =
    // 0.68359375, rounded to 0.6836.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3\t1\t2\t5\t1.9531\t0.6836")); // 1.953125 × 7/20

    test::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    // The window is told of the new locale, so its copies then use the decimal comma.
    test::announceLocaleChange(window.form);
    QTest::keyClick(window.form.gridV(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3\t1\t2\t5\t1,9531\t0,6836"));
}

void tst_Slips::copyWorksAfterAMenuWithNoBet()
{
    test::Window window;
    slips::actions::SlipActions &actions = actionsOf(window.form);
    window.form.gridV()->setCurrentIndex({});
    QMenu *menu = actions.contextMenu(window.form.gridV());
    // Built with no current bet, the menu leaves copying disabled.
    QVERIFY(!actions.copyBetAction->isEnabled()); // the menu offers no bet to copy
    delete menu;
    window.form.gridV()->setFocus();
    window.form.gridV()->setCurrentIndex(window.form.gridV()->model()->index(2, 3));
    QGuiApplication::clipboard()->clear();
    // Once a bet is current, Ctrl+C must copy again despite the action left disabled by the menu.
    QTest::keyClick(window.form.gridV(), Qt::Key_C, Qt::ControlModifier);
    // At the start stake of 20, the return equals the product: 1.953125 × 20/20.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("3\t1\t2\t5\t1.9531\t1.9531"));
}

// The odds columns widen for a slip's odds as they do for typed ones, also when n stays the same.
void tst_Slips::wideOddsInAnOpenedSlipShowWhole()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("wide.sorvanta"));
    slips::Slip slip;
    // Odds far wider than the start values, written straight to the file.
    core::setOdds(slip.events[0], 12345678.0L);
    slips::writeSlip(path, slip);
    test::Window window;
    // The window already has the slip's n, so opening does not change n. Only the odds must widen
    // the columns.
    QCOMPARE(window.form.strokEdit()->text(), QString::number(slip.n));
    // The width before opening, to compare against after.
    const int narrow = window.form.grid()->columnWidth(1);
    QVERIFY(actionsOf(window.form).openSlip(path));
    QCOMPARE(window.grid(0, 1), QStringLiteral("12345678.00"));
    QVERIFY(window.form.grid()->columnWidth(1) > narrow);
    QVERIFY(window.form.grid()->columnWidth(3) > narrow);
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Slips::copyingTheWholeList()
{
    test::Window window;
    slips::actions::SlipActions &actions = actionsOf(window.form);
    window.retype(window.form.summ(), QString());
    // Building a menu brings the copy actions up to date; it is deleted at once.
    delete actions.contextMenu(window.form.gridV());
    QVERIFY(actions.copyListAction->isEnabled());
    actions.copyListAction->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    // Twenty lines, each ending with a newline, split into 21 parts, the last empty. With no
    // stake, each line ends with an empty return.
    QCOMPARE(lines.size(), 21); // twenty bets, each line ended
    QCOMPARE(lines.front(), QStringLiteral("1\t1\t2\t3\t1.9531\t"));
    QCOMPARE(lines[19], QStringLiteral("20\t4\t5\t6\t1.9531\t"));

    window.retype(window.form.strokEdit(), QStringLiteral("24"));
    // C(24, 8) = 735,471 bets. Copying the whole list is disabled, and the action's text points to
    // Export.
    window.retype(window.form.vrntEdit(), QStringLiteral("8")); // 735,471 bets
    delete actions.contextMenu(window.form.gridV());
    QVERIFY(!actions.copyListAction->isEnabled());
    QVERIFY(actions.copyListAction->text().contains(QStringLiteral("use Export")));
}

void tst_Slips::exportWritesTheListOnScreen_data()
{
    QTest::addColumn<QList<int>>("bankerRows");
    QTest::addColumn<int>("bets");
    QTest::newRow("no bankers") << QList<int>{} << 21;
    // Only the bets that hold events 3 and 6: C(5, 3).
    QTest::newRow("two bankers") << QList<int>{2, 5} << 10;
}

void tst_Slips::exportWritesTheListOnScreen()
{
    QFETCH(QList<int>, bankerRows);
    QFETCH(int, bets);
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bets.csv"));
    test::Window window;
    Answers answers(window.form);
    typeSystem(window);
    for (const int row : bankerRows)
        toggleBanker(window, row);
    // The grid shows only the bets the marks allow, the same count the CSV must hold.
    QCOMPARE(window.form.gridV()->model()->rowCount(), bets);
    answers.file = path;
    // exportFinished carries a bool, true when the list was written.
    QSignalSpy finished(&actionsOf(window.form), &slips::actions::SlipActions::exportFinished);
    // Ctrl+E from the number-of-events edit asks for the export file.
    QTest::keyClick(window.form.strokEdit(), Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(answers.questions, QList{slips::actions::SlipActions::FileQuestion::ExportList});
    // The export ends asynchronously, so the test waits for the signal.
    QVERIFY(finished.wait());
    QCOMPARE(finished.front().front().toBool(), true);

    const QList<QByteArray> lines = contentsOf(path).split('\n');
    // A header, one line per bet, and an empty part after the last line's end.
    QCOMPARE(lines.size(), 1 + bets + 1);
    // CRLF line ends: each split line keeps its "\r", which chopped(1) removes below. The header
    // lists five events for five per bet.
    QCOMPARE(lines.front(), QByteArray("Bet,Event 1,Event 2,Event 3,Event 4,Event 5,Product,Return\r"));
    // Every row lists the grid's bet: its number and events as shown, its figures in full.
    for (int row = 0; row < bets; ++row) {
        const QList<QByteArray> fields = lines[row + 1].chopped(1).split(',');
        const QStringList shown = window.gridVRow(row);
        for (int column = 0; column < 6; ++column)
            QCOMPARE(QString::fromLatin1(fields[column]), shown[column]);
        // The file holds the figures in full. Formatted as the grid does, they must match what it
        // shows.
        QCOMPARE(QString::fromStdString(core::fixedText(static_cast<long double>(fields[6].toDouble()), 6, 4, '.')),
                 shown[6]);
        QCOMPARE(QString::fromStdString(core::fixedText(static_cast<long double>(fields[7].toDouble()), 6, 4, '.')),
                 shown[7]);
    }
    std::ostringstream expected;
    // The file matches, byte for byte, what writeBetListCsv gives for the system shown.
    core::writeBetListCsv(actionsOf(window.form).shownSystem(), expected);
    QCOMPARE(contentsOf(path), QByteArray::fromStdString(expected.str()));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Slips::cancelledFullScaleExportLeavesNothing()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("full.csv"));
    const QString old = folder.filePath(QStringLiteral("old.csv"));
    writeFile(old, "an earlier list\r\n");

    test::Window window(false); // a model tester would check millions of rows at every step
    window.retype(window.form.strokEdit(), QStringLiteral("24"));
    window.retype(window.form.vrntEdit(), QStringLiteral("12"));
    // C(24, 12) = 2,704,156 bets, enough for the export to be cancelled part way.
    QCOMPARE(window.form.label3()->text(), QStringLiteral("2704156"));
    slips::actions::SlipActions &actions = actionsOf(window.form);
    // Cancelled once to a new file and once over an existing one.
    for (const QString &target : {path, old}) {
        QSignalSpy finished(&actions, &slips::actions::SlipActions::exportFinished);
        // Starts the export at a path directly, without the file chooser.
        actions.startExport(target);
        QProgressDialog *progress = actions.progressDialog();
        QVERIFY(progress);
        QCOMPARE(progress->maximum(), 2704156);
        // Under way on its own thread while this one goes on handling events.
        QTRY_VERIFY(progress->value() > 0);
        QTRY_VERIFY(progress->isVisible()); // shown once the list takes longer than a moment
        // The Cancel button is taken as the dialog's first push button.
        auto *cancel = progress->findChild<QPushButton *>();
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(finished.wait());
        // A cancelled export reports false.
        QCOMPARE(finished.front().front().toBool(), false);
    }
    QVERIFY(!QFile::exists(path));
    QCOMPARE(contentsOf(old), QByteArray("an earlier list\r\n"));
    // Hidden files are listed too, so nothing written on the way may remain; only old.csv is left.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.csv")});
    QVERIFY(recorder.messages.isEmpty());
}

void tst_Slips::aCancelAfterTheListIsInPlaceReportsItWritten()
{
    test::MessageRecorder recorder;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bets.csv"));
    // The start system, twenty bets of three, is written in a moment.
    test::Window window;
    slips::actions::SlipActions &actions = actionsOf(window.form);
    QSignalSpy finished(&actions, &slips::actions::SlipActions::exportFinished);
    actions.startExport(path);
    // The worker puts the list in place while this thread handles no event; Cancel comes after.
    for (int waited = 0; !QFile::exists(path) && waited < 10000; waited += 10)
        QThread::msleep(10);
    QVERIFY(QFile::exists(path));
    QThread::msleep(100);
    // The cancel comes only after the list is complete.
    actions.progressDialog()->cancel();
    QVERIFY(finished.wait());
    // A cancel after the file is in place still reports the list as written.
    QCOMPARE(finished.front().front().toBool(), true);
    QVERIFY(recorder.messages.isEmpty());
    // The header names three events, for three per bet.
    QVERIFY(contentsOf(path).startsWith("Bet,Event 1,Event 2,Event 3,Product,Return\r\n"));
}

// Creates the application object and runs every test slot of tst_Slips.
QTEST_MAIN(tst_Slips)
#include "tst_Slips.moc"
