// Deleting from the log grid's menu and the "Logbook" menu: the row or rows gone from the
// file, the panels and the score, the question before Delete all, the empty log.
#include "AppFixture.h"
#include "Log.h"
#include "LogRows.h"
#include "QsoStore.h"
#include "QsoTableModel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {

// Panel texts that markPanels writes; a test compares against this to prove that an action wrote
// to none of the four status panels.
const QStringList kUntouched{"untouched", "untouched", "untouched", "untouched"};

// Overwrites every status panel with "untouched", so a later check can tell whether the action
// under test refreshed any of them.
void markPanels(TForm1 *f)
{
    for (QLabel *panel : f->StatusPanel)
        panel->setText("untouched");
}

// Reduces the stored rows to their heard calls in stored order, so one comparison shows which rows
// survived and in what order.
QStringList heardCalls(const QList<QsoRecord> &rows)
{
    QStringList calls;
    for (const QsoRecord &r : rows)
        calls << r.call1;
    return calls;
}

} // namespace

class DeletionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;
    TForm1 *f = nullptr;

    // The rows are seeded before the application starts, so the window opens on them; waiting for
    // exposure lets later triggers and panel checks act on a shown window.
    void start(const QList<QsoRecord> &rows)
    {
        seed(*fx, rows);
        f = fx->start().Form1;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    }

    void startWithThree()
    {
        start({contact("UA1AAA", "UA2AAA"), contact("UA1BBB", "UA2BBB"), contact("UA1CCC", "UA2CCC")});
    }

    // "D2" gives the grid menu's Delete all and any other name gives the Logbook menu's N3, as the
    // data rows of deleteAll name them.
    QAction *action(const QString &name)
    {
        return name == "D2" ? f->D2 : f->N3;
    }

