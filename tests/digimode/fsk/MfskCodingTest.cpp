// The coding layers of MFSK: varicode, convolutional code, diagonal interleaver, Gray.
#include "ConvolutionalCode.h"
#include "DiagonalInterleaver.h"
#include "MfskMode.h"
#include "MfskVaricode.h"

#include <QFile>
#include <QTest>

#include <bitset>
#include <random>
#include <set>

using namespace digimode::mfsk;

namespace {

// The code's bits as text, highest of its length first: bits 0b101 with length 3 give "101".
QString codeText(unsigned char c)
{
    const VaricodeEntry e = varicode(c);
    QString s;
    for (int i = e.length - 1; i >= 0; --i)
        s += ((e.bits >> i) & 1) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

class MfskCodingTest : public QObject {
    Q_OBJECT
private slots:
    void publishedCodes();
    void everyCodeFramesItself();
    void varicodeStreamRoundTrip();
    void encoderImpulseResponse();
    void viterbiCorrectsErrors();
    void interleaverKnownVector();
    void interleaverInverse_data();
    void interleaverInverse();
    void grayMapping();
    void modes_data();
    void modes();
};

void MfskCodingTest::publishedCodes()
{
    // Every byte's code against the published table itself.
    QFile file(QStringLiteral(ORVO_SOURCE_DIR "/digimode/engine/mfsk/mfsk-varicode.csv"));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
    // The first line of the table must be the header.
    QCOMPARE(file.readLine().trimmed(), QByteArray("byte,code"));
    int rows = 0;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(',');
        QCOMPARE(fields.size(), 2);
        const int byte = fields[0].toInt();
        // Rows must come in byte order, 0 to 255, with none missing or repeated.
        QCOMPARE(byte, rows++);
        QCOMPARE(codeText(static_cast<unsigned char>(byte)), QString::fromLatin1(fields[1]));
    }
    QCOMPARE(rows, 256);
}

void MfskCodingTest::everyCodeFramesItself()
{
    std::set<QString> seen;
    for (int c = 0; c < 256; ++c) {
        const QString code = codeText(static_cast<unsigned char>(c));
        // Every code starts with 1, ends with 00 and never contains 001. So in a stream, the first
        // 001 marks one code's end and the next one's start.
        QVERIFY2(code.startsWith(QLatin1Char('1')), qPrintable(code));
        QVERIFY2(code.endsWith(QLatin1String("00")), qPrintable(code));
        QVERIFY2(!code.contains(QLatin1String("001")), qPrintable(code));
        QVERIFY(code.size() <= 12);
        // No two bytes share a code.
        QVERIFY2(seen.insert(code).second, qPrintable(code));
    }
}

void MfskCodingTest::varicodeStreamRoundTrip()
{
    std::vector<int> bits;
    for (int c = 0; c < 256; ++c) {
        // The codes go in from byte 255 down to 0, so the decoder must keep the order rather than
        // echo a count.
        const VaricodeEntry e = varicode(static_cast<unsigned char>(255 - c));
        for (int i = e.length - 1; i >= 0; --i)
            bits.push_back((e.bits >> i) & 1);
    }
    bits.push_back(1); // the start of a following code ends the last one
    VaricodeDecoder decoder;
    std::vector<int> out;
    for (int b : bits)
        if (const auto c = decoder.push(b))
            out.push_back(*c);
    QCOMPARE(int(out.size()), 256);
    for (int c = 0; c < 256; ++c)
        QCOMPARE(out[std::size_t(c)], 255 - c);
}

void MfskCodingTest::encoderImpulseResponse()
{
    // A single one walks through the register: the outputs spell the two polynomials,
    // 0x6D and 0x4F, from their lowest bit.
    ConvolutionalEncoder encoder;
    std::bitset<7> first, second;
    // At step k the impulse has reached tap k, so output k fills bit k of each bitset.
    for (int k = 0; k < 7; ++k) {
        const auto out = encoder.encode(k == 0 ? 1 : 0);
        first[std::size_t(k)] = out[0];
        second[std::size_t(k)] = out[1];
    }
    QCOMPARE(first.to_ulong(), 0x6Dul);
    QCOMPARE(second.to_ulong(), 0x4Ful);
}

void MfskCodingTest::viterbiCorrectsErrors()
{
    std::mt19937 rng(7);
    std::vector<int> data(600);
    for (int &b : data)
        b = int(rng() & 1u);
    // Zeros as long as the decoder's delay push the last of the 600 data bits out.
    data.insert(data.end(), std::size_t(ViterbiDecoder::delay()), 0);
    ConvolutionalEncoder encoder;
    ViterbiDecoder viterbi;
    std::vector<int> decoded;
    int flipped = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto code = encoder.encode(data[i]);
        // Code bits are sent as soft values of plus or minus 0.8.
        float a = code[0] ? 0.8f : -0.8f, b = code[1] ? 0.8f : -0.8f;
        // One wrong code bit in every twenty: well within the code's reach.
        if (i % 10 == 3) {
            a = -a;
            // i runs over at least 600 pairs, so at least 60 flips happen and the check below
            // holds.
            ++flipped;
        }
        // Decoded bits are appended to the vector only once the decoder's delay has passed.
        viterbi.push(a, b, decoded);
    }
    QVERIFY(flipped > 50);
    QVERIFY(decoded.size() >= 600);
    for (std::size_t i = 0; i < 600; ++i)
        QCOMPARE(decoded[i], data[i]);
}

