/*
 * Turns clean test audio into what a receiver would get, and scores what it decoded. addNoise and
 * withClockError change a finished signal; silence, whiteNoise and clicks make audio of their own;
 * mixedText is the reference message; characterErrorRate compares sent and received text. Every
 * buffer is mono float audio at kSampleRate. Noise and click positions come from std::mt19937
 * seeded by the caller, so a given seed always gives the same audio.
 */
#include "Channel.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace testsignal {

// An empty buffer is left alone, which also avoids dividing by zero when the power is measured.
void addNoise(std::vector<float> &samples, double snrDb, std::uint32_t seed)
{
    if (samples.empty())
        return;
    // Mean square over every sample, so leading or trailing silence lowers the measured power and
    // makes the noise too weak for the stated ratio.
    const double power = std::accumulate(samples.begin(), samples.end(), 0.0,
                                         [](double a, float s) { return a + double(s) * s; })
        / double(samples.size());
    // White noise of variance v spreads v over 0..fs/2; the share in 2500 Hz is
    // v * 2500 / (fs/2). Choose v so that this share is power / 10^(snr/10).
    const double noiseIn2500 = power / std::pow(10.0, snrDb / 10.0);
    // Worked example: power 0.5 at 0 dB gives noiseIn2500 = 0.5, then variance = 0.5 * 5512.5 /
    // 2500 = 1.1025.
    const double variance = noiseIn2500 * (kSampleRate / 2.0) / kNoiseBandwidthHz;
    std::mt19937 rng(seed);
    // std::normal_distribution takes a standard deviation, so the square root of the variance is
    // passed.
    std::normal_distribution<double> gauss(0.0, std::sqrt(variance));
    for (float &s : samples)
        s = float(s + gauss(rng));
}

// Example: ppm = 100 gives step 0.9999, so 10000 input samples become 10001 output samples and the
// signal arrives slightly stretched.
std::vector<float> withClockError(const std::vector<float> &samples, double ppm)
{
    // Output sample k is the input at time k * step; a windowed-sinc kernel keeps the
    // audio band clean (linear interpolation would add distortion near 3 kHz).
    const double step = 1.0 - ppm * 1e-6;
    // The kernel spans 2 * half = 32 input samples around each output time.
    const int half = 16;
    const auto outCount = std::size_t(double(samples.size()) / step);
    std::vector<float> out(outCount);
    for (std::size_t k = 0; k < outCount; ++k) {
        const double t = double(k) * step;
        const auto centre = long(std::floor(t));
        double acc = 0.0;
        // Taps that fall before the start or past the end are skipped, which treats the samples
        // outside the buffer as zero.
        for (long i = centre - half + 1; i <= centre + half; ++i) {
            if (i < 0 || i >= long(samples.size()))
                continue;
            const double x = t - double(i);
            // At x = 0 the sinc limit of 1 is used in place of 0/0.
            const double sinc = std::abs(x) < 1e-9 ? 1.0 : std::sin(M_PI * x) / (M_PI * x);
            // Hann window: 1 at x = 0, falling to 0 at |x| = half, so the ends of the kernel taper
            // off smoothly.
            const double window = 0.5 + 0.5 * std::cos(M_PI * x / half);
            acc += samples[std::size_t(i)] * sinc * window;
        }
        out[k] = float(acc);
    }
    return out;
}

std::vector<float> silence(double seconds)
{
    // The length is truncated: 0.5 s gives 5512 samples, not 5512.5.
    return std::vector<float>(std::size_t(seconds * kSampleRate), 0.0f);
}

std::string mixedText()
{
    return "CQ CQ TEST DE UA1ABC UA1ABC K\r"
           "UA1ABC DE DL2XYZ 599 014 014 BK\r"
           "R TU 599 027 027 73 GL\r"
           "hello Joe, the band is wide open tonight, 20 watts into a dipole at 12 m.\r"
           "RN3DEF/P 5NN 123 QTH Moscow, loc KO85, name Sergey?\r"
           "vy 73 & tnx fer QSO; pse QSL via bureau (or direct): 1-2-3 #45 @home\r"
           "K1ABC VE3XYZ JA1ZZZ 9A2AA LZ1QQ OH2BH 4X4NJ EA8ZZ W9RE VK2ABC\r";
}

// Levenshtein distance kept in two rows of received.size() + 1 entries. Example: "abc" against
// "abd" is 1 edit, 1/3. The rate can exceed 1 when received is much longer than sent.
double characterErrorRate(const std::string &sent, const std::string &received)
{
    // With nothing sent, any received text counts as a full error of 1.0.
    if (sent.empty())
        return received.empty() ? 0.0 : 1.0;
    std::vector<std::size_t> previous(received.size() + 1), current(received.size() + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (std::size_t i = 1; i <= sent.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= received.size(); ++j) {
            const std::size_t substitute = previous[j - 1] + (sent[i - 1] == received[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitute});
        }
        std::swap(previous, current);
    }
    return double(previous[received.size()]) / double(sent.size());
}

std::vector<float> whiteNoise(double seconds, double rms, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::normal_distribution<float> gauss(0.0f, float(rms));
    std::vector<float> audio(std::size_t(seconds * kSampleRate));
    for (float &s : audio)
        s = std::round(gauss(rng) * 32768.0f) / 32768.0f;
    return audio;
}

std::vector<float> clicks(double seconds, double perSecond, std::uint32_t seed)
{
    std::vector<float> audio = whiteNoise(seconds, 3e-4, seed);
    std::mt19937 rng(seed + 1);
    // A start no later than size - 8 keeps all four click samples inside the buffer.
    std::uniform_int_distribution<std::size_t> at(0, audio.size() - 8);
    // The click count is truncated: 2.5 s at 3 per second gives 7 clicks.
    for (int i = 0; i < int(seconds * perSecond); ++i) {
        const std::size_t start = at(rng);
        for (std::size_t k = 0; k < 4; ++k)
            audio[start + k] = k % 2 ? -0.9f : 0.9f;
    }
    return audio;
}

} // namespace testsignal
