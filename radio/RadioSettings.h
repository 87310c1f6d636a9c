// Which radio the logger reads, as Options.ini's section "Radio" keeps it: a hamlib rig model,
// the port it is reached on and the serial speed.
#pragma once

#include "OptionsIni.h"

#include <QString>

struct RadioSettings {
    int model = 0;   // a hamlib rig model number; 0: no radio
    QString port;    // a serial device ("/dev/ttyUSB0") or host:port of a network rig (rigctld)
    int rate = 0;    // serial speed in baud; 0: the rig's own default

    bool isSet() const { return model > 0; }
    friend bool operator==(const RadioSettings &, const RadioSettings &) = default;
};

namespace radiosettings {

struct Read {
    RadioSettings settings;
    // Empty, or why a value could not be used, for the operator: the radio is then off.
    QString problem;
};
// Empty or missing keys read as no radio, the port unset, the rig's default speed.
Read read(const OptionsIni &ini);

// Writes the section "Radio" (Model, Port, Rate) when a radio is set or the file has the
// section already, so that a file of an operator without a radio stays as it was. Throws
// OptionsError as OptionsIni::write does.
void write(OptionsIni &ini, const RadioSettings &settings);

} // namespace radiosettings
