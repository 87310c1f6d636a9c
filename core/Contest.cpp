/*
 * Ties the contest together: the contact store, the country and oblast lookups, the radio poller,
 * the backup timer and the check partial list, around the current band and mode. Saves, deletes
 * and edits go through the store, whose stored signal becomes logChanged; that signal drives the
 * backups and feeds the check partial list. Radio readings move the band and mode. Searches and
 * standings query the store with the current band and mode.
 */
#include "Contest.h"

#include "AutoBackup.h"
#include "CallCheck.h"
#include "CheckPartial.h"
#include "ContactFields.h"
#include "LogDate.h"
#include "LookupCall.h"
#include "OblastFill.h"
#include "ProgramFolder.h"
#include "QsoStore.h"
#include "QsoTableModel.h"
#include "RigPoller.h"
#include "Statements.h"
#include "StatisticsAhead.h"
#include "StoreError.h"

Contest::Files Contest::Files::standard()
{
    return {QsoStore::defaultFileName(), QString(), programfolder::file(QStringLiteral("Russia.dom")),
            CheckPartial::standardFile()};
}

Contest::Contest(const Files &files, QObject *parent) : QObject(parent)
{
    // A log that cannot be written stops the start here, not at the first Save in the middle
    // of a contest.
    store_ = new QsoStore(files.log, this);
    store_->checkWritable();
    // Lookup and oblast files that fail to load do not stop the start; their problems are kept for
    // loadProblems.
    tableProblems_ = lookup_.load(files.tablesFolder);
    oblastfill::OblastList oblasts = oblastfill::readOblastList(files.oblastList);
    oblastList_ = std::move(oblasts.lines);
    oblastProblems_ = std::move(oblasts.problems);

    // Every change of the stored rows, whoever makes it (Save, Delete, the edit dialog), is one
    // change of the log: counts and score follow it. Edits still pending are not.
    connect(&store_->table(), &QsoTableModel::stored, this, &Contest::logChanged);

    radio_ = new RigPoller(this);
    connect(radio_, &RigPoller::reading, this, &Contest::followRadio);
    // Once the radio is lost or off, its remembered band and mode are forgotten, so the first
    // reading after it returns is applied even if it matches the old one.
    const auto forget = [this] { radioBand_.clear(); radioMode_.clear(); };
    connect(radio_, &RigPoller::lost, this, forget);
    connect(radio_, &RigPoller::off, this, forget);

    // The backup names its files from the same clock that stamps a Save.
    backup_ = new AutoBackup(files.log, [this] { return now(); }, this);
    connect(this, &Contest::logChanged, backup_, &AutoBackup::logChanged);
    checkPartial_ = std::make_unique<CheckPartial>(files.checkPartial, *store_);
    statisticsAhead_ = std::make_unique<StatisticsAhead>(files.log, lookup_);
    // A Save's contact is the newest (it becomes current only after this signal); an edit's is
    // the current one.
    connect(this, &Contest::logChanged, this, [this] {
        if (const int newest = store_->recordCount() - 1; newest >= 0)
            checkPartial_->logged(store_->table().record(newest));
        if (store_->currentRow() >= 0)
            checkPartial_->logged(store_->currentRecord());
    });
}

Contest::~Contest() = default;

QStringList Contest::loadProblems() const
{
    QStringList parts;
    if (!tableProblems_.isEmpty())
        parts << QStringLiteral("The country lookup works without some of its data:\n")
                + tableProblems_.join(QLatin1Char('\n'));
    if (!oblastProblems_.isEmpty())
        parts << QStringLiteral("The oblast fill works without some of its data:\n")
                + oblastProblems_.join(QLatin1Char('\n'));
    return parts;
}

void Contest::setBand(const QString &band)
{
    // Setting the band it already has emits nothing.
    if (band == band_)
        return;
    band_ = band;
    emit bandChanged(band_);
}

void Contest::setMode(const QString &mode, const QString &setBy)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    emit modeChanged(mode_, setBy);
}

void Contest::followRadio(double frequencyHz, const QString &rigMode)
{
    const QString band = contactfields::bandAt(frequencyHz);
    // The radio's band is applied only when it changes, so a band picked by hand stays until the
    // radio moves to another band. A frequency outside all the bands changes nothing.
    if (!band.isEmpty() && band != radioBand_) {
        radioBand_ = band;
        setBand(band);
    }
    // The mode is likewise applied only when the radio's mode changes, with kRadio as the setter.
    // A data mode updates radioMode_ but leaves the log's mode alone.
    if (rigMode != radioMode_) {
        radioMode_ = rigMode;
        if (const auto mode = contactfields::modeForRig(rigMode, mode_))
            setMode(*mode, kRadio);
    }
}

std::optional<Contest::Field> Contest::missingField(const ContactEntry &entry)
{
    // A field of blanks counts as empty: it would store an empty callsign or number.
    const std::pair<Field, const QString &> required[] = {
        {Field::HeardCall, entry.heardCall},
        {Field::HeardNumber, entry.heardNumber},
        {Field::WorkedCall, entry.workedCall},
    };
    for (const auto &[field, text] : required)
        if (text.trimmed().isEmpty())
            return field;
    return std::nullopt;
}

