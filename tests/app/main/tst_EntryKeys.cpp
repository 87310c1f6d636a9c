// The keyboard does it all in the main window: band and mode keys, Esc, Tab that stays in the
// entry, the focus kept where the operator types, the duplicate told in words, Undo delete,
// and the "Keys" box.
#include "AppFixture.h"
#include "Edit.h"
#include "Info.h"
#include "Log.h"
#include "MMVARI.h"
#include "OptionsIni.h"
#include "Setting.h"
#include "QsoStore.h"
#include "QsoTableModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

class EntryKeysTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;
    TForm1 *f = nullptr;

    // Qt Test calls init before and cleanup after every test function, so each slot works on a new
    // AppFixture and never sees the log, options or window of another slot.
    void startShown()
    {
        // The main window of the started fixture; cleanup sets it back to null, so a slot that
        // skips startShown must not touch it.
        f = fx->start().Form1;
        f->show();
        // QApplication::focusWidget is null while no window of the application is active. The
        // slots send their keys to it, so the window must be active and Edit1 focused before
        // anything is typed.
        QApplication::setActiveWindow(f);
        QVERIFY(QTest::qWaitForWindowActive(f));
        // QTRY_COMPARE polls because focus may settle on Edit1 only after the activation events
        // have been processed.
        QTRY_COMPARE(QApplication::focusWidget(), f->Edit1);
    }
    // Types a contact the way an operator does: call, Enter, number, Enter, ...
    void typeContact(const QString &heard, const QString &number1, const QString &worked, const QString &number2)
    {
        // Each text goes to whichever widget has the focus at that moment. The sequence therefore
        // relies on the Enter flow checked in enterWalksTheFieldsAndSaves, Edit1 → Edit3 → Edit2 →
        // Edit4, with the last Enter saving. An empty string types nothing and only presses Enter.
        for (const QString &text : {heard, number1, worked, number2}) {
            QTest::keyClicks(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
    }
    // Lists every row as "id:call1". Comparing two such lists catches a lost contact, a contact
    // brought back under another id, and a changed order.
    QStringList storedCalls()
    {
        QStringList calls;
        QsoTableModel &table = fx->contest().store().table();
        for (int row = 0; row < table.rowCount(); ++row)
            calls << table.record(row).id + ":" + table.record(row).call1;
        return calls;
    }

private slots:
    void init() { fx = std::make_unique<AppFixture>(); }
    void cleanup()
    {
        fx.reset();
        f = nullptr;
    }

    // Each row gives the keys sent after "UA1" and the band expected afterwards. The window starts
    // on 14 (see firstDisplay), so one Page Up gives 21 and two Page Downs reach 3.5. The last two
    // rows first jump to an end band with Alt+6 or Alt+1 and check that paging past it leaves it
    // there.
    void bandKeys_data()
    {
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QString>("band");
        QTest::newRow("Alt+1") << QList<QKeyCombination>{Qt::ALT | Qt::Key_1} << "1.8";
        QTest::newRow("Alt+6") << QList<QKeyCombination>{Qt::ALT | Qt::Key_6} << "28";
        QTest::newRow("Page Up from 14") << QList<QKeyCombination>{Qt::Key_PageUp} << "21";
        QTest::newRow("Page Down twice") << QList<QKeyCombination>{Qt::Key_PageDown, Qt::Key_PageDown} << "3.5";
        QTest::newRow("Page Up stops at 28")
            << QList<QKeyCombination>{Qt::ALT | Qt::Key_6, Qt::Key_PageUp} << "28";
        QTest::newRow("Page Down stops at 1.8")
            << QList<QKeyCombination>{Qt::ALT | Qt::Key_1, Qt::Key_PageDown} << "1.8";
    }
    void bandKeys()
    {
        // A QKeyCombination is split into key and modifiers because QTest::keyClick takes them as
        // separate arguments.
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QString, band);
        startShown();
        QTest::keyClicks(f->Edit1, "UA1");
        for (QKeyCombination key : keys)
            QTest::keyClick(f->Edit1, key.key(), key.keyboardModifiers());
        QCOMPARE(f->lbBand->text(), band);
        // The band must also reach ComboBox1 of Form4, not only the main label.
        QCOMPARE(fx->forms().Form4->ComboBox1->currentText(), band);
        // The operator types on where he was.
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
        // Appending "AB" and expecting "UA1AB" proves that the band key neither cleared the call
        // nor moved the cursor.
        QTest::keyClicks(f->Edit1, "AB");
        QCOMPARE(f->Edit1->text(), QString("UA1AB"));
    }

    void modeKeysAndClicksKeepTheFocus()
    {
        // The file is written before start so that SSB loads the list 59, 57. Its first entry
        // becomes the report, and CW brings back 599.
        fx->writeFile("rst59.dat", "59\n57\n");
        startShown();
        QTest::keyClicks(f->Edit1, "UA1");
        QTest::keyClick(f->Edit1, Qt::Key_S, Qt::AltModifier);
        QCOMPARE(f->lbMode->text(), QString("SSB"));
        QCOMPARE(f->ComboBox1->currentText(), QString("59"));
        QTest::keyClick(f->Edit1, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(f->lbMode->text(), QString("CW"));
        QCOMPARE(f->ComboBox1->currentText(), QString("599"));
        // By default a click on a QPushButton takes the focus. The focus check right after it
        // asserts that focus ends on Edit1 again.
        QTest::mouseClick(f->btnSSB, Qt::LeftButton);
        QCOMPARE(f->lbMode->text(), QString("SSB"));
        QCOMPARE(QApplication::focusWidget(), f->Edit1);

        QTest::keyClick(f->Edit1, Qt::Key_D, Qt::AltModifier);
        // The menu may show only after pending events run, hence the polling check.
        QTRY_VERIFY(f->mnuModes->isVisible());
        // At the entry field, not at the DIGI button.
        QVERIFY(qAbs(f->mnuModes->pos().y() - f->Edit1->mapToGlobal(QPoint(0, f->Edit1->height())).y()) < 5);
        // Escape closes the menu without a choice: the mode stays SSB and the call typed so far is
        // still there once focus returns.
        QTest::keyClick(f->mnuModes, Qt::Key_Escape);
        QTRY_VERIFY(!f->mnuModes->isVisible());
        QCOMPARE(f->lbMode->text(), QString("SSB"));
        QTRY_COMPARE(QApplication::focusWidget(), f->Edit1);
        QTest::keyClicks(f->Edit1, "AB");
        QCOMPARE(f->Edit1->text(), QString("UA1AB"));
    }

    // Both rows run the same checks: Esc and Alt+W must each empty all four entry fields.
    void escapeAndAltWClearTheEntry_data()
    {
        QTest::addColumn<QKeyCombination>("key");
        QTest::newRow("Esc") << QKeyCombination(Qt::Key_Escape);
        QTest::newRow("Alt+W") << (Qt::ALT | Qt::Key_W);
    }
    void escapeAndAltWClearTheEntry()
    {
        QFETCH(QKeyCombination, key);
        startShown();
        // The Enter hops fill Edit1 and Edit3 and leave the cursor in Edit2. The clearing key is
        // therefore pressed away from Edit1, with three fields holding text.
        QTest::keyClicks(f->Edit1, "UA1AAA");
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QTest::keyClicks(f->Edit3, "12");
        QTest::keyClick(f->Edit3, Qt::Key_Return);
        QTest::keyClicks(f->Edit2, "UA3");
        QTest::keyClick(f->Edit2, key.key(), key.keyboardModifiers());
        for (QLineEdit *e : {f->Edit1, f->Edit2, f->Edit3, f->Edit4})
            QVERIFY(e->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
    }

    void tabStaysInTheEntry()
    {
        startShown();
        // Starting from Edit1, Tab visits these eight widgets in turn and wraps back to Edit1
        // instead of leaving for the grids.
        const QList<QWidget *> expected{f->ComboBox1, f->Edit3, f->Edit2, f->ComboBox2, f->Edit4,
                                        f->Button1,   f->Button2, f->Edit1};
        for (QWidget *next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // From Edit1, Backtab goes to the last widget of the cycle, Button2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), f->Button2);
        // Ctrl+L and Ctrl+F are the only ways into the log grid and the search grid, and Esc in a
        // grid returns to Edit1.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), f->DBGridEh1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), f->DBGridEh2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
    }

    void aContactByKeyboardAndTheDuplicateInWords()
    {
        startShown();
        // After one saved contact on 14 CW, retyping its heard call shows "DUPE". One Backspace
        // makes the call partial and empties the notice, which matches the exact-match rule of the
        // "partial call" row in tst_LiveSearch.
        typeContact("UA1AAA", "001", "UA3BBB", "002");
        QCOMPARE(fx->contest().recordCount(), 1);
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
        auto *dupe = f->findChild<QLabel *>("dupeNotice");
        QVERIFY(dupe->text().isEmpty());
        QTest::keyClicks(f->Edit1, "UA1AAA");
        QCOMPARE(dupe->text(), QString("DUPE"));
        QTest::keyClick(f->Edit1, Qt::Key_Backspace);
        QVERIFY(dupe->text().isEmpty());
    }

    // A running station in pair after pair: Enter in an empty call field brings back that
    // field's call of the last contact; a typed call is never replaced.
    void enterInAnEmptyCallBringsBackTheRunner()
    {
        startShown();
        // Before any save there is no last contact, so Enter in the empty call field leaves it
        // empty.
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QVERIFY(f->Edit1->text().isEmpty());   // nothing saved yet: nothing to bring back
        // Clear puts focus back in Edit1 (see clearEmptiesTheFields), so typeContact starts in the
        // heard call field.
        f->Button2->click();
        typeContact("RK3AW", "014", "UA9XYZ", "021");
        // The worked call is left empty, so Enter there fills in UA9XYZ, the call2 of record 0.
        typeContact("DL1ABC", "015", "", "022");
        QCOMPARE(fx->contest().recordCount(), 2);
        QsoTableModel &table = fx->contest().store().table();
        QCOMPARE(table.record(1).call1, QString("DL1ABC"));
        QCOMPARE(table.record(1).call2, QString("UA9XYZ"));
        // The heard call is empty, so DL1ABC comes back from record 1. The typed OH2BH is stored
        // as is.
        typeContact("", "016", "OH2BH", "023");
        QCOMPARE(table.record(2).call1, QString("DL1ABC"));
        QCOMPARE(table.record(2).call2, QString("OH2BH"));
    }

    void undoDeleteBringsTheContactsBack()
    {
        startShown();
        typeContact("UA1AAA", "1", "UA3BBB", "2");
        typeContact("UA1CCC", "3", "UA3DDD", "4");
        typeContact("UA1EEE", "5", "UA3FFF", "6");
        // The snapshot is taken before any deletion, so each restore must reproduce exactly these
        // ids and calls.
        const QStringList before = storedCalls();
        QVERIFY(!f->UndoDelete1->isEnabled());

        // Row 1 is the UA1CCC contact. D1 removes only that row, leaving two, and enables
        // UndoDelete1.
        fx->contest().store().setCurrentRow(1);
        f->D1->trigger();
        QCOMPARE(fx->contest().recordCount(), 2);
        QVERIFY(f->UndoDelete1->isEnabled());
        f->DBGridEh1->setFocus();
        // Ctrl+Z is pressed in the log grid. Afterwards the deleted row must be back under its old
        // id, be the current row, and be counted in the QSO panel, and Undo must be disabled
        // again, since only the last deletion can be undone.
        QTest::keyClick(f->DBGridEh1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(storedCalls(), before);
        QCOMPARE(fx->contest().store().currentRecord().call1, QString("UA1CCC"));
        QCOMPARE(f->StatusPanel[0]->text(), QString("QSO 3"));
        QVERIFY(!f->UndoDelete1->isEnabled());

        {
            // The block limits the Yes answer to the question N3 asks. N3 removes all three
            // contacts, and a single Undo must bring back all of them.
            MessageBoxAnswer yes(QMessageBox::Yes);
            f->N3->trigger();
        }
        QCOMPARE(fx->contest().recordCount(), 0);
        f->UndoDelete1->trigger();
        QCOMPARE(storedCalls(), before);
        // The scores asserted for one, two and three contacts across these tests are 1, 4 and 9.
        // After the full restore the score equals the three-contact value again.
        QCOMPARE(f->StatusPanel[1]->text(), QString("Score 9"));
    }

    void dialogsTakeEnterAndEsc()
    {
        startShown();
        typeContact("UA1AAA", "001", "UA3BBB", "002");
        Forms &forms = fx->forms();
        auto showActive = [](QWidget *w) {
            w->show();
            QApplication::setActiveWindow(w);
            QVERIFY(QTest::qWaitForWindowActive(w));
        };

        // The edit dialog: Esc drops the change, Enter keeps it.
        for (const auto &[key, nr1] : {std::pair{Qt::Key_Escape, QString("001")}, std::pair{Qt::Key_Return, QString("042")}}) {
            // With one contact in the log, the dialog edits record 0. Its heard number 001 becomes
            // 042 only when Enter closes the dialog.
            f->Editor();
            showActive(forms.Form2);
            forms.Form2->HeardNumberEdit->setFocus();
            forms.Form2->HeardNumberEdit->selectAll();
            QTest::keyClicks(forms.Form2->HeardNumberEdit, "042");
            QTest::keyClick(forms.Form2->HeardNumberEdit, key);
            QVERIFY(!forms.Form2->isVisible());
            QCOMPARE(fx->contest().store().table().record(0).nr1, nr1);
        }

        // The settings: Esc writes nothing, Enter is OK.
        for (const auto &[key, written] : {std::pair{Qt::Key_Escape, false}, std::pair{Qt::Key_Return, true}}) {
            showActive(forms.Form7);
            forms.Form7->Edit1->setFocus();
            forms.Form7->Edit1->setText("UA1XYZ");
            QTest::keyClick(forms.Form7->Edit1, key);
            QVERIFY(!forms.Form7->isVisible());
            // The value is read back from Options.ini on disk, so Enter must have written the
            // file, not just updated the form.
            QCOMPARE(OptionsIni(fx->file("Options.ini")).value("Directories", "CALLSIGN") == "UA1XYZ", written);
        }

        showActive(forms.Form6);
        QTest::keyClick(forms.Form6, Qt::Key_Escape);
        QVERIFY(!forms.Form6->isVisible());
    }

    void keysBoxListsTheKeys()
    {
        startShown();
        MessageBoxAnswer answer;
        // The list is shown in a message box. Each string must appear in its text, and the failing
        // string names the missing key.
        f->Keys1->trigger();
        QVERIFY(answer.answered());
        for (const char *shown : {"Alt+1", "band 1.8", "PgUp", "Alt+D", "Esc", "Ctrl+Z", "Ctrl+L", "Enter"})
            QVERIFY2(answer.text().contains(shown), shown);
    }
};

QTEST_MAIN(EntryKeysTest)
#include "tst_EntryKeys.moc"
