// The window's start, the three number edits, the recalculation, the error report and the link.
#include "WindowDriver.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QUrl>

class tst_TForm1 : public QObject {
    Q_OBJECT
private slots:
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }

    void startsWithTheDefaultSystem();
    void systemChanges_data();
    void systemChanges();
    void typingBeyondTheMaximumHoldsItAtOnce();
    void typingTwoDigitsRecalculatesTwice();
    void emptyEdits();
    void calcShowsAHiddenTotalAgain();
    void steppingTheStakeRecalculates();
    void reportText_data();
    void reportText();
    void reportTitle_data();
    void reportTitle();
    void failuresReachTheReportWithTheTitle();
    void webLink();
    void localeChangeSwitchesTheSeparator();
    void onlyTheHeightFollowsADrag();
    void largeFiguresShowWhole();
};

void tst_TForm1::startsWithTheDefaultSystem()
{
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;
    const QString topRow = form.vrnt->text() + ' ' + form.Label2->text() + ' ' + form.strok->text() + ' ' +
                           form.Label4->text() + ' ' + form.Label3->text();
    QCOMPARE(topRow, QStringLiteral("3 X 6 = Bets 20"));
    QCOMPARE(form.Summ->text(), QStringLiteral("20"));
    QVERIFY(form.Label7->isVisible());
    QCOMPARE(form.Label7->text(), QStringLiteral("39.0625"));
    QCOMPARE(form.Grid->model()->rowCount(), 6);
    QCOMPARE(form.GridV->model()->rowCount(), 20);
    QCOMPARE(form.GridV->model()->columnCount(), 6);
    QCOMPARE(form.Grid->currentIndex(), form.Grid->model()->index(0, 0));
    QVERIFY(form.Grid->hasFocus());
    QCOMPARE(form.windowTitle(), QStringLiteral("Sorvanta"));
    QVERIFY(!form.windowIcon().pixmap(32).isNull());
    QCOMPARE(form.vrnt->accessibleName(), QStringLiteral("Events per combination"));
    QCOMPARE(form.Label7->accessibleDescription(), QStringLiteral("Total return"));
    QVERIFY(recorder.messages.isEmpty());
}

void tst_TForm1::systemChanges_data()
{
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("shownK");
    QTest::addColumn<QString>("bets");
    QTest::newRow("lowering n below k lowers k") << "5" << "4" << "4" << "1";
    QTest::newRow("raising n keeps k") << "3" << "7" << "3" << "35";
    QTest::newRow("k up to n itself") << "6" << "6" << "6" << "1";
    QTest::newRow("one per bet") << "1" << "9" << "1" << "9";
}

void tst_TForm1::systemChanges()
{
    QFETCH(QString, k);
    QFETCH(QString, n);
    QFETCH(QString, shownK);
    QFETCH(QString, bets);
    test::MessageRecorder recorder;
    test::Window window;
    window.retype(window.form.vrnt, k);
    window.retype(window.form.strok, n);
    window.leave();
    QCOMPARE(window.form.vrnt->text(), shownK);
    QCOMPARE(window.form.Label3->text(), bets);
    QCOMPARE(window.form.GridV->model()->rowCount(), bets.toInt());
    QCOMPARE(window.form.GridV->model()->columnCount(), shownK.toInt() + 3);
    QCOMPARE(window.form.Grid->model()->rowCount(), n.toInt());
    QVERIFY(recorder.messages.isEmpty());
}

void tst_TForm1::typingBeyondTheMaximumHoldsItAtOnce()
{
    test::Window window;
    window.retype(window.form.strok, QStringLiteral("30"));
    QCOMPARE(window.form.strok->value(), std::optional<double>(24.0));
    QCOMPARE(window.form.Label3->text(), QStringLiteral("2024"));
    QCOMPARE(window.form.strok->text(), QStringLiteral("30"));
    window.leave();
    QCOMPARE(window.form.strok->text(), QStringLiteral("24"));
    QCOMPARE(window.form.Grid->model()->rowCount(), 24);
}

