// Text made to fit on one line of a line-based file (an export, Options.ini).
#pragma once

#include <QString>

namespace oneline {

// Whether the character ends a line for some reader: LF, CR, VT, FF, NEL and the Unicode line
// and paragraph separators.
bool breaksLine(QChar c);

// Every line break inside the text becomes one blank (CR LF counts as one break), so a value
// never splits its line. The text is returned as it is when it holds none.
QString flatten(const QString &text);

} // namespace oneline
