/*
 * Designs each liquid multi-stage resampler once per pair of rate and stop band and hands every
 * caller its own copy; one mutex guards the shared map, so any thread may ask.
 */
#include "Resamplers.h"

#include "DspHandle.h"

#include <complex>
#include <liquid/liquid.h>
#include <map>
#include <mutex>
#include <utility>

namespace digimode::dsp {
namespace {

// The designs live as long as the program: a few kilobytes per rate.
template <typename Handle, typename Create, typename Copy>
auto copyOfDesign(float rate, float stopBandDb, Create create, Copy copy)
{
    static std::mutex guard;
    static std::map<std::pair<float, float>, Handle> designs;
    const std::lock_guard lock(guard);
    // operator[] inserts an empty handle for a new pair, filled on the next line; float keys must
    // match exactly.
    Handle &design = designs[{rate, stopBandDb}];
    if (!design)
        design = create(rate, stopBandDb);
    // The design stays in the map; the caller owns the copy.
    return copy(design);
}

} // namespace

msresamp_crcf_s *newComplexResampler(float rate, float stopBandDb)
{
    return copyOfDesign<ComplexResampler>(rate, stopBandDb, msresamp_crcf_create, msresamp_crcf_copy);
}

msresamp_rrrf_s *newRealResampler(float rate, float stopBandDb)
{
    return copyOfDesign<RealResampler>(rate, stopBandDb, msresamp_rrrf_create, msresamp_rrrf_copy);
}

} // namespace digimode::dsp
