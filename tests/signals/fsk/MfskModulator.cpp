/*
 * Builds the test MFSK transmission for a text: varicode bits for the text between idle codes,
 * rate-1/2 convolutional coding after a preamble of zeros, diagonal interleaving and tone mapping
 * in mfskTones, then mfskSignal turns each tone into audio. Both functions look up the mode from
 * settings.baud, so they agree on the number of tones, the bits per symbol and the interleaver
 * depth.
 */
#include "MfskModulator.h"

#include "Channel.h"
#include "ConvolutionalCode.h"
#include "DiagonalInterleaver.h"
#include "MfskMode.h"
#include "MfskVaricode.h"

#include <cmath>

namespace testsignal {

using namespace digimode::mfsk;

std::vector<int> mfskTones(const std::string &text, const MfskSettings &settings)
{
    const MfskMode mode = mfskMode(settings.baud);
    std::vector<int> data;
    // Pushes the code's length bits with the most significant first.
    auto sendCode = [&data](unsigned char c) {
        const VaricodeEntry e = varicode(c);
        for (int i = e.length - 1; i >= 0; --i)
            data.push_back((e.bits >> i) & 1);
    };
    // Sends code 0 until at least symbols * bitsPerSymbol / 2 data bits have been added. Since the
    // coder doubles the bits, that is about that many symbols; a whole code can overshoot the
    // count.
    auto idle = [&](int symbols) {
        const std::size_t until = data.size() + std::size_t(symbols * mode.bitsPerSymbol / 2);
        while (data.size() < until)
            sendCode(0);
    };
    idle(settings.idleSymbols);
    for (char c : text)
        sendCode(static_cast<unsigned char>(c));
    // A receiver knows a code has ended when the next one begins; idle long enough to
    // push the last character through the interleaver's spread and the decoder's
    // look-ahead, and as long again for a receiver that waits before it shows a character.
    const int decoderBits = 2 * ViterbiDecoder::delay();
    // The trailing idle is sized so the last character leaves the interleaver and twice the
    // decoder's look-ahead, plus a further 24 symbols.
    idle((mode.bitsPerSymbol - 1) * mode.interleaverDepth + 2 * decoderBits / mode.bitsPerSymbol + 24);

    // The preamble is the encoder's output for zeros: the lowest tone.
    std::vector<int> code(std::size_t(2 * settings.preambleSymbols * mode.bitsPerSymbol / 2), 0);
    ConvolutionalEncoder encoder;
    for (int bit : data) {
        const auto pair = encoder.encode(bit);
        code.push_back(pair[0]);
        code.push_back(pair[1]);
    }
    // Zero bits pad the code to whole symbols, so the copy below never reads past the end.
    while (code.size() % std::size_t(mode.bitsPerSymbol) != 0)
        code.push_back(0);

    DiagonalInterleaver<int> interleaver(mode.bitsPerSymbol, mode.interleaverDepth,
                                         DiagonalInterleaver<int>::Direction::Interleave);
    std::vector<int> tones;
    std::vector<int> symbol(std::size_t(mode.bitsPerSymbol));
    // Each group of bitsPerSymbol code bits is interleaved as one symbol, then read with the first
    // bit most significant to give the value passed to toneOfBits.
    for (std::size_t i = 0; i < code.size(); i += std::size_t(mode.bitsPerSymbol)) {
        std::copy(code.begin() + std::ptrdiff_t(i), code.begin() + std::ptrdiff_t(i) + mode.bitsPerSymbol,
                  symbol.begin());
        interleaver.process(symbol.data());
        int value = 0;
        for (int b : symbol)
            value = (value << 1) | b;
        tones.push_back(toneOfBits(value));
    }
    return tones;
}

std::vector<float> mfskSignal(const std::string &text, const MfskSettings &settings)
{
    const MfskMode mode = mfskMode(settings.baud);
    const auto tones = mfskTones(text, settings);
    const double direction = settings.sideband == digimode::Sideband::Upper ? 1.0 : -1.0;
    // Samples for every symbol at baud symbols per second, rounded up.
    const auto count = std::size_t(std::ceil(double(tones.size()) / mode.baud * kSampleRate));
    std::vector<float> out(count);
    double phase = 0.0;
    for (std::size_t n = 0; n < count; ++n) {
        auto symbol = std::size_t(double(n) * mode.baud / kSampleRate);
        // Rounding can put the last samples one symbol past the end; they keep the last tone.
        if (symbol >= tones.size())
            symbol = tones.size() - 1;
        // Tones sit evenly around the carrier: with 16 tones, tone 0 is 7.5 baud below it and tone
        // 15 is 7.5 baud above.
        const double offset = (tones[symbol] - 0.5 * (mode.tones - 1)) * mode.baud;
        // On the lower sideband the offset is negated, so the tone order is reversed.
        const double hz = settings.carrier + direction * offset;
        out[n] = settings.amplitude * float(std::sin(phase));
        // The phase carries over from sample to sample, so tone changes are phase continuous and
        // free of clicks; fmod keeps it small over long signals.
        phase = std::fmod(phase + 2.0 * M_PI * hz / kSampleRate, 2.0 * M_PI);
    }
    return out;
}

} // namespace testsignal