void tst_TForm1::typingTwoDigitsRecalculatesTwice()
{
    test::Window window;
    window.retype(window.form.strok, QString());
    QCOMPARE(window.form.Label3->text(), QStringLiteral("20")); // an empty count changes nothing
    QSignalSpy recalculations(window.form.GridV->model(), &QAbstractItemModel::modelReset);
    QTest::keyClicks(window.form.strok, QStringLiteral("12"));
    QCOMPARE(recalculations.count(), 2); // once with n = 3 (the minimum), once with 12
    QCOMPARE(window.form.Label3->text(), QStringLiteral("220"));
}

void tst_TForm1::emptyEdits()
{
    test::MessageRecorder recorder;
    test::Window window;
    ui::TForm1 &form = window.form;

    window.retype(form.Summ, QString());
    QVERIFY(recorder.messages.isEmpty());
    QVERIFY(form.Label7->isVisible());
    QCOMPARE(form.Label7->text(), QStringLiteral("39.0625"));
    QCOMPARE(window.gridV(0, 5), QString()); // no stake, no return

    window.retype(form.vrnt, QString());
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Could not convert variant of type (Null) into type (Integer)")});
    QCOMPARE(recorder.messages.front().kind, ui::MessageKind::Error);
    QCOMPARE(form.Label3->text(), QStringLiteral("0"));
    QCOMPARE(form.GridV->model()->rowCount(), 0);
    QCOMPARE(form.GridV->model()->columnCount(), 0);

    QTest::keyClicks(form.vrnt, QStringLiteral("2"));
    window.retype(form.Summ, QStringLiteral("10"));
    QCOMPARE(form.Label3->text(), QStringLiteral("15"));
    QCOMPARE(form.Label7->text(), QStringLiteral("15.625")); // 15 bets of 1.5625 at 10/15 each
    QCOMPARE(recorder.messages.size(), 1);
}

void tst_TForm1::calcShowsAHiddenTotalAgain()
{
    test::Window window;
    window.clickCell(2, 1);
    QVERIFY(window.form.Label7->isHidden());
    QVERIFY(window.form.Label3->isVisible());
    QTest::mouseClick(window.form.Button1, Qt::LeftButton);
    QVERIFY(window.form.Label7->isVisible());
    QCOMPARE(window.form.Label7->text(), QStringLiteral("39.0625"));
    QCOMPARE(window.form.Label3->text(), QStringLiteral("20"));
}

void tst_TForm1::steppingTheStakeRecalculates()
{
    test::Window window;
    window.form.Summ->setFocus();
    QTest::keyClick(window.form.Summ, Qt::Key_Up);
    QCOMPARE(window.form.Summ->text(), QStringLiteral("21"));
    QCOMPARE(window.form.Label7->text(), QStringLiteral("41.0156")); // 20 × 1.953125 × 21/20
    QCOMPARE(window.gridV(0, 5), QStringLiteral("2.0508"));
    QTest::keyClick(window.form.Summ, Qt::Key_Down);
    QTest::keyClick(window.form.Summ, Qt::Key_Down);
    QCOMPARE(window.form.Label7->text(), QStringLiteral("37.1094"));
}

void tst_TForm1::reportText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter gets a dot") << "Invalid floating point operation" << "Invalid floating point operation.";
    QTest::newRow("closing parenthesis sorts before the dot") << "type (Integer)" << "type (Integer)";
    QTest::newRow("exclamation mark sorts before the dot") << "Error run browser !" << "Error run browser !";
    QTest::newRow("a dot is not doubled") << "Done." << "Done.";
    QTest::newRow("digit sorts after the dot") << "Code 7" << "Code 7.";
    QTest::newRow("empty stays empty") << "" << "";
}

void tst_TForm1::reportText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ui::reportText(message), shown);
}

void tst_TForm1::reportTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain name") << "/usr/bin/sorvanta" << "sorvanta";
    QTest::newRow("first character kept, the rest lowered") << "/opt/SorVanta" << "Sorvanta";
    QTest::newRow("cut at the first dot") << "/tmp/Calc.Tool.bin" << "Calc";
}

