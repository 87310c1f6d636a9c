// Whether a weak MFSK signal is read off its tones. Tuned more than half a spacing off,
// the fine AFC pulls the nearest bins onto the tones whichever tones they belong to, and
// slowly: below about -8 dB the spectrum profile is too faint to say where the set lies.
// The code says it: symbols read a tone off carry a wrong bit in each (Gray code), read
// a fraction of a tone off they are often wrong, and either is more than the Viterbi
// decoder corrects; its decisions then explain clearly fewer of the code bits than those
// of the symbols read on the tones. Beside the receiver's own decoder, decoders read every
// symbol at the points a half, one and one and a half spacings either side.
#pragma once

#include "MfskDecoder.h"
#include "MfskMode.h"

#include <vector>

namespace digimode::mfsk {

class ToneOffsetCheck {
public:
    // The farthest reading from the receiver's own, in half spacings.
    static constexpr int kReach = 3;

    void configure(const MfskMode &mode);
    void reset();

    // One symbol as the receiver reads it: the energies at the transform's points (two per
    // spacing) from kReach below the lowest tone to kReach above the highest, the gain
    // from amplitude to likelihood (see softBits), and the symbol's clarity.
    void push(const double *energy, double gain, float clarity);

    // Half spacings to move the tuning by, or zero: the reading the code explains best,
    // if it explains clearly more than the receiver's own reading does (ownAgreement).
    int move(double ownAgreement) const;
    // Whether another reading explains the code better at all: the receiver's own is then
    // probably off the tones, and its characters not worth showing.
    bool outdone(double ownAgreement) const;

private:
    int best() const;

    MfskMode mode_{};
    std::vector<MfskDecoder> readings_; // by offset: -kReach .. -1, 1 .. kReach
    std::vector<float> bits_;
};

} // namespace digimode::mfsk
