#include "LineEnds.h"

namespace digimode {
namespace {

constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr unsigned char kErase = 8;
constexpr unsigned char kTab = 9;
constexpr unsigned char kDelete = 127;

} // namespace

void LineEnds::push(unsigned char c, const Demodulator::CharSink &sink)
{
    if (c == kCr || c == kLf) {
        // Senders end lines with CR LF, with LF alone (as text files do) or with CR alone;
        // a teleprinter takes LF CR as one new line too. The partner of the byte just
        // reported adds nothing; the same byte again is a blank line.
        if (lastLineEnd_ != 0 && lastLineEnd_ != c) {
            lastLineEnd_ = 0;
            return;
        }
        lastLineEnd_ = c;
        if (sink)
            sink(kCr);
        return;
    }
    // Other control characters (NUL, the MFSK sender's STX and EOT framing, bell...) have
    // nothing to show; they pass unseen, so they do not part a CR from its LF either.
    if ((c < 32 && c != kErase && c != kTab) || c == kDelete)
        return;
    lastLineEnd_ = 0;
    if (sink)
        // A tab parts two words, which the window must not run together.
        sink(c == kTab ? static_cast<unsigned char>(' ') : c);
}

} // namespace digimode
