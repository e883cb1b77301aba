// Odds in decimal, fractional and American form in the events grid, the newer results in its pick
// list, the format's menu and key, and the format kept from one run to the next.
#include "tests/support/WindowDriver.h"

#include "ui/OddsFormatMenu.h"
#include "ui/OddsFormatSetting.h"
#include "slips/Slip.h"
#include "slips/actions/SlipActions.h"

#include <QAccessible>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

Q_DECLARE_METATYPE(core::OddsFormat)

class tst_OddsFormats : public QObject {
    Q_OBJECT
private slots:
    void typedOddsAreReadAndShownInTheFormat_data();
    void typedOddsAreReadAndShownInTheFormat();
    void oddsBeyondTheRangeAreReportedInEveryFormat();
    void changingTheFormatChangesOnlyWhatIsShown();
    void typingIsStoredBeforeTheFormatChanges();
    void thePickListOffersTheNewerResultsAfterTheFirstThree();
    void typedResultCodes_data();
    void typedResultCodes();
    void newerResultsCountAsHandWorked();
    void theFormatIsInTheGridsMenusAndOnTheKeyboard();
    void theChosenFormatIsKeptBetweenRuns();
    void aSlipKeepsTheFormatAndTheExactOdds();
};

namespace {

using core::OddsFormat;

void choose(ui::TForm1 &form, OddsFormat format) { form.oddsFormatMenuWidget()->entry(format)->trigger(); }

// Whether the "Odd" column is wide enough for the text a cell shows.
bool oddsColumnFits(const test::Window &window, int row)
{
    const ui::CellTextWidth widthOf(*window.form.grid());
    return window.form.grid()->columnWidth(1) >= widthOf(window.grid(row, 1));
}

// Types the events per bet, the stake and the cells of the events grid, then recalculates as Calc does.
struct TypedCell {
    int row;
    int column;
    const char *text;
};
void typeSystem(test::Window &window, const char *perBet, const char *stake, std::initializer_list<TypedCell> cells)
{
    window.retype(window.form.vrntEdit(), QString::fromLatin1(perBet));
    window.retype(window.form.summ(), QString::fromLatin1(stake));
    for (const TypedCell &cell : cells)
        window.typeInCell(cell.row, cell.column, QString::fromLatin1(cell.text));
    QTest::mouseClick(window.form.button1(), Qt::LeftButton);
}

// The menu that pops up for a context menu request, made as the keyboard makes it, to `control`.
QMenu *menuFromKeyboard(QWidget *control)
{
    QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

} // namespace

void tst_OddsFormats::typedOddsAreReadAndShownInTheFormat_data()
{
    QTest::addColumn<OddsFormat>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");     // in the "Odd" column
    QTest::addColumn<QString>("effective"); // in "Odd*Rslt", won, always decimal
    const auto row = [](const char *name, OddsFormat format, const char *typed, const char *shown,
                        const char *effective) { QTest::newRow(name) << format << typed << shown << effective; };
    // Decimal reads as it always has: a fraction or a word is no number, a sign stays a sign.
    // clang-format off
    row("decimal 5/2", OddsFormat::Decimal, "5/2", "0.00", "0.00");
    row("decimal evens", OddsFormat::Decimal, "evens", "0.00", "0.00");
    row("decimal 100/30", OddsFormat::Decimal, "100/30", "0.00", "0.00");
    row("decimal -110", OddsFormat::Decimal, "-110", "-110.00", "-110.00");
    row("decimal +150", OddsFormat::Decimal, "+150", "150.00", "150.00");
    row("fractional 5/2", OddsFormat::Fractional, "5/2", "5/2", "3.50");
    row("fractional evens", OddsFormat::Fractional, "evens", "evens", "2.00");
    row("fractional EVS", OddsFormat::Fractional, "EVS", "evens", "2.00");
    row("fractional 100/30 in lowest terms", OddsFormat::Fractional, "100/30", "10/3", "4.33");
    row("fractional -110 read as decimal", OddsFormat::Fractional, "-110", "-110.00", "-110.00");
    row("fractional +150 read as decimal", OddsFormat::Fractional, "+150", "149/1", "150.00");
    row("fractional 1.83 read as decimal", OddsFormat::Fractional, "1.83", "83/100", "1.83");
    row("fractional the widest fraction", OddsFormat::Fractional, "999999/1000000", "999999/1000000", "2.00");
    row("fractional 5/0 is no fraction", OddsFormat::Fractional, "5/0", "0.00", "0.00");
    row("fractional 2000000/1 is beyond the parts", OddsFormat::Fractional, "2000000/1", "0.00", "0.00");
    row("fractional words", OddsFormat::Fractional, "abc", "0.00", "0.00");
    row("american 5/2", OddsFormat::American, "5/2", "0.00", "0.00");
    row("american evens", OddsFormat::American, "evens", "0.00", "0.00");
    row("american 100/30", OddsFormat::American, "100/30", "0.00", "0.00");
    row("american -110", OddsFormat::American, "-110", "-110", "1.91");
    row("american +150", OddsFormat::American, "+150", "+150", "2.50");
    row("american 150", OddsFormat::American, "150", "+150", "2.50");
    row("american 1.5 read as decimal", OddsFormat::American, "1.5", "-200", "1.50");
    row("american -1000000", OddsFormat::American, "-1000000", "-1000000", "1.00");
    row("american 99 is no price", OddsFormat::American, "99", "0.00", "0.00");
    row("american -50 is no price", OddsFormat::American, "-50", "0.00", "0.00");
    row("american +2000000 is beyond the prices", OddsFormat::American, "+2000000", "0.00", "0.00");
    row("american words", OddsFormat::American, "abc", "0.00", "0.00");
    // A price with decimals that are all zeros is the price; with other decimals, no price.
    row("american +150.0", OddsFormat::American, "+150.0", "+150", "2.50");
    row("american 150.00", OddsFormat::American, "150.00", "+150", "2.50");
    row("american -110.0", OddsFormat::American, "-110.0", "-110", "1.91");
    row("american +150.5 is no price", OddsFormat::American, "+150.5", "0.00", "0.00");
    row("american -1.5 is no price", OddsFormat::American, "-1.5", "0.00", "0.00");
    row("american 2.75 read as decimal", OddsFormat::American, "2.75", "+175", "2.75");
    // Exact decimals keep up to four decimals; "Odd*Rslt" stays in hundredths.
    row("exact 1.825", OddsFormat::DecimalExact, "1.825", "1.825", "1.83");
    row("exact 1.0001", OddsFormat::DecimalExact, "1.0001", "1.0001", "1.00");
    row("exact 2.5", OddsFormat::DecimalExact, "2.5", "2.50", "2.50");
    row("exact -200", OddsFormat::DecimalExact, "-200", "-200.00", "-200.00");
    row("exact 1.82501 has too many decimals", OddsFormat::DecimalExact, "1.82501", "0.00", "0.00");
    row("exact 5/2", OddsFormat::DecimalExact, "5/2", "0.00", "0.00");
    // clang-format on
}

void tst_OddsFormats::typedOddsAreReadAndShownInTheFormat()
{
    QFETCH(OddsFormat, format);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, effective);
    test::MessageRecorder recorder;
    test::Window window;
    choose(window.form, format);
    window.typeInCell(0, 1, typed);
    QCOMPARE(window.grid(0, 1), shown);
    QCOMPARE(window.editorText(), typed); // the editor keeps the typing, as it always has
    QCOMPARE(window.grid(0, 3), effective);
    QVERIFY(oddsColumnFits(window, 0));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_OddsFormats::oddsBeyondTheRangeAreReportedInEveryFormat()
{
    for (const OddsFormat format : {OddsFormat::Fractional, OddsFormat::American, OddsFormat::DecimalExact}) {
        test::MessageRecorder recorder;
        test::Window window;
        choose(window.form, format);
        window.typeInCell(0, 1, QStringLiteral("1e15"));
        QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Invalid floating point operation.")});
        QVERIFY(window.form.events()[0] == core::EventRecord{});
    }
}

void tst_OddsFormats::changingTheFormatChangesOnlyWhatIsShown()
{
    test::Window window;
    choose(window.form, OddsFormat::Fractional);
    window.typeInCell(0, 1, QStringLiteral("5/6"));
    const core::EventRecord fiveToSix = window.form.events()[0];
    QCOMPARE(window.grid(0, 1), QStringLiteral("5/6"));
    QCOMPARE(window.grid(1, 1), QStringLiteral("1/4")); // the start odds, 1.25

    choose(window.form, OddsFormat::Decimal);
    QCOMPARE(window.grid(0, 1), QStringLiteral("1.83"));
    QCOMPARE(window.editorText(), QStringLiteral("1.83"));
    // Passing through the cell commits the text it shows, which must not round the odds to 1.83.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    window.clickCell(0, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(window.form.events()[0] == fiveToSix);

    choose(window.form, OddsFormat::American);
    QCOMPARE(window.grid(0, 1), QStringLiteral("-120"));
    QCOMPARE(window.grid(1, 1), QStringLiteral("-400"));
    choose(window.form, OddsFormat::Fractional);
    QCOMPARE(window.grid(0, 1), QStringLiteral("5/6"));
    QVERIFY(window.form.events()[0] == fiveToSix);
}

void tst_OddsFormats::typingIsStoredBeforeTheFormatChanges()
{
    test::Window window;
    choose(window.form, OddsFormat::Fractional);
    window.clickCell(0, 1);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7/4"));
    choose(window.form, OddsFormat::American);
    QCOMPARE(window.grid(0, 1), QStringLiteral("+175"));
    QCOMPARE(window.editorText(), QStringLiteral("+175"));

    // Odds beyond the range are reported as on a move, and never read in the next format.
    test::MessageRecorder recorder;
    QLineEdit *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("1e15"));
    choose(window.form, OddsFormat::Decimal);
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Invalid floating point operation.")});
    QCOMPARE(window.grid(0, 1), QStringLiteral("2.75"));
    QCOMPARE(window.editorText(), QStringLiteral("2.75"));
}

