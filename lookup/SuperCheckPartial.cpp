/*
 * Keeps the calls as one sorted block of text, with an offset for each call and, for each pair of
 * neighbouring characters, the sorted indices of the calls that hold it. load and the list form of
 * add merge new calls in through rebuild, which rewrites the block, the offsets and the pair lists
 * from scratch. The single add splices one call into all three in place. find first walks the run
 * of calls that start with the fragment, found by binary search, then scans the list of the
 * fragment's rarest pair for calls that hold it further in.
 */
#include "SuperCheckPartial.h"

#include <QFile>
#include <QVarLengthArray>
#include <QDir>
#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

QByteArray normalised(const QString &call)
{
    return call.trimmed().toUpper().toLatin1();
}

// The calls are plain ASCII, so byte order is alphabetical order.
bool less(QByteArrayView a, QByteArrayView b)
{
    // Compares the shared length first, then puts the shorter first: "K1" and "K1A" tie on two
    // bytes, so "K1" sorts before "K1A".
    const int order = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    return order < 0 || (order == 0 && a.size() < b.size());
}

quint16 pairOf(const char *at)
{
    // The first character is the high byte, so "K1" and "1K" fall in different lists among the
    // 65,536 of pairs_.
    return quint16(uchar(at[0]) << 8 | uchar(at[1]));
}

// Each pair of neighbouring characters of the call, once.
QVarLengthArray<quint16, 16> pairsIn(QByteArrayView call)
{
    QVarLengthArray<quint16, 16> pairs;
    for (qsizetype i = 0; i + 1 < call.size(); ++i)
        pairs.append(pairOf(call.data() + i));
    // Sorted and deduplicated so that a call holding a pair twice, such as "AAA", goes into that
    // pair's list only once.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

} // namespace

QString SuperCheckPartial::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read the check partial file %1: %2.")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), file.errorString());
    std::vector<QByteArray> calls;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray call = line.trimmed().toUpper();
        // Blank lines and comment lines are dropped, and upper-casing matches what normalised does
        // for added calls.
        if (!call.isEmpty() && !call.startsWith('#'))
            calls.push_back(call);
    }
    rebuild(std::move(calls));
    return {};
}

void SuperCheckPartial::add(const QStringList &calls)
{
    std::vector<QByteArray> more;
    more.reserve(size_t(calls.size()));
    for (const QString &call : calls) {
        const QByteArray c = normalised(call);
        if (!c.isEmpty() && !c.contains('\n'))
            more.push_back(c);
    }
    rebuild(std::move(more));
}

std::vector<QByteArray> SuperCheckPartial::listed() const
{
    std::vector<QByteArray> calls;
    calls.reserve(size_t(size()));
    for (qsizetype i = 0; i < size(); ++i)
        calls.push_back(callAt(i).toByteArray());
    return calls;
}

void SuperCheckPartial::rebuild(std::vector<QByteArray> more)
{
    // MASTER.SCP and the log's calls come mostly in order already: the new ones are sorted
    // (at once when they are) and merged with those listed, which are.
    const auto byOrder = [](const QByteArray &a, const QByteArray &b) { return less(a, b); };
    if (!std::is_sorted(more.begin(), more.end(), byOrder))
        std::stable_sort(more.begin(), more.end(), byOrder);
    const std::vector<QByteArray> listedNow = listed();
    std::vector<QByteArray> calls;
    calls.reserve(listedNow.size() + more.size());
    std::merge(listedNow.begin(), listedNow.end(), more.begin(), more.end(), std::back_inserter(calls), byOrder);
    // After the merge, equal calls are neighbours, whether both were listed, both are new or one
    // is each, so unique leaves each call once.
    calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
    block_.clear();
    offsets_.clear();
    offsets_.reserve(calls.size());
    for (const QByteArray &call : calls) {
        // A '\n' goes before each call and one closes the block, so a call ends at the byte before
        // the next offset.
        block_ += '\n';
        offsets_.push_back(int(block_.size()));
        block_ += call;
    }
    block_ += '\n';
    // Every list is emptied and then refilled in index order, which keeps it sorted for
    // lower_bound and for find's alphabetical output.
    pairs_.assign(size_t(1) << 16, {});
    for (size_t i = 0; i < calls.size(); ++i)
        for (const quint16 pair : pairsIn(calls[i]))
            pairs_[pair].push_back(int(i));
}

