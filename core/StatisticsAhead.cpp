#include "StatisticsAhead.h"

#include "CountryLookup.h"
#include "QsoStore.h"
#include "UserError.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

StatisticsAhead::StatisticsAhead(const QString &logPath, const QString &tablesFolder)
    : counted_(std::make_shared<LogStatistics>())
{
    // Absolute before the thread starts: the current directory may change meanwhile.
    const QString log = QFileInfo(logPath).absoluteFilePath();
    const QString tables = QDir(tablesFolder.isEmpty() ? QStringLiteral(".") : tablesFolder).absolutePath();
    worker_.reset(QThread::create([counted = counted_, log, tables] {
        try {
            CountryLookup lookup;
            lookup.load(tables);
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
