#include "SignalSpan.h"

#include "MfskMode.h"

namespace digimode {

double signalSpanHz(const std::string &mode, double baud)
{
    if (mode.rfind("rtty", 0) == 0)
        return 170.0 + baud;   // the shift, and half a baud of keying outside each tone
    if (mode.rfind("mfsk", 0) == 0)
        return mfsk::mfskMode(baud).tones * baud;   // tones a baud apart, half a baud beyond the outer ones
    return 2.0 * baud;         // PSK's main lobe, null to null
}

} // namespace digimode
