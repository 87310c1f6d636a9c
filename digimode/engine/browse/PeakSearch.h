// Finds where signals stand out of the noise in the spectrum the view is drawn from: the
// places worth a closer look by PskProbe.
#pragma once

#include <cstddef>
#include <vector>

namespace digimode {

struct Peak {
    double hz = 0.0;
    double aboveNoiseDb = 0.0;   // the power around the peak over the noise there
};

class PeakSearch {
public:
    // Where the search looks, in audio Hz.
    static constexpr double kLowHz = 150.0;
    static constexpr double kHighHz = 3500.0;

    // One spectrum frame, in dB as Spectrum::frameDb gives it.
    void addFrame(const std::vector<float> &frameDb, double binHz);
    // Peaks of the averaged spectrum, strongest first.
    std::vector<Peak> peaks() const;
    void reset();

private:
    std::vector<std::vector<double>> frames_;   // the latest, linear power per bin
    std::size_t next_ = 0;                       // the oldest, replaced next
    double binHz_ = 1.0;
};

} // namespace digimode
