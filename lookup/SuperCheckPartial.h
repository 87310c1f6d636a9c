// The super check partial: the calls that contain a typed fragment, from a list of active calls
// (MASTER.SCP) and the calls of the log, those that start with the fragment first.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

class SuperCheckPartial {
public:
    // The calls of a MASTER.SCP file: one call a line, lines starting with "#" are comments.
    // Returns the problem for the operator when the file cannot be read (the list keeps the
    // calls it had), empty when it was read.
    QString load(const QString &path);
    // One call more (upper-cased; blanks around it dropped); a call already listed is not
    // listed twice.
    void add(const QString &call);
    // Many calls at once (the log's at start-up): one sort instead of one insertion each.
    void add(const QStringList &calls);
    qsizetype size() const { return offsets_.size(); }

    struct Found {
        QStringList calls;  // starting with the fragment first, each group in alphabetical order
        bool more = false;  // further calls contain it beyond the limit
    };
    // The calls that contain the fragment (upper-cased), at most limit of them. A fragment
    // shorter than kShortest finds nothing: two characters already narrow 85,000 calls to a few
    // hundred, one would list thousands.
    static constexpr int kShortest = 2;
    Found find(const QString &fragment, int limit) const;

private:
    std::vector<QByteArray> listed() const;
    // Lists the calls given beside those listed.
    void rebuild(std::vector<QByteArray> more);
    QByteArrayView callAt(qsizetype index) const;
    qsizetype lowerBound(QByteArrayView key) const;

    // Every call in alphabetical order, each behind a '\n', in one block.
    QByteArray block_;
    std::vector<int> offsets_; // where each call starts in block_
    // For each pair of neighbouring characters, the calls that hold it, in alphabetical order:
    // a fragment is looked for only in the calls of its rarest pair.
    std::vector<std::vector<int>> pairs_ = std::vector<std::vector<int>>(size_t(1) << 16); // by the pair's two bytes
};
