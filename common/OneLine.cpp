/*
 * Keeps text on one line of a line-based file by turning each line break into a single blank;
 * flatten uses breaksLine to test each character.
 */
#include "OneLine.h"

#include <algorithm>

namespace oneline {

bool breaksLine(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\v': case u'\f': case u'\r': case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

QString flatten(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), breaksLine))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!breaksLine(text[i])) {
            out += text[i];
            continue;
        }
        // A CR directly followed by LF is consumed as one break, so "a\r\nb" becomes "a b" with
        // one blank, not two.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        out += u' ';
    }
    return out;
}

} // namespace oneline
