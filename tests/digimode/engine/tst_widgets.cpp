// The engine's view, level meter and toggle button on real widgets.
#include "Engine.h"
#include "PskModulator.h"
#include "WaterfallPalette.h"
#include "XMMVBtn.h"
#include "XMMVLvl.h"
#include "XMMVView.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

// Modulates "CQ TEST" at the given carrier and amplitude, with a second of idle, and feeds it to
// the engine in 1024-sample blocks. When a view is passed, every OnDrawFFT the engine emits
// redraws that view from the engine's handle, so the picture builds up while the audio goes in.
void feedSignal(TMMVARI &engine, double carrierHz, double amplitude, TXMMVView *view = nullptr)
{
    testsignal::PskSignal s;
    s.carrierHz = carrierHz;
    s.amplitude = amplitude;
    s.idleSeconds = 1.0;
    const auto audio = testsignal::modulatePsk("CQ TEST", s);
    QMetaObject::Connection c;
    if (view)
        c = QObject::connect(&engine, &TMMVARI::OnDrawFFT, view, [&engine, view] { view->RedrawFromEngine(engine.dwHandle()); });
    // std::min trims the last block when the length is not a multiple of 1024: 10000 samples would
    // go in as nine blocks of 1024 and one of 784.
    for (std::size_t i = 0; i < audio.size(); i += 1024)
        engine.feed(audio.data() + i, std::min<std::size_t>(1024, audio.size() - i));
    // The lambda holds a reference to this function's engine, so the connection must not outlive
    // the call. Without a view, c is a default connection and disconnecting it does nothing.
    QObject::disconnect(c);
}

// Sums the three channels (0 to 765), so pixels can be compared by lightness whatever the
// palette's hue.
int brightness(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c);
}

} // namespace

class WidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void viewProperties();
    void palettes();
    void waterfallShowsTheSignal_data();
    void waterfallShowsTheSignal();
    void clickTunes();
    void markerCoversTheSignal_data();
    void markerCoversTheSignal();
    void unknownEngine();
    void levelMeter();
    void toggleButton();
};

void WidgetsTest::viewProperties()
{
    TXMMVView view;
    QCOMPARE(view.wWidthFreq(), 3000);
    QCOMPARE(view.wType(), 1);
    // Defaults: a 3000 Hz span, type 1 and waterfall AGC off.
    QVERIFY(!view.bWaterAGC());
    for (int span : {500, 1000, 2000, 3000}) {
        view.setWWidthFreq(span);
        QCOMPARE(view.wWidthFreq(), span);
    }
    view.setWWidthFreq(1200);
    // 1200 is not one of the spans above, and it reads back as 1000.
    QCOMPARE(view.wWidthFreq(), 1000);
    view.setViewPalette(0, 10);
    QCOMPARE(view.ViewPalette(0), 10);
    view.setViewPalette(1, 0);
    // Each palette index is set on its own: writing index 1 leaves index 0 at 10.
    QCOMPARE(view.ViewPalette(0), 10);
    QCOMPARE(view.ViewPalette(1), 0);
    view.setWType(0);
    QCOMPARE(view.wType(), 0);
    view.setBWaterAGC(true);
    QVERIFY(view.bWaterAGC());
}

void WidgetsTest::palettes()
{
    digimode::WaterfallPalette palette;
    QCOMPARE(palette.colour(0.0), qRgb(0, 0, 0));
    const QRgb middle = palette.colour(0.5);
    // The default palette is not grey: at mid level the three channels differ.
    QVERIFY(!(qRed(middle) == qGreen(middle) && qGreen(middle) == qBlue(middle)));
    palette.setPalette(10);
    for (double level : {0.0, 0.3, 0.7, 1.0}) {
        const QRgb c = palette.colour(level);
        // Palette 10 is a grey scale: every level tested gives equal red, green and blue.
        QVERIFY(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c));
    }
    QCOMPARE(palette.colour(1.0), qRgb(255, 255, 255));
    // NaN is treated as the lowest level, which is black, and levelOf reports it as 0.
    QCOMPARE(palette.colour(NAN), qRgb(0, 0, 0));
    QCOMPARE(palette.levelOf(NAN), 0.0);
    QVERIFY(brightness(palette.colour(0.8)) > brightness(palette.colour(0.4)));
}

