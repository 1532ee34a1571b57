// `vekhost run` over several drawings, one child process per drawing.
#include "vekhost/Batch.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/Platform.h"
#include "vekhost/Outputs.h"
#include "vekhost/SettingsStore.h"
#include "vekhost/Spawn.h"

namespace vekhost {

namespace {

namespace fs = std::filesystem;

// WaitForMultipleObjects waits for at most 64 processes; more at once would gain nothing anyway.
constexpr int kMostJobs = 64;

// An entry whose type cannot be found out counts as no drawing instead of ending the scan, because
// the error goes into ec and nothing is thrown. A folder named old.dxf fails the regular-file
// test.
bool IsDrawingFile(const fs::directory_entry& entry) {
    std::error_code ec;
    if (!entry.is_regular_file(ec)) return false;
    std::string extension = entry.path().extension().string();
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char holding a non-ASCII byte may be.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".dxf";
}

bool AddFolder(const std::string& folder, std::vector<std::string>* drawings, std::string* error) {
    std::vector<std::string> found;
    std::error_code ec;
    // The constructor and increment both report through ec, where ++it would throw. A failure at
    // the start or midway ends the loop and is told apart from an empty folder by the test of ec
    // below.
    for (fs::directory_iterator it(fs::path(folder), ec), end; !ec && it != end; it.increment(ec))
        if (IsDrawingFile(*it)) found.push_back(it->path().string());
    if (ec) {
        *error = folder + ": the folder cannot be read (" + ec.message() + ")";
        return false;
    }
    if (found.empty()) {
        *error = folder + ": the folder holds no drawing (.dxf)";
        return false;
    }
    // A directory is listed in no particular order, so sorting makes runs repeatable. The
    // comparison is bytewise: B.dxf comes before a.dxf, and a10.dxf before a2.dxf.
    std::sort(found.begin(), found.end());
    // Appending keeps the drawings of earlier names in front. A folder that fails has returned by
    // now and adds nothing.
    drawings->insert(drawings->end(), found.begin(), found.end());
    return true;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ",") + p;
    return text;
}

// Numbers as the child reads them back exactly.
std::string Exact(double v) {
    // Seventeen significant digits are enough for a double to survive the trip through text: 0.1
    // goes out as 0.10000000000000001. The longest results have 24 characters, so 32 bytes hold
    // them with the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The child's command line for one drawing: the batch's own options, its outputs as files.
std::vector<std::string> ChildWords(const BatchOptions& o, const std::string& drawing, const JobOutputs& out) {
    // The child is this same executable, given one drawing. That drawing is a file by now, since
    // ExpandDrawings has replaced folders by their contents, so IsBatch is false for it.
    std::vector<std::string> words{platform::ExecutablePath(), "run", drawing, "--plugin", o.run.plugin};
    const std::pair<const char*, const std::string*> outputs[] = {
        {"-o", &out.dxf}, {"--png", &out.png}, {"--svg", &out.svg}, {"--json", &out.json}};
    for (const auto& option : outputs)
        if (!option.second->empty()) words.insert(words.end(), {option.first, *option.second});
    const PickFilter& pick = o.run.pick;
    if (pick.window)
        words.insert(words.end(),
                     {"--window", Joined({Exact(pick.x0), Exact(pick.y0), Exact(pick.x1), Exact(pick.y1)})});
    // Layers by their names or numbers, as given: each drawing knows its own.
    if (!o.run.layers.empty()) words.insert(words.end(), {"--layers", Joined(o.run.layers)});
    for (const std::string& s : o.run.settings) words.insert(words.end(), {"--set", s});
    // Both tolerances are passed even when the user gave none, so the child works with the batch's
    // values and not with defaults of its own.
    words.insert(words.end(), {"--join-tolerance", Exact(o.run.load.joinTolerance), "--fit-tolerance",
                               Exact(o.run.load.fitTolerance)});
    if (o.run.write.newOnly) words.push_back("--new-only");
    return words;
}

// Each drawing's outputs in the folders the options name, checked all together before anything runs;
// the folders are made once nothing collides. Answers 0 or the exit status, said.
int PlanBatch(const BatchOptions& o, const std::vector<std::string>& drawings, std::vector<JobOutputs>* plan,
              std::FILE* err) {
    const JobOutputs& asked = o.run.outputs;
    const std::pair<const char*, const std::string*> folders[] = {
        {"-o", &asked.dxf}, {"--png", &asked.png}, {"--svg", &asked.svg}, {"--json", &asked.json}};
    // A folder that does not exist yet passes here and is made further down. What is refused is a
    // path that exists as something other than a folder, and "-" is let through for --json alone.
    for (const auto& f : folders) {
        std::error_code ec;
        const std::string& path = *f.second;
        bool standardOutput = path == kStandardOutput && f.second == &asked.json;
        if (path.empty() || standardOutput || !fs::exists(fs::path(path), ec) || fs::is_directory(fs::path(path), ec))
            continue;
        std::fprintf(err, "vekhost: %s %s: with several drawings every output names a folder\n", f.first, path.c_str());
        return kExitUsage;
    }
    std::vector<OutputFile> all;
    for (const std::string& drawing : drawings) {
        JobOutputs p{OutputFor(asked.dxf, drawing, ".dxf", true), OutputFor(asked.png, drawing, ".png", true),
                     OutputFor(asked.svg, drawing, ".svg", true), OutputFor(asked.json, drawing, ".json", true)};
        // The drawing's name goes into the label so that a collision message can tell which
        // drawing's output is meant, as in "--png (of a.dxf)".
        const std::string of = " (of " + drawing + ")";
        // Outputs that were not asked for have empty paths. They are left out, as otherwise the
        // empty paths of different drawings would be compared with one another.
        for (const auto& named : {OutputFile{"-o" + of, p.dxf}, OutputFile{"--png" + of, p.png},
                                  OutputFile{"--svg" + of, p.svg}, OutputFile{"--json" + of, p.json}})
            if (!named.path.empty()) all.push_back(named);
        // The plan grows in step with the drawings, so plan[i] belongs to drawings[i]; RunChildren
        // relies on this.
        plan->push_back(p);
    }
    std::string error;
    if (int status = CheckCollisions(drawings, all, &error)) {
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        return status;
    }
    for (const auto& f : folders) {
        std::error_code ec;
        if (f.second->empty() || *f.second == kStandardOutput) continue;
        // Missing parent folders are made too, and a folder that already exists is no error.
        // Folders made before a later one fails are left in place.
        fs::create_directories(fs::path(*f.second), ec);
        if (!ec) continue;
        std::fprintf(err, "vekhost: %s %s: the folder cannot be made (%s)\n", f.first, f.second->c_str(),
                     ec.message().c_str());
        return kExitFailed;
    }
    return 0;
}

// What became of one drawing, held until its turn to be passed on. A child that could not be
// started or was lost is also marked done, since RunChildren would otherwise wait for it without
// end.
struct Outcome {
    bool done = false;
    int status = 0;
    std::string output, errors;
};

void Relay(const std::string& text, std::FILE* to) {
    // Writing by length rather than as a C string lets zero bytes in a child's output through.
    std::fwrite(text.data(), 1, text.size(), to);
    std::fflush(to);
}

// One element of the JSON array: the child's report, or the drawing's name, with the exit status.
nlohmann::json Element(const std::string& drawing, const Outcome& r) {
    // With exceptions turned off, text that is not JSON gives a discarded value. The empty output
    // of a child that did not start takes this path. Valid JSON that is no object, such as an
    // array, is replaced as well, because setting "status" by name on it would throw.
    nlohmann::json report = nlohmann::json::parse(r.output, nullptr, false);
    if (report.is_discarded() || !report.is_object()) report = nlohmann::json{{"drawing", drawing}};
    report["status"] = r.status;
    return report;
}

// A count of zero or less means one job per processor, and hardware_concurrency may itself answer
// 0, which the lower bound of 1 covers. With 8 processors and 3 drawings the answer is 3; asking
// for 100 with 200 drawings gives 64.
int JobCount(int asked, size_t drawings) {
    int jobs = asked > 0 ? asked : static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, std::min({jobs, kMostJobs, static_cast<int>(drawings)}));
}

// Runs the children, at most `jobs` at once, and passes each one's words on as soon as those of every
// drawing before it have been.
void RunChildren(const BatchOptions& o, const std::vector<std::string>& drawings, const std::vector<JobOutputs>& plan,
                 int jobs, std::vector<Outcome>* outcomes, const std::function<void(size_t)>& relay) {
    const size_t n = drawings.size();
    // Sized once and not resized afterwards, because running holds pointers to its elements.
    std::vector<Child> children(n);
    std::vector<Child*> running;
    // Kept parallel to running: running[k] is the child of drawing runningIndex[k], so the two
    // must be filled, erased and cleared together.
    std::vector<size_t> runningIndex;
    // Drawings before next have been started or have failed to start; those before passed have
    // been relayed. passed cannot overtake next.
    size_t next = 0, passed = 0;
    while (passed < n) {
        // Fills the free places again after each child that ends. A child that fails to start
        // takes no place, so the loop goes straight on to the next drawing.
        for (; next < n && running.size() < static_cast<size_t>(jobs); ++next) {
            std::string error;
            if (StartChild(ChildWords(o, drawings[next], plan[next]), &children[next], &error)) {
                running.push_back(&children[next]);
                runningIndex.push_back(next);
            } else {
                (*outcomes)[next] = Outcome{true, kExitFailed, std::string(), "vekhost: " + error + "\n"};
            }
        }
        int status = -1;
        // With nothing running, as when the starts of this round all failed, there is nothing to
        // wait for, and k = -1 leads on to the relaying.
        int k = running.empty() ? -1 : WaitForAnyChild(running, &status);
        if (k >= 0) {
            Outcome& r = (*outcomes)[runningIndex[k]];
            CollectChild(running[k], &r.output, &r.errors);
            r.done = true;
            // A negative status becomes kExitFailed, because RunBatch takes the maximum starting
            // from 0 and would lose a negative one.
            r.status = status < 0 ? kExitFailed : status;
            running.erase(running.begin() + k);
            runningIndex.erase(runningIndex.begin() + k);
        } else if (!running.empty()) {
            // Waiting failed: what still runs is given up for failed rather than waited for forever.
            for (size_t i : runningIndex)
                (*outcomes)[i] = Outcome{true, kExitFailed, "", "vekhost: lost the child process\n"};
            // Emptying both lists frees the places, so drawings not yet started still get their
            // turn in the next round.
            running.clear();
            runningIndex.clear();
        }
        // If drawings 1 and 2 finish before 0, nothing is relayed until 0 is done, and then the
        // three follow in one go.
        for (; passed < n && (*outcomes)[passed].done; ++passed) relay(passed);
    }
}

}  // namespace

