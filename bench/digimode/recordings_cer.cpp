// Sensitivity on signals from an independent transmitter: each reference recording with
// seeded white noise added (S/N in 2500 Hz, measured on the keyed part), the receiver set
// 10 Hz off with AFC on, as orvo-decode runs it; character error rate per 1 dB step, and
// for BPSK31 at -8 dB the time from the signal's start to its first correct character.
// Run by hand: bench-bin/orvo_bench_recordings [trials [FILE-STEM | acquisition]]
// (12 trials by default, about three minutes on one core).
#include "Channel.h"
#include "Demodulator.h"
#include "NoisyRecording.h"
#include "RecordingText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kFolder = ORVO_SOURCE_DIR "/tests/digimode/recordings/";

struct Case {
    const char *stem;
    const char *mode;
    double baud;
    double carrierHz;
    const char *textFile;
    double goalDb;
    double fromDb, toDb;
};

const Case kCases[] = {
    {"BPSK31_1500Hz_8000", "bpsk", 31.25, 1500, "text-ascii.txt", -11.5, -15, -7},
    {"BPSK63_1500Hz_8000", "bpsk", 62.5, 1500, "text-ascii.txt", -9.0, -13, -5},
    {"BPSK125_1500Hz_8000", "bpsk", 125.0, 1500, "text-ascii.txt", -6.0, -10, -2},
    {"QPSK31_1500Hz_8000", "qpsk", 31.25, 1500, "text-ascii.txt", -11.0, -15, -7},
    {"QPSK63_1500Hz_8000", "qpsk", 62.5, 1500, "text-ascii.txt", -8.5, -12, -4},
    {"RTTY45_1500Hz_8000", "rtty-U", 45.45, 1500, "text-baudot.txt", -7.0, -11, -3},
    {"MFSK16_1500Hz_8000", "mfsk-U", 15.625, 1500, "text-ascii.txt", -14.0, -18, -10},
    {"MFSK8_1500Hz_8000", "mfsk-U", 7.8125, 1500, "text-ascii.txt", -16.0, -20, -12},
    {"MFSK32_1500Hz_8000", "mfsk-U", 31.25, 1500, "text-ascii.txt", -11.5, -15, -7},
};

