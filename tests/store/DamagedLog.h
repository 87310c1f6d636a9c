// A 40-contact log and the garbling of one of its pages, for the tests of damaged logs. The
// pages are found by the published SQLite file format: a b-tree page starts with its type
// (5 interior table, 13 leaf table), its cell count at bytes 3-4 and, on an interior page, its
// cell pointers from byte 12; an interior cell starts with its child's page number.
#pragma once

#include "QsoRecord.h"

#include <QByteArray>
#include <QString>

namespace damagedlog {

// Contact i of the fixture (ids 1 to 40 in the log).
QsoRecord contact(int i);
// Creates the log with contacts 1 to 40 in pages of pageSize bytes.
void make(const QString &path, int pageSize = 4096);

struct Page {
    int number = 0;
    int cells = 0;     // rows on a leaf table page
    int firstId = 0;   // the lowest id on it
};
// The root page of an index ("qso_call1").
Page indexRoot(const QString &path, const QString &index);
// The leaf under table qso's root at position child (0 the first, with the lowest ids); the
// log must have pages small enough for the table to need an interior root.
Page leafOfContacts(const QString &path, int child);
// Overwrites the first 64 bytes of the page: its header and first cell pointers are gone.
// Connections open on the file see the damage at their next read.
void garble(const QString &path, int page);

QByteArray contents(const QString &path);

} // namespace damagedlog
