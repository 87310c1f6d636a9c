// The statistics of the log as it is at start-up, counted on a worker thread with a country
// lookup and a log connection of its own: the statistics window then opens at once on a large
// log instead of looking up every heard call when it is first shown.
#pragma once

#include "CountryLookup.h"
#include "LogStatistics.h"

#include <memory>

class QThread;

class StatisticsAhead {
public:
    // Starts counting the log at logPath with a copy of a loaded lookup: the copy shares the
    // tables and their compiled expressions (Qt's implicit sharing makes that safe across
    // threads) and moves cursors of its own, so the tables are not read and compiled twice.
    StatisticsAhead(const QString &logPath, CountryLookup lookup);
    // Waits for the count.
    ~StatisticsAhead();
    StatisticsAhead(const StatisticsAhead &) = delete;
    StatisticsAhead &operator=(const StatisticsAhead &) = delete;

    // The count, waiting for it while it still runs; handed over once, empty afterwards (and
    // when the log could not be read).
    LogStatistics take();

private:
    std::unique_ptr<QThread> worker_;
    std::shared_ptr<LogStatistics> counted_;
};
