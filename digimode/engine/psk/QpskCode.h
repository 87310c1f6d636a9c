// The convolutional code of the QPSK modes as stations send it: rate 1/2, constraint
// length 5, generators 0x17 and 0x19 (newest bit in the lowest tap), each code pair sent
// as one phase step; with a 16-state soft-decision Viterbi decoder.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <functional>

namespace digimode {

constexpr int kCodePolynomialA = 0x17;
constexpr int kCodePolynomialB = 0x19;

// A code pair as a number: the 0x17 generator's bit times two plus the 0x19 generator's
// bit. Both bits of a data bit go out in the same symbol.
using CodePair = unsigned;

// The phase step a code pair is sent as, in quarter turns counterclockwise (the phase
// of an upper-sideband signal rising). Stations send 00 as a reversal, so the idle
// zeros before and after a text are the reversals of BPSK's idle; 01 as no change, 11
// as a quarter turn up and 10 as a quarter turn down. This is the pair read as a plain
// binary number of turns with the 0x19 bit inverted, not a Gray code: the two neighbours
// of "no change" differ from it in one bit and in two.
constexpr std::array<int, 4> kQuarterTurnsOfPair = {2, 0, 3, 1};

class ConvolutionalEncoder {
public:
    // Shifts one data bit in and returns the code pair sent for it.
    CodePair push(bool bit);
    void reset() { state_ = 0; }

private:
    unsigned state_ = 0;
};

// What each code pair costs a decoder, given the received phase step (the symbol
// times the conjugate of the one before, divided by the steps' mean size): how much
// worse the step fits that pair's phase change than the best-fitting one. Judging each
// pair by its own phase change, not each bit alone, is what the non-Gray mapping needs.
std::array<std::uint32_t, 4> pairCosts(std::complex<float> step);

// Decodes a continuous stream: after every symbol the survivor of the best state is
// traced back window() symbols and the bit at its far end is handed out, so the delay
// is window() symbols. Five constraint lengths and more is where a longer traceback
// stops paying.
class ViterbiDecoder {
public:
    using BitSink = std::function<void(bool)>;

    ViterbiDecoder();

    // One received symbol: what each code pair costs (indexed by CodePair).
    void push(const std::array<std::uint32_t, 4> &cost, const BitSink &sink);
    void reset();

    // What the best path paid for the last symbol: small while the symbols fit the code.
    std::uint32_t lastCost() const { return lastCost_; }

    static constexpr int window() { return kWindow; }

private:
    static constexpr int kWindow = 32;
    static constexpr int kStates = 16;

    std::array<std::uint32_t, kStates> metrics_{};
    // For every symbol of the window, one bit per state: which of its two predecessors
    // survived (the value of the bit that left the register).
    std::array<std::uint16_t, kWindow> decisions_{};
    long symbols_ = 0;
    std::uint32_t lastCost_ = 0;
};

} // namespace digimode
