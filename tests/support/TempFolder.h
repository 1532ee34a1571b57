// Fresh folders for tests that write files.
#pragma once

#include <string>

namespace testsupport {

// A new empty folder under the build's tests-tmp folder, named after the running test; created anew
// (emptied) at every call with the same name.
std::string FreshFolder(const std::string& name);

// Creates a folder (and its parents); true when it exists afterwards.
bool MakeFolder(const std::string& path);

// The path separator of the system the test runs on.
#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

}  // namespace testsupport
