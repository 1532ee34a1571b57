// Progress on a terminal: "stage: done of total" on one line that is rewritten in place, shown only
// when standard error is a terminal and the job is large enough to be worth watching.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace vekhost {

// Jobs smaller than this many figures finish before anyone would look.
constexpr size_t kProgressMinFigures = 200;

struct Progress {
    bool enabled = false;
    std::FILE* out = stderr;
    std::chrono::steady_clock::time_point lastShown{};
    bool lineOpen = false;
};

// Enabled when standard error is a terminal.
Progress TerminalProgress();
// Shows "stage: done of total" when the progress is enabled and the total is large enough, at most a
// few times a second. A null progress shows nothing.
void ShowProgress(Progress* progress, const char* stage, size_t done, size_t total);
// Ends the progress line, so that what follows starts on a clean line.
void EndProgress(Progress* progress);

// While the plug-in's command runs the host waits inside one call: a ticker shows "what: N s" on its own
// thread, which touches nothing but the terminal, until it is stopped.
struct Ticker;
Ticker* StartTicker(Progress* progress, const std::string& what, size_t figures);
void StopTicker(Ticker* ticker);

}  // namespace vekhost
