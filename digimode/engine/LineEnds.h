// What of a demodulator's bytes reaches the receive window: every line end on the air
// (CR, LF, CR LF or LF CR) as exactly one CR, erases as they come, and no other control
// character. Every mode's characters pass through one of these in the Receiver.
#pragma once

#include "Demodulator.h"

namespace digimode {

class LineEnds {
public:
    // One byte as the demodulator decoded it; hands on what the window may show, if
    // anything. A CR and an LF right after one another are one line end, however far
    // apart in time they arrive.
    void push(unsigned char c, const Demodulator::CharSink &sink);
    // A new signal: a line end of the last one has no partner to wait for.
    void reset() { lastLineEnd_ = 0; }

private:
    unsigned char lastLineEnd_ = 0;   // the CR or LF just reported, while its partner may follow
};

} // namespace digimode