void Contest::save(const ContactEntry &entry)
{
    // The entry is rejected before the clock is read or the store is touched, so nothing is
    // stored.
    if (missingField(entry))
        throw StoreError(QStringLiteral("Please check all values."));
    // Date and time of one reading of the clock, both UTC.
    const logdate::Stamp stamp = logdate::stampOf(now());
    QsoRecord r;
    r.call1 = entry.heardCall.trimmed();
    r.rst1 = entry.heardReport.trimmed();
    r.nr1 = entry.heardNumber.trimmed();
    r.time = stamp.time;
    r.data = stamp.data;
    r.call2 = entry.workedCall.trimmed();
    r.rst2 = entry.workedReport.trimmed();
    r.nr2 = entry.workedNumber.trimmed();
    r.mode = mode_;
    r.QSOBand = band_;
    // lastSaved_ is set only after append returns, so if append throws, lastSaved_ keeps the
    // previous contact.
    store_->append(r);
    lastSaved_ = ContactEntry{r.call1, r.rst1, r.nr1, r.call2, r.rst2, r.nr2};
}

DuplicateSearch Contest::searchHeard(const QString &heard)
{
    store_->runSearch(statements::S3, {{QStringLiteral("heard"), heard},
                                       {QStringLiteral("mode"), mode_},
                                       {QStringLiteral("band"), band_}});
    // A duplicate needs the first found row to carry exactly the heard call as call1 or call2; an
    // empty heard call is never a duplicate.
    const bool duplicate = !heard.isEmpty()
        && (heard == store_->searchFirst(QStringLiteral("call1")) || heard == store_->searchFirst(QStringLiteral("call2")));
    return {store_->searchCount(), duplicate};
}

DuplicateSearch Contest::searchWorked(const QString &worked)
{
    store_->runSearch(statements::S4, {{QStringLiteral("worked"), worked},
                                       {QStringLiteral("mode"), mode_},
                                       {QStringLiteral("band"), band_}});
    // Here the first row counts as a duplicate whenever its call2 is non-empty.
    return {store_->searchCount(), !store_->searchFirst(QStringLiteral("call2")).isEmpty()};
}

void Contest::searchAllHeard(const QString &heard)
{
    store_->runSearch(statements::S2, {{QStringLiteral("heard"), heard}});
}

bool Contest::isCallsign(const QString &word)
{
    QString base;
    if (!ValidCall(word, base))
        return false;
    const QString subject = LookupCall(word.toUpper(), lookup_);
    if (subject.isEmpty())
        return false;
    return !lookup_.countryWithoutMoving(subject).isEmpty();
}

CallStanding Contest::standingOf(const QString &call) const
{
    // A contact on this band and mode is checked for first; only when there is none is the call
    // counted on any band or mode, which gives Elsewhere.
    const QVariantMap here{{QStringLiteral("call"), call}, {QStringLiteral("mode"), mode_}, {QStringLiteral("band"), band_}};
    if (store_->count(statements::CallHereCount, here) > 0)
        return CallStanding::Duplicate;
    if (store_->count(statements::CallAnywhereCount, {{QStringLiteral("call"), call}}) > 0)
        return CallStanding::Elsewhere;
    return CallStanding::New;
}

CountryData Contest::countryOf(const QString &heard)
{
    CountryData d;
    if (heard.isEmpty())
        return d;
    // Portable forms are looked up by the part that names the country (DL/UA1XYZ is
    // Germany, UA1XYZ/9 Asiatic Russia); a maritime mobile is in no country.
    const QString subject = LookupCall(heard, lookup_);
    if (subject.isEmpty())
        return d;
    lookup_.FindCountry(subject, d.dxccPrefix, d.country, d.cqZone, d.ituZone, d.continent, d.prefix);
    // Emitted after every lookup of a non-empty subject, whether or not FindCountry found a
    // country.
    emit lookupMoved();
    return d;
}

std::optional<QString> Contest::oblastCode(const CountryData &data) const
{
    return oblastfill::numberFor(data.dxccPrefix, data.prefix, oblastList_);
}

void Contest::deleteCurrent()
{
    const int row = store_->currentRow();
    // With no current row, an empty record is remembered, and undo is still offered.
    const QsoRecord deleted = row >= 0 ? store_->currentRecord() : QsoRecord();
    store_->deleteCurrent();
    lastDeleted_ = {deleted};
    emit undoDeleteChanged(true);
}

void Contest::deleteAll()
{
    QVector<QsoRecord> deleted = store_->table().allRecords();
    store_->deleteAll();
    // Deleting an empty log leaves any earlier undo in place.
    if (deleted.isEmpty())
        return;
    lastDeleted_ = std::move(deleted);
    emit undoDeleteChanged(true);
}

void Contest::undoDelete()
{
    if (lastDeleted_.isEmpty())
        return;
    // Read before lastDeleted_ is cleared, so that after the restore the current row moves to the
    // first restored contact.
    const qint64 firstId = lastDeleted_.first().id.toLongLong();
    store_->table().restore(lastDeleted_);
    lastDeleted_.clear();
    emit undoDeleteChanged(false);
    store_->setCurrentRow(store_->table().rowOfId(firstId));
}

int Contest::recordCount() const
{
    return store_->recordCount();
}

int Contest::score() const
{
    return store_->score();
}

qsorate::Rate Contest::rate() const
{
    // One reading of the clock serves both for the hour's start and for the moment of the rate.
    const QDateTime at = now();
    return qsorate::at(store_->momentsSince(qsorate::hourStart(at)), at);
}
