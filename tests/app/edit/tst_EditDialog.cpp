// The edit dialog on the log's current row: opening it, what "OK", "Отмена" and the close box
// do to the row, the mode box and the reports, following the grid, refused input.
#include "AppFixture.h"
#include "Edit.h"
#include "Log.h"
#include "LogDate.h"
#include "LogRows.h"
#include "QsoStore.h"
#include "QsoTableModel.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

namespace {

// Item texts of a combo box in list order, for comparing the dialog's fixed lists.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The line edit the operator types into: the field itself or the box's edit.
QLineEdit *typingField(QWidget *field)
{
    if (auto *box = qobject_cast<QComboBox *>(field))
        return box->lineEdit();
    return qobject_cast<QLineEdit *>(field);
}

// Clears the field as an operator would, by selecting all and pressing Delete, then types the new
// text; focus comes first so that the key events reach the edit.
void retype(QWidget *field, const QString &text)
{
    QLineEdit *edit = typingField(field);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // Key by key with the typed character, as a keyboard with any layout delivers it.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Two passes of event processing also let events posted while the first batch was being handled
// run, such as the dialog following a new current row.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Renames table qso from another connection, so that the logger's next write fails.
void renameTable(const AppFixture &fx, const QString &from, const QString &to)
{
    {
        // A separate named connection leaves the logger's own connection open; the inner block
        // destroys db and the query before removeDatabase, which Qt needs so that no handle to the
        // connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "renamer");
        db.setDatabaseName(fx.file(QsoStore::defaultFileName()));
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(QString("ALTER TABLE %1 RENAME TO %2").arg(from, to)));
    }
    QSqlDatabase::removeDatabase("renamer");
}

} // namespace

