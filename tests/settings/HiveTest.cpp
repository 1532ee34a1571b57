// The file-backed hive: its REGEDIT4 text, its place, and that it survives crashes, rivals and damage;
// and, in both stores, the settings load as one step that a rival's change cannot cut into.
#include <gtest/gtest.h>

#include <string>

#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/settings/Store.h"

#if defined(_WIN32)
#include <chrono>
#include <future>
#include <thread>
#else
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#if !defined(_WIN32)

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" and NUL bytes as they are, so texts can be compared byte for byte. A
// file that cannot be opened gives an empty string.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes straight to the file, past WriteRegValue, so that a test can plant text which the hive's
// own writer did not produce.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The bytes of a value of the plug-in's key, whatever its type; "<missing>" when there is none.
std::string Bytes(const std::string& name) {
    // A missing key and a failed query both give "<missing>", which keeps them apart from a value
    // that is present with no bytes, read as "".
    platform::RegistryKey* key = platform::OpenUserKeyForReading(settingstest::kKeyPath);
    if (!key) return "<missing>";
    char buffer[512];
    // Goes in as the room in the buffer and comes back as the number of bytes read. That count
    // includes a text's closing NUL: "new" comes back as 4 bytes.
    uint32_t size = sizeof buffer;
    bool read = platform::QueryRegistryValue(key, name, buffer, &size);
    platform::CloseRegistryKey(key);
    return read ? std::string(buffer, size) : "<missing>";
}

// The names of the files in the hive's folder, sorted.
std::vector<std::string> FilesBeside(const std::string& hive) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(hive).parent_path()))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order; the tests pick files by index and rely on this one.
    std::sort(names.begin(), names.end());
    return names;
}

class Hive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(settingstest::CleanStore());
        hive_ = platform::RegistryHivePath();
    }
    // The stop is a switch for the whole process. Turning it off here covers a test that an ASSERT
    // ended early, whose stop would otherwise make the next test's writes fail.
    void TearDown() override { platform::SetRegistryStopBeforeRename(false); }
    // The temporary hives beside the hive, ".registry.reg.<draw>.tmp".
    std::vector<std::string> LeftOverTemporaries() const {
        fs::path hive(hive_);
        std::string prefix = "." + hive.filename().string() + ".";
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(hive.parent_path())) {
            std::string name = entry.path().filename().string();
            // rfind with position 0 tests for a prefix. The size is checked before size() - 4 is
            // worked out, as that would wrap round for a shorter name.
            if (name.rfind(prefix, 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp")
                found.push_back(entry.path().string());
        }
        return found;
    }
    std::string hive_;
};

