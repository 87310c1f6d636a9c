// hamlib's dummy rig (model 1) inside the test, tuned before the poller reads it.
#pragma once

#include "Rig.h"

#include <memory>

namespace dummyrig {

// Opens a dummy rig tuned to frequencyHz in rigMode (hamlib's name: "CW", "USB", "PKTUSB").
std::unique_ptr<Rig> tunedTo(double frequencyHz, const char *rigMode);

} // namespace dummyrig
