// What a sound card can deliver besides signals: nothing breaks, every estimate stays a
// number.
#include "Demodulator.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using digimode::Sideband;

namespace {

// Eight seconds of one kind of bad input. "silence" matches no branch, so it stays all zeros.
// "clipped" is a square wave switching at 1585 Hz. "not numbers" repeats NaN, +infinity and 0.5.
std::vector<float> input(const QString &kind)
{
    std::vector<float> s(std::size_t(8 * digimode::kSampleRate), 0.0f);
    // A fixed seed makes the noise, and any failure, the same on every run.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> full(-1.0f, 1.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / digimode::kSampleRate;
        if (kind == QLatin1String("dc"))
            s[i] = 0.9f;
        else if (kind == QLatin1String("clipped"))
            s[i] = std::sin(2.0 * M_PI * 1585.0 * t) >= 0.0 ? 1.0f : -1.0f;
        else if (kind == QLatin1String("full-scale noise"))
            s[i] = full(rng);
        else if (kind == QLatin1String("not numbers"))
            s[i] = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN()
                 : i % 3 == 1 ? std::numeric_limits<float>::infinity() : 0.5f;
    }
    return s;
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT
private slots:
    void staysFinite_data();
    void staysFinite();
};

void BadInputTest::staysFinite_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("reachHz");
    // How far the AFC may pull from the set carrier: RTTY a click on either tone and a
    // little beyond, MFSK the signal's whole width (32 or 16 tones a baud apart).
    struct Mode {
        const char *name;
        double speed;
        double reachHz;
    };
    // Five mode and speed pairs times five kinds of input give 25 rows.
    for (const Mode &m : {Mode{"rtty", 45.45, 110.0}, Mode{"rtty", 75.0, 110.0}, Mode{"mfsk", 15.625, 250.0},
                          Mode{"mfsk", 7.8125, 250.0}, Mode{"mfsk", 31.25, 500.0}}) {
        for (const char *kind : {"silence", "dc", "clipped", "full-scale noise", "not numbers"}) {
            QTest::addRow("%s %g %s", m.name, m.speed, kind)
                << QString::fromLatin1(m.name) << m.speed << QString::fromLatin1(kind) << m.reachHz;
        }
    }
}

void BadInputTest::staysFinite()
{
    QFETCH(QString, mode);
    QFETCH(double, speed);
    QFETCH(QString, kind);
    QFETCH(double, reachHz);
    // RTTY is run on the upper sideband and MFSK on the lower, so both code paths are exercised.
    auto rx = mode == QLatin1String("rtty") ? digimode::makeRttyDemodulator(Sideband::Upper)
                                            : digimode::makeMfskDemodulator(Sideband::Lower);
    rx->setSpeed(speed);
    rx->setCarrier(1500.0);
    rx->setAfc(true);
    int characters = 0;
    rx->setCharSink([&characters](unsigned char) { ++characters; });
    const auto samples = input(kind);
    // The samples go in 777 at a time, so the demodulator receives them split at uneven points.
    for (std::size_t i = 0; i < samples.size(); i += 777)
        rx->process(samples.data() + i, std::min<std::size_t>(777, samples.size() - i));
    QVERIFY(std::isfinite(rx->signalToNoiseDb()));
    QVERIFY(std::isfinite(rx->clockErrorPpm()));
    QVERIFY(std::isfinite(rx->carrier()));
    // AFC may wander on noise, but never beyond the row's reach from the 1500 Hz it was set to.
    QVERIFY(std::abs(rx->carrier() - 1500.0) <= reachHz);
    // Nothing there: no signal-to-noise worth a signal.
    if (kind == QLatin1String("silence"))
        QVERIFY(rx->signalToNoiseDb() <= -20.0);
    // After reset a short burst of 1000 samples must still leave the estimate finite, with state
    // from the run before cleared.
    rx->reset();
    rx->process(samples.data(), 1000);
    QVERIFY(std::isfinite(rx->signalToNoiseDb()));
}

QTEST_APPLESS_MAIN(BadInputTest)
#include "BadInputTest.moc"
