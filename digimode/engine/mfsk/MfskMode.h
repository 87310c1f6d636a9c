// The MFSK family's parameters: tones spaced by the baud rate, one symbol per tone.
#pragma once

namespace digimode::mfsk {

struct MfskMode {
    int tones;
    double baud;
    int bitsPerSymbol;
    int interleaverDepth; // diagonal stages of bitsPerSymbol x bitsPerSymbol
    // The receiver's working rate and transform: four bins per tone set, spaced by the
    // baud, so the tone set fills a quarter of the band and the noise is seen beside it.
    int symbolSamples;
    double sampleRate;
};

// MFSK8 (32 tones, 7.8125 baud), MFSK16 (16 tones, 15.625 baud) or MFSK32 (16 tones,
// 31.25 baud): whichever lies nearest the speed asked for.
MfskMode mfskMode(double baud);

// Where a tone lies in a symbol transform of two points per spacing: the tones sit at odd
// multiples of half a spacing from the centre of the set (for an even number of tones).
inline int toneBin(const MfskMode &mode, int tone) { return 2 * tone - (mode.tones - 1); }

// Stations send a symbol's bits as the Gray code of the tone's number, counted from the
// lowest tone up (upper sideband): bits = tone ^ (tone >> 1), so a tone mistaken for its
// neighbour costs one bit. The transmitter therefore picks the tone by the inverse. (On
// paper the other direction is as plausible; the code's parity checks fail on air with it.)
inline int bitsOfTone(int tone) { return tone ^ (tone >> 1); }
inline int toneOfBits(int bits)
{
    int tone = 0;
    for (; bits; bits >>= 1)
        tone ^= bits;
    return tone;
}

} // namespace digimode::mfsk
