// QPSK decoded both ways round. A station on the lower sideband sends the mirror image
// of an upper-sideband station's signal: its quarter turns go the other way, and read
// the upper-sideband way its text is garbage (a quarter turn up stands for 11, down for
// 10, and the code does not survive the swap). Both senses are decoded and the bits of
// the one that fits the code better are handed out.
#pragma once

#include "QpskCode.h"

#include <array>
#include <complex>
#include <cstdint>

namespace digimode {

class QpskReadings {
public:
    using BitSink = ViterbiDecoder::BitSink;

    // One received phase step as pairCosts takes it. The reading changes only while a
    // signal is there to judge: noise would pick one at random.
    void push(std::complex<float> step, bool signalPresent, const BitSink &sink);
    void reset();

    // The quarter turns are read the other way round (a lower-sideband station).
    bool reversed() const { return reading_ == 1; }

    static constexpr int window() { return ViterbiDecoder::window(); }

private:
    std::array<ViterbiDecoder, 2> decoders_;
    // How much more the current reading's best path has paid than the other's, summed
    // while it keeps paying more (a cumulative-sum change test).
    std::int64_t evidence_ = 0;
    int reading_ = 0;
};

} // namespace digimode
