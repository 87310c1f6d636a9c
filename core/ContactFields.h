// The fields of a contact that take their text from a fixed set or form: the bands and modes
// the main window logs, and the time of day. The edit dialog holds a corrected contact to the
// same rules.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace contactfields {

// The band buttons' captions, in MHz as the log stores them: 1.8, 3.5, 7, 14, 21, 28.
const QStringList &bands();
// The band of a radio's frequency: the one of bands() whose amateur allocation holds it, or
// the empty text outside them all (the WARC bands, broadcast, VHF).
QString bandAt(double frequencyHz);

// A mode of the log and where the main window offers it.
struct Mode {
    QString name;
    // Empty: a button of its own (CW, SSB). "DIGI": an entry of the DIGI button's menu. Any
    // other: an entry of the DIGI menu's submenu of that name (the PSK speeds).
    QString menu;
};
// CW, SSB, RTTY, BPSK31, BPSK63, BPSK125, QPSK31 .. QPSK250, MFSK16.
const QList<Mode> &modes();
QStringList modeNames();
// The log's mode for a radio's mode (hamlib's name: "CW", "USB", "PKTUSB", ...) when the log is
// in mode current: CW for the telegraphy modes, SSB for the phone modes (AM and FM too), RTTY
// for the radio's RTTY unless a digital mode is set already; nothing where the radio cannot
// tell the log's mode (its data modes carry whatever the decoder window decodes).
std::optional<QString> modeForRig(const QString &rigMode, const QString &current);

// Each check gives the empty text when the text passes, otherwise why not in a sentence that
// names what the field must hold.
// A time of day "hh:mm", 00:00 to 23:59, two digits each.
QString timeProblem(const QString &time);
// One of bands(), exactly.
QString bandProblem(const QString &band);
// One of modeNames(), exactly.
QString modeProblem(const QString &mode);

} // namespace contactfields
