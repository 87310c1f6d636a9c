/*
 * Sweeps one modem's character error rate over SNR in 1 dB steps. Each trial keys the mixed text
 * on a random carrier, adds noise and a clock error, and decodes the result with a fresh
 * demodulator from the case, tuned off and with AFC on. Errors are pooled per step into one table
 * row. The rows are then scanned down from the top SNR for the 2 % threshold that is returned.
 */
#include "CerSweep.h"

#include "Channel.h"

#include <cstdio>
#include <random>

namespace bench {

double runCerSweep(const CerCase &c, const CerOptions &options)
{
    const std::string text = testsignal::mixedText();
    std::printf("%s: CER over %zu characters x %d trials (random carrier 800-2200 Hz, "
                "tuning error up to +-%.0f Hz, AFC on, clock +-200 ppm, squelch %s)\n",
                c.name.c_str(), text.size(), options.trials, options.tuningErrorHz, options.squelch ? "on" : "off");
    std::printf("  SNR dB   CER %%\n");
    // One fixed-seed generator feeds every draw in order (carrier, noise seed, clock, tuning), so
    // runs repeat exactly; reordering the draws changes all figures.
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<double> carrier(800.0, 2200.0), tuning(-options.tuningErrorHz, options.tuningErrorHz),
        clock(-200.0, 200.0);
    double threshold = options.toDb + 1.0;
    bool allGood = true;
    std::vector<std::pair<double, double>> rows;
    for (double snr = options.fromDb; snr <= options.toDb + 1e-9; snr += 1.0) {
        std::size_t errors = 0, sent = 0;
        for (int t = 0; t < options.trials; ++t) {
            const double f = carrier(rng);
            auto audio = c.transmit(text, f);
            testsignal::addNoise(audio, snr, rng());
            audio = testsignal::withClockError(audio, clock(rng));
            auto demodulator = c.receiver();
            demodulator->setCarrier(f + tuning(rng));
            demodulator->setAfc(true);
            demodulator->setSquelch(options.squelch);
            std::string received;
            demodulator->setCharSink([&](unsigned char ch) { received.push_back(char(ch)); });
            for (std::size_t i = 0; i < audio.size(); i += 1024)
                demodulator->process(audio.data() + i, std::min<std::size_t>(1024, audio.size() - i));
            // Silence after the transmission lets the decoders' delay run out.
            const auto quiet = testsignal::silence(4.0);
            demodulator->process(quiet.data(), quiet.size());
            // CER times length, rounded, gives back a whole error count, so a step pools errors
            // rather than averaging rates.
            errors += std::size_t(testsignal::characterErrorRate(text, received) * double(text.size()) + 0.5);
            sent += text.size();
        }
        const double cer = double(errors) / double(sent);
        rows.emplace_back(snr, cer);
        std::printf("  %6.1f  %6.2f\n", snr, 100.0 * cer);
        std::fflush(stdout);
    }
    // Walk down from toDb while steps stay at or below 2 %: with 3 %, 1 % and 0 % at -12, -11 and
    // -10 dB the threshold is -11; a failing top step leaves toDb + 1.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (it->second > 0.02)
            break;
        threshold = it->first;
    }
    allGood = threshold <= c.goalDb;
    std::printf("  %s: 2 %% CER reached at %.1f dB (goal %.1f dB): %s\n\n", c.name.c_str(), threshold, c.goalDb,
                allGood ? "met" : "missed");
    return threshold;
}

} // namespace bench
