// Logs generated for the benchmarks: calls from MASTER.SCP, a few very active worked stations
// taking most contacts, as in a real contest.
#pragma once

#include <QStringList>
#include <random>

// Fills the empty log at path with count contacts on the six bands and four modes.
void fillLog(const QString &path, int count, const QStringList &calls, std::mt19937 &rng);
