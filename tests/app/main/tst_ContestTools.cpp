// The main window's contest tools through its controls: the check partial panel on a small
// MASTER.SCP, the rate in the status bar at fixed times, and the backup taken on close.
#include "AppFixture.h"
#include "CheckPartialPanel.h"
#include "Log.h"
#include "LogBackup.h"
#include "QsoStore.h"
#include "QsoTableModel.h"
#include "Statistics.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

const QColor kPink(248, 121, 164);

QStringList listed(const QListWidget *list)
{
    QStringList calls;
    for (int i = 0; i < list->count(); ++i)
        calls << list->item(i)->text();
    return calls;
}

// The table's cells, row by row, with the row titles first.
QList<QStringList> cells(const QTableWidget *table)
{
    QList<QStringList> rows;
    QStringList titles{QString()};
    for (int c = 0; c < table->columnCount(); ++c)
        titles << table->horizontalHeaderItem(c)->text();
    rows << titles;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row{table->verticalHeaderItem(r)->text()};
        for (int c = 0; c < table->columnCount(); ++c)
            row << table->item(r, c)->text();
        rows << row;
    }
    return rows;
}

// The chart's bars: for each band, its contacts in each hour.
QStringList bars(QChartView *view)
{
    QStringList bars;
    const auto *series = qobject_cast<QAbstractBarSeries *>(view->chart()->series().value(0));
    for (const QBarSet *set : series->barSets()) {
        QStringList values{set->label() + ':'};
        for (int i = 0; i < set->count(); ++i)
            values << QString::number(set->at(i));
        bars << values.join(' ');
    }
    return bars;
}

QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 12, 13), QTime(hour, minute, second), Qt::UTC);
}

QStringList rowsOf(const QString &path)
{
    QsoStore store(path);
    QStringList rows;
    for (const QsoRecord &r : store.table().allRecords())
        rows << QStringList{r.id, r.data, r.time, r.QSOBand, r.mode, r.call1, r.nr1, r.call2, r.nr2}.join(' ');
    return rows;
}

} // namespace

class ContestToolsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;
    TForm1 *f = nullptr;
    QDateTime now;

    void save(const QString &heard, const QString &worked)
    {
        f->Edit1->setText(heard);
        f->Edit3->setText("001");
        f->Edit2->setText(worked);
        QTest::mouseClick(f->Button1, Qt::LeftButton);
    }

