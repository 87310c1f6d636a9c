// The contest rate: contacts of the last 10 and of the last 60 minutes, each as contacts an
// hour, the figures operators compare during a contest.
#pragma once

#include <QDateTime>
#include <QVector>

namespace qsorate {

struct Rate {
    int lastTen = 0;  // contacts of the last 10 minutes, times 6
    int lastHour = 0; // contacts of the last 60 minutes
};

// Contacts are stored to the minute: the last 10 minutes are the minute now is in and the 9
// before it, the last hour that minute and the 59 before it.
QDateTime hourStart(const QDateTime &now);

// The rate at now from the contacts' UTC moments (any order; those after now do not count).
Rate at(const QVector<QDateTime> &moments, const QDateTime &now);

} // namespace qsorate
