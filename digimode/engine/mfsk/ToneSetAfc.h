// Where an MFSK signal's tone set lies: a coarse estimate from the edges of the averaged
// spectrum of many symbols (whole tones off), and a fine one from how each symbol's tone
// leans toward the points half a spacing either side (a fraction of a tone off). An
// operator clicks anywhere on the signal's trace: the coarse estimate searches the
// signal's whole width either side of the click.
#pragma once

#include "MfskMode.h"

#include <complex>
#include <optional>
#include <vector>

namespace digimode::mfsk {

class ToneSetAfc {
public:
    // points: the size of the symbol transform, two points per tone spacing.
    void configure(const MfskMode &mode, int points);
    void reset();

    // One symbol's windowed transform of the whole band, for the spectrum profile.
    void addProfile(const std::vector<std::complex<float>> &spectrum);
    // One decided symbol's (rectangular) transform and its loudest tone, for the lean.
    void addLean(const std::vector<std::complex<float>> &spectrum, int loudest);

    struct Move {
        double hz;       // how far the tones lie above the tuning, at baseband
        bool wholeTones; // symbols decided before it were read whole tones off
    };
    // Once a symbol: the move to make, if any. offsetHz: how far the tuning already lies
    // from the operator's carrier (moves beyond the AFC's range are refused).
    std::optional<Move> step(double offsetHz);
    // The tuning was moved on other evidence, by half spacings: the profile follows.
    void follow(int halfSpacings);

    // Whether the tuning is on the tone set as far as the profile can tell: it showed the
    // set where the tuning is, or after a move; or the signal is too weak for the profile
    // to place it, and the operator's tuning is all there is.
    bool placed() const { return placed_; }

    // How far from the operator's carrier the tone set is searched and followed: the
    // signal's whole width, so that a click on an outermost tone, or a little beyond it,
    // still finds the set with room to spare.
    double rangeHz() const { return mode_.tones * mode_.baud; }

private:
    double at(int point) const;
    double score(int shift) const;
    double noiseFloor() const;
    std::optional<Move> coarse(double offsetHz);
    std::optional<Move> fine();
    void shift(int points);

    MfskMode mode_{};
    int points_ = 128;
    std::vector<double> profile_;
    int profileSymbols_ = 0; // in the profile since it was last cleared
    int symbols_ = 0;
    int askedShift_ = 0;     // the coarse estimate's last request, in half spacings
    bool placed_ = false;
    double lean_ = 0.0;
    double leanWeight_ = 0.0;
    int leanSymbols_ = 0;
};

} // namespace digimode::mfsk