void MfskCodingTest::interleaverKnownVector()
{
    // One 4x4 stage: bit j of a symbol goes out j symbols late.
    DiagonalInterleaver<int> stage(4, 1, DiagonalInterleaver<int>::Direction::Interleave);
    const int in[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    // The zeros are slots whose delayed bits have not yet arrived.
    const int expected[4][4] = {{1, 0, 0, 0}, {5, 2, 0, 0}, {9, 6, 3, 0}, {13, 10, 7, 4}};
    for (int t = 0; t < 4; ++t) {
        int symbol[4] = {in[t][0], in[t][1], in[t][2], in[t][3]};
        stage.process(symbol);
        for (int j = 0; j < 4; ++j)
            QCOMPARE(symbol[j], expected[t][j]);
    }
    // Ten stages (MFSK16): the last bit of symbol 0 leaves 30 symbols later.
    DiagonalInterleaver<int> mfsk16(4, 10, DiagonalInterleaver<int>::Direction::Interleave);
    // A delay of 3 symbols per stage for the last bit, times 10 stages, gives 30.
    QCOMPARE(mfsk16.latency(), 30);
    int marked[4] = {0, 0, 0, 7};
    mfsk16.process(marked);
    // The marked bit has not come out yet; it must appear at exactly t == 30 and nowhere before.
    QCOMPARE(marked[3], 0);
    for (int t = 1; t <= 30; ++t) {
        int symbol[4] = {0, 0, 0, 0};
        mfsk16.process(symbol);
        QCOMPARE(symbol[3], t == 30 ? 7 : 0);
    }
}

void MfskCodingTest::interleaverInverse_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("depth");
    QTest::newRow("MFSK16") << 4 << 10;
    QTest::newRow("MFSK8") << 5 << 5;
    QTest::newRow("one stage") << 4 << 1;
}

void MfskCodingTest::interleaverInverse()
{
    QFETCH(int, size);
    QFETCH(int, depth);
    using Interleaver = DiagonalInterleaver<int>;
    Interleaver tx(size, depth, Interleaver::Direction::Interleave);
    Interleaver rx(size, depth, Interleaver::Direction::Deinterleave);
    const int latency = tx.latency();
    std::vector<int> symbol(static_cast<std::size_t>(size));
    for (int t = 0; t < 200; ++t) {
        for (int j = 0; j < size; ++j)
            symbol[std::size_t(j)] = 1 + t * size + j;
        tx.process(symbol.data());
        rx.process(symbol.data());
        for (int j = 0; j < size; ++j)
            QCOMPARE(symbol[std::size_t(j)], t < latency ? 0 : 1 + (t - latency) * size + j);
    }
}

void MfskCodingTest::grayMapping()
{
    // A tone's bits are the Gray code of its number: neighbouring tones differ in one bit,
    // and the transmitter's choice of tone undoes it.
    std::set<int> seen;
    for (int tone = 0; tone < 32; ++tone) {
        QCOMPARE(toneOfBits(bitsOfTone(tone)), tone);
        seen.insert(bitsOfTone(tone));
        if (tone > 0)
            QCOMPARE(std::bitset<8>(unsigned(bitsOfTone(tone) ^ bitsOfTone(tone - 1))).count(), std::size_t(1));
    }
    // 32 distinct patterns: no two tones share bits.
    QCOMPARE(int(seen.size()), 32);
}

void MfskCodingTest::modes_data()
{
    QTest::addColumn<double>("asked");
    QTest::addColumn<int>("tones");
    QTest::addColumn<double>("baud");
    QTest::newRow("MFSK16") << 15.625 << 16 << 15.625;
    QTest::newRow("MFSK8") << 7.8125 << 32 << 7.8125;
    QTest::newRow("MFSK32") << 31.25 << 16 << 31.25;
    // An unknown speed is taken to the nearest mode (45.45 to 31.25); a negative one falls back to
    // MFSK16's 15.625.
    QTest::newRow("nearest to 45.45") << 45.45 << 16 << 31.25;
    QTest::newRow("nonsense") << -1.0 << 16 << 15.625;
}

void MfskCodingTest::modes()
{
    QFETCH(double, asked);
    QFETCH(int, tones);
    QFETCH(double, baud);
    const MfskMode mode = mfskMode(asked);
    QCOMPARE(mode.tones, tones);
    QCOMPARE(mode.baud, baud);
    // The tone count is two to the bits per symbol: 16 tones carry 4 bits, 32 carry 5.
    QCOMPARE(1 << mode.bitsPerSymbol, mode.tones);
}

QTEST_APPLESS_MAIN(MfskCodingTest)
#include "MfskCodingTest.moc"
