// Output files that are whole or untouched: written to a temporary file beside the target, then renamed
// over it.
#pragma once

#include <string>

namespace vekhost {

// The temporary file a writer fills before CommitFile renames it: beside `path`, so the rename stays on
// one file system.
std::string TemporaryPathFor(const std::string& path);
// Renames `temporary` over `path`; on failure the temporary file is removed and *error says why.
bool CommitFile(const std::string& temporary, const std::string& path, std::string* error);
// Removes a temporary file a failed writer left.
void DiscardFile(const std::string& temporary);
// Writes `bytes` to `path` through a temporary file.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error);

}  // namespace vekhost
