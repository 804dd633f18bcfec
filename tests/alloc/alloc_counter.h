// Live heap bytes of this test program, counted by its own global operator
// new and delete (alloc_counter.cpp), so that a test can see what one call
// allocates at its worst moment.
#pragma once

#include <cstddef>

namespace alloc_test {

size_t liveBytes();
// Allocations made by the calling thread so far.
size_t threadAllocations();

// Peak of the live bytes over the scope's life, as bytes above the live
// bytes at its start.
class PeakScope {
public:
    PeakScope();
    size_t peakAbove() const;

private:
    size_t start_;
};

}  // namespace alloc_test
