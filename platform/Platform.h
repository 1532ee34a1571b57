// The small operating-system services the plug-in uses: the executable's path, a path test, the editor.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// The path separator of this system's file names.
#if defined(_WIN32)
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// The full path of the process's executable file (the host program, not this module); empty when the
// system cannot tell.
std::string ExecutablePath();

// True when something (a file or a folder) exists under the path.
bool PathExists(const std::string& path);

// Opens a file for reading in text mode; nullptr when it cannot be opened or is not a plain file. POSIX
// opens a folder for reading like a file and fails only its reads, which a reader would take for an
// empty file: here a folder cannot be opened, on every system.
std::FILE* OpenFileToRead(const std::string& path);

// Opens a text file in the user's editor without waiting for it. Windows: the shell's "open" of
// notepad.exe with the path as its only parameter. Elsewhere: $VISUAL, else $EDITOR, else xdg-open,
// started directly with the path as one argument, never through a shell; editors started before that
// have ended are waited for then. Answers whether it started.
bool OpenInEditor(const std::string& path);

}  // namespace platform
