// Child processes for the tests.
#include "tests/vekhost/Process.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/Platform.h"
#include "vekhost/Spawn.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace proctest {

// A file that cannot be opened reads as an empty string, just as an empty file does. Binary mode
// keeps line ends as written, so callers can compare contents byte for byte.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The + 1 keeps the separator: "/b/tests" gives "/b/" and then the name. With no separator, npos +
// 1 wraps to 0 and the name stands alone.
std::string BesideTests(const std::string& name) {
    std::string exe = platform::ExecutablePath();
    return exe.substr(0, exe.rfind(platform::kPathSeparator) + 1) + name;
}

std::string VekhostPath() {
#if defined(_WIN32)
    return BesideTests("vekhost.exe");
#else
    return BesideTests("vekhost");
#endif
}

// Blocks until the child has ended. Output goes to files rather than pipes, so a child that writes
// a lot never waits for a reader. The status stays -1 unless the child exits by itself.
Outcome Run(const std::string& program, const std::vector<std::string>& args, const std::string& outputFile,
            const std::vector<std::string>& environment, const std::string& errorFile) {
    Outcome o;
    auto start = std::chrono::steady_clock::now();
#if defined(_WIN32)
    std::string command = vekhost::CommandLineWord(program);
    for (const std::string& a : args) command += " " + vekhost::CommandLineWord(a);
    // TRUE makes the handles inheritable; without it the child could not write to them.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE out = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = errorFile.empty() ? out
                                   : CreateFileA(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    (void)environment;
    // CreateProcess takes a writable, null-terminated buffer, hence the copy.
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    // Wine under load now and then refuses to start a child that starts the next moment; a start is asked
    // for up to this many times, each refusal noted, so that the test reads why rather than nothing.
    constexpr int kStartTries = 3;
    bool started = false;
    std::string refused;
    for (int attempt = 1; attempt <= kStartTries && !started; ++attempt) {
        started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi) != 0;
        if (started) break;
        refused = "the child could not be started (error " + std::to_string(GetLastError()) + ", try " +
                  std::to_string(attempt) + " of " + std::to_string(kStartTries) + ")\n";
        std::fputs(refused.c_str(), stderr);
        if (attempt < kStartTries) Sleep(200);
    }
    if (started) {
        // The limit is 300 * 1000 = 300000 ms. Termination is asynchronous, so the second wait
        // makes sure the child is gone before its output is read; the status stays -1.
        if (WaitForSingleObject(pi.hProcess, kLongestRunSeconds * 1000) == WAIT_TIMEOUT) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, INFINITE);
        } else {
            DWORD code = 0;
            GetExitCodeProcess(pi.hProcess, &code);
            o.status = static_cast<int>(code);
        }
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(out);
    // With no error file both names hold one handle, which must be closed only once.
    if (err != out) CloseHandle(err);
    if (!started) {
        o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        o.output = refused;
        return o;
    }
#else
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order added: descriptor 2 can copy 1 only once 1
    // is the output file.
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errorFile.empty())
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);
    // The caller's entries go in before the inherited ones, so they override them. The list is
    // filled before pointers are taken, because growing it would move the strings.
    std::vector<std::string> env(environment);
    for (char** e = environ; *e; ++e) env.push_back(*e);  // the first of a name wins
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        pid_t ended = 0;
        // waitpid answers 0 while the child runs. At 10 ms a turn, 300 * 100 = 30000 turns make
        // about 300 seconds.
        for (int waited = 0; (ended = waitpid(pid, &status, WNOHANG)) == 0; ++waited) {
            if (waited == kLongestRunSeconds * 100) {
                kill(pid, SIGKILL);  // this test's own child, by its pid
                // Reaps the killed child, so that no zombie remains; the -1 set next keeps its end
                // from being read as an exit.
                ended = waitpid(pid, &status, 0);
                status = -1;
                break;
            }
            usleep(10000);
        }
        // A child ended by a signal fails WIFEXITED and keeps -1.
        if (ended == pid && status != -1 && WIFEXITED(status)) o.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    rusage usage{};
    // Counts only children already waited for, so it must follow the loop above.
    if (getrusage(RUSAGE_CHILDREN, &usage) == 0) o.peakKilobytes = usage.ru_maxrss;
#endif
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    o.output = ReadWhole(outputFile);
    if (!errorFile.empty()) o.errors = ReadWhole(errorFile);
    return o;
}

}  // namespace proctest