void tst_OddsFormats::thePickListOffersTheNewerResultsAfterTheFirstThree()
{
    test::Window window;
    window.clickCell(0, 2);
    auto *box = qobject_cast<QComboBox *>(QApplication::focusWidget());
    QVERIFY(box);
    QStringList texts;
    QStringList spoken;
    QStringList tips;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(box->view());
    QVERIFY(list);
    QCOMPARE(list->childCount(), box->count());
    for (int item = 0; item < box->count(); ++item) {
        texts << box->itemText(item);
        spoken << list->child(item)->text(QAccessible::Name);
        tips << box->itemData(item, Qt::ToolTipRole).toString();
    }
    QCOMPARE(texts, (QStringList{"+", "-", "1", "h+", "h-", "dh2", "dh3", "dh4"}));
    QCOMPARE(
        spoken,
        (QStringList{"+", "-", "1", "Half won", "Half lost", "Dead heat of 2", "Dead heat of 3", "Dead heat of 4"}));
    QCOMPARE(tips,
             (QStringList{"", "", "", "Half won", "Half lost", "Dead heat of 2", "Dead heat of 3", "Dead heat of 4"}));

    // Chosen from the list, a result is stored as its code, and the column shows it whole.
    box->setCurrentIndex(6);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(window.grid(0, 2), QStringLiteral("dh3"));
    const ui::CellTextWidth widthOf(*window.form.grid());
    QVERIFY(window.form.grid()->columnWidth(2) >= widthOf(QStringLiteral("dh3")));
    // In the grid a screen reader hears it in words too, before a banker mark's word.
    window.form.toggleBanker(0);
    QAbstractItemModel &model = *window.form.grid()->model();
    QCOMPARE(model.index(0, 2).data(Qt::AccessibleDescriptionRole).toString(),
             QStringLiteral("Dead heat of 3, Banker"));
    QCOMPARE(model.index(0, 1).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Banker"));
    QCOMPARE(model.index(1, 2).data(Qt::AccessibleDescriptionRole), QVariant());
}

void tst_OddsFormats::typedResultCodes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("dh3") << "dh3" << "dh3";
    QTest::newRow("DH4 in capitals") << "DH4" << "dh4";
    QTest::newRow("H+ in capitals") << "H+" << "h+";
    QTest::newRow("h-") << "h-" << "h-";
    // Any other text is read by its first character, as ever, and is never completed.
    QTest::newRow("h alone is lost") << "h" << "-";
    QTest::newRow("d alone is lost") << "d" << "-";
    QTest::newRow("dh5 is lost") << "dh5" << "-";
    QTest::newRow("dh 3 is lost") << "dh 3" << "-";
    QTest::newRow("+x is won") << "+x" << "+";
    QTest::newRow("1h is returned") << "1h" << "1";
    // clang-format on
}

