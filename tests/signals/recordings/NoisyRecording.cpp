/*
 * Loads a WAV file into a Recording, finds where and how much of it the transmitter keys, adds
 * white noise scaled to that keyed part, and runs the engine's receiver over audio while stamping
 * each decoded character with a sample count. readRecording has to run before withNoise, because
 * it sets keyedShare, which the noise level depends on, and keyedFrom. decodeRecording and
 * readTextFile need only audio or a path.
 */
#include "NoisyRecording.h"

#include "Channel.h"
#include "Receiver.h"
#include "WaveReader.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace testsignal {
namespace {

// Where the transmitter keys: 20 ms windows above a tenth of the loudest one's level.
void findKeying(Recording &r)
{
    // The window is 20 ms at the engine's rate; at 48000 Hz that is 960 samples. A tail shorter
    // than one window is not measured.
    const std::size_t window = std::size_t(digimode::kSampleRate * 0.02);
    std::vector<double> rms;
    for (std::size_t i = 0; i + window <= r.audio.size(); i += window) {
        double p = 0;
        for (std::size_t k = i; k < i + window; ++k)
            p += double(r.audio[k]) * r.audio[k];
        rms.push_back(std::sqrt(p / double(window)));
    }
    // Audio shorter than one window leaves keyedFrom at 0 and keyedShare at 1, the values
    // readRecording reset them to.
    if (rms.empty())
        return;
    const double loudest = *std::max_element(rms.begin(), rms.end());
    std::size_t keyed = 0;
    bool started = false;
    for (std::size_t w = 0; w < rms.size(); ++w) {
        // The threshold is relative: with a loudest window of 0.5 RMS, windows under 0.05 are
        // skipped.
        if (rms[w] < 0.1 * loudest)
            continue;
        ++keyed;
        if (!started)
            r.keyedFrom = w * window;
        started = true;
    }
    // With 30 of 100 windows keyed the share is 0.3. The floor of one window keeps the share above
    // zero for the log10 in withNoise.
    r.keyedShare = std::max(double(keyed), 1.0) / double(rms.size());
}

} // namespace

bool readRecording(const std::string &path, Recording &recording, std::string &error)
{
    digimode::WaveReader reader;
    QString why;
    if (!reader.open(QString::fromStdString(path), &why)) {
        error = why.toStdString();
        return false;
    }
    // Resets keyedFrom and keyedShare to their defaults before any audio is appended, so a reused
    // Recording keeps nothing of an earlier file.
    recording = {};
    // The body is empty: each read call appends to recording.audio until it returns false.
    while (reader.read(8192, recording.audio)) {
    }
    findKeying(recording);
    return true;
}

std::vector<float> withNoise(const Recording &recording, double snrDb, std::uint32_t seed)
{
    std::vector<float> audio = recording.audio;
    // addNoise measures the whole buffer; state the S/N of the keyed part.
    addNoise(audio, snrDb + 10.0 * std::log10(recording.keyedShare), seed);
    return audio;
}

Decoded decodeRecording(const std::vector<float> &audio, const std::string &mode, double baud, double carrierHz)
{
    digimode::Receiver receiver;
    receiver.setMode(mode);
    receiver.demodulator().setSpeed(baud);
    receiver.setAfc(true);
    receiver.demodulator().setCarrier(carrierHz);
    Decoded d;
    std::size_t done = 0;
    // The sink reads done by reference, so a character gets the start of the chunk being processed
    // when it came, which is 64-sample precision. Characters that come out in drain get the count
    // past the last chunk.
    receiver.setCharSink([&](unsigned char ch) {
        d.text.push_back(char(ch));
        d.at.push_back(done);
    });
    constexpr std::size_t kChunk = 64;   // fine enough to time a character
    for (; done < audio.size(); done += kChunk)
        receiver.process(audio.data() + done, std::min(kChunk, audio.size() - done));
    receiver.drain();
    return d;
}

std::string readTextFile(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    // A missing file gives an empty string, because the stream reads nothing.
    return std::string(std::istreambuf_iterator<char>(f), {});
}

} // namespace testsignal
