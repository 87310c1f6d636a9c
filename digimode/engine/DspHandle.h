// Owning handles for the engine's liquid-dsp objects and FFTW plans and buffers. Each is
// released by its library's own call when the owner goes or when a new object replaces it
// on reconfiguring, so no owner writes a destructor or a null check for them.
#pragma once

#include <cstddef>
#include <memory>

struct firdecim_crcf_s;
struct firfilt_crcf_s;
struct firfilt_rrrf_s;
struct msresamp_crcf_s;
struct msresamp_rrrf_s;
struct nco_crcf_s;
struct fftplan_s;    // liquid's transform plan
struct fftwf_plan_s;

namespace digimode::dsp {

void release(firdecim_crcf_s *object);
void release(firfilt_crcf_s *object);
void release(firfilt_rrrf_s *object);
void release(msresamp_crcf_s *object);
void release(msresamp_rrrf_s *object);
void release(nco_crcf_s *object);
void release(fftplan_s *object);
void release(fftwf_plan_s *object);

struct Release {
    template <typename Object>
    void operator()(Object *object) const
    {
        release(object);
    }
};

// Hands the raw pointer to the library's calls as they are written; assigning a freshly
// created object releases the one it replaces. Empty (null) until the first assignment.
template <typename Object>
class Handle {
public:
    Handle &operator=(Object *object)
    {
        owned_.reset(object);
        return *this;
    }
    operator Object *() const { return owned_.get(); }

private:
    std::unique_ptr<Object, Release> owned_;
};

using FirDecimator = Handle<firdecim_crcf_s>;
using FirFilter = Handle<firfilt_crcf_s>;
using RealFirFilter = Handle<firfilt_rrrf_s>;
using ComplexResampler = Handle<msresamp_crcf_s>;
using RealResampler = Handle<msresamp_rrrf_s>;
using Oscillator = Handle<nco_crcf_s>;
using FftPlan = Handle<fftplan_s>;
using FftwPlan = Handle<fftwf_plan_s>;

// FFTW's aligned memory (fftwf_malloc), which only fftwf_free may give back.
struct FftwFree {
    void operator()(void *memory) const;
};
template <typename Sample>
using FftwBuffer = std::unique_ptr<Sample[], FftwFree>;
void *fftwAllocate(std::size_t bytes);
// Room for count samples, aligned as FFTW's fastest plans want it.
template <typename Sample>
FftwBuffer<Sample> fftwBuffer(std::size_t count)
{
    return FftwBuffer<Sample>(static_cast<Sample *>(fftwAllocate(count * sizeof(Sample))));
}

} // namespace digimode::dsp
