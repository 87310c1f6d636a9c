// The radio in the running logger: hamlib's rigctld with its dummy rig, started here on a free
// local port and reached as hamlib's network rig (model 2), sets the band, the mode and the
// report lists as the buttons do; its frequency is in the status bar; when it goes away the
// loss is shown, the operator goes on saving, and the radio is taken up again when it is back.
#include "AppFixture.h"
#include "Log.h"
#include "MMVARI.h"
#include "QsoStore.h"
#include "QsoTableModel.h"
#include "Rigctld.h"
#include "Setting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

QLabel *radioPanel(TForm1 *f)
{
    return f->findChild<QLabel *>(QStringLiteral("RadioPanel"));
}

QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

} // namespace

class RadioTest : public QObject {
    Q_OBJECT
private slots:
    void rigctldSetsTheBandAndItsLossIsShown()
    {
        Rigctld rigctld;
        QVERIFY(rigctld.start());
        QCOMPARE(rigctld.command("F 7030000"), QByteArray("RPRT 0"));
        QCOMPARE(rigctld.command("M USB 2400"), QByteArray("RPRT 0"));

        AppFixture fx;
        fx.writeFile("Options.ini", "[Radio]\nModel=2\nPort=" + rigctld.address().toLatin1() + "\nRate=\n");
        Forms &forms = fx.start();
        TForm1 *f = forms.Form1;
        f->show();
        QCOMPARE(f->lbBand->text(), QString("14"));
        QTRY_COMPARE_WITH_TIMEOUT(f->lbBand->text(), QString("7"), 10'000);
        // Every effect of the band and mode buttons: the decoder's band box, the phone reports.
        QCOMPARE(forms.Form4->ComboBox1->currentText(), QString("7"));
        QTRY_COMPARE(f->lbMode->text(), QString("SSB"));
        QCOMPARE(f->ComboBox1->currentText(), QString("59"));
        QCOMPARE(f->ComboBox2->currentText(), QString("59"));
        QCOMPARE(items(f->ComboBox1), QStringList({"59", "58", "57", "56", "55", "54", "53", "52", "51"}));
        QTRY_COMPARE(radioPanel(f)->text(), QString("Radio 7030.0 kHz USB"));
        QVERIFY(radioPanel(f)->isVisible());

        QCOMPARE(rigctld.command("F 21074000"), QByteArray("RPRT 0"));
        QCOMPARE(rigctld.command("M CW 500"), QByteArray("RPRT 0"));
        QTRY_COMPARE_WITH_TIMEOUT(f->lbBand->text(), QString("21"), 5000);
        QTRY_COMPARE(f->lbMode->text(), QString("CW"));
        QCOMPARE(f->ComboBox1->currentText(), QString("599"));

        rigctld.stop();
        QTRY_COMPARE_WITH_TIMEOUT(radioPanel(f)->text(), QString("Radio: no answer, retrying"), 10'000);
        QVERIFY2(radioPanel(f)->toolTip().contains(rigctld.address()), qPrintable(radioPanel(f)->toolTip()));
        // The entry goes on without the radio.
        f->Edit1->setText("UA1AAA");
        f->Edit3->setText("001");
        f->Edit2->setText("UA3BBB");
        f->Button1->click();
        QCOMPARE(fx.contest().recordCount(), 1);
        const QsoRecord saved = fx.contest().store().table().record(0);
        QCOMPARE((QStringList{saved.call1, saved.QSOBand, saved.mode}), (QStringList{"UA1AAA", "21", "CW"}));

        // Back: the radio is read again, and its band taken anew.
        f->btn20->click();
        QVERIFY(rigctld.start());
        QTRY_COMPARE_WITH_TIMEOUT(radioPanel(f)->text(), QString("Radio 145000.0 kHz FM"), 10'000);
        QCOMPARE(rigctld.command("F 3550000"), QByteArray("RPRT 0"));
        QTRY_COMPARE_WITH_TIMEOUT(f->lbBand->text(), QString("3.5"), 5000);
    }

    void settingWindowChoosesTheRadio()
    {
        AppFixture fx;
        fx.writeFile("Options.ini", "[Directories]\nCALLSIGN=R1-123\n\n[Waterfall]\n1=2\n");
        Forms &forms = fx.start();
        TForm1 *f = forms.Form1;
        f->show();
        TForm7 *w = forms.Form7;
        QCOMPARE(w->RadioModel->currentText(), QString("No radio"));
        QVERIFY(!radioPanel(f)->isVisible());
        w->show();
        const int dummy = w->RadioModel->findText("Hamlib Dummy (1)");
        QVERIFY(dummy > 0);
        w->RadioModel->setCurrentIndex(dummy);
        w->RadioRate->setCurrentText("9600");
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        QFile file(fx.file("Options.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        for (const char *part : {"CALLSIGN=R1-123\n", "[Waterfall]\n1=2\n", "[Radio]\nModel=1\nPort=\nRate=9600\n"})
            QVERIFY2(text.contains(part), text.constData());
        // The dummy rig starts at 145 MHz FM: shown, and no band of the log.
        QTRY_VERIFY2_WITH_TIMEOUT(radioPanel(f)->text() == "Radio 145000.0 kHz FM",
                                  qPrintable(radioPanel(f)->text() + ' ' + radioPanel(f)->toolTip()), 5000);
        QCOMPARE(f->lbBand->text(), QString("14"));

        w->show();
        w->RadioModel->setCurrentIndex(0);
        QTest::mouseClick(w->BitBtn1, Qt::LeftButton);
        QVERIFY(!radioPanel(f)->isVisible());
    }

    void aModelThatIsNoNumberIsReportedAtStart()
    {
        AppFixture fx;
        fx.writeFile("Options.ini", "[Radio]\nModel=IC-7300\nPort=/dev/ttyUSB0\n");
        MessageBoxAnswer report;
        TForm1 *f = fx.start().Form1;
        f->show();
        QTRY_VERIFY(report.answered());
        QVERIFY2(report.text().contains("Model \"IC-7300\" is not a whole number"), qPrintable(report.text()));
        QCOMPARE(fx.forms().Form7->RadioModel->currentText(), QString("No radio"));
        QVERIFY(!radioPanel(f)->isVisible());
    }
};

QTEST_MAIN(RadioTest)
#include "tst_Radio.moc"
