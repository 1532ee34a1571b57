// Running the host program as a child process, as a user runs it, and what it left behind.
#pragma once

#include <string>
#include <vector>

namespace proctest {

struct Outcome {
    int status = -1;         // the exit status; -1 when it could not be started, did not exit or was ended
    std::string output;      // what it wrote to standard output, and to standard error unless kept apart
    std::string errors;      // what it wrote to standard error, when kept apart
    double seconds = 0;      // wall time
    long peakKilobytes = 0;  // the largest resident size of any child so far (0 where unknown)
};

// A child that runs longer than this is ended, so that a host program that hangs fails its test.
constexpr int kLongestRunSeconds = 300;

// Runs `program` with `args`, its output going to `outputFile` (then read back). `environment` entries
// ("NAME=value") are added to the child's environment (POSIX; under Windows they are not passed). With
// an `errorFile`, standard error goes there instead, read back into `errors`.
Outcome Run(const std::string& program, const std::vector<std::string>& args, const std::string& outputFile,
            const std::vector<std::string>& environment = {}, const std::string& errorFile = std::string());

// The host program beside this test program.
std::string VekhostPath();
// A file of this build's bin folder beside the test program.
std::string BesideTests(const std::string& name);

std::string ReadWhole(const std::string& path);

}  // namespace proctest
