// The main window through its controls: start-up (and a damaged or unwritable log refused),
// the UTC clock, the Enter flow, the check before Save, the saved row, score and panels, band
// and mode with their report lists.
#include "AppFixture.h"
#include "DamagedLog.h"
#include "FileSizeLimit.h"
#include "Log.h"
#include "LogDate.h"
#include "MMVARI.h"
#include "QsoSearchModel.h"
#include "QsoStore.h"
#include "QsoTableModel.h"
#include "StoreError.h"

#include <QComboBox>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStyleOptionViewItem>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimeZone>

namespace {

// Every entry of a combo box in order, so whole report lists can be compared.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

QStringList panels(TForm1 *f)
{
    // The four status panel texts in order: QSO, Score, Heard, Worked.
    return {f->StatusPanel[0]->text(), f->StatusPanel[1]->text(), f->StatusPanel[2]->text(), f->StatusPanel[3]->text()};
}

void seed(const AppFixture &fx, const QList<QStringList> &rows)
{
    // Each row is {call1, call2, band, mode, optional nr2}. r.value(4) gives an empty nr2 for a
    // four-element row, and nr1 is always "1". The store goes out of scope before the app opens
    // the file.
    QsoStore store(fx.file(QsoStore::defaultFileName()));
    for (const QStringList &r : rows) {
        QsoRecord q;
        q.call1 = r[0];
        q.call2 = r[1];
        q.QSOBand = r[2];
        q.mode = r[3];
        q.nr2 = r.value(4);
        q.nr1 = "1";
        store.append(q);
    }
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;
    TForm1 *f = nullptr;

    // Waits only until the window is exposed, not until it is active. Tests that use it therefore
    // check f->focusWidget, the window's own focus widget, rather than QApplication::focusWidget.
    void startShown(const QList<QStringList> &rows = {})
    {
        seed(*fx, rows);
        f = fx->start().Form1;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    }

private slots:
    void init() { fx = std::make_unique<AppFixture>(); }
    void cleanup()
    {
        fx.reset();
        f = nullptr;
    }

    void firstDisplay()
    {
        startShown();
        QCOMPARE(f->windowTitle(), QString("ORVO Contest Logger v1.1"));
        QCOMPARE(panels(f), (QStringList{"QSO 0", "Score 0", "Heard 0", "Worked 0"}));
        QCOMPARE(f->lbBand->text(), QString("14"));
        QCOMPARE(f->lbMode->text(), QString("CW"));
        QCOMPARE(f->ComboBox1->currentText(), QString("599"));
        // ComboBox2 starts with the CW list of five reports, 599 down to 559.
        QCOMPARE(items(f->ComboBox2), (QStringList{"599", "589", "579", "569", "559"}));
        QCOMPARE(f->focusWidget(), f->Edit1);
    }

    void newestRowSelectedAndScoreCounted()
    {
        startShown({{"UA1AAA", "UA2BBB", "14", "CW", "001"}, {"UA1CCC", "UA2DDD", "14", "CW", ""}});
        // Two seeded contacts on 14 CW give "Score 4", and the newer of the two (row 1) is
        // current.
        QCOMPARE(panels(f), (QStringList{"QSO 2", "Score 4", "Heard 0", "Worked 0"}));
        QCOMPARE(fx->contest().store().currentRow(), 1);
    }

    // Whole values in both grids at the default font: the date, the time, calls of 13
    // characters, the longest mode, four-digit numbers, row numbers to 99,999; the window keeps
    // its size and holds the grids; the date label fits its group.
    void textsAreWhole()
    {
        {
            // One contact with the widest values the grids must show whole: a 13-character call in
            // each call field, QPSK250, four-digit numbers, and a late date and time.
            QsoStore store(fx->file(QsoStore::defaultFileName()));
            QsoRecord q;
            q.data = "2026-12-28";
            q.time = "23:59";
            q.QSOBand = "3.5";
            q.call1 = "DL/UA9ABC/QRP";
            q.call2 = "RA3ABC/MM/QRP";
            q.mode = "QPSK250";
            q.rst1 = q.rst2 = "599";
            q.nr1 = q.nr2 = "8888";
            store.append(q);
        }
        startShown();
        // Typing the worked call puts the contact into the search grid, so both grids have a row 0
        // to measure.
        QTest::keyClicks(f->Edit1, "RA3ABC/MM/QRP");   // found as the worked call, on any band
        QCOMPARE(fx->contest().store().search().rowCount(), 1);
        for (QTableView *grid : {f->DBGridEh1, f->DBGridEh2}) {
            QStyleOptionViewItem option;
            option.initFrom(grid);
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const QModelIndex cell = grid->model()->index(0, c);
                // Each column must be wider than its delegate's size hint for row 0 and at least
                // as wide as its header's hint. The failure message gives the text, the width and
                // the needed width.
                const int needed = grid->itemDelegateForIndex(cell)->sizeHint(option, cell).width();
                QVERIFY2(grid->columnWidth(c) > needed, qPrintable(cell.data().toString() + QString(" %1 %2").arg(grid->columnWidth(c)).arg(needed)));
                QVERIFY(grid->columnWidth(c) >= grid->horizontalHeader()->sectionSizeHint(c));
            }
            // A scroll bar maximum of 0 means all columns fit without horizontal scrolling.
            QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
            const QFontMetrics rowNumbers(grid->verticalHeader()->font());
            QVERIFY(grid->verticalHeader()->width() > rowNumbers.horizontalAdvance("99999"));
            QVERIFY(f->centralWidget()->rect().contains(grid->geometry()));
        }
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(f->minimumSize(), f->maximumSize());
        // The date in the locale's form inside its group.
        f->Timer1Timer();
        QCOMPARE(f->lbDate->text(), logdate::toDisplay(fx->contest().now().toUTC().date()));
        QVERIFY(f->lbDate->geometry().right() < f->lbDate->parentWidget()->width() - 4);
    }

