// The receive engine fed anything a sound card or a file can deliver, in every mode: the first
// bytes choose mode, carrier, speed, AFC, filter, block size and level (carrier and speed may
// be any double, as a caller could pass), the rest are 16-bit samples. No crash, and the
// estimates the window shows stay numbers.
#include "FuzzSupport.h"
#include "Receiver.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <bit>
#include <cmath>

using fuzzsupport::require;

namespace {

// Mostly values a user could set, sometimes any bit pattern at all (NaN and infinities too).
double setting(FuzzedDataProvider &in, double low, double high)
{
    if (in.ConsumeBool())
        return in.ConsumeFloatingPointInRange(low, high);
    return std::bit_cast<double>(in.ConsumeIntegral<uint64_t>());
}

const std::string &anyMode(FuzzedDataProvider &in)
{
    const auto &modes = digimode::modeList();
    return modes[in.ConsumeIntegralInRange<std::size_t>(0, modes.size() - 1)].name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // Making a demodulator designs its filters, which costs more than the samples: only switch
    // when the mode differs from the receiver's first one.
    digimode::Receiver receiver;
    if (const std::string &mode = anyMode(in); mode != receiver.mode())
        receiver.setMode(mode);
    receiver.setAfc(in.ConsumeBool());
    receiver.setFilter(in.ConsumeIntegralInRange(-1, 4));
    receiver.demodulator().setCarrier(setting(in, 0.0, 3000.0));
    receiver.demodulator().setSpeed(setting(in, 5.0, 300.0));
    const std::string &later = anyMode(in);
    const std::size_t block = in.ConsumeIntegralInRange<std::size_t>(1, 4096);
    // A short input played several times over is a signal long enough for the decoders.
    const int repeats = in.ConsumeIntegralInRange(1, 8);
    const float gain = std::ldexp(1.0f, in.ConsumeIntegralInRange(-8, 8)) / 32768.0f;

    // A sink, so that decoded characters are handed out as in the program.
    receiver.setCharSink([](unsigned char) {});
    const std::vector<uint8_t> rest = in.ConsumeRemainingBytes<uint8_t>();
    std::vector<float> samples(rest.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = float(int16_t(uint16_t(rest[2 * i] | rest[2 * i + 1] << 8))) * gain;

    for (int r = 0; r < repeats; ++r) {
        // Halfway the mode changes, as a user switching modes on a running signal does.
        if (r == repeats / 2 && r > 0 && later != receiver.mode())
            receiver.setMode(later);
        for (std::size_t at = 0; at < samples.size(); at += block)
            receiver.process(samples.data() + at, std::min(block, samples.size() - at));
    }
    const digimode::Demodulator &d = receiver.demodulator();
    require(std::isfinite(d.carrier()), "the carrier stays a number");
    require(!std::isnan(d.signalToNoiseDb()), "the S/N stays a number");
    require(!std::isnan(d.clockErrorPpm()), "the clock error stays a number");
    require(receiver.inputLevel() >= 0.0 && receiver.inputLevel() <= 1.0, "the input level is 0..1");
    return 0;
}
