// The colours that tell what the log says of a callsign, wherever a call is shown.
#pragma once

#include <QColor>

namespace callcolours {

// The heard call is already in the log on this band and mode (or worked anywhere).
inline const QColor kDuplicate(248, 121, 164);
// The worked call is already in the log.
inline const QColor kWorkedFound(130, 253, 157);

} // namespace callcolours
