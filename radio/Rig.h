// One radio opened through hamlib: reads its frequency and mode. Every call may wait for the
// radio (a serial timeout, a network round trip), so a Rig is used on the poller's thread only.
#pragma once

#include "RadioSettings.h"
#include "UserError.h"

#include <QString>
#include <memory>

struct s_rig; // hamlib's RIG

class RigError : public UserError {
public:
    using UserError::UserError;
};

// What the radio tuned to: the frequency of its current VFO and hamlib's name of its mode
// ("CW", "USB", "PKTUSB", ...; empty when the rig does not tell).
struct RigReading {
    double frequencyHz = 0;
    QString mode;
};

class Rig {
public:
    // Opens the radio of the settings. Throws RigError saying which rig on which port did not
    // open and why (hamlib's words), for the status bar.
    static std::unique_ptr<Rig> open(const RadioSettings &settings);

    // Takes an opened hamlib rig over: closes and frees it when destroyed.
    explicit Rig(s_rig *opened, QString name);
    ~Rig();
    Rig(const Rig &) = delete;
    Rig &operator=(const Rig &) = delete;

    // Throws RigError when the radio does not answer.
    RigReading read();

    // The rig's maker and model, as hamlib names them, and its port.
    const QString &name() const { return name_; }

private:
    s_rig *rig_;
    QString name_;
};

namespace hamlib {
// Loads hamlib's rig drivers once, silences its debug output and sets the C library's number
// format to "C" for the whole process; every entry into hamlib starts here. setlocale is not
// safe beside other threads: the first call belongs on the GUI thread.
void prepare();
} // namespace hamlib
