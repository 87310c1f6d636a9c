/*
 * Runs the three command-line log commands. Each one calls the store or repair code once, prints
 * what happened to standard output and turns the result into an exit status. A StoreError thrown
 * on the way is printed to standard error and gives status 1; no other exception type is caught
 * here.
 */
#include "LogCommands.h"

#include "LogHealth.h"
#include "LogRepair.h"
#include "QsoStore.h"
#include "SqliteFile.h"
#include "StoreError.h"

#include <QDateTime>
#include <QDir>
#include <cstdio>

namespace logcommands {

namespace {

using sqlitefile::describe;

// Writes one line to standard output; qPrintable converts the text through the local 8-bit
// encoding.
void say(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
}

int fail(const StoreError &e)
{
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
}

} // namespace

int createLog(const QString &path)
{
    try {
        // True means a new file was made; false means one was already there, which still counts as
        // success with status 0.
        if (QsoStore::createLog(path))
            say(QStringLiteral("Created an empty log %1").arg(describe(path)));
        else
            say(QStringLiteral("The log %1 already exists; left as it is").arg(describe(path)));
        return 0;
    } catch (const StoreError &e) {
        return fail(e);
    }
}

int checkLog(const QString &path)
{
    try {
        const logrepair::Verdict v = logrepair::check(path);
        // A damaged log prints the summary line first, then each problem indented by two spaces,
        // and gives status 1.
        if (!v.sound()) {
            say(loghealth::damagedMessage(path, v.problems));
            for (const QString &problem : v.problems)
                say(QStringLiteral("  ") + problem);
            return 1;
        }
        say(QStringLiteral("The log %1 is sound: %2 contacts.").arg(describe(path)).arg(v.contacts));
        return 0;
    } catch (const StoreError &e) {
        return fail(e);
    }
}

int repairLog(const QString &path)
{
    try {
        const logrepair::Outcome out = logrepair::repair(path, QDateTime::currentDateTimeUtc());
        // An empty keptAs is how repair reports a sound log that it left untouched.
        if (out.keptAs.isEmpty()) {
            say(QStringLiteral("The log %1 is sound; nothing to repair, the file is left as it is.").arg(describe(path)));
            return 0;
        }
        say(QStringLiteral("Repaired the log %1: %2 contacts saved in the new log.").arg(describe(path)).arg(out.saved));
        // unreadableIds counts row numbers whose contents could not be read; zero means every
        // contact reached the new log.
        if (out.unreadableIds == 0)
            say(QStringLiteral("Every contact could be read; the search indexes are built anew."));
        else
            say(QStringLiteral("%1 row numbers could not be read: the contacts stored under them, if any, are lost.")
                    .arg(out.unreadableIds));
        say(QStringLiteral("The damaged file is kept as %1.").arg(QDir::toNativeSeparators(out.keptAs)));
        return 0;
    } catch (const StoreError &e) {
        return fail(e);
    }
}

} // namespace logcommands
