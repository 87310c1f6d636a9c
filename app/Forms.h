// The ten windows of the logger over the program's core. main makes the core, then the windows
// once, in this order, and hands this registry to each, so that a window reaches the core, the
// others and their controls directly.
#pragma once

class Contest;

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class TForm7;
class TForm8;
class TForm9;
class TForm10;

struct Forms {
    Contest *contest = nullptr; // the program's state: log, lookup, band, mode, score
    TForm1 *Form1 = nullptr;   // main window "ORVO Contest Logger v1.1"
    TForm2 *Form2 = nullptr;   // edit dialog
    TForm3 *Form3 = nullptr;   // Cabrillo export
    TForm4 *Form4 = nullptr;   // MMVARI decoder
    TForm5 *Form5 = nullptr;   // ADIF export
    TForm6 *Form6 = nullptr;   // Info
    TForm7 *Form7 = nullptr;   // Setting
    TForm8 *Form8 = nullptr;   // Sound
    TForm9 *Form9 = nullptr;   // DXCC and Prefix List
    TForm10 *Form10 = nullptr; // Contest Rules
};

// Owns the ten windows over a core made before them: creates them in the order above (the main
// window first, before any other exists) and destroys them in reverse. What the core and the
// windows could not load (prefix tables, Russia.dom, Options.ini) is reported in one message
// when the event loop runs.
class Windows {
public:
    explicit Windows(Contest &contest);
    ~Windows();
    Windows(const Windows &) = delete;
    Windows &operator=(const Windows &) = delete;

    Forms forms;
};
