// Child processes with their output kept in files: posix_spawn or CreateProcess.
#include "vekhost/Spawn.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace vekhost {

namespace {

#if defined(_WIN32)

HANDLE AsHandle(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// A file that the child inherits and that goes when its last handle closes.
HANDLE TemporaryFile(std::string* error) {
    char folder[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof folder, folder);
    // On success the count leaves out the terminating zero; a folder that does not fit gives the
    // size it needs, which is above MAX_PATH.
    if (n == 0 || n > MAX_PATH) {
        *error = "no folder for temporary files";
        return INVALID_HANDLE_VALUE;
    }
    // Kept across calls, so the output and error files of one child differ in name even within the
    // same clock tick.
    static unsigned counter = 0;
    // TRUE makes the handle inheritable; without it the child could not write through the handle
    // StartChild gives it.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = std::string(folder) + "vekhost-" + std::to_string(GetCurrentProcessId()) + "-" +
                           std::to_string(++counter) + "-" + std::to_string(GetTickCount()) + ".txt";
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) return h;
        // Only a name already taken is worth another attempt, since CREATE_NEW refuses it and the
        // next count gives a new name. Any other error ends the loop.
        if (GetLastError() != ERROR_FILE_EXISTS) break;
    }
    *error = "a temporary file cannot be made (error " + std::to_string(GetLastError()) + ")";
    return INVALID_HANDLE_VALUE;
}

std::string ReadBack(intptr_t file) {
    std::string text;
    HANDLE h = AsHandle(file);
    // The child wrote through the same file object, so the position stands where its writing
    // ended; without the rewind nothing would be read.
    SetFilePointer(h, 0, nullptr, FILE_BEGIN);
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    CloseHandle(h);
    return text;
}

#else

// An unnamed file: the child gets it as its output; no other child inherits it.
int TemporaryFile(std::string* error) {
    std::FILE* f = std::tmpfile();
    // The duplicate keeps the file open once fclose has closed the stream and its own descriptor.
    int fd = f ? dup(fileno(f)) : -1;
    if (f) std::fclose(f);
    // Close-on-exec keeps this descriptor out of every child; the copies StartChild makes on 1 and
    // 2 do not carry the flag.
    if (fd >= 0 && fcntl(fd, F_SETFD, FD_CLOEXEC) == 0) return fd;
    *error = std::string("a temporary file cannot be made (") + std::strerror(errno) + ")";
    if (fd >= 0) close(fd);
    return -1;
}

std::string ReadBack(intptr_t file) {
    int fd = static_cast<int>(file);
    std::string text;
    char buffer[65536];
    // Child and parent share one file offset, left at the end of the output. pread takes its own
    // position, so reading starts at 0 whatever the child wrote.
    for (off_t at = 0;;) {
        ssize_t n = pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) continue;
        // End of file and a read error both stop here, and the text read so far is the answer.
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
        at += n;
    }
    close(fd);
    return text;
}

#endif

}  // namespace

#if defined(_WIN32)

bool StartChild(const std::vector<std::string>& words, Child* child, std::string* error) {
    HANDLE out = TemporaryFile(error);
    if (out == INVALID_HANDLE_VALUE) return false;
    HANDLE err = TemporaryFile(error);
    if (err == INVALID_HANDLE_VALUE) return CloseHandle(out), false;
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + CommandLineWord(w);
    // CreateProcessA takes a non-const command line, so it gets a zero-terminated copy of its own.
    std::vector<char> writable(line.begin(), line.end());
    writable.push_back('\0');
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    // `words` must not be empty. Naming the program separately means no search path is used, and
    // TRUE lets the child inherit the two file handles.
    if (!CreateProcessA(words[0].c_str(), writable.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
        *error = words[0] + ": cannot be started (error " + std::to_string(GetLastError()) + ")";
        CloseHandle(out);
        CloseHandle(err);
        return false;
    }
    CloseHandle(pi.hThread);
    child->process = reinterpret_cast<intptr_t>(pi.hProcess);
    child->output = reinterpret_cast<intptr_t>(out);
    child->errors = reinterpret_cast<intptr_t>(err);
    return true;
}

int WaitForAnyChild(const std::vector<Child*>& running, int* status) {
    // WaitForMultipleObjects takes at most MAXIMUM_WAIT_OBJECTS handles; a longer list answers -1
    // without waiting.
    if (running.empty() || running.size() > MAXIMUM_WAIT_OBJECTS) return -1;
    std::vector<HANDLE> handles;
    for (const Child* c : running) handles.push_back(AsHandle(c->process));
    DWORD r = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
    if (r >= WAIT_OBJECT_0 + handles.size()) return -1;
    int index = static_cast<int>(r - WAIT_OBJECT_0);
    DWORD code = 0;
    *status = GetExitCodeProcess(handles[index], &code) ? static_cast<int>(code) : -1;
    CloseHandle(handles[index]);
    // The handle is closed now, so the caller must take this child out of `running` before waiting
    // again.
    running[index]->process = -1;
    return index;
}

#else

bool StartChild(const std::vector<std::string>& words, Child* child, std::string* error) {
    int out = TemporaryFile(error);
    if (out < 0) return false;
    int err = TemporaryFile(error);
    if (err < 0) return close(out), false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    // argv needs writable characters; its pointers lead into `copy`, which must stay unchanged
    // until the spawn returns.
    std::vector<std::string> copy(words);
    std::vector<char*> argv;
    for (std::string& w : copy) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn answers the error number itself, so the message below uses `r`, not errno. It
    // takes the path as given, without searching PATH.
    int r = posix_spawn(&pid, copy[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (r != 0) {
        *error = words[0] + ": cannot be started (" + std::strerror(r) + ")";
        close(out);
        close(err);
        return false;
    }
    child->process = pid;
    child->output = out;
    child->errors = err;
    return true;
}

int WaitForAnyChild(const std::vector<Child*>& running, int* status) {
    if (running.empty()) return -1;
    for (;;) {
        int st = 0;
        // Reaps whichever child of this process ends first. One that is not in `running` is passed
        // over and its status lost, so every started child still unwaited belongs in the list.
        pid_t pid = waitpid(-1, &st, 0);
        if (pid < 0 && errno == EINTR) continue;
        if (pid < 0) return -1;
        for (size_t i = 0; i < running.size(); ++i) {
            if (running[i]->process != pid) continue;
            *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            running[i]->process = -1;
            return static_cast<int>(i);
        }
    }
}

#endif

std::string CommandLineWord(const std::string& word) {
    // An empty word must be quoted, or it would vanish from the command line. Backslashes alone
    // need no quotes, as they are literal when no quote follows.
    if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) return word;
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // The held backslashes are written once the next character is known. One before a quote
        // becomes 2 * 1 + 1 = 3, read back as a backslash and a literal quote; one before a letter
        // stays one.
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // The closing quote follows these: `C:\my dir\` ends in one backslash, written as two.
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

// Call it once, after WaitForAnyChild has reported this child: earlier, the output could still be
// incomplete, and ReadBack closes each file after reading it.
void CollectChild(Child* child, std::string* output, std::string* errors) {
    *output = ReadBack(child->output);
    *errors = ReadBack(child->errors);
    child->output = child->errors = -1;
}

}  // namespace vekhost
