/*
 * Builds the check partial list from MASTER.SCP plus the log's calls, and adds the calls of each
 * contact as it is logged. It answers a search by asking the store which of the found calls are
 * already logged on the current band and mode. When the file cannot be used, the list holds only
 * the log's calls, and source_ says why.
 */
#include "CheckPartial.h"

#include "ProgramFolder.h"
#include "QsoRecord.h"
#include "QsoStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString kFileName = QStringLiteral("MASTER.SCP");

} // namespace

QStringList CheckPartial::places()
{
    return {programfolder::path(), QStringLiteral("/usr/share/hamradio-files/")};
}

QString CheckPartial::standardFile()
{
    const QStringList folders = places();
    for (const QString &folder : folders)
        if (QFileInfo::exists(folder + kFileName))
            return folder + kFileName;
    // Falling back to the last place means a missing file is reported under the hamradio-files
    // path.
    return folders.last() + kFileName;
}

CheckPartial::CheckPartial(const QString &file, QsoStore &store) : store_(store)
{
    QString problem;
    if (file.isEmpty())
        problem = QStringLiteral("no MASTER.SCP given");
    else if (!QFileInfo::exists(file))
        problem = QStringLiteral("%1 is missing (looked for in %2; Debian's package hamradio-files has it)")
                      .arg(QDir::toNativeSeparators(file),
                           QDir::toNativeSeparators(places().join(QStringLiteral(" and "))));
    else
        problem = calls_.load(file);
    // Counted before the log's calls are added, so source_ reports the file's calls alone.
    const qsizetype fromFile = calls_.size();
    calls_.add(store_.calls());
    source_ = problem.isEmpty()
        ? QStringLiteral("%1 calls of %2 and the log").arg(QLocale().toString(fromFile), QDir::toNativeSeparators(file))
        : QStringLiteral("Only the calls of the log: %1.").arg(problem);
}

void CheckPartial::logged(const QsoRecord &record)
{
    calls_.add(record.call1);
    calls_.add(record.call2);
}

CheckPartial::Matches CheckPartial::find(const QString &typed, const QString &band, const QString &mode, int limit) const
{
    const SuperCheckPartial::Found found = calls_.find(typed, limit);
    Matches matches;
    matches.more = found.more;
    // With no matches the store is not queried at all, though more may still be set.
    if (found.calls.isEmpty())
        return matches;
    // Asked of the log for the calls shown alone: one indexed look-up, always up to date.
    const QStringList logged = store_.duplicateCallsAmong(found.calls, band, mode);
    for (const QString &call : found.calls)
        matches.calls.append({call, logged.contains(call)});
    return matches;
}
