/*
 * Reads and writes the section "Radio" of Options.ini: the model and the rate are parsed as whole
 * numbers of at least 0, and the port is taken as text. read leaves the settings at their defaults
 * when either number is unusable, and write leaves a file without the section as it was when no
 * radio is set.
 */
#include "RadioSettings.h"

#include "OptionsKeys.h"

using namespace optionskeys;

namespace radiosettings {

namespace {

// A whole number of at least 0 for an empty or absent key; problem names the key otherwise.
int number(const OptionsIni &ini, const QString &key, QString &problem)
{
    const QString text = ini.value(kRadio, key).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && n >= 0)
        return n;
    if (problem.isEmpty())
        problem = QStringLiteral("%1, section \"%2\": %3 \"%4\" is not a whole number. The radio stays off until "
                                 "it is set again in Setting → General.")
                      .arg(ini.path(), kRadio, key, text);
    // read returns before using this value, because problem is now set.
    return -1;
}

} // namespace

Read read(const OptionsIni &ini)
{
    Read r;
    // Both keys are read before the check, but problem keeps only the first message, so a bad
    // Model hides a bad Rate.
    const int model = number(ini, kRadioModel, r.problem);
    const int rate = number(ini, kRadioRate, r.problem);
    if (!r.problem.isEmpty())
        return r;
    r.settings = {model, ini.value(kRadio, kRadioPort).trimmed(), rate};
    return r;
}

void write(OptionsIni &ini, const RadioSettings &settings)
{
    const bool hasSection = ini.contains(kRadio, kRadioModel) || ini.contains(kRadio, kRadioPort)
        || ini.contains(kRadio, kRadioRate);
    if (!settings.isSet() && !hasSection)
        return;
    // 0 is written as an empty value, which number reads back as 0.
    const auto text = [](int n) { return n > 0 ? QString::number(n) : QString(); };
    ini.write(kRadio, {{kRadioModel, text(settings.model)}, {kRadioPort, settings.port}, {kRadioRate, text(settings.rate)}});
}

} // namespace radiosettings
