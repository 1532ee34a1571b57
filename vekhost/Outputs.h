// The files a command writes: where each goes, checked before anything runs so that no output names
// the input or another output, and written all together or not at all.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vekhost {

// The path that stands for standard output (--json - only).
constexpr const char* kStandardOutput = "-";

// One output named on the command line: its option (and, in a run over several drawings, the drawing
// it is for), for messages, and its path.
struct OutputFile {
    std::string option;
    std::string path;
};

// Where an output goes for a drawing: a path that names a folder (one that exists, or any path when
// `folder` is set) takes the drawing's name with `extension` in that folder; any other path is itself.
std::string OutputFor(const std::string& path, const std::string& drawing, const char* extension, bool folder);

// Refuses, with *error naming the two, an output that is an input or another output: the same file
// where both exist (the device and inode, or the Windows volume and file index, which see through
// links and other spellings of a path), else the same path once made absolute and normal. Answers 0
// when none collide, else the exit status to give (2).
int CheckCollisions(const std::vector<std::string>& inputs, const std::vector<OutputFile>& outputs, std::string* error);

// CheckCollisions, then refuses an output that is a folder, or whose folder does not exist (status 1).
int CheckOutputs(const std::vector<std::string>& inputs, const std::vector<OutputFile>& outputs, std::string* error);

// An output's bytes, ready to be written.
struct PendingOutput {
    std::string path;  // kStandardOutput: written to `standardOutput`
    std::string bytes;
};

// Writes every output or none: each file is first written whole and flushed under a temporary name;
// only when all of them are, standard output is written and the files are renamed into place. When one
// cannot be written, the others are removed and *error says which and that nothing was written.
bool WriteOutputs(const std::vector<PendingOutput>& outputs, std::FILE* standardOutput, std::string* error);

}  // namespace vekhost
