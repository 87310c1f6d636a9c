// What the signal browser costs on one core: N BPSK31 stations a signal every 30 Hz from
// 200 Hz up, each 10 dB over the noise (2500 Hz), 40 s of audio at 11025 Hz.
//   decoders  N channels' demodulators alone, tuned as the browser tunes them
//   search    the spectrum, the peak search and a probe of every peak at every search
//             (what finding them costs, before any is followed)
//   browser   all of it, as the engine runs it: in the first 20 s the stations are found
//             and each new channel reads the last 12 s again; in the last 20 s they are
//             followed and decoded
// Run by hand: bench-bin/orvo_bench_browser
#include "Channel.h"
#include "PeakSearch.h"
#include "PskModulator.h"
#include "PskProbe.h"
#include "RecentInput.h"
#include "SignalBrowser.h"
#include "Spectrum.h"

#include <chrono>
#include <cstdio>
#include <set>

namespace {

constexpr double kSeconds = 40.0;
constexpr double kSnrEachDb = 10.0;

std::vector<float> stations(int count)
{
    std::vector<float> audio(std::size_t(kSeconds * testsignal::kSampleRate), 0.0f);
    for (int i = 0; i < count; ++i) {
        testsignal::PskSignal s;
        s.carrierHz = 200.0 + 30.0 * i;
        s.amplitude = 0.5 / count;
        s.idleSeconds = 1.0 + 0.01 * i;
        std::string text;
        while (text.size() < 120)
            text += "CQ TEST DE UA" + std::to_string(i % 10) + "ABC K ";
        const auto one = testsignal::modulatePsk(text, s);
        for (std::size_t k = 0; k < std::min(one.size(), audio.size()); ++k)
            audio[k] += one[k];
    }
    testsignal::addNoise(audio, kSnrEachDb + 10.0 * std::log10(double(count)), 3);
    return audio;
}

template <typename F>
double timed(F run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

constexpr std::size_t kChunk = 1024;

double decoders(int count, const std::vector<float> &audio)
{
    std::vector<std::unique_ptr<digimode::Demodulator>> channels;
    for (int i = 0; i < count; ++i) {
        auto d = digimode::makePskDemodulator(false);
        d->setFilter(3);
        d->setAfc(false);
        d->setCarrier(200.0 + 30.0 * i);
        d->setCharSink([](unsigned char) {});
        channels.push_back(std::move(d));
    }
    return timed([&] {
        for (std::size_t i = 0; i < audio.size(); i += kChunk)
            for (auto &d : channels)
                d->process(audio.data() + i, std::min(kChunk, audio.size() - i));
    });
}

double search(const std::vector<float> &audio, int &probes)
{
    digimode::Spectrum spectrum;
    digimode::PeakSearch peaks;
    digimode::PskProbe probe;
    digimode::RecentInput recent;
    recent.setCapacity(digimode::PskProbe::kSamples);
    int frames = 0;
    probes = 0;
    return timed([&] {
        for (std::size_t i = 0; i < audio.size(); i += kChunk) {
            const std::size_t n = std::min(kChunk, audio.size() - i);
            recent.append(audio.data() + i, n);
            spectrum.push(audio.data() + i, n, [&] {
                peaks.addFrame(spectrum.frameDb(), digimode::Spectrum::binHz());
                if (++frames % digimode::SignalBrowser::kFramesPerSearch)
                    return;
                const std::vector<float> last = recent.last(digimode::PskProbe::kSamples);
                digimode::PskReading reading;
                for (const digimode::Peak &p : peaks.peaks()) {
                    probe.read(last.data(), last.size(), p.hz, reading);
                    ++probes;
                }
            });
        }
    });
}

// Seconds spent on the first and on the second half of the audio.
std::pair<double, double> browser(const std::vector<float> &audio, int &found)
{
    digimode::SignalBrowser b;
    std::set<int> ids;
    digimode::SignalBrowser::Sinks sinks;
    sinks.found = [&](const digimode::BrowsedSignal &s) { ids.insert(s.id); };
    b.setSinks(sinks);
    const std::size_t half = audio.size() / 2;
    auto run = [&](std::size_t from, std::size_t to) {
        return timed([&] {
            for (std::size_t i = from; i < to; i += kChunk)
                b.listen(audio.data() + i, std::min(kChunk, to - i));
        });
    };
    const double first = run(0, half);
    const double second = run(half, audio.size());
    found = int(ids.size());
    return {first, second};
}

} // namespace

int main()
{
    std::printf("Signal browser, one core, %.0f s of audio at 11025 Hz; BPSK31 every 30 Hz from 200 Hz, "
                "each %+.0f dB S/N\n",
                kSeconds, kSnrEachDb);
    std::printf("  signals  decoders RTF (core %%)  search RTF (core %%, probes/s)  "
                "browser: finding RTF (core %%), following RTF (core %%), found\n");
    for (const int count : {1, 10, 40, 100}) {
        const auto audio = stations(count);
        int probes = 0, found = 0;
        const double decode = decoders(count, audio);
        const double find = search(audio, probes);
        const auto [first, second] = browser(audio, found);
        const double half = kSeconds / 2.0;
        std::printf("  %7d  %7.0fx (%5.1f %%)  %7.0fx (%4.1f %%, %5.1f)         %7.0fx (%5.1f %%)  %7.0fx (%5.1f %%)  %d\n",
                    count, kSeconds / decode, 100.0 * decode / kSeconds, kSeconds / find, 100.0 * find / kSeconds,
                    probes / kSeconds, half / first, 100.0 * first / half, half / second, 100.0 * second / half,
                    found);
    }
    return 0;
}
