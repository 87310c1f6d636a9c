// The signal browser run beside the engine's main channel, on a thread of its own so that
// decoding a crowded band never holds up the windows: the engine hands it the same audio,
// and what it finds arrives as signals on the thread that made it.
#pragma once

#include "SignalBrowser.h"

#include <QObject>
#include <QThread>
#include <QVector>

#include <memory>

class SignalBrowsing : public QObject {
    Q_OBJECT
public:
    explicit SignalBrowsing(QObject *parent = nullptr);
    ~SignalBrowsing() override;

    // Off at first: a browser nobody looks at costs nothing. Switching off forgets every signal.
    void setActive(bool on);
    bool isActive() const { return active_; }
    // Audio at the engine's rate, as the main channel gets it.
    void feed(const float *samples, std::size_t count);
    // The end of a recording: every channel prints what its decoder still holds.
    void drain();
    // Waits until everything fed so far has been decoded and reported (tests, recordings
    // played at full speed).
    void flush();

signals:
    // As SignalBrowser's sinks report them; a signal found again starts its text anew.
    void found(const digimode::BrowsedSignal &signal);
    void character(const digimode::BrowsedSignal &signal, int c);
    void gone(const digimode::BrowsedSignal &signal);

private:
    class Worker;
    QThread thread_;
    Worker *worker_;
    bool active_ = false;
};