void tst_OddsFormats::typedResultCodes()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    test::Window window;
    window.typeInCell(0, 2, typed);
    QCOMPARE(window.grid(0, 2), shown);
}

void tst_OddsFormats::newerResultsCountAsHandWorked()
{
    test::Window window;
    window.retype(window.form.strokEdit(), QStringLiteral("3"));
    // One bet of three events: half won at 1.90 counts 1.45, a dead heat of 3 at 4.00 counts 4/3.
    typeSystem(window, "3", "20", {{0, 1, "1.90"}, {0, 2, "h+"}, {1, 1, "4"}, {1, 2, "dh3"}});
    QCOMPARE(window.grid(0, 3), QStringLiteral("1.45"));
    QCOMPARE(window.grid(1, 3), QStringLiteral("1.33"));
    // 1.45 × 4/3 × 1.25 = 2.41666…, times the stake of 20.
    QCOMPARE(window.gridV(0, ui::productColumn(3)), QStringLiteral("2.4167"));
    QCOMPARE(window.form.label7()->text(), QStringLiteral("48.3333"));

    // A stake of 100 at 5/6 returns 183.33, where its rounded 1.83 would return 183.
    choose(window.form, OddsFormat::Fractional);
    typeSystem(window, "1", "300", {{0, 1, "5/6"}, {0, 2, "+"}, {1, 2, "-"}, {2, 2, "-"}});
    QCOMPARE(window.gridV(0, ui::returnColumn(1)), QStringLiteral("183.3330"));
    QCOMPARE(window.form.label7()->text(), QStringLiteral("183.333"));

    // 100 at 1.825 half won returns 100 × (1.825 + 1)/2 = 141.25 exactly, where 1.82 returns 141.
    choose(window.form, OddsFormat::DecimalExact);
    typeSystem(window, "1", "300", {{0, 1, "1.825"}, {0, 2, "h+"}});
    QCOMPARE(window.grid(0, 1), QStringLiteral("1.825"));
    QCOMPARE(window.gridV(0, ui::returnColumn(1)), QStringLiteral("141.2500"));
    QCOMPARE(window.form.label7()->text(), QStringLiteral("141.25"));
}

