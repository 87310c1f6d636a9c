#include "StatisticsAhead.h"

#include "QsoStore.h"
#include "UserError.h"

#include <QFileInfo>
#include <QThread>

StatisticsAhead::StatisticsAhead(const QString &logPath, CountryLookup lookup)
    : counted_(std::make_shared<LogStatistics>())
{
    // Absolute before the thread starts: the current directory may change meanwhile.
    const QString log = QFileInfo(logPath).absoluteFilePath();
    worker_.reset(QThread::create([counted = counted_, log, lookup = std::move(lookup)]() mutable {
        try {
            counted->count(QsoStore::summariesOf(log), lookup);
        } catch (const UserError &) {
            // The window then counts the log itself when it is shown.
            *counted = LogStatistics();
        }
    }));
    worker_->start(QThread::LowPriority);
}

StatisticsAhead::~StatisticsAhead()
{
    worker_->wait();
}

LogStatistics StatisticsAhead::take()
{
    worker_->wait();
    return std::exchange(*counted_, LogStatistics());
}
