// SIGTERM and SIGINT (a desktop session that ends, Ctrl+C in a terminal) close the main window
// as its close box does, so that the program ends through its own steps: the window positions
// and the decoder window's states are kept, the log closed.
#pragma once

class QWidget;

namespace quitonsignal {

void install(QWidget *mainWindow);

} // namespace quitonsignal