QByteArrayView SuperCheckPartial::callAt(qsizetype index) const
{
    const int from = offsets_[size_t(index)];
    // For "\nAB\nCD\n" the offsets are 1 and 4: call 0 runs from 1 up to 3, the '\n' before CD,
    // and the last call runs from 4 up to 6, the final '\n'.
    const int to = size_t(index) + 1 < offsets_.size() ? offsets_[size_t(index) + 1] - 1 : int(block_.size()) - 1;
    return QByteArrayView(block_.constData() + from, to - from);
}

qsizetype SuperCheckPartial::lowerBound(QByteArrayView key) const
{
    // Returns the first index whose call is not less than key, or size() when every call is less.
    qsizetype lo = 0, hi = size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi) / 2;
        if (less(callAt(mid), key))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void SuperCheckPartial::add(const QString &call)
{
    const QByteArray c = normalised(call);
    if (c.isEmpty() || c.contains('\n'))
        return;
    const qsizetype at = lowerBound(c);
    if (at < size() && callAt(at) == c)
        return;
    // An empty list has no leading '\n' yet, so the first call goes in after one, as rebuild would
    // place it.
    if (block_.isEmpty())
        block_ = QByteArray(1, '\n');
    // "CALL\n" goes in where the call that follows it starts, or at the end.
    const int offset = at < size() ? offsets_[size_t(at)] : int(block_.size());
    // For example, adding "BC" to "\nAB\nCD\n" finds at 1 and inserts "BC\n" at offset 4, so CD's
    // offset moves from 4 to 7.
    block_.insert(offset, c + '\n');
    for (size_t i = size_t(at); i < offsets_.size(); ++i)
        offsets_[i] += int(c.size()) + 1;
    offsets_.insert(offsets_.begin() + at, offset);
    // Every index at or after at now names a call one place later; lower_bound finds where that
    // part of each sorted list starts.
    for (std::vector<int> &list : pairs_)
        for (auto index = std::lower_bound(list.begin(), list.end(), int(at)); index != list.end(); ++index)
            ++*index;
    for (const quint16 pair : pairsIn(c)) {
        std::vector<int> &list = pairs_[pair];
        list.insert(std::lower_bound(list.begin(), list.end(), int(at)), int(at));
    }
}

SuperCheckPartial::Found SuperCheckPartial::find(const QString &fragment, int limit) const
{
    Found found;
    const QByteArray f = normalised(fragment);
    // No call view holds '\n', so a fragment holding one could match nothing.
    if (f.size() < kShortest || f.contains('\n') || limit <= 0)
        return found;
    // Those that start with it are one run of the alphabetical order.
    for (qsizetype i = lowerBound(f); i < size(); ++i) {
        const QByteArrayView call = callAt(i);
        if (!call.startsWith(f))
            break;
        // more is set only when a further match turns up beyond limit, not when exactly limit
        // calls match.
        if (found.calls.size() == limit) {
            found.more = true;
            return found;
        }
        found.calls << QString::fromLatin1(call.data(), call.size());
    }
    // Then those that hold it further in, among the calls that hold its rarest pair of
    // characters (in alphabetical order, as the lists are).
    const std::vector<int> *rarest = nullptr;
    for (qsizetype i = 0; i + 1 < f.size(); ++i) {
        const std::vector<int> &list = pairs_[pairOf(f.constData() + i)];
        // A call holding the fragment holds every one of its pairs, so an empty list means that no
        // call outside the prefix run holds it; with at least kShortest characters, this loop
        // always sets rarest.
        if (list.empty())
            return found;
        if (!rarest || list.size() < rarest->size())
            rarest = &list;
    }
    for (const int index : *rarest) {
        const QByteArrayView call = callAt(index);
        // Calls starting with the fragment were already listed by the first loop, and a call in
        // this list holds the pair but not always the whole fragment.
        if (call.startsWith(f) || call.indexOf(f) < 0)
            continue;
        if (found.calls.size() == limit) {
            found.more = true;
            return found;
        }
        found.calls << QString::fromLatin1(call.data(), call.size());
    }
    return found;
}
