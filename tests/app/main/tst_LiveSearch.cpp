// The duplicate search and country display while a callsign is typed, on a small log.
#include "AppFixture.h"
#include "Log.h"
#include "QsoStore.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
// The background Edit1 is expected to have when the heard call is a duplicate, compared exactly.
const QColor kPink(248, 121, 164);
// The background Edit2 is expected to have when the worked call is found on another band.
const QColor kLightGreen(130, 253, 157);

QColor background(const QLineEdit *e)
{
    // Reads the Base role, the colour a QLineEdit fills its text area with.
    return e->palette().color(QPalette::Base);
}
} // namespace

class LiveSearchTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;
    TForm1 *f = nullptr;
    // The application palette's Base colour for a QLineEdit, taken in init. A field is compared
    // against it when no search colour applies.
    QColor normal;

private slots:
    void init()
    {
        fx = std::make_unique<AppFixture>();
        {
            // Seeds UA1AAA/UA2BBB on 14 CW and UA3CCC/DL1ZZZ on 7 SSB. The store's scope ends
            // before fx->start opens the same file.
            QsoStore store(fx->file(QsoStore::defaultFileName()));
            auto add = [&](const QString &c1, const QString &c2, const QString &band, const QString &mode) {
                QsoRecord r;
                r.call1 = c1;
                r.call2 = c2;
                r.QSOBand = band;
                r.mode = mode;
                r.nr1 = "1";
                store.append(r);
            };
            add("UA1AAA", "UA2BBB", "14", "CW");
            add("UA3CCC", "DL1ZZZ", "7", "SSB");
        }
        f = fx->start().Form1;
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        normal = QApplication::palette(f->Edit1).color(QPalette::Base);
    }
    void cleanup() { fx.reset(); }

    // The window starts on 14 CW. Lower-case "ua1aaa" still counts as the duplicate. UA3CCC was
    // heard only on 7 and is not a duplicate on 14. DL1ZZZ matches as call2 on any band. A partial
    // call and a call with a quote find nothing.
    void heardCall_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pink");
        QTest::addColumn<int>("count");
        QTest::newRow("call1 on this band and mode") << "ua1aaa" << true << 1;
        QTest::newRow("call1 only on another band") << "UA3CCC" << false << 0;
        QTest::newRow("call2 on any band") << "DL1ZZZ" << true << 1;
        QTest::newRow("partial call") << "UA1AA" << false << 0;
        QTest::newRow("a quote is searched literally") << "UA1'A" << false << 0;
    }
    void heardCall()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pink);
        QFETCH(int, count);
        QTest::keyClicks(f->Edit1, typed);
        // Each row checks that three outputs agree: the Edit1 colour, the Heard panel, and the
        // number of rows in the search grid.
        QCOMPARE(background(f->Edit1), pink ? kPink : normal);
        QCOMPARE(f->StatusPanel[2]->text(), QString("Heard %1").arg(count));
        QCOMPARE(f->DBGridEh2->model()->rowCount(), count);
    }

    void workedCallOnAnotherBand()
    {
        // DL1ZZZ is stored on 7 SSB while the window is on 14 CW, yet it is found. The setText
        // that follows shows that a change made in code runs the search too.
        QTest::keyClicks(f->Edit2, "DL1ZZZ");
        QCOMPARE(background(f->Edit2), kLightGreen);
        QCOMPARE(f->StatusPanel[3]->text(), QString("Worked 1"));
        f->Edit2->setText("DL1ZZ");
        QCOMPARE(background(f->Edit2), normal);
    }

    void bandChangeKeepsTheOldResult()
    {
        QTest::keyClicks(f->Edit1, "UA1AAA");
        // btn40 switches to 7, where UA1AAA was never heard. The pink and "Heard 1" stay because
        // the band change alone does not search again. Backspace plus "A" rebuilds UA1AAA as an
        // edit, and that search on 7 finds nothing.
        f->btn40->click();
        QCOMPARE(background(f->Edit1), kPink);
        QCOMPARE(f->StatusPanel[2]->text(), QString("Heard 1"));
        QTest::keyClick(f->Edit1, Qt::Key_Backspace);
        QTest::keyClicks(f->Edit1, "A");
        QCOMPARE(background(f->Edit1), normal);
        QCOMPARE(f->StatusPanel[2]->text(), QString("Heard 0"));
    }

    void countryDataFollowsTheCall()
    {
        // UA9ABC gives the prefix UA9A. The country label shows the subdivision's name, the CQ
        // zone is filled, and the DXCC label turns blue.
        QTest::keyClicks(f->Edit1, "UA9ABC");
        QCOMPARE(f->mDXCC->text(), QString("UA9"));
        // The subdivision's name stands for the country.
        QCOMPARE(f->mCountry->text(), QString("Chelyabinsk Oblast"));
        QCOMPARE(f->mPrefix->text(), QString("UA9A"));
        QVERIFY(!f->mCQ->text().isEmpty());
        QCOMPARE(f->mDXCC->palette().color(QPalette::WindowText), QColor(Qt::blue));
        // With "DL/UA1XYZ", the part before the slash sets the DXCC.
        f->Edit1->setText("DL/UA1XYZ");
        QCOMPARE(f->mDXCC->text(), QString("DL"));
        f->Edit3->setText("55");
        // Clearing the call empties all six country labels and restores the normal background, but
        // leaves the heard number in Edit3 alone.
        f->Edit1->clear();
        for (QLabel *l : {f->mDXCC, f->mCountry, f->mCQ, f->mITU, f->mContinent, f->mPrefix})
            QVERIFY(l->text().isEmpty());
        QCOMPARE(background(f->Edit1), normal);
        QCOMPARE(f->Edit3->text(), QString("55"));
    }

    void oblastFill()
    {
        QTest::keyClicks(f->Edit3, "12");
        // The fill is off at start, so a new call leaves the typed 12 in place.
        f->Edit1->setText("UA1AAB");
        QCOMPARE(f->Edit3->text(), QString("12"));   // off until the menu turns it on
        f->RDRC2->trigger();
        QVERIFY(f->RDRC2->isChecked());
        // A number the operator typed is never overwritten.
        f->Edit1->setText("UA1ABC");
        QCOMPARE(f->mPrefix->text(), QString("UA1A"));
        QCOMPARE(f->Edit3->text(), QString("12"));
        f->Edit1->setText("DL1ABC");
        QCOMPARE(f->Edit3->text(), QString("12"));

        // Into an empty field the code goes, selected.
        f->Edit3->clear();
        f->Edit1->setText("UA1ABC");
        QCOMPARE(f->Edit3->text(), QString("SP"));
        QCOMPARE(f->Edit3->selectedText(), QString("SP"));
        // A corrected call replaces its own fill, or empties it.
        f->Edit1->setText("UA9ABC");
        QCOMPARE(f->mPrefix->text(), QString("UA9A"));
        QCOMPARE(f->Edit3->text(), QString("CB"));
        f->Edit1->setText("DL1ABC");
        QCOMPARE(f->Edit3->text(), QString());
        f->Edit1->setText("UA1ABC");
        QCOMPARE(f->Edit3->text(), QString("SP"));
        f->Edit1->clear();
        QCOMPARE(f->Edit3->text(), QString());
        // Turned off, the fill leaves no code of an earlier call behind.
        f->Edit1->setText("UA1ABC");
        // RDRC2 is triggered a second time to turn the fill off. The code left from UA1ABC must
        // then disappear on the next call.
        f->RDRC2->trigger();
        f->Edit1->setText("UA9ABC");
        QCOMPARE(f->Edit3->text(), QString());
    }

    void typingReplacesTheFill()
    {
        // Turns the fill on. Enter then moves to Edit3, where the filled code is selected, so
        // "124" replaces it rather than being appended.
        f->RDRC2->trigger();
        f->Edit1->setFocus();
        QTest::keyClicks(f->Edit1, "UA1ABC");
        QTest::keyClick(f->Edit1, Qt::Key_Return);
        QTest::keyClicks(f->Edit3, "124");
        QCOMPARE(f->Edit3->text(), QString("124"));
        // Now the operator's number: a corrected call keeps it.
        f->Edit1->setText("UA9ABC");
        QCOMPARE(f->Edit3->text(), QString("124"));
    }

    void searchGridIsReadOnly()
    {
        QTest::keyClicks(f->Edit1, "UA1AAA");
        QTableView *grid = f->DBGridEh2;
        // Column 3 holds call1 (see highlightPaintsTheHeardCallRed). Both the double-click and F2
        // are item-view edit triggers.
        const QRect cell = grid->visualRect(grid->model()->index(0, 3));
        // Neither a double-click nor the edit key opens an editor on a stored contact.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // An editor for a text cell would appear as a QLineEdit child of the grid. No such child
        // means no editor was opened.
        QCOMPARE(grid->findChildren<QLineEdit *>(), QList<QLineEdit *>());
        grid->setCurrentIndex(grid->model()->index(0, 3));
        QTest::keyClick(grid, Qt::Key_F2);
        QCOMPARE(grid->findChildren<QLineEdit *>(), QList<QLineEdit *>());
    }

    void savedAndClearedFieldsRunTheSearch()
    {
        QTest::keyClicks(f->Edit1, "UA1AAA");
        QCOMPARE(f->StatusPanel[2]->text(), QString("Heard 1"));
        // Clear empties Edit1, and that runs the search again: Heard drops to 0 and the country
        // labels empty.
        f->Button2->click();
        QCOMPARE(f->StatusPanel[2]->text(), QString("Heard 0"));
        QVERIFY(f->mDXCC->text().isEmpty());
    }

    void highlightPaintsTheHeardCallRed()
    {
        QTest::keyClicks(f->Edit1, "UA1AAA");
        QAbstractItemModel *model = f->DBGridEh2->model();
        const QModelIndex call1 = model->index(0, 3);
        QCOMPARE(call1.data().toString(), QString("UA1AAA"));
        // The cell is painted directly with the grid's own delegate into a white 120×20 image, so
        // the test does not depend on the window being painted on screen.
        QStyleOptionViewItem option;
        option.initFrom(f->DBGridEh2);
        option.rect = QRect(0, 0, 120, 20);
        QImage image(120, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            f->DBGridEh2->itemDelegate()->paint(&painter, option, call1);
        }
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // A pixel counts as red only with red above 200 and green and blue below 80. More
                // than ten such pixels means the call text was drawn red.
                red += c.red() > 200 && c.green() < 80 && c.blue() < 80;
            }
        QVERIFY2(red > 10, "no red text painted");
    }
};

QTEST_MAIN(LiveSearchTest)
#include "tst_LiveSearch.moc"
