// The counting allocator. Sizes come from malloc_usable_size on both sides,
// so a block counts the same going out as coming in whatever its alignment
// and whether or not delete is told its size. Only this test program replaces
// operator new: the other test programs keep the library's.
#include "alloc/alloc_counter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Both totals are shared by the threads of the program, while the allocation count is kept per
// thread, so work on another thread does not disturb a test's count.
std::atomic<size_t> live{0};
std::atomic<size_t> peak{0};
thread_local size_t allocations = 0;

void* take(size_t n, size_t align) {
    // operator new must return a usable pointer even for zero bytes, and malloc(0) may return
    // null.
    if (n == 0) n = 1;
    // aligned_alloc wants a size that is a multiple of the alignment: 100 bytes at 64 become 128.
    // The unaligned forms pass 0 and so go to malloc.
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                                 : std::malloc(n);
    if (!p) return nullptr;
    ++allocations;
    // fetch_add returns the total before this block, so its size is added again to get the total
    // with it.
    const size_t now = live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
    size_t seen = peak.load();
    // A failed exchange reloads `seen`, so the loop ends once this total is stored or another
    // thread has stored one as high.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return p;
}

void* takeOrThrow(size_t n, size_t align) {
    void* p = take(n, align);
    if (!p) throw std::bad_alloc();
    return p;
}

void give(void* p) {
    if (!p) return;
    // The size has to be read before the block is freed.
    live.fetch_sub(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

namespace alloc_test {

size_t liveBytes() { return live.load(); }

size_t threadAllocations() { return allocations; }

// There is one peak for the program, so opening a second scope restarts the measurement of the
// first.
PeakScope::PeakScope() : start_(live.load()) { peak.store(start_); }

size_t PeakScope::peakAbove() const { return peak.load() - start_; }

}  // namespace alloc_test

void* operator new(size_t n) { return takeOrThrow(n, 0); }
void* operator new[](size_t n) { return takeOrThrow(n, 0); }
void* operator new(size_t n, std::align_val_t a) { return takeOrThrow(n, size_t(a)); }
void* operator new[](size_t n, std::align_val_t a) { return takeOrThrow(n, size_t(a)); }
// The nothrow forms hand back the null from take() instead of throwing.
void* operator new(size_t n, const std::nothrow_t&) noexcept { return take(n, 0); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return take(n, 0); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return take(n, size_t(a)); }
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return take(n, size_t(a)); }
// free() takes blocks from both malloc and aligned_alloc, so the delete forms need neither the
// size nor the alignment.
void operator delete(void* p) noexcept { give(p); }
void operator delete[](void* p) noexcept { give(p); }
void operator delete(void* p, size_t) noexcept { give(p); }
void operator delete[](void* p, size_t) noexcept { give(p); }
void operator delete(void* p, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { give(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { give(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { give(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { give(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { give(p); }
