#include "RecentInput.h"

#include <algorithm>

namespace digimode {

void RecentInput::setCapacity(std::size_t samples)
{
    ring_.assign(samples, 0.0f);
    clear();
}

void RecentInput::clear()
{
    next_ = 0;
    size_ = 0;
}

void RecentInput::append(const float *samples, std::size_t count)
{
    const std::size_t capacity = ring_.size();
    if (capacity == 0)
        return;
    // Of a long block only the tail can be kept.
    if (count > capacity) {
        samples += count - capacity;
        count = capacity;
    }
    for (std::size_t i = 0; i < count; ++i) {
        ring_[next_] = samples[i];
        next_ = next_ + 1 == capacity ? 0 : next_ + 1;
    }
    size_ = std::min(capacity, size_ + count);
}

std::vector<float> RecentInput::last(std::size_t count) const
{
    count = std::min(count, size_);
    std::vector<float> out(count);
    const std::size_t capacity = ring_.size();
    std::size_t from = (next_ + capacity - count) % std::max<std::size_t>(capacity, 1);
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = ring_[from];
        from = from + 1 == capacity ? 0 : from + 1;
    }
    return out;
}

} // namespace digimode