void WidgetsTest::waterfallShowsTheSignal_data()
{
    QTest::addColumn<double>("amplitude");
    QTest::addColumn<bool>("agc");
    QTest::addColumn<int>("palette");
    // Two strong rows differ only in palette; the third is faint enough that AGC has to lift it
    // above the background.
    QTest::newRow("strong") << 0.5 << false << 0;
    QTest::newRow("strong, grey") << 0.5 << false << 10;
    QTest::newRow("very weak with AGC") << 0.0003 << true << 0;
}

void WidgetsTest::waterfallShowsTheSignal()
{
    QFETCH(double, amplitude);
    QFETCH(bool, agc);
    QFETCH(int, palette);
    TMMVARI engine;
    engine.setChannelCarrier(0, 1500);
    TXMMVView view;
    view.resize(600, 100);
    view.setBWaterAGC(agc);
    view.setViewPalette(0, palette);
    feedSignal(engine, 1500.0, amplitude, &view);

    const QImage &picture = view.picture();
    QCOMPARE(picture.size(), QSize(600, 100));
    // The column where 1500 Hz falls across 600 pixels; with a base of 0 Hz and a 3000 Hz span it
    // would be column 300.
    const int signalColumn = int(std::lround((1500.0 - view.baseHz()) / view.wWidthFreq() * 600.0));
    int atSignal = 0;
    // The brightest of five columns around the computed one allows for rounding and for the
    // signal's width.
    for (int dx = -2; dx <= 2; ++dx)
        atSignal = std::max(atSignal, brightness(picture.pixel(signalColumn + dx, 2)));
    // Reference pixel near the far edge, on the side away from the signal.
    const int away = brightness(picture.pixel(signalColumn > 300 ? 20 : 580, 2));
    // 150 out of a possible 765 is the margin the signal must stand above the background.
    QVERIFY2(atSignal > away + 150, qPrintable(QStringLiteral("%1 vs %2").arg(atSignal).arg(away)));
}

// The marker spans what the reference transmitter's signals occupy (tests/digimode/
// recordings/README.md measured the tone sets; RTTY's tones lie 85 Hz either side), and
// not much more: a click anywhere under it lands on the signal.
void WidgetsTest::markerCoversTheSignal_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("baud");
    QTest::addColumn<double>("lowestHz");
    QTest::addColumn<double>("highestHz");
    QTest::newRow("MFSK16") << "mfsk-U" << 15.625 << 1383.0 << 1617.0;
    QTest::newRow("MFSK8") << "mfsk-L" << 7.8125 << 1375.0 << 1625.0;
    QTest::newRow("MFSK32") << "mfsk-U" << 31.25 << 1250.0 << 1750.0;
    QTest::newRow("RTTY") << "rtty-U" << 45.45 << 1415.0 << 1585.0;
    QTest::newRow("BPSK31") << "bpsk" << 31.25 << 1485.0 << 1515.0;
}

void WidgetsTest::markerCoversTheSignal()
{
    QFETCH(QString, mode);
    QFETCH(double, baud);
    QFETCH(double, lowestHz);
    QFETCH(double, highestHz);
    TMMVARI engine;
    engine.setChannelMode(0, mode);
    engine.setChannelSpeed(0, baud);
    engine.setChannelCarrier(0, 1500);
    TXMMVView view;
    view.resize(600, 100);
    view.setWWidthFreq(1000);
    view.RedrawFromEngine(engine.dwHandle());
    const auto [left, right] = view.markerColumns();
    // Hz per pixel, taken from two neighbouring columns.
    const double pixelHz = view.frequencyAt(1) - view.frequencyAt(0);
    // Each edge of the marker must reach within one pixel of the signal's outer tone. For BPSK31
    // over 1000 Hz and 600 pixels (about 1.67 Hz each), the left edge must be at or below about
    // 1486.7 Hz.
    QVERIFY2(view.frequencyAt(left) <= lowestHz + pixelHz && view.frequencyAt(right) >= highestHz - pixelHz,
             qPrintable(QStringLiteral("marker %1..%2 Hz").arg(view.frequencyAt(left)).arg(view.frequencyAt(right))));
    // The marker may reach past the signal by at most one baud plus one pixel: for BPSK31 the left
    // edge must not go below about 1452.1 Hz.
    QVERIFY(view.frequencyAt(left) >= lowestHz - baud - pixelHz && view.frequencyAt(right) <= highestHz + baud + pixelHz);
}

