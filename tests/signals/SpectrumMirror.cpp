#include "SpectrumMirror.h"

#include <complex>
#include <liquid/liquid.h>

#include <cmath>

namespace testsignal {

namespace {
// Hilbert filter semi-length: flat from a few tens of Hz to just short of half the rate.
constexpr unsigned kSemiLength = 40;
}

std::vector<float> mirrored(const std::vector<float> &samples, double centreHz, double sampleRate)
{
    // The analytic signal holds the positive frequencies only; its conjugate holds them at
    // -f, and a shift by 2 * centre puts them at 2 * centre - f. Its real part is the mirror.
    firhilbf hilbert = firhilbf_create(kSemiLength, 60.0f);
    const std::size_t delay = 2 * kSemiLength;
    const double step = 2.0 * M_PI * 2.0 * centreHz / sampleRate;
    std::vector<float> out;
    out.reserve(samples.size());
    for (std::size_t n = 0; n < samples.size() + delay; ++n) {
        std::complex<float> analytic;
        firhilbf_r2c_execute(hilbert, n < samples.size() ? samples[n] : 0.0f, &analytic);
        if (n < delay)
            continue;
        const double phase = std::fmod(step * double(n), 2.0 * M_PI);
        out.push_back(float((std::conj(std::complex<double>(analytic)) * std::polar(1.0, phase)).real()));
    }
    firhilbf_destroy(hilbert);
    return out;
}

} // namespace testsignal