TEST_F(Hive, KeepsTypesAndBytesThroughRewrites) {
    // Written by hand with what registry exports hold: types, continued lines, escapes, comments.
    WriteFile(hive_,
              "REGEDIT4\r\n"
              "\r\n"
              "; kept by hand\r\n"
              "[HKEY_CURRENT_USER\\SOFTWARE\\Kestrane\\VEK\\Trelmor]\r\n"
              "\"count\"=dword:0000002a\r\n"
              "\"path\"=hex(2):25,54,45,\\\r\n"
              "  4d,50,25,00\r\n"
              "\"blob\"=hex:\r\n"
              "\"quote\"=\"say \\\"hi\\\" \\\\ bye\"\r\n"
              "@=\"default\"\r\n"
              "\"name\"=hex(1):c7,fc,bb,f3,00\r\n"
              "\r\n");
    // Adding an unrelated value makes the hive read the text above and write it out again, so the
    // checks below see the other values after a round trip.
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "added", "new"));
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "after a write" : "after a second rewrite");
        // A dword is kept low byte first: 0000002a reads back as 2a 00 00 00. The explicit lengths
        // here and below are needed because a plain literal would end at its first NUL.
        EXPECT_EQ(Bytes("count"), std::string("\x2a\0\0\0", 4));
        EXPECT_EQ(Bytes("path"), std::string("%TEMP%\0", 7));
        EXPECT_EQ(Bytes("blob"), "");
        EXPECT_EQ(Bytes("quote"), std::string("say \"hi\" \\ bye\0", 15));
        // The line that starts with @ holds the key's default value, which is read under an empty
        // name.
        EXPECT_EQ(Bytes(""), std::string("default\0", 8));
        EXPECT_EQ(Bytes("name"), std::string("\xc7\xfc\xbb\xf3\0", 5));
        EXPECT_EQ(Bytes("added"), std::string("new\0", 4));
        // The registry's type numbers: 4 for dword, 2 for hex(2), expandable text, and 3 for plain
        // hex, binary. The bytes alone would not show a type lost in the rewrite.
        EXPECT_EQ(settingstest::StoredType("count"), 4u);
        EXPECT_EQ(settingstest::StoredType("path"), 2u);
        EXPECT_EQ(settingstest::StoredType("blob"), 3u);
        // Sets up the second pass, which reads text that the hive wrote itself rather than the
        // text written by hand.
        ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "added", "new"));
    }
    const std::string text = FileText(hive_);
    // Ten characters are the header and two bare line feeds: the "\r\n" ends of the text written
    // by hand have become "\n".
    EXPECT_EQ(text.compare(0, 10, "REGEDIT4\n\n"), 0) << text;
    EXPECT_NE(text.find("\"name\"=hex(1):c7,fc,bb,f3,00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"quote\"=\"say \\\"hi\\\" \\\\ bye\"\n"), std::string::npos) << text;
}

TEST_F(Hive, LongHexValuesContinueOnTheNextLine) {
    const std::string text(300, '\xb0');  // CP949 lead bytes, so the value is written in hex
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "long", text));
    const std::string file = FileText(hive_);
    // A continued line ends in a comma and a backslash, and the next one starts with two spaces
    // before its first byte.
    EXPECT_NE(file.find(",\\\n  b0,"), std::string::npos);
    for (std::istringstream lines(file); !lines.eof();) {
        std::string line;
        std::getline(lines, line);
        EXPECT_LE(line.size(), 90u);
    }
    platform::RegistryKey* key = platform::OpenUserKeyForReading(settingstest::kKeyPath);
    ASSERT_NE(key, nullptr);
    // Exactly the 300 bytes and the closing NUL, so the query must also manage with a buffer that
    // has no byte to spare.
    char buffer[301];
    uint32_t size = sizeof buffer;
    ASSERT_TRUE(platform::QueryRegistryValue(key, "long", buffer, &size));
    platform::CloseRegistryKey(key);
    EXPECT_EQ(std::string(buffer, size), text + '\0');
}

TEST_F(Hive, InterruptedWriteLeavesTheOldHiveWhole) {
    ASSERT_TRUE(LoadSettings());
    const std::string before = FileText(hive_);
    platform::SetRegistryStopBeforeRename(true);
    // The new text goes to a temporary file that is then renamed over the hive. Stopping between
    // the two steps stands in for a crash, and the write must report failure.
    EXPECT_FALSE(WriteRegValue(kRegistrySubKey, "mLayer", "9"));
    platform::SetRegistryStopBeforeRename(false);

    EXPECT_EQ(FileText(hive_), before);
    std::vector<std::string> left = LeftOverTemporaries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(FileText(left[0]).find("\"mLayer\"=\"9\""), std::string::npos);  // the write got that far
    std::string layer;
    // The reader must take the old hive and not the newer temporary beside it, so the default "6"
    // is still there.
    ASSERT_TRUE(ReadRegValue(kRegistrySubKey, "mLayer", &layer));
    EXPECT_EQ(layer, "6");

    // The next write clears the left-over temporary file away.
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mLayer", "9"));
    ASSERT_TRUE(ReadRegValue(kRegistrySubKey, "mLayer", &layer));
    EXPECT_EQ(layer, "9");
    EXPECT_TRUE(LeftOverTemporaries().empty());
    // The load must take the stored "9" over its default and still find the other settings from
    // the first load.
    LoadSettings();
    EXPECT_EQ(gSettings.mLayer, "9");
    EXPECT_EQ(gSettings.mIsCheck1, 1);
}

