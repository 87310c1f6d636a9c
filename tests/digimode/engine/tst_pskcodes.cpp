// The PSK modes' codes: varicode, the QPSK convolutional code and its Viterbi decoder,
// and the receive filter's promise of no intersymbol interference.
#include "PulseShape.h"
#include "QpskCode.h"
#include "QpskReadings.h"
#include "Varicode.h"

#include <QTest>

#include <complex>
#include <random>
#include <set>
#include <utility>

using namespace digimode;

namespace {

struct StepChannel {
    int wrongEvery = 0;          // a step a quarter turn off every so many symbols
    double noise = 0.0;          // Gaussian in each of I and Q, against steps of size 1
    bool reversed = false;       // the quarter turns go the other way (the other sideband)
};

// The encoded bits as the phase steps a receiver measures.
std::vector<std::complex<float>> receivedSteps(const std::vector<bool> &bits, const StepChannel &channel, std::mt19937 &rng)
{
    static const std::complex<float> kTurns[4] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
    ConvolutionalEncoder encoder;
    std::normal_distribution<float> gauss(0.0f, float(channel.noise));
    std::vector<std::complex<float>> steps;
    for (bool bit : bits) {
        int turns = kQuarterTurnsOfPair[encoder.push(bit)];
        if (channel.wrongEvery && int(steps.size() + 1) % channel.wrongEvery == 0)
            ++turns;
        std::complex<float> step = kTurns[turns % 4];
        if (channel.noise > 0.0)
            step += std::complex<float>(gauss(rng), gauss(rng));
        steps.push_back(channel.reversed ? std::conj(step) : step);
    }
    return steps;
}

std::vector<bool> randomBits(std::size_t n, std::mt19937 &rng)
{
    std::vector<bool> bits(n);
    for (std::size_t i = 0; i < n; ++i)
        bits[i] = rng() & 1;
    return bits;
}

int bitsWrong(const std::vector<bool> &sent, std::vector<bool> received)
{
    if (received.size() < sent.size())
        return int(sent.size());
    received.resize(sent.size());
    int wrong = 0;
    for (std::size_t i = 0; i < sent.size(); ++i)
        wrong += received[i] != sent[i];
    return wrong;
}

// BPSK bits as a differential receiver makes them from symbols: a one keeps the phase,
// a zero turns it. A misread symbol turns the two bits it takes part in.
struct ReadSymbols {
    std::vector<bool> bits;
    std::vector<float> clarity;
};

ReadSymbols differentialBits(const QByteArray &text, int misread, float misreadClarity)
{
    std::string coded = "0000";
    for (char c : text.toStdString())
        coded += std::string(varicode::code((unsigned char)c)) + "00";
    coded += "0000";
    std::vector<int> phase{1};
    for (char b : coded)
        phase.push_back(b == '1' ? phase.back() : -phase.back());
    ReadSymbols read;
    for (std::size_t k = 1; k < phase.size(); ++k) {
        auto seen = [&](std::size_t i) { return int(i) == misread ? -phase[i] : phase[i]; };
        read.bits.push_back(seen(k) == seen(k - 1));
        read.clarity.push_back(int(k) == misread ? misreadClarity : 1.0f);
    }
    return read;
}

} // namespace

class PskCodesTest : public QObject {
    Q_OBJECT
private slots:
    void knownCodes_data();
    void knownCodes();
    void alphabetIsSelfSynchronising();
    void decoderSplitsAStream();
    void decoderRepairsAMisreadGap_data();
    void decoderRepairsAMisreadGap();
    void encoderImpulseResponse();
    void viterbiCorrectsErrors_data();
    void viterbiCorrectsErrors();
    void readingsFollowEitherWay_data();
    void readingsFollowEitherWay();
    void readingHoldsWithoutSignal();
    void otherSenseIsGarbage();
    void receiveFilterHasNoIntersymbolInterference();
};

void PskCodesTest::knownCodes_data()
{
    QTest::addColumn<int>("character");
    QTest::addColumn<QString>("code");
    QTest::newRow("space") << 32 << "1";
    QTest::newRow("e") << int('e') << "11";
    QTest::newRow("a") << int('a') << "1011";
    QTest::newRow("CR") << 13 << "11111";
    QTest::newRow("LF") << 10 << "11101";
    QTest::newRow("A") << int('A') << "1111101";
    QTest::newRow("0") << int('0') << "10110111";
    QTest::newRow("/") << int('/') << "110101111";
    QTest::newRow("NUL") << 0 << "1010101011";
    QTest::newRow("DEL") << 127 << "1110110101";
    QTest::newRow("beyond ASCII") << 200 << "";
}

