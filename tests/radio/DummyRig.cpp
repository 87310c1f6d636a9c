/*
 * Builds hamlib's dummy rig already open and tuned, and aborts the whole test run with qFatal if
 * it fails to open or to take the frequency and mode, so a caller always receives a working Rig.
 */
#include "DummyRig.h"

#include <hamlib/rig.h>

#include <QtGlobal>

namespace dummyrig {

std::unique_ptr<Rig> tunedTo(double frequencyHz, const char *rigMode)
{
    hamlib::prepare();
    RIG *rig = rig_init(RIG_MODEL_DUMMY);
    if (!rig || rig_open(rig) != RIG_OK)
        qFatal("hamlib's dummy rig does not open");
    // The mode string goes through rig_parse_mode, so it must be one of hamlib's mode names, such
    // as "CW" or "PKTUSB".
    if (rig_set_freq(rig, RIG_VFO_CURR, frequencyHz) != RIG_OK
        || rig_set_mode(rig, RIG_VFO_CURR, rig_parse_mode(rigMode), RIG_PASSBAND_NOCHANGE) != RIG_OK)
        qFatal("hamlib's dummy rig does not take %f Hz %s", frequencyHz, rigMode);
    return std::make_unique<Rig>(rig, QStringLiteral("Hamlib Dummy"));
}

} // namespace dummyrig
