// hamlib's own list of the radios it drives, for the operator to choose from.
#pragma once

#include <QList>
#include <QString>

struct RigModel {
    int number = 0;   // hamlib's rig model number, as Options.ini keeps it
    QString maker;
    QString name;
};

namespace rigmodels {

// Every model hamlib drives, by maker and then name; read from hamlib once.
const QList<RigModel> &all();

} // namespace rigmodels