bool IsBatch(const std::vector<std::string>& given) {
    std::error_code ec;
    return given.size() > 1 || (given.size() == 1 && fs::is_directory(fs::path(given[0]), ec));
}

bool ExpandDrawings(const std::vector<std::string>& given, std::vector<std::string>* drawings, std::string* error) {
    for (const std::string& name : given) {
        std::error_code ec;
        if (fs::is_directory(fs::path(name), ec)) {
            if (!AddFolder(name, drawings, error)) return false;
        } else if (fs::exists(fs::path(name), ec)) {
            // A file named outright is taken whatever its extension; the .dxf test applies to the
            // contents of folders.
            drawings->push_back(name);
        } else {
            *error = name + ": there is no such file or folder";
            return false;
        }
    }
    return true;
}

int RunBatch(const BatchOptions& o, std::FILE* out, std::FILE* err) {
    // With --json - the standard output must hold nothing but the JSON array, so the summary line
    // moves to err.
    const bool jsonOut = o.run.outputs.json == kStandardOutput;
    std::FILE* say = jsonOut ? err : out;
    std::vector<std::string> drawings;
    std::vector<RunSetting> settings;
    std::string error;
    // The settings are parsed here to refuse bad ones before a child starts. ChildWords passes on
    // the original words, not this parsed list.
    if (!ExpandDrawings(o.drawings, &drawings, &error) ||
        !ParseRunSettings(WithLayerNamesAsNumbers(o.run.settings), &settings, &error)) {
        std::fprintf(err, "vekhost: %s\n", error.c_str());
        return kExitFailed;
    }
    std::vector<JobOutputs> plan;
    if (int status = PlanBatch(o, drawings, &plan, err)) return status;
    const int jobs = JobCount(o.jobs, drawings.size());
    std::vector<Outcome> outcomes(drawings.size());
    nlohmann::json reports = nlohmann::json::array();
    // Called on this thread and in the drawings' order, so the reports line up with the drawings
    // without sorting or locking.
    RunChildren(o, drawings, plan, jobs, &outcomes, [&](size_t i) {
        const Outcome& r = outcomes[i];
        if (jsonOut)
            reports.push_back(Element(drawings[i], r));
        else
            Relay(r.output, out);
        Relay(r.errors, err);
    });
    int worst = 0;
    std::string failed;
    for (size_t i = 0; i < drawings.size(); ++i) {
        if (outcomes[i].status == 0) continue;
        // Exit statuses of 0, 1 and 3 give 3.
        worst = std::max(worst, outcomes[i].status);
        failed += (failed.empty() ? "" : ", ") + drawings[i];
    }
    size_t failures = static_cast<size_t>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& r) { return r.status != 0; }));
    std::fprintf(say, "ran %zu drawings, %d at a time: %zu done", drawings.size(), jobs, drawings.size() - failures);
    if (failures) std::fprintf(say, ", %zu failed (%s)", failures, failed.c_str());
    std::fprintf(say, "\n");
    // Replacing invalid UTF-8 matters because dump throws on it by default, and a file name or a
    // child's message may contain such bytes.
    if (jsonOut) Relay(reports.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", out);
    return worst;
}

}  // namespace vekhost
