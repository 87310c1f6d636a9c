// Stored texts made fit for a line-based export file.
#pragma once

#include <QDate>
#include <QString>

namespace exporttext {

// Without the blanks and control characters at either end; blanks inside stay.
QString trimmed(const QString &text);
// The stored date read as the log writes it (logdate::fromText); invalid when it is none. The
// last text read is remembered: a contest log's contacts share a few dates, and reading an
// older log's locale date form is the dearest step of an export.
QDate storedDate(const QString &text);
// Characters as a reader of the file counts them: a pair of surrogates is one.
int length(const QString &text);

} // namespace exporttext
