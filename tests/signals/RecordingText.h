// The text of a reference recording as a receiver is judged on it: every line end (CR, LF,
// CR LF) as one LF, the transmitter's framing dropped (STX, EOT and the line ends that wrap a
// transmission); every other character stays.
#pragma once

#include <QString>
#include <string>

namespace testsignal {

std::string comparableText(const std::string &text);

// Characters that differ between a text and what was read of it (insertions, deletions and
// substitutions: the edit distance).
int editDistance(const QString &a, const QString &b);

} // namespace testsignal