void PskCodesTest::knownCodes()
{
    QFETCH(int, character);
    QFETCH(QString, code);
    QCOMPARE(QString::fromLatin1(varicode::code((unsigned char)character).data(),
                                 qsizetype(varicode::code((unsigned char)character).size())),
             code);
}

void PskCodesTest::alphabetIsSelfSynchronising()
{
    std::set<std::string_view> seen;
    for (int c = 0; c < 128; ++c) {
        const std::string_view code = varicode::code((unsigned char)c);
        QVERIFY2(!code.empty(), qPrintable(QString::number(c)));
        QCOMPARE(code.front(), '1');
        QCOMPARE(code.back(), '1');
        QVERIFY2(code.find("00") == std::string_view::npos, qPrintable(QString::number(c)));
        QVERIFY2(seen.insert(code).second, qPrintable(QString::number(c)));
    }
}

void PskCodesTest::decoderSplitsAStream()
{
    // Every character once, with idle zeros before and a noise burst of ones in between.
    std::vector<bool> bits(7, false);
    for (int c = 0; c < 128; ++c) {
        for (char b : varicode::code((unsigned char)c))
            bits.push_back(b == '1');
        bits.push_back(false);
        bits.push_back(false);
    }
    varicode::Decoder decoder;
    std::string out;
    for (bool b : bits)
        out += decoder.push(b);
    QCOMPARE(int(out.size()), 128);
    for (int c = 0; c < 128; ++c)
        QCOMPARE(int((unsigned char)out[std::size_t(c)]), c);

    // Thirty ones are no code: nothing comes out, and the next character is clean.
    for (int i = 0; i < 30; ++i)
        QCOMPARE(decoder.push(true), std::string());
    QCOMPARE(decoder.push(false), std::string());
    QCOMPARE(decoder.push(false), std::string());
    for (char b : std::string("1011"))
        QCOMPARE(decoder.push(b == '1'), std::string());
    QCOMPARE(decoder.push(false), std::string());
    QCOMPARE(decoder.push(false), std::string("a"));
}

void PskCodesTest::decoderRepairsAMisreadGap_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("misread");          // symbol index, -1 for none
    QTest::addColumn<bool>("clarityKnown");
    QTest::addColumn<QByteArray>("expected");
    // "do": four idle bits, d 101101, the gap 00 (bits 10 and 11, which symbol 11 both
    // takes part in), o 111. Misread, the gap is gone and "10110111111" is no code.
    QTest::newRow("clean") << QByteArray("do") << -1 << true << QByteArray("do");
    QTest::newRow("gap misread") << QByteArray("do") << 11 << true << QByteArray("do");
    QTest::newRow("gap misread, clarity unknown (QPSK)") << QByteArray("do") << 11 << false << QByteArray();
    // Inside a code a misread symbol can make another code: that is read as it came.
    QTest::newRow("code misread into another") << QByteArray("do") << 6 << true << QByteArray("-o");
}

void PskCodesTest::decoderRepairsAMisreadGap()
{
    QFETCH(QByteArray, text);
    QFETCH(int, misread);
    QFETCH(bool, clarityKnown);
    QFETCH(QByteArray, expected);
    const ReadSymbols read = differentialBits(text, misread, 0.2f);
    varicode::Decoder decoder;
    std::string out;
    for (std::size_t k = 0; k < read.bits.size(); ++k)
        out += decoder.push(read.bits[k], clarityKnown ? read.clarity[k] : -1.0f);
    QCOMPARE(QByteArray::fromStdString(out), expected);
}

void PskCodesTest::encoderImpulseResponse()
{
    // A single one walks through the register: the code pairs spell the two generator
    // polynomials 0x17 and 0x19 from their lowest tap up, and the idle zeros around it
    // send the pair 00 (the phase reversals a receiver synchronises on).
    ConvolutionalEncoder encoder;
    const CodePair expected[5] = {0b11, 0b10, 0b10, 0b01, 0b11};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(encoder.push(i == 0), expected[i]);
    QCOMPARE(encoder.push(false), CodePair(0b00));
}

void PskCodesTest::viterbiCorrectsErrors_data()
{
    QTest::addColumn<int>("wrongEvery");
    QTest::addColumn<double>("noise");
    QTest::newRow("clean") << 0 << 0.0;
    QTest::newRow("one wrong step in 8 symbols") << 8 << 0.0;
    QTest::newRow("one wrong step in 11 symbols") << 11 << 0.0;
    QTest::newRow("noise") << 0 << 0.4;
}

