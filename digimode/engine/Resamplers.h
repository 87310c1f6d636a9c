// liquid's multi-stage resamplers, designed once per rate and handed out as copies.
//
// Designing one computes a Kaiser window for every tap of its polyphase bank, a third of a
// second of CPU at 60 dB; a copy of a finished design costs a memory copy. Every channel of
// the engine (and every signal the browser follows) wants one of a handful of rates, so each
// rate is designed the first time it is asked for and copied from then on.
#pragma once

struct msresamp_crcf_s;
struct msresamp_rrrf_s;

namespace digimode::dsp {

// A new resampler of `rate` (output over input) with `stopBandDb` of suppression, in its
// initial state; the caller owns it (hand it to a ComplexResampler / RealResampler).
// Safe to call from any thread.
msresamp_crcf_s *newComplexResampler(float rate, float stopBandDb);
msresamp_rrrf_s *newRealResampler(float rate, float stopBandDb);

} // namespace digimode::dsp
