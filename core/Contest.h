// The program's state, without widgets: the log, the country lookup and the oblast list, the
// band and mode a contact is logged on, and the clock. Made before the windows and handed to
// them; a window shows what it holds and follows its signals, and never keeps a value of its own.
#pragma once

#include "CountryLookup.h"
#include "QsoRate.h"
#include "QsoRecord.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class AutoBackup;
class CheckPartial;
class StatisticsAhead;
class QsoStore;
class RigPoller;

// What the operator typed for one contact, as the entry fields hold it.
struct ContactEntry {
    QString heardCall, heardReport, heardNumber;
    QString workedCall, workedReport, workedNumber;
};

// The duplicate search's answer for one typed call on the current band and mode.
struct DuplicateSearch {
    int count = 0;          // rows the search grid shows
    bool duplicate = false; // the call itself is among them: already logged here
};

// What the log says of a callsign on the current band and mode: already there as the
// duplicate search sees it (the main window shows it pink), logged on another band or mode
// or as the other station of a pair, or not at all.
enum class CallStanding { New, Elsewhere, Duplicate };

// The country lookup's six outputs, in the order the main window shows them.
struct CountryData {
    QString dxccPrefix, country, cqZone, ituZone, continent, prefix;
    QStringList texts() const { return {dxccPrefix, country, cqZone, ituZone, continent, prefix}; }
};

class Contest : public QObject {
    Q_OBJECT
public:
    // Where the files are: the log and the prefix tables by bare name in the current
    // directory, Russia.dom in the program folder, MASTER.SCP where CheckPartial finds it.
    // Tests and tools give their own.
    struct Files {
        QString log;
        QString tablesFolder;
        QString oblastList;
        QString checkPartial;
        static Files standard();
    };

    // Opens the log (StoreError when it cannot be opened, is damaged or cannot be written:
    // start-up stops before anything is typed), then loads the tables and the oblast list;
    // what of those cannot be loaded is kept in loadProblems() and the program goes on.
    explicit Contest(const Files &files = Files::standard(), QObject *parent = nullptr);
    ~Contest() override;

    QsoStore &store() { return *store_; }
    // The backups of the log, taken a while after each change and when the program closes.
    AutoBackup &backup() { return *backup_; }
    // The calls of MASTER.SCP and of the log, for the check partial panel.
    CheckPartial &checkPartial() { return *checkPartial_; }
    // The statistics of the log as it was at start-up, counted ahead.
    StatisticsAhead &statisticsAhead() { return *statisticsAhead_; }
    const CountryLookup &lookup() const { return lookup_; }
    CountryLookup &lookup() { return lookup_; }
    const QStringList &oblastList() const { return oblastList_; }
    // What was wrong with the tables and the oblast list, as messages for the operator.
    QStringList loadProblems() const;

    // The band (in MHz, as stored: "14") and mode ("CW", "BPSK31", ...) of the next contact.
    // The setters announce a change, and only a change.
    QString band() const { return band_; }
    QString mode() const { return mode_; }
    void setBand(const QString &band);
    // setBy names who changed the mode when it was not the operator in the main window (the
    // change is then shown, so that contacts are not logged in a mode nobody chose there).
    void setMode(const QString &mode, const QString &setBy = {});

    // The radio, when Options.ini names one (RigPoller::configure): its readings set the band
    // and the mode through followRadio.
    RigPoller &radio() { return *radio_; }
    // The band of a radio's frequency (none outside the log's bands) and the log's mode of its
    // mode (modeChanged's setBy then is kRadio), each when the radio's own value changed since
    // its last reading: between the radio's changes the operator's choice in the windows holds.
    void followRadio(double frequencyHz, const QString &rigMode);
    static inline const QString kRadio = QStringLiteral("radio");

    // The UTC time of the next contact; the system clock unless a test sets one.
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock) { clock_ = std::move(clock); }
    QDateTime now() const { return clock_(); }

    // The fields a contact cannot be stored without, in the order they are asked for.
    enum class Field { HeardCall, HeardNumber, WorkedCall };
    // The first required field that is empty or only blanks, if any.
    static std::optional<Field> missingField(const ContactEntry &entry);
    // Stores the contact, heard now on the current band and mode, with its texts trimmed, and
    // makes it the current row. Throws StoreError when a required field is missing or the
    // log cannot be written.
    void save(const ContactEntry &entry);
    // The contact saved last in this run: a running station's call comes back from it (Enter
    // in an empty call field), since it stands in pair after pair.
    const std::optional<ContactEntry> &lastSaved() const { return lastSaved_; }

    // The duplicate searches: every contact of the call on this band and mode, as the heard
    // station (heard) or as the worked one (worked); the search grid then shows them.
    DuplicateSearch searchHeard(const QString &heard);
    DuplicateSearch searchWorked(const QString &worked);
    // The search grid's first content: the contacts whose heard call is the typed text.
    void searchAllHeard(const QString &heard);

    // The country data of a typed heard call (portable forms by the part that names the
    // country); empty for an empty text and for a maritime mobile.
    CountryData countryOf(const QString &heard);
    // Whether a word of received text is a callsign: the callsign check passes and the
    // lookup finds its country (the DXCC window keeps showing the call being entered).
    bool isCallsign(const QString &word);
    // Where the call stands in the log, without moving the search grid.
    CallStanding standingOf(const QString &call) const;

    // The oblast code the fill gives for a call with these country data, if any.
    std::optional<QString> oblastCode(const CountryData &data) const;

    // Delete and Delete all: the deleted contacts are kept while the program runs, so that the
    // last deletion can be taken back with their ids and fields (undoDelete). Throws StoreError.
    void deleteCurrent();
    void deleteAll();
    bool canUndoDelete() const { return !lastDeleted_.isEmpty(); }
    // Puts the contacts of the last deletion back and makes the first of them current.
    void undoDelete();

    int recordCount() const;
    int score() const;
    // Contacts an hour, of the last 10 and 60 minutes before now().
    qsorate::Rate rate() const;

signals:
    void bandChanged(const QString &band);
    void modeChanged(const QString &mode, const QString &setBy);
    // A contact was stored, changed or deleted, by any window.
    void logChanged();
    // The lookup moved its table cursors (the DXCC window follows them).
    void lookupMoved();
    void undoDeleteChanged(bool available);

private:
    QsoStore *store_;
    AutoBackup *backup_;
    std::unique_ptr<CheckPartial> checkPartial_;
    std::unique_ptr<StatisticsAhead> statisticsAhead_;
    CountryLookup lookup_;
    QStringList oblastList_;
    QVector<QsoRecord> lastDeleted_;
    std::optional<ContactEntry> lastSaved_;
    QStringList tableProblems_, oblastProblems_;
    RigPoller *radio_;
    // What the radio said last; empty after a loss, so that the radio's state is taken again.
    QString radioBand_, radioMode_;
    QString band_ = QStringLiteral("14");
    QString mode_ = QStringLiteral("CW");
    Clock clock_ = &QDateTime::currentDateTimeUtc;
};