private slots:
    // Each test function gets a new fixture; cleanup drops it and clears the form pointer it
    // handed out.
    void init() { fx = std::make_unique<AppFixture>(); }
    void cleanup()
    {
        fx.reset();
        f = nullptr;
    }

    // Each contact with a number scores 3, so three rows give Score 9; a last row without a number
    // scores 1, giving 3+3+1 = 7, and after it is deleted both cases fall to 6.
    void deleteLastRow_data()
    {
        QTest::addColumn<QString>("lastNumber");
        QTest::addColumn<QString>("scoreBefore");
        QTest::newRow("last row with a number") << "007" << "Score 9";
        QTest::newRow("last row without a number") << "" << "Score 7";
    }
    void deleteLastRow()
    {
        QFETCH(QString, lastNumber);
        QFETCH(QString, scoreBefore);
        start({contact("UA1AAA", "UA2AAA"), contact("UA1BBB", "UA2BBB"),
               contact("UA1CCC", "UA2CCC", "14", "CW", lastNumber)});
        // Typing the third call into the heard field runs the heard search, which is why "Heard 1"
        // is expected before the deletion.
        f->Edit1->setText("UA1CCC");
        QCOMPARE(panels(f), (QStringList{"QSO 3", scoreBefore, "Heard 1", "Worked 0"}));
        // The third row (index 2) is current, so D1 deletes the last row of the log.
        QCOMPARE(fx->contest().store().currentRow(), 2);

        f->D1->trigger();

        // The search is not run again: both search panels show the count of the last one.
        QCOMPARE(panels(f), (QStringList{"QSO 2", "Score 6", "Heard 1", "Worked 1"}));
        QCOMPARE(heardCalls(storedRows(*fx)), (QStringList{"UA1AAA", "UA1BBB"}));
        // With the last row gone, the current row moves back to the new last row, index 1.
        QCOMPARE(fx->contest().store().currentRow(), 1);
    }

    void deleteMovesToTheNextRow()
    {
        startWithThree();
        // Deleting the first row keeps the current index at 0, which now holds the row that
        // followed it.
        fx->contest().store().setCurrentRow(0);
        f->D1->trigger();
        QCOMPARE(heardCalls(storedRows(*fx)), (QStringList{"UA1BBB", "UA1CCC"}));
        QCOMPARE(fx->contest().store().currentRow(), 0);
        QCOMPARE(fx->contest().store().currentRecord().call1, QString("UA1BBB"));
    }

    // D1 on an empty log only shows the message box; the marked panels prove that no refresh ran.
    void deleteOnEmptyLogIsRefused()
    {
        start({});
        markPanels(f);
        MessageBoxAnswer answer;
        f->D1->trigger();
        QVERIFY(answer.answered());
        QCOMPARE(answer.text(), QString("Cannot perform this operation on an empty dataset"));
        QCOMPARE(panels(f), kUntouched);
    }

    // Both menus' Delete all are tried with both answers to the question.
    void deleteAll_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("yes");
        QTest::newRow("grid menu, yes") << "D2" << true;
        QTest::newRow("grid menu, no") << "D2" << false;
        QTest::newRow("Logbook menu, yes") << "N3" << true;
        QTest::newRow("Logbook menu, no") << "N3" << false;
    }
    void deleteAll()
    {
        QFETCH(QString, command);
        QFETCH(bool, yes);
        startWithThree();
        // A worked call matching one row gives "Worked 1" before the deletion.
        f->Edit2->setText("UA2AAA");
        const QStringList before = panels(f);
        QCOMPARE(before, (QStringList{"QSO 3", "Score 9", "Heard 0", "Worked 1"}));

        MessageBoxAnswer answer(yes ? QMessageBox::Yes : QMessageBox::No);
        action(command)->trigger();

        QVERIFY(answer.answered());
        QCOMPARE(answer.text(), QString("Delete all 3 records?"));
        if (yes) {
            // After Yes, QSO and Score fall to 0 and the current row becomes -1; the search panels
            // read 1 rather than being recounted on the empty log.
            QCOMPARE(panels(f), (QStringList{"QSO 0", "Score 0", "Heard 1", "Worked 1"}));
            QVERIFY(storedRows(*fx).isEmpty());
            QCOMPARE(fx->contest().store().currentRow(), -1);
        } else {
            // No leaves the panels as they were and all three rows stored.
            QCOMPARE(panels(f), before);
            QCOMPARE(storedRows(*fx).size(), 3);
        }
    }

    // No scripted answer is used here: a timer polls every 20 ms for the modal box and presses
    // Return once, so the box's default button decides, and three remaining rows show that default
    // is No.
    void deleteAllDefaultsToNo()
    {
        startWithThree();
        bool seen = false;
        QTimer enter;
        enter.setInterval(20);
        connect(&enter, &QTimer::timeout, [&] {
            // seen stops the timer from pressing Return into any later box as well.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && !seen) {
                seen = true;
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        enter.start();
        // trigger returns only after the modal box closes, so seen and the row count are read
        // after the answer.
        f->D2->trigger();
        QVERIFY(seen);
        QCOMPARE(storedRows(*fx).size(), 3);
    }

    // The override cursor is recorded when the table model is about to reset during the deletion;
    // afterwards the override stack must be empty, so the wait cursor was also restored.
    void deleteAllWaitsWithTheWaitCursor()
    {
        startWithThree();
        Qt::CursorShape during = Qt::ArrowCursor;
        connect(&fx->contest().store().table(), &QAbstractItemModel::modelAboutToBeReset, [&] {
            if (const QCursor *c = QApplication::overrideCursor())
                during = c->shape();
        });
        MessageBoxAnswer answer(QMessageBox::Yes);
        f->D2->trigger();
        QCOMPARE(during, Qt::WaitCursor);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // Delete all on an empty log asks no question, yet it refreshes the panels to zero counts,
    // unlike D1 on an empty log, which leaves them untouched.
    void deleteAllOnEmptyLogAsksNothing()
    {
        start({});
        markPanels(f);
        MessageBoxAnswer answer(QMessageBox::Yes);
        f->N3->trigger();
        QVERIFY(!answer.answered());
        QCOMPARE(panels(f), (QStringList{"QSO 0", "Score 0", "Heard 0", "Worked 0"}));
    }
};

QTEST_MAIN(DeletionTest)
#include "tst_Deletion.moc"
