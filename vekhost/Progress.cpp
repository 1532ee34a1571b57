// Progress on a terminal.
#include "vekhost/Progress.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace vekhost {

// Shows progress for long jobs on one terminal line, either as a count the caller pushes or as
// seconds that a background thread writes. Both take a Progress and stay silent when it is null,
// disabled or the job is below kProgressMinFigures. ShowProgress marks the line as open and
// EndProgress wipes it. A ticker keeps its own state, wipes its own line and must be handed to
// StopTicker.
Progress TerminalProgress() {
    Progress p;
#if defined(_WIN32)
    p.enabled = _isatty(_fileno(stderr)) != 0;
#else
    p.enabled = isatty(fileno(stderr)) != 0;
#endif
    return p;
}

void ShowProgress(Progress* progress, const char* stage, size_t done, size_t total) {
    if (!progress || !progress->enabled || total < kProgressMinFigures) return;
    auto now = std::chrono::steady_clock::now();
    // The first and last counts skip the throttle: 5 of 300 is dropped within 150 ms of the
    // previous one, 300 of 300 is shown.
    if (done < total && progress->lineOpen && now - progress->lastShown < std::chrono::milliseconds(150)) return;
    progress->lastShown = now;
    std::fprintf(progress->out, "\r%s: %zu of %zu\033[K", stage, done, total);
    std::fflush(progress->out);
    progress->lineOpen = true;
}

void EndProgress(Progress* progress) {
    if (!progress || !progress->lineOpen) return;
    std::fprintf(progress->out, "\r\033[K");
    std::fflush(progress->out);
    progress->lineOpen = false;
}

struct Ticker {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    std::thread thread;
};

Ticker* StartTicker(Progress* progress, const std::string& what, size_t figures) {
    if (!progress || !progress->enabled || figures < kProgressMinFigures) return nullptr;
    Ticker* t = new Ticker;
    std::FILE* out = progress->out;
    // The text is captured by copy because the thread outlives this call.
    t->thread = std::thread([t, out, what] {
        auto start = std::chrono::steady_clock::now();
        std::unique_lock<std::mutex> lock(t->mutex);
        // The lock is released only while waiting, and the predicate ignores spurious wake-ups.
        while (!t->wake.wait_for(lock, std::chrono::milliseconds(500), [t] { return t->stop; })) {
            long seconds = static_cast<long>(
                std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count());
            std::fprintf(out, "\r%s: %ld s\033[K", what.c_str(), seconds);
            std::fflush(out);
        }
        std::fprintf(out, "\r\033[K");
        std::fflush(out);
    });
    return t;
}

void StopTicker(Ticker* ticker) {
    if (!ticker) return;
    {
        std::lock_guard<std::mutex> lock(ticker->mutex);
        ticker->stop = true;
    }
    ticker->wake.notify_one();
    // The thread uses the ticker's mutex and condition until it ends, so deletion has to follow
    // the join.
    ticker->thread.join();
    delete ticker;
}

}  // namespace vekhost
