/*
 * Prepares recorded text for scoring and measures how far a decoded text is from it.
 * comparableText works on raw bytes and gives a normalised string; editDistance works on QString
 * characters.
 */
#include "RecordingText.h"

#include <algorithm>
#include <vector>

namespace testsignal {

std::string comparableText(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // STX (2) and EOT (4) are the transmitter's framing and are dropped.
        if (c == 2 || c == 4)
            continue;
        if (c == '\r' || c == '\n') {
            // CR LF is consumed as one pair, so it gives one LF, not two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.push_back('\n');
        } else {
            out.push_back(c);
        }
    }
    // Trims line ends from both ends of the text; text made only of line ends becomes empty.
    const auto first = out.find_first_not_of('\n');
    if (first == std::string::npos)
        return {};
    return out.substr(first, out.find_last_not_of('\n') - first + 1);
}

// Levenshtein distance kept in one row; diagonal holds the previous row's value at j - 1 before it
// is overwritten. Example: "kitten" against "sitting" gives 3.
int editDistance(const QString &a, const QString &b)
{
    std::vector<int> row(std::size_t(b.size()) + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[std::size_t(j)] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[std::size_t(j)];
            row[std::size_t(j)] = std::min({above + 1, row[std::size_t(j) - 1] + 1,
                                            diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[std::size_t(b.size())];
}

} // namespace testsignal