TEST_F(Hive, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kValues = 200;
    // A pipe used as a starting gate. No byte is sent through it: closing the last write end lets
    // both readers go at once.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            // The child's own copy of the write end must go too, or its read below would wait for
            // ever, since end of file comes once no write end is open.
            close(start[1]);
            char go;
            if (read(start[0], &go, 1) != 0) _exit(3);  // wait until the parent lets both go
            int failed = 0;
            for (int i = 0; i < kValues; ++i)
                failed += !WriteRegValue(kRegistrySubKey, "w" + std::to_string(w) + "_" + std::to_string(i),
                                         std::to_string(w * 1000 + i));
            // _exit ends the child here; returning would let it run on through the rest of the
            // test program as a second copy.
            _exit(failed == 0 ? 0 : 1);
        }
    }
    close(start[0]);
    close(start[1]);  // both writers start now
    for (pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // The texts differ between the writers: w0_5 holds "5" and w1_5 holds "1005". If one process
    // rewrote the file from a copy read before the other's write, that value would be gone and the
    // count would fall below 400.
    int found = 0;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < kValues; ++i) {
            std::string text;
            if (ReadRegValue(kRegistrySubKey, "w" + std::to_string(w) + "_" + std::to_string(i), &text) &&
                text == std::to_string(w * 1000 + i))
                ++found;
        }
    EXPECT_EQ(found, 2 * kValues);
}

TEST_F(Hive, DamagedFileIsKeptAsideReportedAndReplaced) {
    ASSERT_TRUE(LoadSettings());
    const std::string good = FileText(hive_);
    // The offset keeps the opening quote and "mLa", so the text breaks off inside a value's name.
    const size_t insideALine = good.find("\"mLayer5\"") + 4;
    // Texts that the reader must refuse as a whole, even where the lines before the damage are
    // sound. The PNG bytes carry a length of 16 because they contain NULs.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut inside a line", good.substr(0, insideALine)},
        {"cut inside a continued line", "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex:01,\\\n"},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"empty", ""},
        {"no header", "[HKEY_CURRENT_USER\\SOFTWARE]\n"},
        {"a value before any key", "REGEDIT4\n\"v\"=\"1\"\n"},
        {"a key of another root", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\n"},
        {"an unclosed text", "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"v\"=\"1\n"},
        {"a bad hex byte", "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"v\"=hex:0g\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case set aside; the count of two files below depends on it.
        ASSERT_TRUE(settingstest::CleanStore());
        WriteFile(hive_, c.text);

        testing::internal::CaptureStderr();
        std::string out = "untouched";
        // This read moves the damaged file away and reports it. The next one finds no hive at all,
        // so it fails too but has nothing to report.
        EXPECT_FALSE(ReadRegValue(kRegistrySubKey, "mLayer", &out));
        EXPECT_FALSE(ReadRegValue(kRegistrySubKey, "mLayer", &out));  // reported once, not at every read
        const std::string report = testing::internal::GetCapturedStderr();

        // Only the lock file and the damaged file under its new name are left.
        std::vector<std::string> files = FilesBeside(hive_);
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0], "registry.lock");
        EXPECT_EQ(files[1].rfind("registry.reg.damaged-", 0), 0u) << files[1];
        const std::string aside = fs::path(hive_).parent_path() / files[1];
        EXPECT_EQ(FileText(aside), c.text);
        // One line feed means one report line for the two reads. It must name both the hive and
        // the place where the damaged file went.
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        EXPECT_NE(report.find(hive_), std::string::npos) << report;
        EXPECT_NE(report.find(aside), std::string::npos) << report;

        // The hive starts again from empty: a load writes every default.
        gSettings = Settings{};
        LoadSettings();
        EXPECT_EQ(gSettings.mLayer, "6");
        // The same defaults give the same bytes as the first load did, so nothing of the damaged
        // text has leaked into the new hive.
        EXPECT_EQ(FileText(hive_), good);
    }
}

