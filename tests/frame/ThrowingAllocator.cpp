// The replaced global operator new and delete of the frame tests, over malloc and free.
#include "tests/frame/ThrowingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Replaces the global allocation operators so that a test can make allocations fail on demand. The
// forms of new ask FailNow first and reach malloc only when it answers false. Arming clears
// gFailed, and Disarm reports it.
std::atomic<long> gAllowed{-1};  // -1: disarmed
std::atomic<bool> gFailAll{false};
std::atomic<bool> gFailed{false};
std::atomic<long> gCount{0};

// Counts the request even when it then fails. After FailAfter(2) the countdown goes 2, 1, 0 over
// two successes; the third request fails and sets it to -1, so later ones succeed again.
bool FailNow() {
    ++gCount;
    if (gFailAll) {
        gFailed = true;
        return true;
    }
    long allowed = gAllowed.load();
    if (allowed < 0) return false;
    if (allowed > 0) {
        gAllowed = allowed - 1;
        return false;
    }
    gAllowed = -1;
    gFailed = true;
    return true;
}

// malloc(0) may answer null, which would look like a failed allocation, so one byte is requested
// instead.
void* Take(std::size_t n) { return std::malloc(n ? n : 1); }

}  // namespace

namespace throwing {

void FailAfter(long allowed) {
    gFailed = false;
    gAllowed = allowed;
}
void FailAll() {
    gFailed = false;
    gFailAll = true;
}
bool Disarm() {
    gAllowed = -1;
    gFailAll = false;
    // Reads and clears the flag in one step, so a second Disarm answers false.
    return gFailed.exchange(false);
}
void ResetCount() { gCount = 0; }
long Count() { return gCount.load(); }

}  // namespace throwing

void* operator new(std::size_t n) {
    void* p = FailNow() ? nullptr : Take(n);
    if (!p) throw std::bad_alloc();
    return p;
}
// Forwards, so an array request is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return FailNow() ? nullptr : Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return FailNow() ? nullptr : Take(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