    void clockAndSaveTakeOneUtcMoment()
    {
        // The clock is set before show, and lbTime still shows its design text because no tick has
        // run yet.
        f = fx->start().Form1;
        // 02:30:15 on 13 December in Moscow (UTC+3) is 23:30:15 UTC on the 12th.
        fx->contest().setClock([] { return QDateTime(QDate(2026, 12, 13), QTime(2, 30, 15), QTimeZone(3 * 3600)); });
        QCOMPARE(f->lbTime->text(), QString("00:00:00"));   // the design text until the first tick
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // One tick converts the clock to UTC. Example: 02:30:15 at UTC+3 becomes 23:30:15, and the
        // date moves back to 12 December.
        f->Timer1Timer();
        QCOMPARE(f->lbTime->text(), QString("23:30:15"));
        QCOMPARE(f->lbDate->text(), logdate::toDisplay(QDate(2026, 12, 12)));
        QCOMPARE(f->lbTime->palette().color(QPalette::WindowText), QColor(0, 0, 128));

        f->Edit1->setText("UA1AAA");
        f->Edit3->setText("1");
        f->Edit2->setText("UA2BBB");
        f->Button1->click();
        // The saved record uses the same UTC moment, in the date form 2026-12-12 and with the time
        // cut to minutes, 23:30. The grid shows that date in the display form.
        const QsoRecord r = fx->contest().store().table().record(0);
        QCOMPARE(r.data, QString("2026-12-12"));
        QCOMPARE(r.time, QString("23:30"));
        QCOMPARE(f->DBGridEh1->model()->index(0, 0).data().toString(), logdate::toDisplay(QDate(2026, 12, 12)));
    }

