// What the check partial panel lists: the calls of MASTER.SCP and of the log that contain what
// is typed, and which of them the log already holds on the current band and mode.
#pragma once

#include "SuperCheckPartial.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QsoStore;
struct QsoRecord;

class CheckPartial {
public:
    // Where MASTER.SCP is looked for, in this order: the program's folder (a newer file put
    // there wins), then the folder of Debian's package hamradio-files.
    static QStringList places();
    // The first of places() that holds the file; the last place when none does.
    static QString standardFile();

    // The calls of the file (empty: none) and of the log.
    CheckPartial(const QString &file, QsoStore &store);

    // What the panel says of its calls: how many, from which file; or why the file is missing.
    QString source() const { return source_; }

    // The calls of a stored or changed contact join the list (a call stays listed when its
    // contact is deleted: it is still a call that was heard).
    void logged(const QsoRecord &record);

    struct Match {
        QString call;
        bool duplicate = false; // the heard-call search here on this band and mode finds it logged
    };
    struct Matches {
        QVector<Match> calls;
        bool more = false; // more calls contain the text than the limit lets through
    };
    Matches find(const QString &typed, const QString &band, const QString &mode, int limit) const;

private:
    QsoStore &store_;
    SuperCheckPartial calls_;
    QString source_;
};
