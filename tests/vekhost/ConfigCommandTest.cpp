// vekhost config lists, reads, writes and resets the settings in the plug-in's own store.
#if !defined(_WIN32)  // on Windows the command works on the one registry that the settings tests own
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/TempFolder.h"
#include "vekhost/ConfigCommand.h"

namespace {

// What one run of the command left behind: its return value and everything it wrote to each of its
// two streams.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// Reads the file from its start and then closes it, so it can be called only once for each file.
// Closing also deletes a file made by tmpfile.
std::string Contents(std::FILE* file) {
    std::string text;
    std::rewind(file);
    // The character is kept as an int so that a byte 0xff is not mistaken for EOF.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

Outcome Config(const std::vector<std::string>& words) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = vekhost::RunConfigCommand(words, out, err);
    // The files are read only after the command has returned, when all its output has been
    // written.
    return Outcome{status, Contents(out), Contents(err)};
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class ConfigCommand : public ::testing::Test {
protected:
    // A folder of each test's own: ctest runs them side by side.
    void SetUp() override {
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // FreshFolder empties the folder, so each test starts with no stored settings.
        platform::SetRegistryFolder(testsupport::FreshFolder(std::string("vekhost-config-") + test));
    }
};

// The steps build on each other: the first list needs an empty store, and the second shows what
// reset wrote.
TEST_F(ConfigCommand, ListResetGetAndSetWorkOnThePluginsStore) {
    Outcome list = Config({"list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(Count(list.out, "\n"), 97u);  // the key's line and the 96 settings
    EXPECT_EQ(Count(list.out, "(missing; default "), 96u);
    EXPECT_NE(list.out.find(platform::RegistryHivePath()), std::string::npos);

    EXPECT_EQ(Config({"reset"}).status, 0);
    list = Config({"list"});
    EXPECT_EQ(Count(list.out, "missing"), 0u);
    // The name is padded to 18 characters, and the number shown is the host number: MAINCOLOR02 is
    // colour 1, not 2.
    EXPECT_NE(list.out.find("mColor1           \"MAINCOLOR02\"  (colour 1)\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("mLayer            \"6\"\n"), std::string::npos) << list.out;

    // The name is matched in any case and printed in its own spelling, while the value keeps the
    // case it was typed in.
    Outcome set = Config({"set", "mcolor11", "maincolor08"});
    EXPECT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "mColor11          \"maincolor08\"  (colour 7)\n");
    Outcome get = Config({"get", "mColor11"});
    EXPECT_EQ(get.status, 0);
    EXPECT_EQ(get.out, "maincolor08\n");

    // The plug-in's loader reads what the command wrote.
    LoadSettings();
    // The default of mColor11 gives 5, so 7 can only come from the text just set.
    EXPECT_EQ(gSettings.mColor11, 7);
}

TEST_F(ConfigCommand, RefusesWhatItCannotDo) {
    struct Case {
        std::vector<std::string> words;
        // 1 when a well-formed request is refused, 2 when the words themselves do not form a
        // command.
        int status;
        const char* message;
    } cases[] = {
        {{"get", "mLayer"}, 1, "mLayer is not stored (its default is \"6\")"},
        {{"get", "Color1"}, 1, "no setting is named Color1"},
        {{"set", "mLayr", "7"}, 1, "no setting is named mLayr"},
        {{"set", "mLayer", std::string(255, '1')}, 1, "longer than the 254"},
        {{"set", "mLayer", "6|abc"}, 1, "mLayer '6|abc' is not a whole number"},
        {{"set", "mLayer1", "4294967396"}, 1, "mLayer1 '4294967396' is not a layer number from 0 to 999999"},
        {{"set", "mOffset11", "nan"}, 1, "mOffset11 'nan' is not a decimal number"},
        {{"set", "mOffset11", "-5"}, 1, "mOffset11 '-5' must be greater than 0"},
        {{"set", "mCornerR11", "1e300"}, 1, "mCornerR11 '1e300' is larger than 1000000 drawing units"},
        {{"set", "mIsCheck1", "yes"}, 1, "mIsCheck1 'yes' is neither 0 nor 1"},
        {{"set", "mColor1", "RED"}, 1, "mColor1 'RED' is not a colour name"},
        {{}, 2, "usage: vekhost config"},
        {{"list", "extra"}, 2, "usage: vekhost config"},
        {{"set", "mLayer"}, 2, "usage: vekhost config"},
        {{"remove", "mLayer"}, 2, "usage: vekhost config"},
    };
    // All cases share one store, since SetUp runs once for the whole test. 4294967396 is 2^32 +
    // 100, so a number cut to 32 bits would pass as layer 100.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Outcome run = Config(c.words);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    std::string text;
    // Two of the refused cases tried to set mLayer and one tried to get it, so a missing value
    // shows that neither a refused text nor the default was stored.
    EXPECT_FALSE(ReadRegValue(kRegistrySubKey, "mLayer", &text));  // nothing was written
}

}  // namespace
#endif
