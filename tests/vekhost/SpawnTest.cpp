// Command-line words for child processes come back whole when Windows splits the line again.
#if defined(_WIN32)
#include <windows.h>  // first, so that its macros meet our headers as they would in any Windows program

#include <shellapi.h>

#include <gtest/gtest.h>

#include "vekhost/Spawn.h"

namespace {

std::string Narrow(const wchar_t* w) {
    std::string s;
    for (; *w; ++w) s += static_cast<char>(*w);  // the words below are ASCII
    return s;
}

TEST(Spawn, WordsSurviveTheSplitOfTheCommandLine) {
    const std::vector<std::string> words = {
        "plain",          "two words",         "",          R"(C:\out\)", R"(C:\a folder\)", R"(say "hi")",
        R"(back\"quote)", R"(\\server\share)", R"(tail\\)", "tab\there",  R"(a\\"b)",
    };
    std::string line = "program.exe";
    for (const std::string& w : words) line += " " + vekhost::CommandLineWord(w);
    std::wstring wide(line.begin(), line.end());
    int count = 0;
    wchar_t** split = CommandLineToArgvW(wide.c_str(), &count);
    ASSERT_NE(split, nullptr);
    ASSERT_EQ(count, static_cast<int>(words.size()) + 1) << line;
    for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(Narrow(split[i + 1]), words[i]) << line;
    LocalFree(split);
}

}  // namespace
#endif