    void startUpRefusesADamagedLog()
    {
        const QString log = fx->file(QsoStore::defaultFileName());
        QFile::remove(log);
        // Builds a log and garbles the root page of the qso_nr2 index. Start must throw
        // StoreError, and f stays null.
        damagedlog::make(log);
        damagedlog::garble(log, damagedlog::indexRoot(log, "qso_nr2").number);
        try {
            fx->start();
            QFAIL("started with a damaged log");
        } catch (const StoreError &e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.contains("orvocontestlog.mdb in " + QDir::toNativeSeparators(fx->folder())), qPrintable(message));
            // The message must name the file and folder, say the data is most likely intact, and
            // give the repair command.
            QVERIFY2(message.contains("most likely intact") && message.contains("orvo --repair-log"), qPrintable(message));
        }
    }

    void startUpRefusesALogThatCannotBeWritten()
    {
        // SQLite's journal cannot grow past a few bytes, as on a full disk: root passes every
        // permission check, so this is how the test makes the log unwritable.
        const QByteArray before = damagedlog::contents(fx->file(QsoStore::defaultFileName()));
        try {
            // The limit lives only inside the try block, so the byte comparison below runs after
            // it has been lifted.
            FileSizeLimit limit(100);
            fx->start();
            QFAIL("started with a log that cannot be written");
        } catch (const StoreError &e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.startsWith("Cannot write to the log orvocontestlog.mdb in "
                                        + QDir::toNativeSeparators(fx->folder())),
                     qPrintable(message));
        }
        // A refused start must leave the log byte for byte as it was.
        QCOMPARE(damagedlog::contents(fx->file(QsoStore::defaultFileName())), before);
    }

    void startUpRefusesAMissingLog()
    {
        QFile::remove(fx->file(QsoStore::defaultFileName()));
        try {
            fx->start();
            QFAIL("started without a log");
        } catch (const StoreError &e) {
            QVERIFY(QString(e.what()).contains(fx->folder()));
        }
        // A refused start must not create the missing log.
        QVERIFY(!QFile::exists(fx->file(QsoStore::defaultFileName())));
    }

    void enterWalksTheFieldsAndSaves()
    {
        startShown();
        // btn15 selects 21, the band the saved record must carry.
        f->btn15->click();
        QTest::keyClicks(f->Edit1, "ua1abc");
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QCOMPARE(f->focusWidget(), f->Edit3);
        // The number is typed with blanks around it and stored as "001", and the lower-case calls
        // are stored in upper case.
        QTest::keyClicks(f->Edit3, " 001 ");
        QTest::keyClick(f->Edit3, Qt::Key_Return);
        QCOMPARE(f->focusWidget(), f->Edit2);
        QTest::keyClicks(f->Edit2, "ua2xyz");
        QTest::keyClick(f->Edit2, Qt::Key_Return);
        QCOMPARE(f->focusWidget(), f->Edit4);
        f->ComboBox1->setCurrentText("579");
        // The clock is set just before the saving Enter, so the date and time come from the moment
        // of the save: 07:11:59 is stored as 07:11.
        fx->contest().setClock([] { return QDateTime(QDate(2008, 9, 23), QTime(7, 11, 59), Qt::UTC); });
        QTest::keyClick(f->Edit4, Qt::Key_Return);

        QCOMPARE(fx->contest().store().recordCount(), 1);
        const QsoRecord r = fx->contest().store().table().record(0);
        QCOMPARE(r.call1, QString("UA1ABC"));
        QCOMPARE(r.nr1, QString("001"));
        QCOMPARE(r.call2, QString("UA2XYZ"));
        // Edit4 was left empty, so nr2 is empty. rst1 is the 579 chosen in ComboBox1, and rst2 the
        // default 599.
        QCOMPARE(r.nr2, QString());
        QCOMPARE(r.rst1, QString("579"));
        QCOMPARE(r.rst2, QString("599"));
        QCOMPARE(r.QSOBand, QString("21"));
        QCOMPARE(r.mode, QString("CW"));
        QCOMPARE(r.data, QString("2008-09-23"));
        QCOMPARE(r.time, QString("07:11"));
        QCOMPARE(panels(f), (QStringList{"QSO 1", "Score 1", "Heard 0", "Worked 0"}));
        for (QLineEdit *e : {f->Edit1, f->Edit2, f->Edit3, f->Edit4})
            QVERIFY(e->text().isEmpty());
        // After the save, the chosen report stays, the fields are empty, focus is back in Edit1,
        // and the new row is current.
        QCOMPARE(f->ComboBox1->currentText(), QString("579"));
        QCOMPARE(f->focusWidget(), f->Edit1);
        QCOMPARE(fx->contest().store().currentRow(), 0);

        f->Edit1->setText("UA1DEF");
        f->Edit3->setText("2");
        f->Edit2->setText("UA2DEF");
        f->Edit4->setText("7");
        f->Button1->click();
        // A second contact, this time with a worked number, raises the score to 4, the same as the
        // two seeded contacts in newestRowSelectedAndScoreCounted.
        QCOMPARE(f->StatusPanel[1]->text(), QString("Score 4"));
        QCOMPARE(fx->contest().store().currentRow(), 1);
    }

    void checkBeforeSave_data()
    {
        // In each row something required is missing. "focus" names the field that must receive the
        // cursor, the first missing one in the order Edit1, Edit3, Edit2. The worked number in
        // Edit4 may stay empty, and blanks alone count as empty.
        QTest::addColumn<QString>("heard");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("worked");
        QTest::addColumn<QString>("focus");
        QTest::newRow("heard call empty") << "" << "1" << "UA2B" << "Edit1";
        QTest::newRow("number and worked empty") << "UA1A" << "" << "" << "Edit3";
        QTest::newRow("worked empty") << "UA1A" << "1" << "" << "Edit2";
        QTest::newRow("blanks only") << "   " << "1" << "UA2B" << "Edit1";
    }
    void checkBeforeSave()
    {
        QFETCH(QString, heard);
        QFETCH(QString, number);
        QFETCH(QString, worked);
        QFETCH(QString, focus);
        startShown();
        f->Edit1->setText(heard);
        f->Edit3->setText(number);
        f->Edit2->setText(worked);
        MessageBoxAnswer answer;
        // Enter in Edit4 tries the save directly, whatever was typed before.
        QTest::keyClick(f->Edit4, Qt::Key_Return);
        QVERIFY(answer.answered());
        QCOMPARE(answer.text(), QString("Please check all values."));
        QCOMPARE(f->focusWidget()->objectName(), focus);
        QCOMPARE(fx->contest().store().recordCount(), 0);
        // The refused save must leave the heard call exactly as entered, blanks included.
        QCOMPARE(f->Edit1->text(), heard);
    }

    void storeErrorOnSaveKeepsEverything()
    {
        startShown();
        // Another program holds the log locked for writing.
        auto db = QSqlDatabase::addDatabase("QSQLITE", "locker");
        db.setDatabaseName(fx->file(QsoStore::defaultFileName()));
        QVERIFY(db.open());
        QSqlQuery lock(db);
        // BEGIN IMMEDIATE takes SQLite's write lock, so the application's insert fails while its
        // reads still work.
        QVERIFY(lock.exec("BEGIN IMMEDIATE"));   // readers may go on, writers wait
        f->Edit1->setText("UA1AAA");
        f->Edit3->setText("1");
        f->Edit2->setText("UA2BBB");
        MessageBoxAnswer answer;
        f->Button1->click();
        QVERIFY(answer.answered());
        QVERIFY2(answer.text().contains("locked"), qPrintable(answer.text()));
        // A failed save keeps the typed fields, the QSO count and the stored rows unchanged.
        QCOMPARE(f->Edit1->text(), QString("UA1AAA"));
        QCOMPARE(f->StatusPanel[0]->text(), QString("QSO 0"));
        QCOMPARE(fx->contest().store().recordCount(), 0);
        lock.exec("ROLLBACK");
        db.close();
        // The handle is dropped before removeDatabase, because Qt warns when a QSqlDatabase still
        // refers to a connection that is being removed.
        db = {};
        QSqlDatabase::removeDatabase("locker");
    }

    void clearEmptiesTheFields()
    {
        startShown();
        for (QLineEdit *e : {f->Edit1, f->Edit2, f->Edit3, f->Edit4})
            e->setText("X1");
        f->ComboBox2->setCurrentText("55");
        f->Button2->click();
        for (QLineEdit *e : {f->Edit1, f->Edit2, f->Edit3, f->Edit4})
            QVERIFY(e->text().isEmpty());
        // Clear empties only the four line edits. The chosen report stays.
        QCOMPARE(f->ComboBox2->currentText(), QString("55"));
        QCOMPARE(f->focusWidget(), f->Edit1);
    }

    void cyrillicLayoutTypesLatin()
    {
        startShown();
        // What a Russian keyboard layout delivers: key events carrying Cyrillic text.
        for (const QChar c : QString::fromUtf8("гф1чня")) {
            // The key code is 0 and only the text is Cyrillic, so the conversion must work from
            // the text. "гф1чня" must become "UA1XYZ".
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f->Edit1, &press);
        }
        QCOMPARE(f->Edit1->text(), QString("UA1XYZ"));
        // Text set in code is converted and upper-cased too.
        f->Edit2->setText(QString::fromUtf8("dl/ГФ1"));
        QCOMPARE(f->Edit2->text(), QString("DL/UA1"));
        // The US "/" key gives "." on the Russian layout: a call field takes it as "/".
        f->Edit1->clear();
        for (const QChar c : QString::fromUtf8("гф3ффф.з")) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f->Edit1, &press);
        }
        // "." becomes "/" and "з" becomes "P", giving UA3AAA/P.
        QCOMPARE(f->Edit1->text(), QString("UA3AAA/P"));
    }

    void modeButtonsLoadTheReportLists()
    {
        // Three reports are written before start. SSB must load them into both combo boxes in file
        // order, with the first selected.
        fx->writeFile("rst59.dat", "59\n57\n55\n");
        startShown();
        f->btnSSB->click();
        QCOMPARE(f->lbMode->text(), QString("SSB"));
        QCOMPARE(items(f->ComboBox1), (QStringList{"59", "57", "55"}));
        QCOMPARE(items(f->ComboBox2), (QStringList{"59", "57", "55"}));
        QCOMPARE(f->ComboBox1->currentText(), QString("59"));
        QCOMPARE(f->ComboBox2->currentText(), QString("59"));
        f->btnCW->click();
        QCOMPARE(f->lbMode->text(), QString("CW"));
        QCOMPARE(f->ComboBox2->currentText(), QString("599"));
        // CW brings back the built-in list, headed by 599.
        QCOMPARE(items(f->ComboBox1).first(), QString("599"));
    }

    void digiPopup()
    {
        startShown();
        f->btnSSB->click();
        f->ComboBox1->setCurrentText("57");
        f->btnDIGI->click();
        QTRY_VERIFY(f->mnuModes->isVisible());
        // Escape closes the menu without a choice. The mode, the chosen 57 and the SSB list in
        // ComboBox2 must all stay.
        QTest::keyClick(f->mnuModes, Qt::Key_Escape);
        QTRY_VERIFY(!f->mnuModes->isVisible());
        // A menu closed without a choice changes nothing.
        QCOMPARE(f->lbMode->text(), QString("SSB"));
        QCOMPARE(f->ComboBox1->currentText(), QString("57"));
        QCOMPARE(items(f->ComboBox2).first(), QString("59"));
        f->btnDIGI->click();
        // Picking BPSK63 sets the mode and puts 599 into both reports, and the saved record
        // carries BPSK63.
        f->BPSK631->trigger();
        QCOMPARE(f->lbMode->text(), QString("BPSK63"));
        QCOMPARE(f->ComboBox1->currentText(), QString("599"));
        QCOMPARE(f->ComboBox2->currentText(), QString("599"));
        f->Edit1->setText("UA1AAA");
        f->Edit3->setText("1");
        f->Edit2->setText("UA2BBB");
        f->Button1->click();
        QCOMPARE(fx->contest().store().table().record(0).mode, QString("BPSK63"));
    }

    void bandButtonsSetTheDecoderBandToo()
    {
        startShown();
        f->btn15->click();
        QCOMPARE(f->lbBand->text(), QString("21"));
        // A band button also sets ComboBox1 of Form4, as the Alt keys do in tst_EntryKeys.
        QCOMPARE(fx->forms().Form4->ComboBox1->currentText(), QString("21"));
        f->btn160->click();
        QCOMPARE(f->lbBand->text(), QString("1.8"));
    }

    void missingReportListIsReported()
    {
        // Without rst59.dat, SSB reports the folder in its message. The mode still changes, but
        // the reports stay the five-entry CW list with 599 selected.
        QFile::remove(fx->file("rst59.dat"));
        startShown();
        MessageBoxAnswer answer;
        f->btnSSB->click();
        QVERIFY(answer.answered());
        QVERIFY(answer.text().startsWith("Cannot open file " + fx->folder()));
        QCOMPARE(f->lbMode->text(), QString("SSB"));
        QCOMPARE(f->ComboBox1->currentText(), QString("599"));
        QCOMPARE(items(f->ComboBox1).size(), 5);
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_MainWindow.moc"