void PskCodesTest::viterbiCorrectsErrors()
{
    QFETCH(int, wrongEvery);
    QFETCH(double, noise);
    std::mt19937 rng(11);
    const std::vector<bool> data = randomBits(3000, rng);
    // Zeros after the data let the window's delay run out.
    std::vector<bool> sent = data;
    sent.insert(sent.end(), std::size_t(ViterbiDecoder::window()), false);

    ViterbiDecoder decoder;
    std::vector<bool> received;
    for (const auto step : receivedSteps(sent, {wrongEvery, noise, false}, rng))
        decoder.push(pairCosts(step), [&](bool b) { received.push_back(b); });
    const int wrong = bitsWrong(data, received);
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 of %2 bits wrong").arg(wrong).arg(data.size())));
}

void PskCodesTest::readingsFollowEitherWay_data()
{
    QTest::addColumn<bool>("firstReversed");
    QTest::addColumn<bool>("secondReversed");
    QTest::addColumn<double>("noise");
    QTest::newRow("as sent") << false << false << 0.3;
    QTest::newRow("reversed") << true << true << 0.3;
    QTest::newRow("the next over reversed") << false << true << 0.3;
    QTest::newRow("the next over as sent") << true << false << 0.3;
    QTest::newRow("reversed, noise") << true << true << 0.4;
}

void PskCodesTest::readingsFollowEitherWay()
{
    QFETCH(bool, firstReversed);
    QFETCH(bool, secondReversed);
    QFETCH(double, noise);
    std::mt19937 rng(5);
    // Two overs, each text between idle zeros; the reading may change in the idle.
    const std::vector<bool> idle(100, false);
    std::vector<bool> first = idle, second = idle;
    for (std::vector<bool> *over : {&first, &second}) {
        const std::vector<bool> text = randomBits(1500, rng);
        over->insert(over->end(), text.begin(), text.end());
        over->insert(over->end(), idle.begin(), idle.end());
    }
    auto steps = receivedSteps(first, {0, noise, firstReversed}, rng);
    const auto more = receivedSteps(second, {0, noise, secondReversed}, rng);
    steps.insert(steps.end(), more.begin(), more.end());

    QpskReadings readings;
    std::vector<bool> received;
    for (const auto step : steps)
        readings.push(step, true, [&](bool b) { received.push_back(b); });
    std::vector<bool> sent = first;
    sent.insert(sent.end(), second.begin(), second.end());
    // All but the last window, which is still in the decoder.
    QCOMPARE(received.size(), sent.size() - std::size_t(QpskReadings::window() - 1));
    sent.resize(received.size());
    QCOMPARE(readings.reversed(), secondReversed);
    const int wrong = bitsWrong(sent, received);
    QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 of %2 bits wrong").arg(wrong).arg(sent.size())));
}

void PskCodesTest::readingHoldsWithoutSignal()
{
    // Whatever the symbols look like, the reading is not judged while no signal is there.
    std::mt19937 rng(9);
    QpskReadings readings;
    for (const auto step : receivedSteps(randomBits(500, rng), {0, 0.3, true}, rng))
        readings.push(step, false, [](bool) {});
    QVERIFY(!readings.reversed());
}

void PskCodesTest::otherSenseIsGarbage()
{
    // Why both readings are needed: one decoder, given a lower-sideband station's steps,
    // gets about every other bit wrong rather than a few.
    std::mt19937 rng(3);
    const std::vector<bool> data = randomBits(2000, rng);
    ViterbiDecoder decoder;
    std::vector<bool> received;
    for (const auto step : receivedSteps(data, {0, 0.0, true}, rng))
        decoder.push(pairCosts(step), [&](bool b) { received.push_back(b); });
    std::vector<bool> sent = data;
    sent.resize(received.size());
    const int wrong = bitsWrong(sent, received);
    QVERIFY2(wrong > int(sent.size()) / 4, qPrintable(QStringLiteral("%1 of %2 bits wrong").arg(wrong).arg(sent.size())));
}

void PskCodesTest::receiveFilterHasNoIntersymbolInterference()
{
    const int n = 16;
    const ReceiveFilter filter = pskReceiveFilter(n);
    // The response to one keying pulse, sampled at the symbol centres around it.
    const int half = int(filter.taps.size()) / 2;
    auto responseAt = [&](int offset) {
        double sum = 0.0;
        for (int i = 0; i < int(filter.taps.size()); ++i)
            sum += filter.taps[std::size_t(i)] * pskPulse(double(offset - (i - half)) / n);
        return sum;
    };
    QCOMPARE(std::round(responseAt(0) * 1e6) / 1e6, 1.0);
    for (int k : {-3, -2, -1, 1, 2, 3})
        QVERIFY2(std::abs(responseAt(k * n)) < 0.01, qPrintable(QString::number(responseAt(k * n))));
    QVERIFY(filter.efficiency > 0.9 && filter.efficiency <= 1.0);
}

QTEST_GUILESS_MAIN(PskCodesTest)
#include "tst_pskcodes.moc"
