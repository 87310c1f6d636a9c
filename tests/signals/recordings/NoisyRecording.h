// A reference recording as the receive engine hears it, with seeded white noise at a stated
// S/N, decoded by the engine's receiver tuned where an operator tuned it: what the
// sensitivity bench sweeps and the tests of weak signals take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsignal {

struct Recording {
    std::vector<float> audio;       // at the engine's sample rate
    std::size_t keyedFrom = 0;      // the first sample the transmitter keys
    double keyedShare = 1.0;        // of the whole recording
};

// Reads a WAV file through the engine's reader; false with the reason in error.
bool readRecording(const std::string &path, Recording &recording, std::string &error);

// The recording with white noise added; the S/N (in 2500 Hz) is that of its keyed part.
std::vector<float> withNoise(const Recording &recording, double snrDb, std::uint32_t seed);

struct Decoded {
    std::string text;
    std::vector<std::size_t> at;   // the sample count at which each character came
};

// The engine's receiver in the given mode ("bpsk", "rtty-U", ...), AFC on, tuned to
// carrierHz, fed in small blocks as a sound card feeds it.
Decoded decodeRecording(const std::vector<float> &audio, const std::string &mode, double baud, double carrierHz);

// The text file beside the recordings, whole.
std::string readTextFile(const std::string &path);

} // namespace testsignal
