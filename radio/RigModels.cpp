/*
 * Lists every rig model hamlib knows, sorted case-insensitively by maker, then by model name, then
 * by model number, and builds that list only once per process.
 */
#include "RigModels.h"

#include "Rig.h"

#include <hamlib/rig.h>

#include <algorithm>

namespace rigmodels {

namespace {

int collect(const rig_caps *caps, rig_ptr_t data)
{
    auto *models = static_cast<QList<RigModel> *>(data);
    models->append({static_cast<int>(caps->rig_model), QString::fromLatin1(caps->mfg_name),
                    QString::fromLatin1(caps->model_name)});
    return 1; // go on
}

QList<RigModel> load()
{
    hamlib::prepare();
    QList<RigModel> models;
    rig_list_foreach(&collect, &models);
    std::sort(models.begin(), models.end(), [](const RigModel &a, const RigModel &b) {
        const int maker = QString::compare(a.maker, b.maker, Qt::CaseInsensitive);
        if (maker != 0)
            return maker < 0;
        const int name = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        return name != 0 ? name < 0 : a.number < b.number;
    });
    return models;
}

} // namespace

const QList<RigModel> &all()
{
    // The static is built on the first call, which also runs hamlib::prepare and so sets the
    // process's number locale from that thread.
    static const QList<RigModel> models = load();
    return models;
}

} // namespace rigmodels