void tst_TForm1::reportTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ui::applicationTitle(path), title);
}

void tst_TForm1::failuresReachTheReportWithTheTitle()
{
    test::MessageRecorder recorder;
    ui::guarded([] { throw std::runtime_error("Invalid floating point operation"); });
    QCOMPARE(recorder.messages.size(), 1);
    QCOMPARE(recorder.messages.front().text, QStringLiteral("Invalid floating point operation."));
    QCOMPARE(recorder.messages.front().title, QStringLiteral("tst_tform1"));
}

void tst_TForm1::webLink()
{
    test::MessageRecorder recorder;
    test::Window window;
    QList<QUrl> opened;
    bool starts = true;
    window.form.setUrlOpener([&](const QUrl &url) {
        opened << url;
        return starts;
    });
    QCOMPARE(window.form.WWW->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(window.form.WWW, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl(window.form.WWW->text())});
    QVERIFY(opened.front().scheme().startsWith(u"http"));
    QVERIFY(recorder.messages.isEmpty());

    starts = false;
    QTest::mouseClick(window.form.WWW, Qt::LeftButton);
    QCOMPARE(recorder.texts(), QStringList{QStringLiteral("Error run browser !")});
    QCOMPARE(recorder.messages.front().kind, ui::MessageKind::Plain);

    // Only web addresses are handed to the desktop.
    window.form.WWW->setText(QStringLiteral("file:///etc/passwd"));
    QTest::mouseClick(window.form.WWW, Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(recorder.messages.size(), 2);
}

void tst_TForm1::localeChangeSwitchesTheSeparator()
{
    test::Window window;
    {
        test::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        test::announceLocaleChange(window.form);
        QCOMPARE(window.form.decimalSeparator(), ',');
        QCOMPARE(window.grid(0, 1), QStringLiteral("1,25"));
        QCOMPARE(window.gridV(0, 4), QStringLiteral("1,9531"));
        QTest::mouseClick(window.form.Button1, Qt::LeftButton);
        QCOMPARE(window.form.Label7->text(), QStringLiteral("39,0625"));
    }
    test::announceLocaleChange(window.form);
    QCOMPARE(window.form.decimalSeparator(), '.');
    QCOMPARE(window.grid(0, 1), QStringLiteral("1.25"));
}

void tst_TForm1::onlyTheHeightFollowsADrag()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    QCOMPARE(form.size(), QSize(512, 445));
    QCOMPARE(form.GridV->geometry(), QRect(232, 128, 277, 313));
    form.resize(800, 600);
    QCOMPARE(form.size(), QSize(512, 600));
    QCOMPARE(form.Grid->geometry(), QRect(0, 0, 225, 600));
    QCOMPARE(form.GridV->geometry(), QRect(232, 128, 277, 468));
}

void tst_TForm1::largeFiguresShowWhole()
{
    test::Window window;
    ui::TForm1 &form = window.form;
    window.retype(form.Summ, QStringLiteral("1000000000"));
    window.leave();
    QCOMPARE(form.Summ->text(), QStringLiteral("1000000000"));
    QVERIFY(form.Summ->fontMetrics().horizontalAdvance(form.Summ->text()) < form.Summ->width() - 16);
    QCOMPARE(form.Summ->geometry().right(), 408); // it grows to the left
    QCOMPARE(form.Label7->text(), QStringLiteral("1.95313E0009"));
    QVERIFY(form.Label7->fontMetrics().horizontalAdvance(form.Label7->text()) <= form.Label7->width());
    QVERIFY(form.Label7->geometry().right() < 508);
    QVERIFY(form.Label7->x() > form.Summ->geometry().right());
    QVERIFY(form.Summ->x() > form.Button1->geometry().right());
    window.retype(form.Summ, QStringLiteral("20"));
    QCOMPARE(form.Label7->text(), QStringLiteral("39.0625"));
    QCOMPARE(form.Label7->width(), 75);
}

QTEST_MAIN(tst_TForm1)
#include "tst_TForm1.moc"
