// vekhost config: lists, reads, writes and resets the plug-in's settings in the store the plug-in uses.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vekhost {

// Runs "config" with the words that follow it on the command line:
//   list             every setting with its stored text (missing ones marked, with their default)
//   get NAME         the stored text of one setting
//   set NAME VALUE   stores a text for one setting
//   reset            stores every setting's default
// Names are the settings' value names (mLayer, mColor11, ...), found without regard to case. Answers
// the exit status: 0 done, 1 a setting that is unknown, missing or cannot be written, 2 bad words.
int RunConfigCommand(const std::vector<std::string>& words, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace vekhost