private slots:
    void init()
    {
        fx = std::make_unique<AppFixture>();
        // The program's folder holds its own MASTER.SCP: it is read before Debian's.
        QVERIFY(QFile::copy(QStringLiteral(ORVO_SOURCE_DIR "/tests/lookup/fixtures/master-excerpt.scp"),
                            fx->file("MASTER.SCP")));
        f = fx->start().Form1;
        now = at(10, 0, 30);
        fx->contest().setClock([this] { return now; });
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
    }
    void cleanup() { fx.reset(); }

    void typedCallListsTheCheckPartial()
    {
        QListWidget *list = f->checkPartialPanel->list();
        QVERIFY2(f->checkPartialPanel->note()->text().contains(fx->file("MASTER.SCP")),
                 qPrintable(f->checkPartialPanel->note()->text()));
        // Logged on 14 CW: UA1CBA heard here, UA1LOG a call of the log alone; UA1ZZ heard on 7.
        save("UA1CBA", "DL1ABC");
        save("UA1LOG", "K1UA");
        QTest::mouseClick(f->btn40, Qt::LeftButton);
        save("UA1ZZ", "W1AW");
        QTest::mouseClick(f->btn20, Qt::LeftButton);

        f->Edit1->setFocus();
        QTest::keyClick(f->Edit1, Qt::Key_U);
        QCOMPARE(listed(list), QStringList());
        QTest::keyClicks(f->Edit1, "A1");
        QCOMPARE(listed(list), (QStringList{"UA1AAA", "UA1CBA", "UA1LOG", "UA1ZZ", "EA1UA1", "RUA1AB"}));
        QCOMPARE(list->item(1)->background().color(), kPink);
        QCOMPARE(list->item(2)->background().color(), kPink);
        // Heard on another band only: no duplicate here.
        QCOMPARE(list->item(3)->background().style(), Qt::NoBrush);
        QCOMPARE(list->item(0)->background().style(), Qt::NoBrush);

        // Down, Down chooses the second call; Enter takes it and stays in the field.
        QTest::keyClick(f->Edit1, Qt::Key_Down);
        QTest::keyClick(f->Edit1, Qt::Key_Down);
        QTest::keyClick(f->Edit1, Qt::Key_Up);
        QTest::keyClick(f->Edit1, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QCOMPARE(f->Edit1->text(), QString("UA1CBA"));
        QCOMPARE(f->Edit1->palette().color(QPalette::Base), kPink);
        QCOMPARE(QApplication::focusWidget(), f->Edit1);
        // Without a chosen call, Enter moves on as always.
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f->Edit3);

        // The worked call's field has the panel too; a click takes a call.
        f->Edit2->setFocus();
        QTest::keyClicks(f->Edit2, "1UA");
        QCOMPARE(listed(list), (QStringList{"EA1UA1", "K1UA"}));
        const QRect second = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(f->Edit2->text(), QString("K1UA"));
        QCOMPARE(QApplication::focusWidget(), f->Edit2);
        QCOMPARE(f->Edit1->text(), QString("UA1CBA"));

        // A call saved just now is listed at once.
        save("UA1NEW", "DL1ABC");
        f->Edit1->setFocus();
        QTest::keyClicks(f->Edit1, "1NE");
        QCOMPARE(listed(list), QStringList{"UA1NEW"});
        QCOMPARE(list->item(0)->background().color(), kPink);
    }

    void rateFollowsSavesAndTheClock()
    {
        QCOMPARE(f->rateNotice->text(), QString("10 min 0/h · 60 min 0/h"));
        for (const QDateTime &moment : {at(9, 5, 59), at(9, 52), at(9, 55), at(10, 0, 10)}) {
            now = moment;
            save("UA1AAA", "DL1ABC");
        }
        now = at(10, 0, 30);
        save("UA9AA", "DL1ABC");
        // 09:52, 09:55, 10:00 and 10:00 in the last 10 minutes; 09:05 too in the last hour.
        QCOMPARE(f->rateNotice->text(), QString("10 min 24/h · 60 min 5/h"));
        // The next minutes: 09:55 leaves the ten minutes at 10:05, 09:05 the hour at 10:05.
        now = at(10, 5, 1);
        QTRY_COMPARE(f->rateNotice->text(), QString("10 min 12/h · 60 min 4/h"));
        // The last minute of the hour of 10:00's two; at 11:00 they are gone.
        now = at(10, 59, 59);
        QTRY_COMPARE(f->rateNotice->text(), QString("10 min 0/h · 60 min 2/h"));
        now = at(11, 0, 0);
        QTRY_COMPARE(f->rateNotice->text(), QString("10 min 0/h · 60 min 0/h"));
    }

    void statisticsCountTheLogAndFollowIt()
    {
        const auto saveAt = [this](const QDateTime &moment, QPushButton *band, QPushButton *mode, const QString &heard) {
            now = moment;
            QTest::mouseClick(band, Qt::LeftButton);
            QTest::mouseClick(mode, Qt::LeftButton);
            save(heard, "RZ3AA");
        };
        saveAt(at(10, 0), f->btn20, f->btnCW, "UA1AAA");
        saveAt(at(10, 30), f->btn20, f->btnCW, "UA3XYZ");
        saveAt(at(11, 5), f->btn20, f->btnSSB, "DL1ABC");
        saveAt(at(12, 10), f->btn40, f->btnCW, "UA9AA");
        saveAt(at(12, 20), f->btn40, f->btnCW, "DL1ABC");

        f->Edit1->setFocus();
        QTest::keyClick(f->Edit1, Qt::Key_T, Qt::ControlModifier);
        StatisticsWindow *w = f->statisticsWindow;
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString("Statistics"));
        QCOMPARE(cells(w->byBandAndMode), (QList<QStringList>{{"", "CW", "SSB", "All"},
                                                               {"7", "2", "0", "2"},
                                                               {"14", "2", "1", "3"},
                                                               {"All", "4", "1", "5"}}));
        // UA1AAA and UA3XYZ are both European Russia; UA9AA is Asiatic Russia.
        QCOMPARE(cells(w->countriesByBand), (QList<QStringList>{{"", "Contacts", "Countries"},
                                                                 {"7", "2", "2"},
                                                                 {"14", "3", "2"},
                                                                 {"All", "5", "3"}}));
        QCOMPARE(bars(w->hourChart), (QStringList{"7: 0 0 2", "14: 2 1 0"}));

        // A Save while the window is open counts at once; a deletion counts again.
        saveAt(at(13, 40), f->btn40, f->btnSSB, "K1UA");
        QCOMPARE(cells(w->byBandAndMode).at(1), (QStringList{"7", "2", "1", "3"}));
        QCOMPARE(cells(w->countriesByBand).at(3), (QStringList{"All", "6", "4"}));
        QCOMPARE(bars(w->hourChart), (QStringList{"7: 0 0 2 1", "14: 2 1 0 0"}));
        f->D1Click();
        QCOMPARE(cells(w->byBandAndMode).at(1), (QStringList{"7", "2", "0", "2"}));
        QCOMPARE(cells(w->countriesByBand).at(3), (QStringList{"All", "5", "3"}));
        QCOMPARE(bars(w->hourChart), (QStringList{"7: 0 0 2", "14: 2 1 0"}));
    }

    void closingTakesABackupThatOpensAsTheLog()
    {
        save("UA1AAA", "DL1ABC");
        save("UA9AA", "K1UA");
        f->close();
        const QStringList backups = logbackup::existing(fx->file(QsoStore::defaultFileName()));
        QCOMPARE(backups.size(), 1);
        QCOMPARE(rowsOf(backups.first()), rowsOf(fx->file(QsoStore::defaultFileName())));
        QCOMPARE(rowsOf(backups.first()).size(), 2);
    }

    void failedBackupIsToldInTheStatusBarOnly()
    {
        // The backup folder's name is taken by a file: no backup can be written.
        QFile blocker(fx->file("backup"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        save("UA1AAA", "DL1ABC");
        f->close();
        QCOMPARE(f->backupNotice->text(), QString("Backup failed"));
        QVERIFY2(f->backupNotice->toolTip().contains("The log itself is unchanged"), qPrintable(f->backupNotice->toolTip()));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(rowsOf(fx->file(QsoStore::defaultFileName())).size(), 1);
    }
};

QTEST_MAIN(ContestToolsTest)
#include "tst_ContestTools.moc"
