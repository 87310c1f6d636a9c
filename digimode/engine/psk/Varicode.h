// PSK31 varicode: the variable-length character code of the PSK modes. Characters are
// separated by two zero bits; no code holds "00", each starts and ends with a one.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace digimode::varicode {

// The code of a character as '1'/'0' text, first bit sent first; empty for bytes the
// alphabet does not cover (128..255).
std::string_view code(unsigned char c);

// Cuts a received bit stream into characters at each "00".
//
// BPSK is decoded differentially: one misread symbol turns two bits in a row. In the gap
// between two characters that merges them into a run no code matches, and both would be
// lost. Where the receiver says how clearly each symbol was read, such a run is read
// again with the faintest symbol of it turned, and kept if every code then matches.
class Decoder {
public:
    // Feeds one bit and how clearly the newer of the two symbols it compares was read (any
    // scale, larger is clearer; negative when the receiver cannot tell). Returns the
    // characters a completed run stands for: usually none or one.
    std::string push(bool bit, float symbolClarity = -1.0f);
    void reset();

    // The longest run kept: two codes and the gap between them that was misread.
    static constexpr int kLongestRun = 24;

private:
    std::array<bool, kLongestRun> bits_{};
    std::array<float, kLongestRun> clarity_{};
    int length_ = 0;
    bool clarityKnown_ = true;
    bool previous_ = true;
};

} // namespace digimode::varicode