void tst_OddsFormats::theFormatIsInTheGridsMenusAndOnTheKeyboard()
{
    test::Window window;
    ui::OddsFormatMenu &menu = *window.form.oddsFormatMenuWidget();
    QCOMPARE(menu.title(), QStringLiteral("Odds &format"));
    QStringList entries;
    for (QAction *action : menu.actions()) {
        QVERIFY(action->isCheckable());
        entries << action->text();
    }
    QCOMPARE(entries,
             (QStringList{"&Decimal (2.50)", "&Fractional (3/2)", "&American (+150)", "Decimal, &exact (1.825)"}));
    QVERIFY(menu.entry(OddsFormat::Decimal)->isChecked());

    // The offscreen platform says it cannot raise a menu or grab the keyboard for it.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
    // In each editor Shift+F10 gives the line edit's own menu, then the odds format; on the
    // event's number, the grid's menu of slip actions, then the odds format.
    for (const QString &control : {QStringLiteral("odds"), QStringLiteral("outcome"), QStringLiteral("number")}) {
        QMenu *shown = menuFromKeyboard(window.focusOn(control, 2));
        QVERIFY2(shown, qPrintable(control));
        QCOMPARE(shown->actions().constLast(), menu.menuAction());
        QCOMPARE(shown->actions().constFirst()->text().startsWith(QStringLiteral("Open slip")), control == u"number");
        shown->close();
    }
    // Chosen from the menu, the format is checked there and the column follows.
    menu.entry(OddsFormat::American)->trigger();
    QVERIFY(menu.entry(OddsFormat::American)->isChecked());
    QVERIFY(!menu.entry(OddsFormat::Decimal)->isChecked());
    QCOMPARE(window.grid(0, 1), QStringLiteral("-400"));
}

