// How wide a signal of a mode is on the waterfall, centred on the carrier the engine
// names: PSK its main lobe, RTTY both tones with their keying sidebands, MFSK the whole
// tone set. The view marks it and orvo-decode looks for a signal that wide.
#pragma once

#include <string>

namespace digimode {

double signalSpanHz(const std::string &mode, double baud);

} // namespace digimode