void WidgetsTest::clickTunes()
{
    TMMVARI engine;
    // AFC is off so the carrier stays where the click puts it.
    engine.setChannelAfc(0, 0);
    engine.setChannelCarrier(0, 1000);
    TXMMVView view;
    view.resize(600, 100);
    view.RedrawFromEngine(engine.dwHandle());
    // The frequency under column 450, read before the click, is what the click should tune to.
    const double expected = view.frequencyAt(450);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(450, 50));
    QCOMPARE(engine.ChannelCarrier(0), int(std::lround(expected)));
    // This guards against a click that leaves the carrier near 1000 Hz and so proves nothing.
    QVERIFY(std::abs(expected - 1000.0) > 100.0);

    // A narrower span shows fewer Hz per pixel around the carrier.
    view.setWWidthFreq(500);
    view.RedrawFromEngine(engine.dwHandle());
    // Over 500 Hz and 600 pixels, 300 columns cover about 250 Hz.
    QVERIFY(view.frequencyAt(300) - view.frequencyAt(0) < 300.0);
    // The carrier stays inside the narrowed window.
    QVERIFY(engine.ChannelCarrier(0) >= view.baseHz() && engine.ChannelCarrier(0) <= view.baseHz() + 500);
}

void WidgetsTest::unknownEngine()
{
    TXMMVView view;
    view.resize(200, 50);
    // 424242 is not the handle of any engine created here.
    view.RedrawFromEngine(424242);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 20));   // bound to nothing: no effect
    TXMMVLvl meter;
    meter.RedrawLevel(424242, 0);
    QCOMPARE(meter.level(), 0.0);
}

void WidgetsTest::levelMeter()
{
    TMMVARI engine;
    TXMMVLvl meter;
    meter.RedrawLevel(engine.dwHandle(), 0);
    // Before any audio the bar is empty.
    QCOMPARE(meter.barFraction(), 0.0);
    feedSignal(engine, 1500.0, 0.5);
    meter.RedrawLevel(engine.dwHandle(), 0);
    QVERIFY2(std::abs(meter.level() - 0.5) < 0.05, qPrintable(QString::number(meter.level())));
    // At a level of 0.5 the bar is about 0.9 full, so the bar is not the level itself.
    QVERIFY(std::abs(meter.barFraction() - 0.9) < 0.02);
    meter.RedrawLevel(engine.dwHandle(), 1);
    // With 1 as the second argument the meter reads 0 here, even after the signal.
    QCOMPARE(meter.level(), 0.0);
}

void WidgetsTest::toggleButton()
{
    TXMMVBtn button;
    button.resize(40, 20);
    button.setCaption(QStringLiteral("AFC"));
    QCOMPARE(button.Caption(), QStringLiteral("AFC"));
    QSignalSpy clicks(&button, &TXMMVBtn::OnLButtonClick);
    bool stateSeen = false;
    // Reads the state while the signal is being handled, to show the toggle happens before the
    // event.
    QObject::connect(&button, &TXMMVBtn::OnLButtonClick, [&] { stateSeen = button.State(); });

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.count(), 1);
    QVERIFY(button.State());
    QVERIFY(stateSeen);   // the state has changed when the event comes
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.count(), 2);
    QVERIFY(!button.State());

    button.setState(true);   // set in code: no event
    QCOMPARE(clicks.count(), 2);
    QTest::mouseClick(&button, Qt::RightButton, {}, QPoint(10, 10));
    // A right-button click neither emits the signal nor toggles.
    QCOMPARE(clicks.count(), 2);
    // Pressed on the button, released beside it: no click.
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(clicks.count(), 2);
    // The state is still the true set in code, because the dragged-off press did not toggle it.
    QVERIFY(button.State());
}

QTEST_MAIN(WidgetsTest)
#include "tst_widgets.moc"
