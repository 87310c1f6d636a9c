// What the statistics window shows, counted from the log: contacts by band and mode, the
// countries (DXCC entities of the heard calls) by band, and contacts per hour of the contest
// by band.
#pragma once

#include "QsoStore.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

class CountryLookup;

class LogStatistics {
public:
    // Counts the contacts afresh. The country of each heard call is looked up once and kept
    // for later counts.
    void count(const QVector<ContactSummary> &contacts, CountryLookup &lookup);
    // One contact more.
    void add(const ContactSummary &contact, CountryLookup &lookup);

    // The bands and modes of the log: those of the main window in its order, then others.
    QStringList bands() const;
    QStringList modes() const;
    int contacts(const QString &band, const QString &mode) const;
    int contacts(const QString &band) const;
    int contacts() const { return total_; }
    // DXCC entities of the heard calls on the band; on all bands.
    int countries(const QString &band) const { return countries_.value(band).size(); }
    int countries() const { return allCountries_.size(); }

    // The UTC hours from the first contact's to the last one's, each hour once (only those with
    // contacts when they span more than two weeks), and the contacts of a band in an hour.
    // Contacts without a readable time are in no hour.
    QList<QDateTime> hours() const;
    int contacts(const QDateTime &hour, const QString &band) const;

private:
    // The DXCC prefix of a heard call, looked up as the main window looks up a typed one
    // (portable forms by the part that names the country), once; empty: in no country.
    QString dxccOf(const QString &heardCall, CountryLookup &lookup);

    QHash<QString, QHash<QString, int>> byBandAndMode_;
    QHash<QString, QSet<QString>> countries_;
    QSet<QString> allCountries_;
    QMap<qint64, QHash<QString, int>> byHour_; // hours since 1970 UTC
    int total_ = 0;
    QHash<QString, QString> dxccOfCall_;
};
