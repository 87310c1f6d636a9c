// The logger's work on its log file from the command line, done without any window: creating
// an empty log, checking a log, repairing a damaged one. Each prints what it did and returns
// the program's exit status.
#pragma once

#include <QString>

namespace logcommands {

// 0 created or already there (left as it is), 1 it could not be created.
int createLog(const QString &path);
// 0 sound, 1 damaged or unreadable.
int checkLog(const QString &path);
// 0 repaired (or sound, left alone), 1 it could not be repaired.
int repairLog(const QString &path);

} // namespace logcommands
