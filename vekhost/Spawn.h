// Child processes of the host program, each with its standard output and error kept in files of their
// own, so that children running side by side never mix their lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vekhost {

// The system's own numbers: a process handle and file handles on Windows, a pid and descriptors
// elsewhere.
struct Child {
    intptr_t process = -1;
    intptr_t output = -1;  // the file that holds its standard output
    intptr_t errors = -1;  // and its standard error
};

// Starts `words[0]` with the words as its arguments (never through a shell). False, with *error saying
// why, when it cannot be started.
bool StartChild(const std::vector<std::string>& words, Child* child, std::string* error);

// Waits until one of `running` ends: answers its index there and sets *status to its exit status (-1
// when it did not exit by itself). -1 when `running` is empty or waiting fails.
int WaitForAnyChild(const std::vector<Child*>& running, int* status);

// What an ended child wrote to its standard output and standard error; then lets its files go.
void CollectChild(Child* child, std::string* output, std::string* errors);

// One word of a Windows command line as the C runtime splits it again: quoted where it holds blanks
// or quotes, a quote escaped with a backslash, and backslashes doubled where a quote follows them (a
// folder's trailing backslash would otherwise escape the closing quote).
std::string CommandLineWord(const std::string& word);

}  // namespace vekhost
