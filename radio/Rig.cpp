#include "Rig.h"

#include <hamlib/rig.h>

#include <clocale>
#include <mutex>

namespace hamlib {

void prepare()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // hamlib 4.5 keeps the pointer that setlocale(LC_NUMERIC, NULL) gives, sets "C" for its
        // numbers and then restores the kept name, which glibc has freed meanwhile unless it
        // was "C" already. With "C" from here on the dance changes nothing; the logger's own
        // numbers use "." whatever the locale.
        std::setlocale(LC_NUMERIC, "C");
        rig_set_debug(RIG_DEBUG_NONE);
        rig_load_all_backends();
    });
}

} // namespace hamlib

namespace {

// hamlib's words for an error code; rigerror() would add its recent debug lines.
QString hamlibError(int code)
{
    return QString::fromLocal8Bit(rigerror2(code)).trimmed();
}

// Sets one of hamlib's configuration values by its name; the names are hamlib's own and the
// same for every rig.
void setConf(RIG *rig, const char *name, const QString &value)
{
    const int code = rig_set_conf(rig, rig_token_lookup(rig, name), value.toLocal8Bit().constData());
    if (code != RIG_OK)
        throw RigError(QStringLiteral("hamlib refused %1 \"%2\": %3").arg(QLatin1String(name), value, hamlibError(code)));
}

} // namespace

std::unique_ptr<Rig> Rig::open(const RadioSettings &settings)
{
    hamlib::prepare();
    RIG *rig = rig_init(settings.model);
    if (!rig)
        throw RigError(QStringLiteral("hamlib knows no rig model %1; choose the radio again in Setting → General.")
                           .arg(settings.model));
    const QString name = QStringLiteral("%1 %2 on %3")
                             .arg(QString::fromLatin1(rig->caps->mfg_name), QString::fromLatin1(rig->caps->model_name),
                                  settings.port.isEmpty() ? QStringLiteral("its default port") : settings.port);
    try {
        if (!settings.port.isEmpty())
            setConf(rig, "rig_pathname", settings.port);
        // A speed left in the settings from a serial radio means nothing to a network rig.
        if (settings.rate > 0 && rig->caps->port_type == RIG_PORT_SERIAL)
            setConf(rig, "serial_speed", QString::number(settings.rate));
        // A radio that is off must not hold the poller for long: one try of half a second per
        // command, and the next poll tries again.
        setConf(rig, "timeout", QStringLiteral("500"));
        setConf(rig, "retry", QStringLiteral("0"));
    } catch (...) {
        rig_cleanup(rig);
        throw;
    }
    const int code = rig_open(rig);
    if (code != RIG_OK) {
        rig_cleanup(rig);
        throw RigError(QStringLiteral("%1 does not answer: %2").arg(name, hamlibError(code)));
    }
    return std::make_unique<Rig>(rig, name);
}

Rig::Rig(s_rig *opened, QString name) : rig_(opened), name_(std::move(name)) {}

Rig::~Rig()
{
    rig_close(rig_);
    rig_cleanup(rig_);
}

RigReading Rig::read()
{
    RigReading r;
    freq_t freq = 0;
    int code = rig_get_freq(rig_, RIG_VFO_CURR, &freq);
    if (code != RIG_OK)
        throw RigError(QStringLiteral("%1 does not tell its frequency: %2").arg(name_, hamlibError(code)));
    r.frequencyHz = freq;
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    code = rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width);
    if (code == RIG_OK)
        r.mode = QString::fromLatin1(rig_strrmode(mode));
    else if (code != -RIG_ENAVAIL && code != -RIG_ENIMPL)
        throw RigError(QStringLiteral("%1 does not tell its mode: %2").arg(name_, hamlibError(code)));
    return r;
}
