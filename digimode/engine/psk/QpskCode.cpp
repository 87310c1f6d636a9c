#include "QpskCode.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace digimode {
namespace {

constexpr unsigned kRegisterMask = 0x1f;
constexpr unsigned kStateMask = 0x0f;

// The two code bits a register content (newest bit lowest) sends.
constexpr std::array<std::uint8_t, 32> codePairs()
{
    std::array<std::uint8_t, 32> pairs{};
    for (unsigned r = 0; r < 32; ++r)
        pairs[r] = std::uint8_t((std::popcount(r & unsigned(kCodePolynomialA)) & 1) << 1
                                | (std::popcount(r & unsigned(kCodePolynomialB)) & 1));
    return pairs;
}
constexpr auto kCodePairs = codePairs();

// Costs per unit of a step's fit; a step of twice the mean size or more (an impulse)
// counts as twice, so that one crash cannot outweigh many symbols.
constexpr float kCostUnit = 100.0f;
constexpr float kLargestStep = 2.0f;

} // namespace

CodePair ConvolutionalEncoder::push(bool bit)
{
    const unsigned r = ((state_ << 1) | unsigned(bit)) & kRegisterMask;
    state_ = r & kStateMask;
    return kCodePairs[r];
}

std::array<std::uint32_t, 4> pairCosts(std::complex<float> step)
{
    const float size = std::abs(step);
    if (size > kLargestStep)
        step *= kLargestStep / size;
    // How well the step fits no change, a quarter turn up, a reversal, a quarter turn down.
    const std::array<float, 4> fit = {step.real(), step.imag(), -step.real(), -step.imag()};
    const float best = std::max(std::abs(step.real()), std::abs(step.imag()));
    std::array<std::uint32_t, 4> cost{};
    for (CodePair pair = 0; pair < 4; ++pair)
        cost[pair] = std::uint32_t(std::lround(kCostUnit * (best - fit[std::size_t(kQuarterTurnsOfPair[pair])])));
    return cost;
}

ViterbiDecoder::ViterbiDecoder()
{
    reset();
}

void ViterbiDecoder::push(const std::array<std::uint32_t, 4> &cost, const BitSink &sink)
{
    // State n holds the four newest bits; its predecessors differ in the oldest one,
    // which the new register holds in its top bit.
    std::array<std::uint32_t, kStates> next{};
    std::uint16_t decided = 0;
    for (unsigned n = 0; n < kStates; ++n) {
        const unsigned p0 = n >> 1, p1 = p0 | 8u;
        const std::uint32_t m0 = metrics_[p0] + cost[kCodePairs[n]];
        const std::uint32_t m1 = metrics_[p1] + cost[kCodePairs[n | 16u]];
        if (m1 < m0) {
            next[n] = m1;
            decided |= std::uint16_t(1u << n);
        } else {
            next[n] = m0;
        }
    }
    const std::uint32_t least = *std::min_element(next.begin(), next.end());
    for (unsigned n = 0; n < kStates; ++n)
        metrics_[n] = next[n] - least;
    lastCost_ = least;
    decisions_[std::size_t(symbols_ % window())] = decided;
    ++symbols_;
    if (symbols_ < window())
        return;

    unsigned state = unsigned(std::min_element(metrics_.begin(), metrics_.end()) - metrics_.begin());
    for (long k = symbols_ - 1; k > symbols_ - window(); --k) {
        const unsigned oldest = (decisions_[std::size_t(k % window())] >> state) & 1u;
        state = (state >> 1) | (oldest << 3);
    }
    sink(state & 1u);
}

void ViterbiDecoder::reset()
{
    // The encoder starts from zeros (the idle before a transmission), but a receiver
    // joins at any point: no state is favoured.
    metrics_.fill(0);
    decisions_.fill(0);
    symbols_ = 0;
    lastCost_ = 0;
}

} // namespace digimode
