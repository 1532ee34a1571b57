// The operating-system services on POSIX.
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/Platform.h"

extern char** environ;

namespace platform {

namespace {

// Editors started and not yet waited for. Each start waits, without blocking, for those that have ended,
// so an editor the user closed does not stay behind as a zombie process for the rest of the host's life.
std::vector<pid_t> gEditors;

void ReapEndedEditors() {
    std::vector<pid_t> running;
    for (pid_t pid : gEditors)
        if (waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);  // -1: already reaped elsewhere
    gEditors.swap(running);
}

}  // namespace

std::string ExecutablePath() {
    std::vector<char> buffer(4096);
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return std::string();
    return std::string(buffer.data(), static_cast<size_t>(n));
}

bool PathExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

// The file is tested once it is open, so what is read is what was tested.
std::FILE* OpenFileToRead(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return nullptr;
    struct stat st;
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode)) return file;
    std::fclose(file);
    return nullptr;
}

bool OpenInEditor(const std::string& path) {
    ReapEndedEditors();
    const char* editor = std::getenv("VISUAL");
    if (!editor || !*editor) editor = std::getenv("EDITOR");
    if (!editor || !*editor) editor = "xdg-open";
    // The path is one argument of its own: nothing in it is ever read by a shell.
    std::string program(editor);
    std::string argument(path);
    char* argv[] = {&program[0], &argument[0], nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    gEditors.push_back(pid);
    return true;
}

}  // namespace platform
