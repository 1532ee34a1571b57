// `vekhost run` over several drawings: each drawing in a process of its own, several at once.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "vekhost/Job.h"

namespace vekhost {

// The drawings a batch runs: each file as given, and each folder's .dxf files (any case of the
// extension; by name; sub-folders are not looked into). False, with *error saying why, when a name is
// neither a file nor a folder, or when a folder holds no drawing.
bool ExpandDrawings(const std::vector<std::string>& given, std::vector<std::string>* drawings, std::string* error);

// Whether the words name a batch: more than one drawing, or a folder.
bool IsBatch(const std::vector<std::string>& given);

struct BatchOptions {
    std::vector<std::string> drawings;  // files and folders, as given
    RunOptions run;                     // its outputs name folders (made when missing); its drawing is unused
    int jobs = 0;                       // drawings run at once; 0: one per processor
};

// Runs the command on every drawing, each as `vekhost run` on it alone in a child process (the stand-in
// host holds one drawing per process), `jobs` at a time. Before any starts: the settings are checked,
// and every output of every drawing is planned (the drawing's name with the output's extension in the
// output's folder) and checked against every drawing and every other output. Each drawing's outputs are
// written all or none, as a single run writes them; one drawing that fails does not stop the others.
// What each child says is passed on whole, in the drawings' order. `--json -` gives one JSON array, one
// element per drawing in order: its report, or its name alone, each with its exit status. Answers 0
// when every drawing's run succeeded, else the highest exit status of a child.
int RunBatch(const BatchOptions& options, std::FILE* out, std::FILE* err);

}  // namespace vekhost
