// The radio in the main window: the status bar's panel "RadioPanel" shows the radio's frequency
// and mode, or that it does not answer (while it is tried again); a mode the radio sets brings
// the report lists of that mode into the entry's report boxes, as the mode buttons do.
#pragma once

struct Forms;

namespace radiopanel {

// Adds the panel to the main window of forms and follows the core's radio.
void attach(Forms &forms);

} // namespace radiopanel
