/*
 * Gives each forward-declared liquid-dsp and FFTW type its library's destroy call, so Release
 * picks the right one by overload.
 */
#include "DspHandle.h"

#include <complex>
#include <fftw3.h>
#include <liquid/liquid.h>

namespace digimode::dsp {

void release(firdecim_crcf_s *object)
{
    firdecim_crcf_destroy(object);
}

void release(firfilt_crcf_s *object)
{
    firfilt_crcf_destroy(object);
}

void release(firfilt_rrrf_s *object)
{
    firfilt_rrrf_destroy(object);
}

void release(msresamp_crcf_s *object)
{
    msresamp_crcf_destroy(object);
}

void release(msresamp_rrrf_s *object)
{
    msresamp_rrrf_destroy(object);
}

void release(nco_crcf_s *object)
{
    nco_crcf_destroy(object);
}

void release(fftplan_s *object)
{
    fft_destroy_plan(object);
}

void release(fftwf_plan_s *object)
{
    fftwf_destroy_plan(object);
}

// Memory from fftwAllocate goes back only through this deleter, never through delete or free.
void FftwFree::operator()(void *memory) const
{
    fftwf_free(memory);
}

void *fftwAllocate(std::size_t bytes)
{
    return fftwf_malloc(bytes);
}

} // namespace digimode::dsp
