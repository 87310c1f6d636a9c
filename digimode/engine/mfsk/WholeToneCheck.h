// Whether a weak MFSK signal is read a whole tone off. Tuned more than half a spacing off,
// the fine AFC pulls the nearest bins onto the tones whichever tones they belong to, and
// below about -8 dB the spectrum profile is too faint to say which. The code says it:
// symbols read a tone off carry a wrong bit in each (Gray code), more than the Viterbi
// decoder corrects, and its decisions then explain clearly fewer of the code bits than
// those of the symbols read right. Two decoders read every symbol a tone lower and a tone
// higher, and the receiver's own decoder is compared with them.
#pragma once

#include "MfskDecoder.h"
#include "MfskMode.h"

#include <array>
#include <vector>

namespace digimode::mfsk {

class WholeToneCheck {
public:
    void configure(const MfskMode &mode);
    void reset();

    // One symbol as the receiver reads it: the energies of the tones from one below the set
    // to one above it (tones + 2 values), the scale from amplitude to soft bit, the clarity.
    void push(const double *energy, double scale, float clarity);

    // Whole tones to move the tuning by (-1, 0 or +1): a neighbour whose reading the code
    // explains clearly better than the receiver's own (ownAgreement).
    int move(double ownAgreement) const;
    // Whether a neighbour's reading explains the code better at all: the receiver's own
    // reading is then probably a tone off, and its characters not worth showing.
    bool outdone(double ownAgreement) const;

private:
    MfskMode mode_{};
    std::array<MfskDecoder, 2> neighbours_; // a tone lower, a tone higher
    std::vector<float> bits_;
};

} // namespace digimode::mfsk