void tst_OddsFormats::theChosenFormatIsKeptBetweenRuns()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QSettings settings(folder.filePath(QStringLiteral("sorvanta.conf")), QSettings::IniFormat);
    {
        test::Window first;
        ui::rememberOddsFormat(first.form, settings);
        QVERIFY(first.form.oddsFormat() == OddsFormat::Decimal);
        choose(first.form, OddsFormat::Fractional);
        QCOMPARE(settings.value(QStringLiteral("oddsFormat")).toString(), QStringLiteral("fractional"));
        // A format given as a slip gives it is shown, not kept.
        first.form.setOddsFormat(OddsFormat::American);
        QCOMPARE(settings.value(QStringLiteral("oddsFormat")).toString(), QStringLiteral("fractional"));
    }
    {
        test::Window second;
        ui::rememberOddsFormat(second.form, settings);
        QVERIFY(second.form.oddsFormat() == OddsFormat::Fractional);
        QVERIFY(second.form.oddsFormatMenuWidget()->entry(OddsFormat::Fractional)->isChecked());
        QCOMPARE(second.grid(0, 1), QStringLiteral("1/4"));
    }
    settings.setValue(QStringLiteral("oddsFormat"), QStringLiteral("Fractional"));
    test::Window third;
    ui::rememberOddsFormat(third.form, settings);
    QVERIFY(third.form.oddsFormat() == OddsFormat::Decimal);
    QCOMPARE(third.grid(0, 1), QStringLiteral("1.25"));
}

void tst_OddsFormats::aSlipKeepsTheFormatAndTheExactOdds()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("fractional.sorvanta"));
    QSettings settings(folder.filePath(QStringLiteral("sorvanta.conf")), QSettings::IniFormat);
    core::EventTable saved;
    {
        test::Window window;
        choose(window.form, OddsFormat::Fractional);
        window.typeInCell(0, 1, QStringLiteral("5/6"));
        window.typeInCell(1, 1, QStringLiteral("100/30"));
        window.typeInCell(1, 2, QStringLiteral("dh3"));
        window.typeInCell(2, 2, QStringLiteral("h+"));
        QVERIFY(window.form.findChild<slips::actions::SlipActions *>()->saveSlip(path));
        QVERIFY(slips::readSlip(path).oddsFormat == OddsFormat::Fractional);
        saved = window.form.events();
        // The format alone is a change of the slip, and going back is none.
        choose(window.form, OddsFormat::Decimal);
        QVERIFY(window.form.isWindowModified());
        choose(window.form, OddsFormat::Fractional);
        QVERIFY(!window.form.isWindowModified());
    }
    test::Window window;
    ui::rememberOddsFormat(window.form, settings);
    choose(window.form, OddsFormat::American);
    QVERIFY(window.form.findChild<slips::actions::SlipActions *>()->openSlip(path));
    QVERIFY(window.form.events() == saved);
    QVERIFY(window.form.oddsFormat() == OddsFormat::Fractional);
    QCOMPARE((QStringList{window.grid(0, 1), window.grid(1, 1), window.grid(1, 2), window.grid(2, 2)}),
             (QStringList{"5/6", "10/3", "dh3", "h+"}));
    QVERIFY(!window.form.isWindowModified());
    // Opening a slip shows its format; the one kept for the next start is the user's last choice.
    QCOMPARE(settings.value(QStringLiteral("oddsFormat")).toString(), QStringLiteral("american"));
}

QTEST_MAIN(tst_OddsFormats)
#include "tst_OddsFormats.moc"
