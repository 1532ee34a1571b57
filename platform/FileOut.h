// Output files that are whole or untouched: written under a temporary name of their own beside the
// target, flushed to the disk, then renamed over it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// A file written whole and flushed under its temporary name, waiting to be renamed over `path`.
struct StagedFile {
    std::string path;
    std::string temporary;
};

// Creates a temporary file beside `path` that did not exist before (created exclusively: a name that
// is taken, by a file or by a link planted there, is never opened, and another is drawn), writes `bytes`
// into it and flushes it to the disk; `ownerOnly` makes it readable by its owner alone (elsewhere than on
// Windows, where the folder's rights apply). False, with nothing left behind and *error naming `path`,
// when it cannot be done.
bool StageFile(const std::string& path, const std::string& bytes, StagedFile* staged, std::string* error,
               bool ownerOnly = false);
// Renames the staged file over its path (a link standing there is replaced, never followed), and
// flushes the folder so that the rename survives a power loss. On failure the temporary is removed.
bool CommitFile(StagedFile* staged, std::string* error);
// Removes a staged file that is not to be committed.
void DiscardFile(StagedFile* staged);
// StageFile, then CommitFile.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

// The temporary name for `path` and a draw: ".<name>.<16 hex digits of the draw>.tmp" in its folder.
std::string TemporaryPathFor(const std::string& path, uint64_t draw);
// For tests: where the draws come from (nullptr: a generator seeded from the system's random source).
void SetTemporaryDraws(uint64_t (*draw)());

}  // namespace platform
