// The MFSK varicode (IZ8BLY's table, the one every MFSK station uses): every byte 0..255
// has a code that starts with 1, ends with 00 and holds no 001 inside, so the receiver
// finds each code's end at the next "001" without separators.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace digimode::mfsk {

struct VaricodeEntry {
    std::uint16_t bits = 0; // sent from the most significant of its length
    int length = 0;
};

// The published table by byte, compiled in from mfsk-varicode.csv.
extern const std::array<VaricodeEntry, 256> kPublishedVaricode;

inline VaricodeEntry varicode(unsigned char c) { return kPublishedVaricode[c]; }

// Turns the decoded bit stream back into bytes.
class VaricodeDecoder {
public:
    std::optional<unsigned char> push(int bit);
    void reset() { register_ = 0; }

private:
    std::uint32_t register_ = 0;
};

} // namespace digimode::mfsk
