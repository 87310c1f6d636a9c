// Callsigns in received text, marked as they arrive and coloured by what the log says of them
// on the current band and mode; the marks follow the log, the band and the mode.
#pragma once

#include "Contest.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

class QTextDocument;

class CallMarks : public QObject {
    Q_OBJECT
public:
    // Marks the calls of the document's text (which the caller fills) for the contest's log.
    CallMarks(Contest &contest, QTextDocument &document, QObject *parent = nullptr);

    // After received text was added at the end or erased: every word that is complete (a
    // character that is no word character follows it) and is a callsign gets its mark.
    void textChanged();

    // The call a mark's link stands for ("call:UA1ABC"); empty for any other link.
    static QString callOfLink(const QString &href);
    static QString linkOf(const QString &call);
    // The background of a call that stands so: the main window's pink for a duplicate.
    static QColor colourOf(CallStanding standing);

    // What the log says of a call (remembered until the log, band or mode changes).
    CallStanding standingOf(const QString &call);
    // A line of text as rich text, its callsigns marked as links, for the signal browser.
    QString markedHtml(const QString &text);

signals:
    // The log, band or mode changed: every mark was coloured again.
    void marksChanged();

private:
    void markWord(int from, int to);
    void remarkAll();
    bool isCallsign(const QString &word);

    Contest &contest_;
    QTextDocument &document_;
    int scanned_ = 0;   // text before this position has been looked at
    QHash<QString, CallStanding> standings_;
    QHash<QString, bool> callsigns_;   // words looked up, by their upper-case text
};
