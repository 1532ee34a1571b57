// The files a command writes: checked against the inputs and one another, then written all or none.
#include "vekhost/Outputs.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>

#include "platform/FileOut.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace vekhost {

namespace {

namespace fs = std::filesystem;

// What tells one file from another: the file itself where it exists, else its path made absolute and
// normal (on Windows without regard to case, as its file systems find names).
struct FileKey {
    // Decides which of the other two fields counts: id when true, normal when false.
    bool exists = false;
    std::pair<uint64_t, uint64_t> id;
    std::string normal;
};

bool Identify(const std::string& path, std::pair<uint64_t, uint64_t>* id) {
#if defined(_WIN32)
    // Asks for no access rights, as only the file's identity is wanted, and shares everything so
    // that another program's open handle is less likely to get in the way.
    // FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder.
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool ok = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    if (ok)
        *id = {info.dwVolumeSerialNumber,
               (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | static_cast<uint64_t>(info.nFileIndexLow)};
    return ok;
#else
    struct stat st;
    // stat follows symbolic links, so a link to the drawing gets the drawing's own identity; hard
    // links share the inode anyway.
    if (stat(path.c_str(), &st) != 0) return false;
    *id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
#endif
}

std::string NormalPath(const std::string& path) {
    std::error_code ec;
    // Resolves links in the part of the path that exists and tidies the rest as text, which suits
    // an output yet to be made. If that fails, the absolute path is tidied as text only, and
    // failing that too, the path is used as given.
    fs::path p = fs::weakly_canonical(fs::path(path), ec);
    if (ec) p = fs::absolute(fs::path(path), ec).lexically_normal();
    std::string normal = ec ? path : p.string();
#if defined(_WIN32)
    for (char& c : normal) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
#endif
    return normal;
}

FileKey KeyOf(const std::string& path) {
    FileKey key;
    key.exists = Identify(path, &key.id);
    if (!key.exists) key.normal = NormalPath(path);
    return key;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

std::string FolderOf(const std::string& path) {
    // A bare name such as out.dxf has an empty parent, which stands for the current folder.
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// The first name seen for each file, so that a second names what it meets.
struct SeenFiles {
    std::map<std::pair<uint64_t, uint64_t>, std::string> byId;
    std::map<std::string, std::string> byPath;

    // The name already seen for this file, or nullptr after noting `name` for it.
    const std::string* Meet(const FileKey& key, const std::string& name) {
        // Files that exist are compared with one another by identity only, and those that do not
        // by path only. emplace leaves an earlier entry alone, so the first name is the one
        // reported.
        if (key.exists) {
            auto found = byId.emplace(key.id, name);
            return found.second ? nullptr : &found.first->second;
        }
        auto found = byPath.emplace(key.normal, name);
        return found.second ? nullptr : &found.first->second;
    }
};

}  // namespace

int CheckCollisions(const std::vector<std::string>& inputs, const std::vector<OutputFile>& outputs,
                    std::string* error) {
    SeenFiles seen;
    // The answer is ignored on purpose: the same drawing given twice is no collision, only an
    // output that meets something is.
    for (const std::string& input : inputs) seen.Meet(KeyOf(input), "the drawing " + input);
    for (const OutputFile& o : outputs) {
        if (o.path == kStandardOutput) continue;
        std::string named = o.option + " " + o.path;
        const std::string* met = seen.Meet(KeyOf(o.path), named);
        if (!met) continue;
        // Inputs are told from outputs by the prefix they were noted with above, so the two texts
        // must stay the same. For the drawing plate.dxf and the output ./plate.dxf, both existing,
        // the identities agree and the first message is chosen.
        bool input = met->rfind("the drawing ", 0) == 0;
        *error = input ? named + " is " + *met + ", which it would destroy; nothing was run"
                       : named + " and " + *met + " name the same file; nothing was run";
        return 2;
    }
    return 0;
}

std::string OutputFor(const std::string& path, const std::string& drawing, const char* extension, bool folder) {
    // An empty path means that the output was not asked for and stays empty.
    if (path.empty() || path == kStandardOutput || (!folder && !IsFolder(path))) return path;
    // Only the last extension goes: examples/dieplate.dxf with .png and the folder done gives
    // done/dieplate.png, and plate.v2.dxf keeps the stem plate.v2.
    std::string stem = fs::path(drawing).stem().string();
    char last = path.back();
    bool separated = last == '/' || (fs::path::preferred_separator == '\\' && last == '\\');
    return path + (separated ? "" : std::string(1, static_cast<char>(fs::path::preferred_separator))) + stem +
           extension;
}

int CheckOutputs(const std::vector<std::string>& inputs, const std::vector<OutputFile>& outputs, std::string* error) {
    // Collisions are tested first, so an output that is both a collision and otherwise unusable
    // answers 2 and not 1.
    if (int status = CheckCollisions(inputs, outputs, error)) return status;
    for (const OutputFile& o : outputs) {
        if (o.path == kStandardOutput) continue;
        std::string named = o.option + " " + o.path;
        if (IsFolder(o.path)) {
            *error = named + ": is a folder";
            return 1;
        }
        if (!IsFolder(FolderOf(o.path))) {
            *error = named + ": there is no folder " + FolderOf(o.path);
            return 1;
        }
    }
    return 0;
}

bool WriteOutputs(const std::vector<PendingOutput>& outputs, std::FILE* standardOutput, std::string* error) {
    std::vector<platform::StagedFile> staged;
    // Takes the list by reference, so it covers whatever has been staged by the time it is called.
    auto discardAll = [&staged] {
        for (platform::StagedFile& s : staged) platform::DiscardFile(&s);
    };
    const PendingOutput* toStandardOutput = nullptr;
    for (const PendingOutput& o : outputs) {
        if (o.path == kStandardOutput) {
            // Points into the caller's list, which stays unchanged during the call. Standard
            // output waits until every file has been staged.
            toStandardOutput = &o;
            continue;
        }
        platform::StagedFile s;
        if (!platform::StageFile(o.path, o.bytes, &s, error)) {
            discardAll();
            *error += "; nothing was written";
            return false;
        }
        staged.push_back(s);
    }
    if (toStandardOutput) {
        const std::string& bytes = toStandardOutput->bytes;
        // Goes before the renames because staged files can still be discarded if this fails,
        // whereas a file already renamed may have replaced an older one.
        bool written = std::fwrite(bytes.data(), 1, bytes.size(), standardOutput) == bytes.size();
        // Buffered bytes may fail only when they are flushed, for instance on a full disk, so a
        // complete fwrite alone proves nothing.
        if (std::fflush(standardOutput) != 0 || !written) {
            discardAll();
            *error = "standard output cannot be written; nothing was written";
            return false;
        }
    }
    // Renames seldom fail where the file beside could be made; should one, what is in place is named.
    std::string done;
    for (size_t i = 0; i < staged.size(); ++i) {
        if (platform::CommitFile(&staged[i], error)) {
            done += (done.empty() ? "" : ", ") + staged[i].path;
            continue;
        }
        // If the second of three renames fails, the first file stays in place and is named in the
        // message, and the third is discarded.
        for (size_t k = i + 1; k < staged.size(); ++k) platform::DiscardFile(&staged[k]);
        *error += done.empty() ? "; nothing was written" : "; written before it: " + done;
        return false;
    }
    return true;
}

}  // namespace vekhost
