/*
 * Marks callsigns in received text as underlined anchors whose href carries the call, with a
 * background coloured by the log's standing of the call. textChanged scans only text added since
 * the last scan and marks a word once a non-word character ends it. remarkAll recolours every
 * existing anchor when the log, band or mode changes, after dropping the cached standings.
 * markedHtml builds the same marks as HTML for a single line. The callsign test and the standing
 * are both cached by upper-case call.
 */
#include "CallMarks.h"

#include "CallColours.h"
#include "RxText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QString kScheme = QStringLiteral("call:");
// Heard or worked on another band or mode, or as the other station: worth a look.
const QColor kElsewhere(255, 226, 140);

} // namespace

CallMarks::CallMarks(Contest &contest, QTextDocument &document, QObject *parent)
    : QObject(parent)
    , contest_(contest)
    , document_(document)
{
    connect(&contest_, &Contest::logChanged, this, &CallMarks::remarkAll);
    connect(&contest_, &Contest::bandChanged, this, &CallMarks::remarkAll);
    connect(&contest_, &Contest::modeChanged, this, &CallMarks::remarkAll);
}

QString CallMarks::callOfLink(const QString &href)
{
    // "call:UA1ABC" gives "UA1ABC"; an href without the prefix, an empty one included, gives an
    // empty string, which callers take as no mark.
    return href.startsWith(kScheme) ? href.mid(kScheme.size()) : QString();
}

QString CallMarks::linkOf(const QString &call)
{
    return kScheme + call;
}

QColor CallMarks::colourOf(CallStanding standing)
{
    switch (standing) {
    case CallStanding::Duplicate:
        return callcolours::kDuplicate;
    case CallStanding::Elsewhere:
        return kElsewhere;
    case CallStanding::New:
        break;
    }
    // A new call gets an invalid colour, which callers treat as no background at all.
    return {};
}

CallStanding CallMarks::standingOf(const QString &call)
{
    const auto known = standings_.constFind(call);
    if (known != standings_.constEnd())
        return *known;
    const CallStanding standing = contest_.standingOf(call);
    standings_.insert(call, standing);
    return standing;
}

bool CallMarks::isCallsign(const QString &word)
{
    const QString call = word.toUpper();
    const auto known = callsigns_.constFind(call);
    if (known != callsigns_.constEnd())
        return *known;
    const bool callsign = contest_.isCallsign(call);
    callsigns_.insert(call, callsign);
    return callsign;
}

void CallMarks::textChanged()
{
    const int end = document_.characterCount() - 1;
    // An erase may have taken back part of a word: it is looked at again when complete.
    if (scanned_ > end) {
        // Example: scanned_ 10, the text cut to 7 characters, with "AB" at 5..6 and a space at 4:
        // scanned_ goes to 7, then steps back to 5, so the cut word is scanned again.
        scanned_ = end;
        while (scanned_ > 0 && RxText::isWordChar(document_.characterAt(scanned_ - 1)))
            --scanned_;
    }
    int wordStart = scanned_;
    // A word that runs to end is left for a later call, because nothing shows yet that it is
    // complete; scanned_ moves past a word only after its terminator.
    for (int i = scanned_; i < end; ++i) {
        if (RxText::isWordChar(document_.characterAt(i)))
            continue;
        if (i > wordStart)
            markWord(wordStart, i);
        wordStart = i + 1;
        scanned_ = wordStart;
    }
}

void CallMarks::markWord(int from, int to)
{
    QTextCursor cursor(&document_);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    const QString word = cursor.selectedText();
    if (!isCallsign(word))
        return;
    const QString call = word.toUpper();
    QTextCharFormat mark;
    mark.setAnchor(true);
    mark.setAnchorHref(linkOf(call));
    mark.setFontUnderline(true);
    const QColor colour = colourOf(standingOf(call));
    if (colour.isValid())
        mark.setBackground(colour);
    else
        mark.clearBackground();
    // Merging only adds the anchor, link, underline and background, and keeps the rest of the
    // received text's formatting.
    cursor.mergeCharFormat(mark);
}

void CallMarks::remarkAll()
{
    // The cached standings belong to the old log, band or mode, so they are dropped before any new
    // lookup.
    standings_.clear();
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString call = callOfLink(fragment.charFormat().anchorHref());
            if (call.isEmpty())
                continue;
            QTextCursor cursor(&document_);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // setCharFormat replaces the format, so the fragment's own format is the starting
            // point, which keeps the anchor and underline and changes only the background.
            QTextCharFormat format = fragment.charFormat();
            const QColor colour = colourOf(standingOf(call));
            if (colour.isValid())
                format.setBackground(colour);
            else
                format.clearBackground();
            cursor.setCharFormat(format);
        }
    }
    emit marksChanged();
}

QString CallMarks::markedHtml(const QString &text)
{
    QString html;
    QString word;
    auto flush = [&] {
        if (word.isEmpty())
            return;
        if (isCallsign(word)) {
            const QString call = word.toUpper();
            const QColor colour = colourOf(standingOf(call));
            // The link text is the word as received, escaped, while the href and colour use its
            // upper-case form.
            html += QStringLiteral("<a href=\"%1\" style=\"color:black;%2\">%3</a>")
                        .arg(linkOf(call),
                             colour.isValid() ? QStringLiteral("background-color:%1;").arg(colour.name()) : QString(),
                             word.toHtmlEscaped());
        } else {
            html += word.toHtmlEscaped();
        }
        word.clear();
    };
    for (const QChar c : text) {
        if (RxText::isWordChar(c)) {
            word += c;
            continue;
        }
        flush();
        html += QString(c).toHtmlEscaped();
    }
    // A word that ends the line, with nothing after it, is marked here as well, unlike in
    // textChanged.
    flush();
    return html;
}