TEST_F(Hive, SecondDamagedFileGetsANameOfItsOwn) {
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        // On the second round this overwrites the good hive that the first round's write left, so
        // there is damage to set aside again.
        WriteFile(hive_, "not a hive\n");
        EXPECT_TRUE(WriteRegValue(kRegistrySubKey, "mLayer", "6"));  // writes set damage aside too
    }
    testing::internal::GetCapturedStderr();
    std::vector<std::string> files = FilesBeside(hive_);
    // The lock, the new hive and two damaged files. Had the second taken the first one's name,
    // there would be three. Sorting puts "registry.reg" before the longer names that begin with
    // it.
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0], "registry.lock");
    EXPECT_EQ(files[1], "registry.reg");
    EXPECT_EQ(FileText(fs::path(hive_).parent_path() / files[2]), "not a hive\n");
    EXPECT_EQ(FileText(fs::path(hive_).parent_path() / files[3]), "not a hive\n");
}

TEST_F(Hive, MakesItsFolderOnTheFirstWrite) {
    // Two levels that do not exist yet, so the write has to make the parent as well.
    const std::string folder = fs::path(hive_).parent_path() / "a" / "b";
    platform::SetRegistryFolder(folder);
    std::string text;
    EXPECT_FALSE(ReadRegValue(kRegistrySubKey, "mLayer", &text));
    EXPECT_FALSE(fs::exists(folder));  // reading makes nothing
    ASSERT_TRUE(WriteRegValue(kRegistrySubKey, "mLayer", "6"));
    // The folder is open to its owner alone (0700), and the file below is readable and writable by
    // the owner alone (0600).
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder + "/registry.reg").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(HiveFolder, FollowsTheUsersConfigurationFolder) {
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = config ? config : "";
    // Kept apart from the saved text because a variable that is unset and one that is empty both
    // save as "", yet must be put back differently.
    const bool hadConfig = config != nullptr;
    // An absolute XDG_CONFIG_HOME is used as it stands; one that is unset, empty or relative gives
    // way to .config under HOME.
    struct Case {
        const char* config;  // nullptr: not set
        const char* home;
        const char* path;
    } cases[] = {
        {"/tmp/cfg", "/home/u", "/tmp/cfg/trelmor/registry.reg"},
        {nullptr, "/home/u", "/home/u/.config/trelmor/registry.reg"},
        {"", "/home/u", "/home/u/.config/trelmor/registry.reg"},
        {"relative/cfg", "/home/u", "/home/u/.config/trelmor/registry.reg"},
    };
    platform::SetRegistryFolder("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config ? c.config : "(unset)");
        if (c.config)
            setenv("XDG_CONFIG_HOME", c.config, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(platform::RegistryHivePath(), c.path);
    }
    // A folder set by the program wins over both variables, which still hold the last case's
    // values here.
    platform::SetRegistryFolder("/elsewhere/hive");
    EXPECT_EQ(platform::RegistryHivePath(), "/elsewhere/hive/registry.reg");
    setenv("HOME", savedHome.c_str(), 1);
    if (hadConfig)
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
#endif

namespace {

// A rival that stores mLayer = "9" when told to: another process, as `vekhost config set` is (POSIX), or
// another thread (Windows, where the lock is a mutex that a thread owns).
#if defined(_WIN32)
struct Rival {
    // go carries the signal to the thread, and done carries back whether its store succeeded.
    std::promise<void> go;
    std::future<bool> done;
    std::thread thread;
};

bool StartRival(Rival* r) {
    std::shared_future<void> go = r->go.get_future().share();
    std::packaged_task<bool()> task([go] {
        go.wait();
        return WriteRegValue(kRegistrySubKey, "mLayer", "9");
    });
    // The future has to be taken before the task is moved into the thread.
    r->done = task.get_future();
    r->thread = std::thread(std::move(task));
    return true;
}

void LetGo(Rival* r) { r->go.set_value(); }
// Waiting does not use up the result, so Finish can still get it afterwards.
bool DoneWithin(Rival* r, int ms) {
    return r->done.wait_for(std::chrono::milliseconds(ms)) == std::future_status::ready;
}

bool Finish(Rival* r) {
    r->thread.join();
    return r->done.get();
}
#else
// The child reads go and the parent reads done, one byte each way.
struct Rival {
    pid_t pid = -1;
    int go[2] = {-1, -1};
    int done[2] = {-1, -1};
};

bool StartRival(Rival* r) {
    if (pipe(r->go) != 0 || pipe(r->done) != 0) return false;
    r->pid = fork();
    // The parent's way out, also taken when fork fails with -1, which then returns false. The
    // parent drops the ends that belong to the child; with done's write end closed here, a child
    // that dies early shows as end of file in Finish instead of a hang.
    if (r->pid != 0) {
        close(r->go[0]);
        close(r->done[1]);
        return r->pid > 0;
    }
    char byte;
    // From here on it is the child, which must leave through _exit and not return into the test.
    // It blocks until LetGo sends its byte.
    if (read(r->go[0], &byte, 1) != 1) _exit(2);
    byte = WriteRegValue(kRegistrySubKey, "mLayer", "9") ? '1' : '0';
    _exit(write(r->done[1], &byte, 1) == 1 ? 0 : 2);
}

void LetGo(Rival* r) { EXPECT_EQ(write(r->go[1], "g", 1), 1); }

// poll leaves the byte in the pipe for Finish to read. It also counts a hang-up as ready, so a
// child that died would show as done.
bool DoneWithin(Rival* r, int ms) {
    pollfd p{r->done[0], POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

// Blocks until the rival has stored, so it must be called after LetGo and once the load has
// released the store; otherwise both would wait on each other.
bool Finish(Rival* r) {
    char byte = 0;
    bool told = read(r->done[0], &byte, 1) == 1;
    int status = 0;
    waitpid(r->pid, &status, 0);
    close(r->go[1]);
    close(r->done[0]);
    return told && byte == '1' && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// The query hook is a plain function that receives just a name, so it reaches the rival and leaves
// its findings through these.
Rival* gRival = nullptr;
bool gRivalLetGo = false;
bool gRivalDoneInsideTheLoad = false;

// Lined up after the load has found mLayer missing and before it writes the default back: the rival's
// store is let go, and given time enough to land there if nothing holds it back.
void LetTheRivalGoAtMLayer(const std::string& name) {
    // Acts on the first query for mLayer and ignores later ones, as the rival can be let go just
    // once.
    if (name != "mLayer" || gRivalLetGo) return;
    gRivalLetGo = true;
    LetGo(gRival);
    // With the store held, this waits out the full 300 ms and gives false, which is the result the
    // test wants.
    gRivalDoneInsideTheLoad = DoneWithin(gRival, 300);
}

TEST(HiveLoad, AStoreLinedUpInsideTheLoadWaitsAndIsKept) {
    ASSERT_TRUE(settingstest::CleanStore());
    Rival rival;
    // Started before the hook is set, so that a forked rival has a copy of the process without the
    // hook.
    ASSERT_TRUE(StartRival(&rival));
    gRival = &rival;
    platform::SetRegistryQueryHook(LetTheRivalGoAtMLayer);
    gSettings = Settings{};
    LoadSettings();
    // Removed before the read further down, which asks for mLayer itself.
    platform::SetRegistryQueryHook(nullptr);
    EXPECT_TRUE(Finish(&rival));
    EXPECT_TRUE(gRivalLetGo);
    EXPECT_FALSE(gRivalDoneInsideTheLoad) << "the rival's store went through while the load held the store";
    // The load found mLayer missing and used its default; the rival's text came after and stays.
    EXPECT_EQ(gSettings.mLayer, "6");
    std::string stored;
    ASSERT_TRUE(ReadRegValue(kRegistrySubKey, "mLayer", &stored));
    // Had the load let go of the store between finding mLayer missing and writing "6", the rival's
    // "9" could have landed in between and been overwritten.
    EXPECT_EQ(stored, "9");
}

}  // namespace
