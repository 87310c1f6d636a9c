// A lower-sideband copy of a recording: its spectrum turned over around a centre frequency,
// at the recording's own sample rate.
#pragma once

#include <string>
#include <vector>

namespace testsignal {

// Each frequency f of the samples comes out at 2 * centreHz - f, with the same amplitude.
// Frequencies whose mirror would pass 0 Hz or half the rate are lost.
std::vector<float> mirrored(const std::vector<float> &samples, double centreHz, double sampleRate);

// A mono sound file mirrored into a WAV file at the same rate; false if either cannot be
// read or written whole.
bool writeMirroredWave(const std::string &from, const std::string &to, double centreHz);

} // namespace testsignal
