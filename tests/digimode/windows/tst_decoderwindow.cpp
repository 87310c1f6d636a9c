// The decoder window through its controls: the showing steps, band, mode and speed kept in
// step with the main window, the buttons and menus on the engine and the view, the engine's
// reports in the status bar, the palette in Options.ini and the kept button states.
#include "AppFixture.h"
#include "DecoderWindows.h"
#include "Engine.h"
#include "Log.h"
#include "MMVARI.h"
#include "ModeLabel.h"
#include "Sound.h"
#include "XMMVBtn.h"
#include "XMMVLvl.h"
#include "XMMVView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextStream>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

namespace {

// Collects the box's item texts in list order, so that a whole list can be checked with one
// QCOMPARE; an empty box gives an empty list.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Reads the file line by line, without line endings. A file that cannot be opened, for example one
// that does not exist, gives an empty list instead of failing, so a later contains() check simply
// comes out false.
QStringList fileLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    QTextStream in(&f);
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

// Builds a vertical wheel event at the widget's centre with the given angle delta, where 120 is
// one standard notch. It sends the event synchronously, so its effect can be checked on the very
// next line. The global position is mapped from the same point, so a handler reading either
// coordinate sees one consistent place.
void turnWheel(QWidget *w, int delta)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}

// A second of a tone: the engine makes spectrum frames of it.
void feedTone(TMMVARI *engine, double hz)
{
    // The sine formula takes 11025 samples per second, so the buffer holds exactly one second. For
    // example, a 1000 Hz tone repeats every 11.025 samples. The 0.3 amplitude keeps every sample
    // well inside the -1 to 1 range.
    std::vector<float> tone(11025);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.3f * float(std::sin(2.0 * M_PI * hz * double(i) / 11025.0));
    engine->feed(tone.data(), tone.size());
}

} // namespace

// Each test function, and each data row, gets a fresh AppFixture from init(), which cleanup()
// destroys. f1 and f4 point into the forms of the fixture's latest start, and only start() sets
// them.
class DecoderWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<AppFixture> fx;
    TForm1 *f1 = nullptr;
    TForm4 *f4 = nullptr;

    // This may be called a second time within one test, as paletteRoundTrip and keptStates do. The
    // fixture then starts over, and f1 and f4 are re-pointed so that later lines reach the new
    // windows.
    void start()
    {
        Forms &forms = fx->start();
        f1 = forms.Form1;
        f4 = forms.Form4;
    }
    // Shows the main window before the decoder window, the same order that showing() checks. It
    // then waits until the decoder window is exposed, so that clicks, keys and focus reach mapped
    // widgets.
    void startShown()
    {
        start();
        f1->show();
        f4->show();
        QVERIFY(QTest::qWaitForWindowExposed(f4));
    }

