#include "SuperCheckPartial.h"

#include <QFile>
#include <QDir>
#include <algorithm>
#include <cstring>

namespace {

QByteArray normalised(const QString &call)
{
    return call.trimmed().toUpper().toLatin1();
}

// The calls are plain ASCII, so byte order is alphabetical order.
bool less(QByteArrayView a, QByteArrayView b)
{
    return std::lexicographical_compare(a.cbegin(), a.cend(), b.cbegin(), b.cend(),
                                        [](char x, char y) { return uchar(x) < uchar(y); });
}

} // namespace

QString SuperCheckPartial::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read the check partial file %1: %2.")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), file.errorString());
    std::vector<QByteArray> calls;
    calls.reserve(size_t(size()) + 90000);
    for (qsizetype i = 0; i < size(); ++i)
        calls.push_back(callAt(i).toByteArray());
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray call = line.trimmed().toUpper();
        if (!call.isEmpty() && !call.startsWith('#'))
            calls.push_back(call);
    }
    rebuild(std::move(calls));
    return {};
}

void SuperCheckPartial::rebuild(std::vector<QByteArray> calls)
{
    std::sort(calls.begin(), calls.end(), [](const QByteArray &a, const QByteArray &b) { return less(a, b); });
    calls.erase(std::unique(calls.begin(), calls.end()), calls.end());
    block_.clear();
    offsets_.clear();
    offsets_.reserve(calls.size());
    for (const QByteArray &call : calls) {
        block_ += '\n';
        offsets_.push_back(int(block_.size()));
        block_ += call;
    }
    block_ += '\n';
}

QByteArrayView SuperCheckPartial::callAt(qsizetype index) const
{
    const int from = offsets_[size_t(index)];
    const int to = size_t(index) + 1 < offsets_.size() ? offsets_[size_t(index) + 1] - 1 : int(block_.size()) - 1;
    return QByteArrayView(block_.constData() + from, to - from);
}

qsizetype SuperCheckPartial::lowerBound(QByteArrayView key) const
{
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
    if (block_.isEmpty())
        block_ = QByteArray(1, '\n');
    // "CALL\n" goes in where the call that follows it starts, or at the end.
    const int offset = at < size() ? offsets_[size_t(at)] : int(block_.size());
    block_.insert(offset, c + '\n');
    for (size_t i = size_t(at); i < offsets_.size(); ++i)
        offsets_[i] += int(c.size()) + 1;
    offsets_.insert(offsets_.begin() + at, offset);
}

SuperCheckPartial::Found SuperCheckPartial::find(const QString &fragment, int limit) const
{
    Found found;
    const QByteArray f = normalised(fragment);
    if (f.size() < kShortest || f.contains('\n') || limit <= 0)
        return found;
    // Those that start with it are one run of the alphabetical order.
    for (qsizetype i = lowerBound(f); i < size(); ++i) {
        const QByteArrayView call = callAt(i);
        if (!call.startsWith(f))
            break;
        if (found.calls.size() == limit) {
            found.more = true;
            return found;
        }
        found.calls << QString::fromLatin1(call.data(), call.size());
    }
    // Then those that hold it further in: one pass over the block.
    const char *const begin = block_.constData();
    const char *const end = begin + block_.size();
    const char *at = begin;
    while (at < end) {
        const char *hit = static_cast<const char *>(memmem(at, size_t(end - at), f.constData(), size_t(f.size())));
        if (!hit)
            break;
        const char *lineEnd = static_cast<const char *>(std::memchr(hit, '\n', size_t(end - hit)));
        if (hit[-1] != '\n') {
            const char *lineStart = hit;
            while (lineStart[-1] != '\n')
                --lineStart;
            if (found.calls.size() == limit) {
                found.more = true;
                return found;
            }
            found.calls << QString::fromLatin1(lineStart, lineEnd - lineStart);
        }
        at = lineEnd + 1;
    }
    return found;
}
