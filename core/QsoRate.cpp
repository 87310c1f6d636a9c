/*
 * Rounds now down to its UTC minute. It counts the moments from 59 minutes before that minute up
 * to now, and those from 9 minutes before also count ten-minute-wise.
 */
#include "QsoRate.h"

namespace qsorate {

namespace {

QDateTime minuteStart(const QDateTime &now, int minutesBack)
{
    const QDateTime utc = now.toUTC();
    const QDateTime minute(utc.date(), QTime(utc.time().hour(), utc.time().minute()), Qt::UTC);
    return minute.addSecs(-60 * minutesBack);
}

} // namespace

QDateTime hourStart(const QDateTime &now)
{
    return minuteStart(now, 59);
}

Rate at(const QVector<QDateTime> &moments, const QDateTime &now)
{
    const QDateTime tenStart = minuteStart(now, 9);
    const QDateTime sixtyStart = hourStart(now);
    int ten = 0, sixty = 0;
    for (const QDateTime &m : moments) {
        if (m > now || m < sixtyStart)
            continue;
        ++sixty;
        if (m >= tenStart)
            ++ten;
    }
    // Example: 3 contacts in the ten minutes give 18.
    return {ten * 6, sixty};
}

} // namespace qsorate