testsignal::Recording readRecording(const std::string &path)
{
    testsignal::Recording recording;
    std::string error;
    if (!testsignal::readRecording(path, recording, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(1);
    }
    return recording;
}

testsignal::Decoded decode(const Case &c, const std::vector<float> &audio, double tuningHz)
{
    return testsignal::decodeRecording(audio, c.mode, c.baud, tuningHz);
}

void sweep(const Case &c, int trials)
{
    const testsignal::Recording clean = readRecording(kFolder + c.stem + ".wav");
    const std::string sent = testsignal::comparableText(testsignal::readTextFile(kFolder + c.textFile));
    std::printf("%s (%s, %zu characters x %d trials, tuned 10 Hz off, AFC on)\n  SNR dB   CER %%\n", c.stem, c.mode,
                sent.size(), trials);
    std::vector<std::pair<double, double>> rows;
    for (double snr = c.fromDb; snr <= c.toDb + 1e-9; snr += 1.0) {
        double errors = 0;
        for (int t = 0; t < trials; ++t) {
            const std::vector<float> audio = testsignal::withNoise(clean, snr, std::uint32_t(1000 * t + 7));
            const double tuning = c.carrierHz + (t % 2 ? -10.0 : 10.0);
            errors += testsignal::characterErrorRate(sent, testsignal::comparableText(decode(c, audio, tuning).text));
        }
        const double cer = errors / trials;
        rows.emplace_back(snr, cer);
        std::printf("  %6.1f  %6.2f\n", snr, 100.0 * cer);
        std::fflush(stdout);
    }
    double threshold = c.toDb + 1.0;
    auto it = rows.rbegin();
    for (; it != rows.rend() && it->second <= 0.02; ++it)
        threshold = it->first;
    // Between the steps: where the CER, on a log scale, crosses 2 % (goals lie on half decibels).
    double crossing = threshold;
    if (it != rows.rend() && it != rows.rbegin()) {
        const auto below = *it, above = *std::prev(it);
        const double a = std::log(std::max(below.second, 1e-4)), b = std::log(std::max(above.second, 1e-4));
        crossing = below.first + (a - std::log(0.02)) / (a - b) * (above.first - below.first);
    }
    std::printf("  %s: 2 %% CER reached at %.1f dB, crossed at about %.1f dB (goal %.1f dB): %s\n\n", c.stem, threshold,
                crossing, c.goalDb, threshold <= c.goalDb ? "met" : "missed");
}

// The first decoded character that stands where the sent text has the same character,
// with everything decoded before it wrong: the simplest reading of "first correct".
double firstCorrectSeconds(const std::string &sent, const testsignal::Decoded &d, std::size_t signalStart)
{
    const std::string firstLine = sent.substr(0, sent.find('\n'));
    for (std::size_t i = 0; i < d.text.size(); ++i) {
        const char c = d.text[i];
        if (c == '\r' || c == '\n')
            continue;
        // Correct: this character and the next two continue the sent text somewhere in its first line.
        const std::string run = d.text.substr(i, 3);
        if (firstLine.find(run) != std::string::npos)
            return (double(d.at[i]) - double(signalStart)) / digimode::kSampleRate;
    }
    return -1.0;
}

void acquisition(int trials)
{
    const Case &c = kCases[0];
    const testsignal::Recording clean = readRecording(kFolder + c.stem + ".wav");
    const std::string sent = testsignal::comparableText(testsignal::readTextFile(kFolder + c.textFile));
    std::vector<double> times;
    int never = 0;
    for (int t = 0; t < trials; ++t) {
        const std::vector<float> audio = testsignal::withNoise(clean, -8.0, std::uint32_t(5000 + t));
        const double s = firstCorrectSeconds(sent, decode(c, audio, c.carrierHz + (t % 2 ? -10.0 : 10.0)), clean.keyedFrom);
        if (s < 0)
            ++never;
        else
            times.push_back(s);
    }
    std::sort(times.begin(), times.end());
    const auto within2 = std::count_if(times.begin(), times.end(), [](double s) { return s <= 2.0; });
    // On the clean signal the first character can come no earlier than the transmitter sends it.
    const double cleanSeconds = firstCorrectSeconds(sent, decode(c, clean.audio, c.carrierHz), clean.keyedFrom);
    std::printf("BPSK31 acquisition at -8 dB, tuned 10 Hz off (%d trials; on the clean recording the first "
                "character comes %.2f s after the signal starts)\n",
                trials, cleanSeconds);
    auto quantiles = [&](const char *what, double minus) {
        if (!times.empty())
            std::printf("  %s: min %.2f s, median %.2f s, 90th %.2f s, max %.2f s\n", what, times.front() - minus,
                        times[times.size() / 2] - minus, times[std::min(times.size() - 1, times.size() * 9 / 10)] - minus,
                        times.back() - minus);
    };
    quantiles("first correct character after the signal starts", 0.0);
    quantiles("later than on the clean signal by", cleanSeconds);
    std::printf("  within 2 s of the signal's start: %ld of %d; within 2 s of the clean signal's first character: %ld; "
                "never: %d\n",
                long(within2), trials,
                long(std::count_if(times.begin(), times.end(), [&](double s) { return s - cleanSeconds <= 2.0; })), never);
}

} // namespace

int main(int argc, char **argv)
{
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    for (const Case &c : kCases)
        if (argc <= 2 || std::strcmp(argv[2], c.stem) == 0)
            sweep(c, trials);
    if (argc <= 2 || std::strcmp(argv[2], "acquisition") == 0)
        acquisition(std::max(trials, 20));
    return 0;
}