private slots:
    // Runs once, before any fixture is made, for the whole test case.
    void initTestCase() { decodertest::isolateSoundServer(); }
    void init() { fx = std::make_unique<AppFixture>(); }
    void cleanup() { fx.reset(); }

    // Checks the state right after creation, before any showing. Nothing that depends on the
    // engine or the main window is filled in yet: the speed box and all five status panels are
    // empty.
    void layout()
    {
        start();
        QCOMPARE(f4->windowTitle(), QString("MMVARI"));
        QCOMPARE(f4->RxPanel->size(), QSize(503, 285));
        QCOMPARE(f4->width(), 627);
        // The expected height adds the menu bar's own height, so this check holds whatever height
        // the style gives the menu.
        QCOMPARE(f4->height(), 434 + f4->MainMenu1->height());
        QCOMPARE(items(f4->ComboBox1), QStringList({"1.8", "3.5", "7", "14", "21", "28"}));
        QCOMPARE(f4->ComboBox1->currentText(), QString("1.8"));
        QCOMPARE(items(f4->CBSpeed), QStringList({"15.625", "31.25", "45.45", "62.5", "75", "125"}));
        // Stays empty until the first showing; showing() then expects 31.25 here.
        QCOMPARE(f4->CBSpeed->currentText(), QString());
        QVERIFY(f4->CBMode->font().bold() && f4->CBSpeed->font().bold());
        QVERIFY(f4->RxPanel->font().fixedPitch());
        QVERIFY(f4->N12->isChecked() && !f4->N22->isChecked() && !f4->WaterAGC1->isChecked());
        QVERIFY(f4->SpeedButton4->isChecked() && f4->SpeedButton5->isChecked());
        QCOMPARE(f4->XMMVBtn1->Caption(), QString("FFT"));
        QCOMPARE(f4->XMMVBtn2->Caption(), QString("AFC"));
        QCOMPARE(f4->Button1->text().remove('&'), QString("Clear RX Window"));
        QStringList modes;
        for (QAction *a : f4->PopupMenu1->actions())
            modes << a->text();
        QCOMPARE(modes, QStringList({"bpsk", "rtty-L", "rtty-U", "mfsk-L", "mfsk-U"}));
        QStringList words;
        for (QAction *a : f4->PopupMenu2->actions())
            words << (a->isSeparator() ? QString("-") : a->text().remove('&'));
        QCOMPARE(words, QStringList({"Heard Station", "Number", "RST", "-", "Worked Station", "Number", "RST"}));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(f4->StatusPanel[i]->text(), QString());
    }

    // Checks the steps of a showing. The received text is cleared, and the mode list is filled
    // from the engine. The band is taken from the main window's label, and the speed and
    // main-window mode are set to BPSK31. Both report boxes are refilled from rst599.dat, with 599
    // replacing the value they held.
    void showing()
    {
        start();
        f4->RxPanel->setPlainText("old text");
        // Set to 55 before showing, so that the test can see the showing replace it with 599.
        f1->ComboBox1->setCurrentText("55");
        f1->show();
        f4->show();
        // The stored handle must map back to the same engine object through fromHandle.
        QCOMPARE(f4->MMVARIHandle, f4->MMVARI->dwHandle());
        QCOMPARE(TMMVARI::fromHandle(f4->MMVARIHandle), f4->MMVARI);
        QCOMPARE(f4->XMMVView->wType(), 1);
        QVERIFY(f4->MMVARI->bActive());
        QCOMPARE(f4->CBMode->count(), f4->MMVARI->wModeMax());
        QCOMPARE(f4->CBMode->itemText(0), f4->MMVARI->ModeNameAt(0));
        QCOMPARE(f4->ComboBox1->currentText(), f1->lbBand->text());
        QVERIFY(f4->RxPanel->toPlainText().isEmpty());
        QCOMPARE(f4->CBSpeed->currentText(), QString("31.25"));
        QCOMPARE(f1->lbMode->text(), QString("BPSK31"));
        // The main window tells that its mode was set elsewhere.
        QCOMPARE(f1->findChild<QLabel *>("modeNotice")->text(), QString("Mode set to BPSK31 by the decoder window"));
        QCOMPARE(f1->ComboBox1->currentText(), QString("599"));
        QCOMPARE(f1->ComboBox2->currentText(), QString("599"));
        QCOMPARE(items(f1->ComboBox1), fileLines(fx->file("rst599.dat")));
        QCOMPARE(items(f1->ComboBox2), fileLines(fx->file("rst599.dat")));

        // A second showing lists the modes once.
        f4->hide();
        // After a second showing the count must still equal wModeMax, which proves the list is not
        // appended to again.
        f4->show();
        QCOMPARE(f4->CBMode->count(), f4->MMVARI->wModeMax());
    }

    void badSpeedSkipsTheRestOfTheShowing()
    {
        // The first showing has already run successfully, so only the second showing meets the bad
        // speed text.
        startShown();
        f4->hide();
        f4->CBSpeed->setCurrentText("fast");
        f1->ComboBox1->setCurrentText("55");
        fx->contest().setMode("CW");
        // Made before show(), because the message box comes up inside the showing itself.
        MessageBoxAnswer answer;
        f4->show();
        QVERIFY(answer.answered());
        QCOMPARE(answer.text(), QString("'fast' is not a valid floating point value"));
        // CW and 55 stay as they were: once the speed text fails to parse, the later steps of the
        // showing, which set the label and refill the reports, do not run. The engine is still
        // active all the same.
        QCOMPARE(f1->lbMode->text(), QString("CW"));
        QCOMPARE(f1->ComboBox1->currentText(), QString("55"));
        QVERIFY(f4->MMVARI->bActive());
    }

    // Only a pick from the list or typing reaches the main window's band label, and both move
    // focus to MMVARIFocus. A text written from code leaves the label alone.
    void bandBox()
    {
        startShown();
        // The main window's band buttons write the box; that runs nothing of the box.
        f1->btn15->click();
        QCOMPARE(f4->ComboBox1->currentText(), QString("21"));
        QCOMPARE(f1->lbBand->text(), QString("21"));
        // The label is set to 14 and the box to 28 from code; the label staying at 14 shows that
        // the box's change ran no handler.
        fx->contest().setBand("14");
        f4->ComboBox1->setCurrentText("28");
        QCOMPARE(f1->lbBand->text(), QString("14"));

        QVERIFY(decodertest::pick(f4->ComboBox1, "7"));
        QCOMPARE(f1->lbBand->text(), QString("7"));
        QCOMPARE(f4->focusWidget(), f4->MMVARIFocus);

        // A single keystroke already sends its text, here "3", so every edit reaches the label,
        // not only finished list entries.
        f4->ComboBox1->lineEdit()->clear();
        QTest::keyClick(f4->ComboBox1->lineEdit(), '3');
        QCOMPARE(f1->lbBand->text(), QString("3"));
        QCOMPARE(f4->focusWidget(), f4->MMVARIFocus);
    }

    // Each row pairs an engine mode name with the label the main window is expected to show after
    // that mode is picked.
    void pickedModeGoesToTheEngine_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("label");
        QTest::newRow("rtty-U") << "rtty-U" << "RTTY";
        QTest::newRow("mfsk-L") << "mfsk-L" << "MFSK16";
        QTest::newRow("qpsk") << "qpsk" << "QPSK31";
    }
    void pickedModeGoesToTheEngine()
    {
        QFETCH(QString, mode);
        QFETCH(QString, label);
        startShown();
        // Set to 55 so the test can see the mode pick reset the report to 599.
        f1->ComboBox1->setCurrentText("55");
        QVERIFY(decodertest::pick(f4->CBMode, mode));
        QCOMPARE(f4->MMVARI->ChannelMode(0), mode);
        // The speed box is compared with the engine's own speed for the new mode, turned into text
        // the way ModeLabel does it, so the test does not fix a speed for each mode.
        QCOMPARE(f4->CBSpeed->currentText(), modelabel::speedText(f4->MMVARI->ChannelSpeed(0)));
        QCOMPARE(f1->lbMode->text(), label);
        QCOMPARE(f1->ComboBox1->currentText(), QString("599"));
        QCOMPARE(f4->focusWidget(), f4->MMVARIFocus);
    }

    // CW is set first, so a label of BPSK31 afterwards proves that the label was rebuilt from the
    // engine's mode.
    void typedModeReachesOnlyTheLabel()
    {
        startShown();
        fx->contest().setMode("CW");
        f4->CBMode->lineEdit()->clear();
        QTest::keyClicks(f4->CBMode->lineEdit(), "rtty-U");
        // The label is made from the engine's mode, which typing does not change.
        QCOMPARE(f4->MMVARI->ChannelMode(0), QString("bpsk"));
        QCOMPARE(f1->lbMode->text(), QString("BPSK31"));
    }

    // Typing changes only the label, so 62.5 gives BPSK63 while the engine stays at 31.25. A pick
    // from the list reaches both the engine and the label.
    void speed()
    {
        startShown();
        f4->CBSpeed->lineEdit()->clear();
        QTest::keyClicks(f4->CBSpeed->lineEdit(), "62.5");
        QCOMPARE(f1->lbMode->text(), QString("BPSK63"));
        QCOMPARE(f4->MMVARI->ChannelSpeed(0), 31.25);

        QVERIFY(decodertest::pick(f4->CBSpeed, "125"));
        QCOMPARE(f4->MMVARI->ChannelSpeed(0), 125.0);
        QCOMPARE(f1->lbMode->text(), QString("BPSK125"));
        QCOMPARE(f4->focusWidget(), f4->MMVARIFocus);
    }

    void typedSpeedThatIsNoNumber()
    {
        startShown();
        f4->CBSpeed->lineEdit()->clear();
        MessageBoxAnswer answer;
        // A single non-numeric key raises the message box at once. The label keeps its BPSK31
        // value.
        QTest::keyClick(f4->CBSpeed->lineEdit(), 'x');
        QVERIFY(answer.answered());
        QCOMPARE(answer.text(), QString("'x' is not a valid floating point value"));
        QCOMPARE(f1->lbMode->text(), QString("BPSK31"));
    }

    // With the report list gone, a mode pick reports the file's full path. The mode label still
    // changes, but the report box keeps its 55.
    void missingReportList()
    {
        startShown();
        QVERIFY(QFile::remove(fx->file("rst599.dat")));
        f1->ComboBox1->setCurrentText("55");
        MessageBoxAnswer answer;
        QVERIFY(decodertest::pick(f4->CBMode, "rtty-L"));
        QVERIFY(answer.answered());
        QVERIFY2(answer.text().startsWith("Cannot open file " + fx->folder()), qPrintable(answer.text()));
        QVERIFY(answer.text().endsWith("rst599.dat"));
        QCOMPARE(f1->lbMode->text(), QString("RTTY"));
        QCOMPARE(f1->ComboBox1->currentText(), QString("55"));
    }

    void buttons_data()
    {
        // Each button after another of its group, so that the click changes something.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("span");     // 0: a filter button
        QTest::addColumn<int>("filter");   // -1: a span button
        // SpeedButton4 and SpeedButton5 start checked (see layout), so their rows first click
        // another button of the same group.
        QTest::newRow("500") << "SpeedButton4" << "SpeedButton1" << 500 << -1;
        QTest::newRow("1k") << "SpeedButton1" << "SpeedButton2" << 1000 << -1;
        QTest::newRow("2k") << "SpeedButton1" << "SpeedButton3" << 2000 << -1;
        QTest::newRow("3k") << "SpeedButton1" << "SpeedButton4" << 3000 << -1;
        QTest::newRow("filter 1") << "SpeedButton8" << "SpeedButton5" << 0 << 0;
        QTest::newRow("filter 2") << "SpeedButton5" << "SpeedButton6" << 0 << 1;
        QTest::newRow("filter 3") << "SpeedButton5" << "SpeedButton7" << 0 << 2;
        QTest::newRow("filter 4") << "SpeedButton5" << "SpeedButton8" << 0 << 3;
    }
    void buttons()
    {
        QFETCH(QString, before);
        QFETCH(QString, button);
        QFETCH(int, span);
        QFETCH(int, filter);
        startShown();
        auto *first = f4->findChild<QToolButton *>(before);
        auto *b = f4->findChild<QToolButton *>(button);
        QVERIFY(first && b);
        QTest::mouseClick(first, Qt::LeftButton);
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(b->isChecked() && !first->isChecked());
        // A nonzero span selects the view check, so no span row may have a span of 0. The filter
        // rows use 0 to take the engine branch.
        if (span)
            QCOMPARE(f4->XMMVView->wWidthFreq(), span);
        else
            QCOMPARE(f4->MMVARI->nBPF(), filter);
    }

    // The FFT button toggles the view type between 0 and 1, and a new showing resets it. The AFC
    // button's state mirrors channel 0's AFC as 1 or 0.
    void fftAndAfc()
    {
        startShown();
        QTest::mouseClick(f4->XMMVBtn1, Qt::LeftButton);
        QCOMPARE(f4->XMMVView->wType(), 0);
        QTest::mouseClick(f4->XMMVBtn1, Qt::LeftButton);
        QCOMPARE(f4->XMMVView->wType(), 1);
        // The third click leaves FFT on, so the re-show that follows can be seen to reset it.
        QTest::mouseClick(f4->XMMVBtn1, Qt::LeftButton);
        // A new showing is the waterfall again, with the button up.
        f4->hide();
        f4->show();
        QCOMPARE(f4->XMMVView->wType(), 1);
        QVERIFY(!f4->XMMVBtn1->State());

        // Compared against the engine's current AFC instead of a fixed value, so the test holds
        // whatever AFC the engine starts with.
        QCOMPARE(f4->XMMVBtn2->State(), f4->MMVARI->ChannelAfc(0) == 1);
        QTest::mouseClick(f4->XMMVBtn2, Qt::LeftButton);
        QCOMPARE(f4->MMVARI->ChannelAfc(0), f4->XMMVBtn2->State() ? 1 : 0);
        QTest::mouseClick(f4->XMMVBtn2, Qt::LeftButton);
        QCOMPARE(f4->MMVARI->ChannelAfc(0), f4->XMMVBtn2->State() ? 1 : 0);
    }

    void statusBarPopup_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("rtty-L") << "rttyL1";
        QTest::newRow("rtty-U") << "rttyU1";
        QTest::newRow("mfsk-L") << "mfskL1";
        QTest::newRow("mfsk-U") << "mfskU1";
        QTest::newRow("bpsk") << "GMSK1";
    }
    void statusBarPopup()
    {
        QFETCH(QString, item);
        startShown();
        // For the bpsk row the engine is first put in qpsk, so that picking bpsk actually changes
        // the mode.
        if (item == "GMSK1")
            f4->MMVARI->setChannelMode(0, "qpsk");
        QSignalSpy shown(f4->PopupMenu1, &QMenu::aboutToShow);
        // A right-click on status panel 0 must open PopupMenu1 exactly once, as the spy counts
        // aboutToShow.
        QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(20, 5), f4->StatusBar1->mapToGlobal(QPoint(20, 5)));
        QApplication::sendEvent(f4->StatusPanel[0], &right);
        QCOMPARE(shown.count(), 1);
        auto *action = f4->findChild<QAction *>(item);
        QVERIFY(action);
        QTest::mouseClick(f4->PopupMenu1, Qt::LeftButton, {}, f4->PopupMenu1->actionGeometry(action).center());
        QCOMPARE(f4->MMVARI->ChannelMode(0), action->text());
        // The main window's label waits for the operator; the mode box follows the next frame.
        QCOMPARE(f1->lbMode->text(), QString("BPSK31"));
        // The mode box and panel 3 only catch up after a spectrum frame, and the tone supplies
        // such frames.
        feedTone(f4->MMVARI, 1000);
        QCOMPARE(f4->CBMode->currentText(), action->text());
        QCOMPARE(f4->StatusPanel[3]->text(), action->text());
    }

    void spectrumFrame()
    {
        startShown();
        // The tone is fed at the channel's own carrier, so the frames that follow carry a real
        // signal for the level meter and the S/N panel.
        f4->MMVARI->setChannelCarrier(0, 1234);
        QSignalSpy frames(f4->MMVARI, &TMMVARI::OnDrawFFT);
        feedTone(f4->MMVARI, 1234);
        QVERIFY(frames.count() > 0);
        // Panels 0, 2 and 3 are filled from the frame, using the engine's own carrier and S/N
        // values. The level meter must read above 0.1, and the view must have drawn a picture.
        QCOMPARE(f4->StatusPanel[0]->text(), QString("RX:%1Hz").arg(f4->MMVARI->ChannelCarrier(0)));
        QCOMPARE(f4->StatusPanel[2]->text(), QString("S/N=%1db").arg(f4->MMVARI->ChannelSignalToNoise(0)));
        QCOMPARE(f4->StatusPanel[3]->text(), QString("bpsk"));
        QCOMPARE(f4->CBMode->currentText(), QString("bpsk"));
        QVERIFY(f4->XMMVLvl->level() > 0.1);
        QVERIFY(!f4->XMMVView->picture().isNull());
    }

    void engineReports()
    {
        startShown();
        // The reports are emitted directly, without any sound. A report with third argument 0 is
        // shown as ppm, and one with third argument 1 leaves the panel as it was. A first argument
        // of 2 is still shown.
        emit f4->MMVARI->OnTiming(0, -12, 0);
        QCOMPARE(f4->StatusPanel[1]->text(), QString("-12ppm"));
        emit f4->MMVARI->OnTiming(0, 40, 1);
        QCOMPARE(f4->StatusPanel[1]->text(), QString("-12ppm"));
        emit f4->MMVARI->OnTiming(2, 7, 0);
        QCOMPARE(f4->StatusPanel[1]->text(), QString("7ppm"));

        // A speed report with first argument 1 leaves the box alone, while one with 0 updates it.
        // Neither report changes the main window's label.
        emit f4->MMVARI->OnSpeed(1, 45.45);
        QCOMPARE(f4->CBSpeed->currentText(), QString("31.25"));
        emit f4->MMVARI->OnSpeed(0, 62.5);
        QCOMPARE(f4->CBSpeed->currentText(), QString("62.5"));
        QCOMPARE(f1->lbMode->text(), QString("BPSK31"));
    }

    void deviceTroubleInTheStatusBar()
    {
        startShown();
        // Sets the sound ID to 7. The trouble that follows reaches panel 4 as text and a tooltip,
        // and it arrives asynchronously, hence the polling for up to 10 s. No modal box is opened.
        f4->MMVARI->setStrSoundID("7");
        QTRY_VERIFY_WITH_TIMEOUT(!f4->StatusPanel[4]->toolTip().isEmpty(), 10000);
        QVERIFY(!f4->StatusPanel[4]->text().isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void wheelTunesTheCarrier()
    {
        startShown();
        f4->MMVARI->setChannelCarrier(0, 1500);
        // One notch up moves the carrier 1 Hz: 1500 becomes 1501. Over the window itself, -240 is
        // two notches down, so 1501 becomes 1499.
        turnWheel(f4->XMMVView, 120);
        QCOMPARE(f4->MMVARI->ChannelCarrier(0), 1501);
        turnWheel(f4, -240);
        QCOMPARE(f4->MMVARI->ChannelCarrier(0), 1499);
        // Half notches add up.
        turnWheel(f4->StatusPanel[0], 60);
        QCOMPARE(f4->MMVARI->ChannelCarrier(0), 1499);
        turnWheel(f4->StatusPanel[0], 60);
        QCOMPARE(f4->MMVARI->ChannelCarrier(0), 1500);
        // Over a box the wheel tunes too, and the box keeps its text.
        const QString band = f4->ComboBox1->currentText();
        turnWheel(f4->ComboBox1, -120);
        QCOMPARE(f4->MMVARI->ChannelCarrier(0), 1499);
        QCOMPARE(f4->ComboBox1->currentText(), band);
        // The received text scrolls instead.
        turnWheel(f4->RxPanel->viewport(), 120);
        QCOMPARE(f4->MMVARI->ChannelCarrier(0), 1499);
    }

    void menus()
    {
        startShown();
        // N22 and N12 act as one exclusive choice: N22 gives palette 10 and N12 gives palette 0.
        // WaterAGC1 toggles the view's waterfall AGC. N5 opens the Sound window.
        f4->N22->trigger();
        QCOMPARE(f4->XMMVView->ViewPalette(0), 10);
        QVERIFY(f4->N22->isChecked() && !f4->N12->isChecked());
        f4->N22->trigger();   // picking the checked one again keeps it
        QVERIFY(f4->N22->isChecked() && !f4->N12->isChecked());
        f4->N12->trigger();
        QCOMPARE(f4->XMMVView->ViewPalette(0), 0);
        QVERIFY(f4->N12->isChecked() && !f4->N22->isChecked());

        f4->WaterAGC1->trigger();
        QVERIFY(f4->WaterAGC1->isChecked());
        QVERIFY(f4->XMMVView->bWaterAGC());
        f4->WaterAGC1->trigger();
        QVERIFY(!f4->WaterAGC1->isChecked());
        QVERIFY(!f4->XMMVView->bWaterAGC());

        f4->N5->trigger();
        QVERIFY(fx->forms().Form8->isVisible());
    }

    void paletteRoundTrip()
    {
        startShown();
        f4->N22->trigger();
        // Only closing writes the palette. Options.ini then holds 1=10, which is key 1 with
        // palette 10.
        f4->close();
        QVERIFY(!f4->isVisible());
        QVERIFY(fileLines(fx->file("Options.ini")).contains("1=10"));
        // The next start sets the palette before the window is shown.
        start();
        QCOMPARE(f4->XMMVView->ViewPalette(0), 10);
        QVERIFY(f4->N22->isChecked() && !f4->N12->isChecked());
    }

    void paletteKeepsOtherSettings()
    {
        // Writing the palette replaces only key 1 of [Waterfall], and the lines of other sections
        // survive.
        fx->writeFile("Options.ini", "[Directories]\nCALLSIGN=UA1ABC\n[Waterfall]\n1=0\n");
        startShown();
        f4->N22->trigger();
        f4->close();
        const QStringList lines = fileLines(fx->file("Options.ini"));
        QVERIFY(lines.contains("CALLSIGN=UA1ABC"));
        QVERIFY(lines.contains("1=10"));
        QVERIFY(!lines.contains("1=0"));
    }

    void paletteThatIsNoNumber()
    {
        // A non-numeric palette is reported when the window is created. The message names the
        // file, the quoted value, the key and the section. The palette then falls back to 0 with
        // N12 checked.
        fx->writeFile("Options.ini", "[Waterfall]\n1=ten\n");
        {
            MessageBoxAnswer answer;
            start();
            QVERIFY(answer.answered());
            for (const QString &part : {fx->file("Options.ini"), QString("\"ten\""), QString("key 1"),
                                        QString("section [Waterfall]")})
                QVERIFY2(answer.text().contains(part), qPrintable(answer.text()));
        }
        QVERIFY(f4);
        QCOMPARE(f4->XMMVView->ViewPalette(0), 0);
        QVERIFY(f4->N12->isChecked());
        // Read once, at creation: showing the window reports nothing.
        f4->show();
        // Waits 50 ms so that a box queued by the showing would have time to appear before the
        // check.
        QTest::qWait(50);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void hidingWritesNoPalette()
    {
        startShown();
        f4->N22->trigger();
        // Hiding, unlike closing, writes nothing, so the file is still absent.
        f4->hide();
        QVERIFY(!QFile::exists(fx->file("Options.ini")));
    }

    void programEndWritesNoPalette()
    {
        startShown();
        f4->N22->trigger();
        // A new start removes the first run's windows while the decoder window is still open, and
        // that too writes no palette.
        start();   // the windows of the first run go, the decoder window still open
        QVERIFY(!QFile::exists(fx->file("Options.ini")));
    }

    void noHandlerRunsWhileTheWindowIsDestroyed()
    {
        startShown();
        fx->contest().setBand("14");
        // The band box's edit holds a band of its list other than the chosen item, with the
        // keyboard focus: losing the focus activates that item.
        f4->ComboBox1->setCurrentIndex(0);
        f4->ComboBox1->setEditText("28");
        QApplication::setActiveWindow(f4);
        f4->ComboBox1->lineEdit()->setFocus();
        QTRY_VERIFY(f4->ComboBox1->lineEdit()->hasFocus());
        delete f4;
        // Both the fixture's pointer and the local pointer are cleared, so nothing later reaches
        // the deleted window through them.
        fx->forms().Form4 = nullptr;
        f4 = nullptr;
        QCOMPARE(f1->lbBand->text(), QString("14"));
    }

    void closeWithUnwritableSettings()
    {
        // A folder named Options.ini makes the file unwritable. Both the startup read and the
        // write on close report it, and the close still hides the window.
        QVERIFY(QDir(fx->folder()).mkdir("Options.ini"));
        {
            MessageBoxAnswer startUp;
            startShown();
            // Polled, because the startup box may come up after show() has returned.
            QTRY_VERIFY(startUp.answered());
            QVERIFY2(startUp.text().contains("Options.ini"), qPrintable(startUp.text()));
        }
        MessageBoxAnswer answer;
        f4->close();
        QVERIFY(answer.answered());
        QVERIFY2(answer.text().startsWith("Unable to write to "), qPrintable(answer.text()));
        QVERIFY(!f4->isVisible());
    }

    void keptStates()
    {
        startShown();
        // SpeedButton2 gives a 1000 Hz span and SpeedButton7 filter 2 (see buttons_data). Together
        // with AGC and palette 10, these are the states expected back after the restart.
        QTest::mouseClick(f4->SpeedButton2, Qt::LeftButton);
        QTest::mouseClick(f4->SpeedButton7, Qt::LeftButton);
        f4->WaterAGC1->trigger();
        f4->N22->trigger();
        f4->hide();
        // The next start: the states come back, and reach the view and the engine when shown.
        start();
        QVERIFY(f4->SpeedButton2->isChecked() && !f4->SpeedButton4->isChecked());
        QVERIFY(f4->SpeedButton7->isChecked() && !f4->SpeedButton5->isChecked());
        QVERIFY(f4->WaterAGC1->isChecked());
        QVERIFY(f4->N22->isChecked() && !f4->N12->isChecked());
        // No palette in Options.ini (the window was hidden, not closed): the menu state holds.
        QCOMPARE(f4->XMMVView->ViewPalette(0), 10);
        // The span, the filter and AGC reach the view and the engine only when the window is
        // shown; before that, only the buttons hold them.
        f4->show();
        QCOMPARE(f4->XMMVView->wWidthFreq(), 1000);
        QCOMPARE(f4->MMVARI->nBPF(), 2);
        QVERIFY(f4->XMMVView->bWaterAGC());
    }

};

QTEST_MAIN(DecoderWindowTest)
#include "tst_decoderwindow.moc"