// Each test starts the application on seeded rows and drives the log window f and the edit dialog
// d through their widgets and actions.
class EditDialogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;
    TForm1 *f = nullptr;
    TForm2 *d = nullptr;

    void start(const QList<QsoRecord> &rows)
    {
        seed(*fx, rows);
        Forms &forms = fx->start();
        f = forms.Form1;
        d = forms.Form2;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    }

    void startWithThree()
    {
        start({contact("UA1AAA", "UA2AAA"), contact("UA1BBB", "UA2BBB"), contact("UA1CCC", "UA2CCC")});
    }

    // Makes the row current, then opens the dialog through E1 (the grid menu's Edit), so the
    // dialog shows that row.
    void openOn(int row)
    {
        fx->contest().store().setCurrentRow(row);
        f->E1->trigger();
        QVERIFY(d->isVisible());
    }

    // Clicks the center of the row's first cell in the grid's viewport, then settles so that the
    // dialog has followed the new current row.
    void clickGridRow(int row)
    {
        const QRect cell = f->DBGridEh1->visualRect(fx->contest().store().table().index(row, 0));
        QTest::mouseClick(f->DBGridEh1->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
    }

    // "OK" clicks BitBtn1, "Отмена" clicks BitBtn2, and any other text closes the window directly,
    // as the close box does.
    void close(const QString &how)
    {
        if (how == "OK")
            d->BitBtn1->click();
        else if (how == "Отмена")
            d->BitBtn2->click();
        else
            d->close();
    }

private slots:
    void init() { fx = std::make_unique<AppFixture>(); }
    void cleanup()
    {
        fx.reset();
        f = nullptr;
        d = nullptr;
    }

    // Both ways of opening must show row 1 in a non-modal dialog.
    void opensWithoutBlockingOnTheChosenRow_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("double-click on the grid") << true;
        QTest::newRow("Edit in the grid's menu") << false;
    }
    void opensWithoutBlockingOnTheChosenRow()
    {
        QFETCH(bool, doubleClick);
        startWithThree();
        if (doubleClick) {
            // A cell in row 1 (column 3), away from the row that is current at start.
            const QRect cell = f->DBGridEh1->visualRect(fx->contest().store().table().index(1, 3));
            // The press of a double-click comes first and chooses the row.
            QTest::mouseClick(f->DBGridEh1->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(f->DBGridEh1->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            fx->contest().store().setCurrentRow(1);
            f->E1->trigger();
        }
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowTitle(), QString("Edit"));
        // NonModal and no active modal widget show that opening returned without starting a modal
        // event loop.
        QCOMPARE(d->windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(d->shownRow(), 1);
        const QsoRecord r = contact("UA1BBB", "UA2BBB");
        QStringList shown = fields(r);
        // Only the date differs from the stored fields: the dialog shows it in the readable form.
        shown[0] = logdate::toDisplay(QDate(2024, 1, 5));   // the readable form, not the stored one
        QCOMPARE((QStringList{d->DateEdit->text(), d->TimeEdit->text(), d->BandBox->currentText(),
                              d->HeardEdit->text(), d->HeardReportBox->currentText(), d->HeardNumberEdit->text(),
                              d->WorkedEdit->text(), d->WorkedReportBox->currentText(),
                              d->WorkedNumberEdit->text(), d->DBComboBoxEh3->currentText()}),
                 shown);
    }

    void layoutListsAndTabOrder()
    {
        startWithThree();
        openOn(0);
        // Equal minimum and maximum sizes mean that the dialog cannot be resized.
        QCOMPARE(d->size(), QSize(250, 395));
        QCOMPARE(d->minimumSize(), d->maximumSize());
        QCOMPARE(items(d->BandBox), (QStringList{"1.8", "3.5", "7", "14", "21", "28"}));
        QCOMPARE(items(d->DBComboBoxEh3), (QStringList{"CW", "SSB", "RTTY", "BPSK31", "BPSK63", "BPSK125", "QPSK31",
                                                       "QPSK63", "QPSK125", "QPSK250", "MFSK16"}));
        QCOMPARE(items(d->HeardReportBox), (QStringList{"599", "589", "579", "569", "559"}));
        QCOMPARE(items(d->WorkedReportBox), items(d->HeardReportBox));
        QVERIFY(d->HeardEdit->font().pixelSize() > d->HeardNumberEdit->font().pixelSize());
        QVERIFY(d->HeardNumberEdit->font().bold());

        // Focus starts on HeardNumberEdit, and Tab runs through the reports, the worked fields,
        // date, time, mode and the buttons, then wraps to BandBox and HeardEdit.
        const QList<QWidget *> order{d->HeardNumberEdit, d->HeardReportBox, d->WorkedEdit, d->WorkedNumberEdit,
                                     d->WorkedReportBox, d->DateEdit, d->TimeEdit, d->DBComboBoxEh3,
                                     d->BitBtn1, d->BitBtn2, d->BandBox, d->HeardEdit};
        QCOMPARE(d->focusWidget(), order.first());
        for (int i = 1; i < order.size(); ++i) {
            QWidget *next = order[i - 1]->nextInFocusChain();
            // Labels take no focus, and an editable box's own line edit belongs to the box.
            while (!(next->focusPolicy() & Qt::TabFocus) || next->parentWidget() == order[i - 1])
                next = next->nextInFocusChain();
            QCOMPARE(next, order[i]);
        }
    }

    // Each row retypes one field, closes one way and names the column and the value expected
    // there. " 12'3 " is stored verbatim, spaces and quote included. The Cyrillic text is stored
    // as the Latin letters on the same keys, upper-cased (г→U, ф→A, ч→X). Отмена and the close box
    // keep "1" and "UA1AAA". "57" is stored although the CW report list holds only 599 to 559. A
    // date typed in either form stores "2023-12-31".
    void closingStoresOrDrops_data()
    {
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("number, OK") << "HeardNumberEdit" << " 12'3 " << "OK" << "nr1" << " 12'3 ";
        QTest::newRow("number, Отмена") << "HeardNumberEdit" << "123" << "Отмена" << "nr1" << "1";
        QTest::newRow("number, close box") << "HeardNumberEdit" << "123" << "close box" << "nr1" << "1";
        QTest::newRow("worked typed in Cyrillic, OK") << "WorkedEdit" << "гф3чнякц" << "OK" << "call2" << "UA3XYZRW";
        QTest::newRow("heard, close box") << "HeardEdit" << "UA9ZZZ" << "close box" << "call1" << "UA1AAA";
        QTest::newRow("time, OK") << "TimeEdit" << "23:59" << "OK" << "time" << "23:59";
        QTest::newRow("band, OK") << "BandBox" << "21" << "OK" << "QSOBand" << "21";
        QTest::newRow("mode QPSK31, OK") << "DBComboBoxEh3" << "QPSK31" << "OK" << "mode" << "QPSK31";
        QTest::newRow("report, OK") << "WorkedReportBox" << "57" << "OK" << "rst2" << "57";
        QTest::newRow("date, OK") << "DateEdit" << logdate::toDisplay(QDate(2023, 12, 31)) << "OK" << "data"
                                  << "2023-12-31";
        QTest::newRow("date typed in the stored form, OK") << "DateEdit" << "2023-12-31" << "OK" << "data"
                                                           << "2023-12-31";
    }
    void closingStoresOrDrops()
    {
        QFETCH(QString, fieldName);
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        startWithThree();
        const QList<QsoRecord> before = storedRows(*fx);
        openOn(0);
        QWidget *field = d->findChild<QWidget *>(fieldName);
        QVERIFY(field);
        retype(field, typed);
        close(how);

        QVERIFY(!d->isVisible());
        QList<QsoRecord> expected = before;
        // Only row 0's named column may differ from before, and every row is compared, so a close
        // writes to no other row.
        expected[0].setField(QsoRecord::fieldIndex(column), stored);
        const QList<QsoRecord> after = storedRows(*fx);
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(fields(after[row]), fields(expected[row]));
        // After a close, whether it wrote or dropped the change, the model row holds no pending
        // modification and matches the stored values.
        QVERIFY(!fx->contest().store().table().isModified(0));
        QCOMPARE(fields(fx->contest().store().table().record(0)), fields(expected[0]));

        // Shown again, the dialog holds what the log holds.
        openOn(0);
        QCOMPARE(fields(fx->contest().store().currentRecord()), fields(expected[0]));
        // The date field shows the readable form of the stored date; other fields show the stored
        // text.
        QCOMPARE(typingField(field)->text(), column == "data" ? logdate::readable(stored) : stored);
    }

    void okWithoutTypingStoresNothing()
    {
        // A row written by other means: a lower-case call, a date in an older log's form, a phone
        // report on SSB.
        QsoRecord r = contact("ua1low", "UA2AAA", "14", "SSB");
        r.data = "05.01.2024";
        r.rst1 = "57";
        start({r});
        openOn(0);
        // The heard call is shown upper-cased, and the phone report 57 is shown as stored.
        QCOMPARE(d->HeardEdit->text(), QString("UA1LOW"));
        QCOMPARE(d->HeardReportBox->currentText(), QString("57"));
        d->BitBtn1->click();
        QVERIFY(!d->isVisible());
        // OK without typing writes nothing back, so the lower-case call and the older date form
        // survive.
        QCOMPARE(fields(storedRows(*fx).at(0)), fields(r));
    }

    // Between CW-like modes and SSB, both reports reset to the new list's first item (59 or 599).
    // CW to BPSK31 stays on the 599 list and keeps 579/569. A typed mode outside the list keeps
    // the reports. With Отмена the reset never reaches the store, which keeps CW, 579 and 569.
    void modeChangeResetsTheReports_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("stored");     // mode, rst1, rst2
        QTest::addColumn<QString>("firstItem");      // of the report lists afterwards
        QTest::newRow("CW to SSB, OK") << "CW" << "SSB" << "OK" << QStringList{"SSB", "59", "59"} << "59";
        QTest::newRow("CW to SSB, Отмена") << "CW" << "SSB" << "Отмена" << QStringList{"CW", "579", "569"} << "59";
        QTest::newRow("CW to SSB by the arrow key") << "CW" << "down" << "OK" << QStringList{"SSB", "59", "59"} << "59";
        QTest::newRow("SSB to RTTY") << "SSB" << "RTTY" << "OK" << QStringList{"RTTY", "599", "599"} << "599";
        QTest::newRow("SSB to CW") << "SSB" << "CW" << "OK" << QStringList{"CW", "599", "599"} << "599";
        QTest::newRow("CW to BPSK31 keeps the reports") << "CW" << "BPSK31" << "OK"
                                                       << QStringList{"BPSK31", "579", "569"} << "599";
        QTest::newRow("anything typed keeps the reports") << "CW" << "FT8" << "Отмена"
                                                          << QStringList{"CW", "579", "569"} << "599";
    }
    void modeChangeResetsTheReports()
    {
        QFETCH(QString, mode);
        QFETCH(QString, chosen);
        QFETCH(QString, how);
        QFETCH(QStringList, stored);
        QFETCH(QString, firstItem);
        QsoRecord r = contact("UA1AAA", "UA2AAA", "14", mode);
        r.rst1 = "579";
        r.rst2 = "569";
        start({r});
        openOn(0);
        // Showing the row is no change of mode.
        QCOMPARE(d->HeardReportBox->currentText(), QString("579"));
        // Down moves the mode box from CW to the next item, SSB.
        if (chosen == "down") {
            d->DBComboBoxEh3->setFocus();
            QTest::keyClick(d->DBComboBoxEh3, Qt::Key_Down);
        } else {
            retype(d->DBComboBoxEh3, chosen);
        }
        // The first item of each report list shows which list the mode change loaded.
        QCOMPARE(d->HeardReportBox->itemText(0), firstItem);
        QCOMPARE(d->WorkedReportBox->itemText(0), firstItem);
        close(how);
        const QsoRecord after = storedRows(*fx).at(0);
        QCOMPARE((QStringList{after.mode, after.rst1, after.rst2}), stored);
    }

    // With rst59.dat removed, the switch to SSB cannot load the 59 list: a "Cannot open file"
    // message appears, and both boxes keep the 599 list and their values.
    void missingReportListKeepsTheBoxes()
    {
        start({contact("UA1AAA", "UA2AAA")});
        QFile::remove(fx->file("rst59.dat"));
        openOn(0);
        MessageBoxAnswer answer;
        // Pasted, so that the mode changes once (typed, the box completes "S" to "SSB" at once).
        d->DBComboBoxEh3->lineEdit()->selectAll();
        d->DBComboBoxEh3->lineEdit()->insert("SSB");
        QVERIFY(answer.answered());
        QVERIFY(answer.text().startsWith("Cannot open file"));
        QCOMPARE(items(d->HeardReportBox), (QStringList{"599", "589", "579", "569", "559"}));
        QCOMPARE(d->WorkedReportBox->currentText(), QString("599"));
    }

    // Up moves from 14 to the previous item, 7. After OK, clicking btn40 and typing the call makes
    // the heard search find the edited row, so the stored "7" matches the band that the search
    // uses.
    void bandSevenIsFoundAfterAnEdit()
    {
        start({contact("UA1AAA", "UA2AAA", "14")});
        openOn(0);
        d->BandBox->setFocus();
        QTest::keyClick(d->BandBox, Qt::Key_Up);
        QCOMPARE(d->BandBox->currentText(), QString("7"));
        d->BitBtn1->click();
        QCOMPARE(storedRows(*fx).at(0).QSOBand, QString("7"));

        f->btn40->click();
        f->Edit1->setText("UA1AAA");
        QCOMPARE(f->StatusPanel[2]->text(), QString("Heard 1"));
    }

    // A click on the grid and a current row set in code both move the dialog to that row.
    void followsTheGrid()
    {
        startWithThree();
        openOn(0);
        clickGridRow(2);
        QCOMPARE(fx->contest().store().currentRow(), 2);
        QCOMPARE(d->shownRow(), 2);
        QCOMPARE(d->HeardEdit->text(), QString("UA1CCC"));
        fx->contest().store().setCurrentRow(1);
        settle();
        QCOMPARE(d->WorkedEdit->text(), QString("UA2BBB"));
    }

    // Typing not yet confirmed is written to the old row when another row is chosen; the dialog
    // stays open and shows the new row's values.
    void changeIsStoredWhenAnotherRowIsChosen()
    {
        startWithThree();
        openOn(0);
        retype(d->HeardNumberEdit, "55");
        clickGridRow(1);
        QCOMPARE(storedRows(*fx).at(0).nr1, QString("55"));
        QCOMPARE(d->HeardEdit->text(), QString("UA1BBB"));
        QCOMPARE(d->HeardNumberEdit->text(), QString("1"));
        QVERIFY(d->isVisible());
    }

    // A date that cannot be read is refused both on OK and when another row is chosen.
    void badDateIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byOk");
        QTest::newRow("no date, OK") << "yesterday" << true;
        QTest::newRow("no such day, OK") << "32.13.2024" << true;
        QTest::newRow("empty, OK") << "" << true;
        QTest::newRow("no date, another row") << "yesterday" << false;
    }
    void badDateIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byOk);
        startWithThree();
        const QList<QsoRecord> before = storedRows(*fx);
        openOn(0);
        retype(d->DateEdit, typed);
        retype(d->HeardNumberEdit, "42");
        {
            MessageBoxAnswer answer;
            if (byOk)
                d->BitBtn1->click();
            else
                clickGridRow(2);
            // QTRY_VERIFY polls with event processing until the box has been answered, within its
            // timeout.
            QTRY_VERIFY(answer.answered());
            QVERIFY2(answer.text().contains("is not a date in the form " + logdate::displayForm()), qPrintable(answer.text()));
        }
        settle();
        QVERIFY(d->isVisible());
        // The refusal keeps row 0 current even after the click on row 2, keeps both typed texts
        // and leaves the stored row untouched.
        QCOMPARE(fx->contest().store().currentRow(), 0);
        QCOMPARE(d->DateEdit->text(), typed);
        QCOMPARE(d->HeardNumberEdit->text(), QString("42"));
        QCOMPARE(fields(storedRows(*fx).at(0)), fields(before.at(0)));

        // Отмена then drops the refused change, and reopening shows the stored date in readable
        // form.
        d->BitBtn2->click();
        QCOMPARE(fields(storedRows(*fx).at(0)), fields(before.at(0)));
        openOn(0);
        QCOMPARE(d->DateEdit->text(), logdate::readable(before.at(0).data));
    }

    // Time must be two-digit hours and minutes without seconds (25:99, 23:60, 7:05, 07:05:00 and
    // an empty field are refused), the band must be in the list (99, " 7"), and the mode must be
    // in the list. The message starts with the field's name and the quoted text.
    void badFieldsAreRefused()
    {
        // One dialog for every case: each is refused, then dropped with "Отмена".
        const struct {
            const char *field;
            QString typed;
            QString named;   // the start of the message
        } cases[] = {
            {"TimeEdit", "25:99", "Time: \"25:99\""}, {"TimeEdit", "23:60", "Time: "},
            {"TimeEdit", "7:05", "Time: "},            {"TimeEdit", "07:05:00", "Time: "},
            {"TimeEdit", "", "Time: "},                {"BandBox", "99", "Band: \"99\""},
            {"BandBox", " 7", "Band: "},               {"DBComboBoxEh3", "25:99", "Mode: \"25:99\""},
            {"DBComboBoxEh3", "FT8", "Mode: \"FT8\""},
        };
        startWithThree();
        const QList<QsoRecord> before = storedRows(*fx);
        for (const auto &c : cases) {
            // Reopening on row 0 loads the stored values again, so each case starts from the
            // unchanged row.
            openOn(0);
            auto *field = d->findChild<QWidget *>(c.field);
            QVERIFY(field);
            retype(field, c.typed);
            {
                MessageBoxAnswer answer;
                d->BitBtn1->click();
                QTRY_VERIFY(answer.answered());
                QVERIFY2(answer.text().startsWith(c.named), qPrintable(c.typed + ": " + answer.text()));
            }
            QVERIFY(d->isVisible());
            QCOMPARE(fields(storedRows(*fx).at(0)), fields(before.at(0)));
            d->BitBtn2->click();
            QCOMPARE(fields(storedRows(*fx).at(0)), fields(before.at(0)));
        }
    }

    // Values outside the lists that are not retyped are kept as stored: band " 7", mode BPSK45 and
    // time "7:05" survive while only nr1 becomes "42".
    void storedTextsOutsideTheTablesStay()
    {
        // The decoder window logs modes of its own; an old log may hold " 7".
        QsoRecord r = contact("UA1AAA", "UA2AAA", " 7", "BPSK45");
        r.time = "7:05";
        start({r});
        openOn(0);
        retype(d->HeardNumberEdit, "42");
        d->BitBtn1->click();
        QVERIFY(!d->isVisible());
        const QsoRecord after = storedRows(*fx).at(0);
        QCOMPARE((QStringList{after.QSOBand, after.mode, after.time, after.nr1}),
                 (QStringList{" 7", "BPSK45", "7:05", "42"}));
    }

    // With the table renamed, OK's write fails. The message names the table, the dialog stays
    // open, the model row stays modified and the empty number stays typed, and the score still
    // counts the old number (9). Renamed back, the same OK writes it and the score falls to 7.
    void storeErrorKeepsTheChangePending()
    {
        startWithThree();
        openOn(0);
        retype(d->WorkedNumberEdit, "");
        renameTable(*fx, "qso", "qso_away");
        {
            MessageBoxAnswer answer;
            d->BitBtn1->click();
            QVERIFY(answer.answered());
            QVERIFY2(answer.text().contains("qso"), qPrintable(answer.text()));
        }
        QVERIFY(d->isVisible());
        QVERIFY(fx->contest().store().table().isModified(0));
        QCOMPARE(d->WorkedNumberEdit->text(), QString());
        QCOMPARE(f->StatusPanel[1]->text(), QString("Score 9"));

        renameTable(*fx, "qso_away", "qso");
        d->BitBtn1->click();
        QVERIFY(!d->isVisible());
        QCOMPARE(storedRows(*fx).at(0).nr2, QString());
        // A contact without a number scores 1 instead of 3.
        QCOMPARE(f->StatusPanel[1]->text(), QString("Score 7"));
    }

    // Deleting the row being edited drops its typed change: the dialog moves to the row that takes
    // index 0 (UA1BBB) with that row's own number, and OK then leaves "1" stored.
    void deletingTheEditedRowDropsItsChange()
    {
        startWithThree();
        openOn(0);
        retype(d->HeardNumberEdit, "77");
        f->D1->trigger();
        settle();
        QCOMPARE(d->shownRow(), 0);
        QCOMPARE(d->HeardEdit->text(), QString("UA1BBB"));
        QCOMPARE(d->HeardNumberEdit->text(), QString("1"));
        d->BitBtn1->click();
        const QList<QsoRecord> after = storedRows(*fx);
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.at(0).nr1, QString("1"));
    }

    // After Delete all, the dialog shows no row (-1), with fields disabled and empty. OK just
    // hides it without a message, and Editor reopens it still disabled.
    void emptyLogLeavesNothingToEdit()
    {
        start({contact("UA1AAA", "UA2AAA")});
        openOn(0);
        {
            MessageBoxAnswer answer(QMessageBox::Yes);
            f->D2->trigger();
            QVERIFY(answer.answered());
        }
        settle();
        QCOMPARE(d->shownRow(), -1);
        QVERIFY(!d->HeardEdit->isEnabled());
        QCOMPARE(d->HeardEdit->text(), QString());
        MessageBoxAnswer noBox;
        d->BitBtn1->click();
        QVERIFY(!d->isVisible());
        QVERIFY(!noBox.answered());

        f->Editor();
        QVERIFY(d->isVisible());
        QVERIFY(!d->DBComboBoxEh3->isEnabled());
    }
};

QTEST_MAIN(EditDialogTest)
#include "tst_EditDialog.moc"
