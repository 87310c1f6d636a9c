// The PSK receiver's last stretch of input: once the frequency search has found a signal,
// the receiver reads again, tuned onto it, the preamble the search spent finding it.
#pragma once

#include <cstddef>
#include <vector>

namespace digimode {

class RecentInput {
public:
    // Holds at most this many samples; forgets what it held.
    void setCapacity(std::size_t samples);
    void append(const float *samples, std::size_t count);
    void clear();
    std::size_t size() const { return size_; }
    // The last count samples (at most what is held), oldest first.
    std::vector<float> last(std::size_t count) const;

private:
    std::vector<float> ring_;
    std::size_t next_ = 0;   // where the next sample goes
    std::size_t size_ = 0;
};

} // namespace digimode
