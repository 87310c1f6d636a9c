// The heard station's number for a Russian call: the two-letter oblast code that Russia.dom
// gives for the call's subdivision prefix, and when the fill may put it into the field.
#pragma once

#include <QStringList>
#include <optional>

namespace oblastfill {

// dxccPrefix and prefix are the lookup's outputs. Returns the oblast code for the call, or
// nothing when the list gives none (a call outside European Russia, Kaliningrad and Asiatic
// Russia, or a prefix no line of the list holds). A prefix neither "UA2" nor four characters
// long gives the empty text. When several lines hold the prefix the last wins.
std::optional<QString> numberFor(const QString &dxccPrefix, const QString &prefix, const QStringList &oblastList);

// What the heard number becomes when the heard call changes, or nothing when it stays.
// current is the field's text; holdsOwnFill tells that this text is the fill's own, put there
// for an earlier call and not touched since; code is numberFor's answer for the new call.
// A number the operator typed is never replaced or emptied; the fill's own text is replaced
// by the new code, or emptied when the new call has none, so that no stale code is saved.
std::optional<QString> nextNumber(const QString &current, bool holdsOwnFill, const std::optional<QString> &code);

struct OblastList {
    QStringList lines;      // the lines the fill may use
    QStringList problems;   // one text per problem, naming the file (and the line)
};

// Reads Russia.dom at path. A missing or unreadable file gives no lines and one problem. A line
// that is not a prefix ("UA2" or four letters and digits), one blank and a two-letter code
// (whatever follows is a comment) is left out and named, so that the fill never takes part
// of a damaged line for a code. Blank lines are passed over.
OblastList readOblastList(const QString &path);

} // namespace oblastfill
