// Every PSK signal in the passband at once: finds them in the spectrum, tells their mode
// and speed, decodes each on its own channel, follows it and forgets it when it has gone.
// Without Qt; the engine component and orvo-decode --all both run on it.
#pragma once

#include "Demodulator.h"
#include "LineEnds.h"
#include "PeakSearch.h"
#include "PskProbe.h"
#include "RecentInput.h"
#include "Spectrum.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace digimode {

// What the browser knows of one signal.
struct BrowsedSignal {
    int id = 0;                  // unique for the browser's life
    double carrierHz = 0.0;      // where its channel is tuned now (it follows the signal)
    double baud = 0.0;
    bool quadrature = false;
    double snrDb = 0.0;          // noise in 2500 Hz
    std::string text;            // what it sent, line ends as CR, the latest kKeptText bytes
};

class SignalBrowser {
public:
    struct Sinks {
        // A new signal, as soon as its channel reads it; or one found to be of another mode
        // or speed than it was taken for, whose text is then read again from the start
        // (what came before is void).
        std::function<void(const BrowsedSignal &)> found;
        // One character of a signal, as the receiver hands them on (CR a line end, 8 an
        // erase); the signal comes without its text.
        std::function<void(const BrowsedSignal &, unsigned char)> character;
        std::function<void(const BrowsedSignal &)> gone;
    };

    SignalBrowser();
    ~SignalBrowser();
    SignalBrowser(const SignalBrowser &) = delete;
    SignalBrowser &operator=(const SignalBrowser &) = delete;

    void setSinks(Sinks sinks) { sinks_ = std::move(sinks); }

    // Audio at the engine's rate: every channel decodes it.
    void process(const float *samples, std::size_t count);
    // A spectrum frame of the same audio (Spectrum::frameDb); every few frames the browser
    // looks for new signals and for signals that have gone.
    void addSpectrumFrame(const std::vector<float> &frameDb, double binHz);
    // Both of the above, for a caller without a spectrum of its own: computes one.
    void listen(const float *samples, std::size_t count);
    // Silence through every channel until their decoders have printed what they hold.
    void drain();
    void reset();

    // The signals being followed that have been read, by carrier.
    std::vector<BrowsedSignal> followed() const;

    static constexpr std::size_t kKeptText = 4096;
    // A signal neither seen nor read for this long is forgotten.
    static constexpr double kForgetSeconds = 20.0;
    static constexpr int kFramesPerSearch = 8;   // half a second of spectrum frames

private:
    struct Channel;
    void search();
    void tune(Channel &channel, const PskReading &reading);
    void replay(Channel &channel);
    void noteReading(Channel &channel);
    Channel *nearest(double hz);
    bool covered(const PskReading &reading) const;
    bool recentlyRejected(double hz) const;
    BrowsedSignal describe(const Channel &channel, bool withText = true) const;

    Sinks sinks_;
    std::vector<std::unique_ptr<Channel>> channels_;
    std::unique_ptr<Spectrum> spectrum_;   // only when listen() is used
    PeakSearch peaks_;
    PskProbe probe_;
    RecentInput recent_;
    struct Rejected {
        double hz;
        long long at;
    };
    std::vector<Rejected> rejected_;
    long long samples_ = 0;
    int framesSinceSearch_ = 0;
    int nextId_ = 1;
};

} // namespace digimode
