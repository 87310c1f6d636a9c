#include "SpectrumMirror.h"

#include <complex>
#include <liquid/liquid.h>
#include <sndfile.h>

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

bool writeMirroredWave(const std::string &from, const std::string &to, double centreHz)
{
    SF_INFO info{};
    SNDFILE *in = sf_open(from.c_str(), SFM_READ, &info);
    if (!in)
        return false;
    std::vector<float> samples(std::size_t(info.frames));
    const bool readWhole = info.channels == 1 && sf_readf_float(in, samples.data(), info.frames) == info.frames;
    sf_close(in);
    if (!readWhole)
        return false;
    const std::vector<float> turned = mirrored(samples, centreHz, info.samplerate);
    SF_INFO outInfo{};
    outInfo.samplerate = info.samplerate;
    outInfo.channels = 1;
    outInfo.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE *out = sf_open(to.c_str(), SFM_WRITE, &outInfo);
    if (!out)
        return false;
    const bool wroteWhole = sf_writef_float(out, turned.data(), sf_count_t(turned.size())) == sf_count_t(turned.size());
    return sf_close(out) == 0 && wroteWhole;
}

} // namespace testsignal
