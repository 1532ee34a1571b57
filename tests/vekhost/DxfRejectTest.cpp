// Malformed drawing files are refused with their file and line, quickly and in little memory, and
// nothing of them is left in the drawing or written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"
#include "tests/vekhost/Process.h"
#include "vekhost/DrawingLoad.h"
#include "vekhost/DxfWrite.h"
#include "veklib/VekHost.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the sanitizers' own memory and time swamp what is measured
#else
constexpr bool kSanitized = false;
#endif

std::string BadFile(const std::string& name) { return std::string(TRELMOR_SOURCE_DIR) + "/tests/data/dxf/bad/" + name; }

struct Case {
    const char* file;
    int line;             // 0: the fault concerns the whole file
    const char* message;  // part of the message
};

const Case kCases[] = {
    {"empty.dxf", 0, "the file is empty"},
    {"truncated.dxf", 35, "group code 11 has no value: the file ends"},
    {"no-eof-after-header.dxf", 10, "ends without EOF: it is cut short"},
    {"garbage-code.dxf", 19, "'1x0' is not a group code"},
    {"undefined-code.dxf", 19, "group code 85 is not defined"},
    {"missing-value.dxf", 19, "group code 10 has no value"},
    {"nan.dxf", 20, "'nan' of group 10 is not a number"},
    {"1e400.dxf", 24, "out of the range of numbers"},
    {"count.dxf", 19, "a vertex count of 1073741825"},
    {"vertex-count.dxf", 15, "declares 4 vertices and has 3"},
    {"long-line.dxf", 26, "a line of 2000 bytes"},
    {"control-byte.dxf", 18, "control character 0x01"},
    {"binary.dxf", 0, "a binary DXF file"},
    {"version-r10.dxf", 7, "AC1006 is not read"},
    {"radius-zero.dxf", 23, "a radius of 0"},
    {"self-insert.dxf", 37, "block LOOP inserts itself"},
    {"undefined-block.dxf", 15, "block NOWHERE, which is not defined"},
    {"deep-nesting.dxf", 355, "nested deeper than 16"},
    {"insert-bomb.dxf", 45, "more than 200000 copies of blocks"},
};

TEST(DxfReject, EachMalformedFileIsRefusedWithItsLine) {
    for (const Case& c : kCases) {
        VekHstReset();
        vekhost::DrawingExtras extras;
        vekhost::LoadReport report;
        vekhost::DxfError error;
        std::string path = BadFile(c.file);
        EXPECT_FALSE(vekhost::LoadDrawingFile(path, &extras, &report, &error)) << c.file;
        EXPECT_EQ(error.file, path);
        EXPECT_EQ(error.line, c.line) << c.file << ": " << error.message;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.file << ": " << error.message;
        // Nothing half loaded stays behind.
        EXPECT_EQ(VekHstListSegments(nullptr, 0), 0) << c.file;
    }
}

TEST(DxfReject, DirectoryAndMissingFileAreRefused) {
    vekhost::DrawingExtras extras;
    vekhost::LoadReport report;
    vekhost::DxfError error;
    std::string dir = std::string(TRELMOR_SOURCE_DIR) + "/tests/data/dxf/bad";
    EXPECT_FALSE(vekhost::LoadDrawingFile(dir, &extras, &report, &error));
    EXPECT_EQ(error.file, dir);
    EXPECT_NE(error.message.find("a directory"), std::string::npos) << error.message;
    EXPECT_FALSE(vekhost::LoadDrawingFile(dir + "/no-such.dxf", &extras, &report, &error));
    EXPECT_NE(error.message.find("no such file"), std::string::npos) << error.message;
}

// The program itself: "FILE:LINE: message" on standard error, exit status 1, no output file written,
// within a second and 100 MB each.
TEST(DxfReject, TheProgramRefusesEachFileQuicklyAndWritesNothing) {
    std::string dir = testsupport::FreshFolder("DxfRejectProgram");
    std::string out = dir + testsupport::kSeparator + "out.dxf";
    for (const Case& c : kCases) {
        std::string path = BadFile(c.file);
        proctest::Outcome o = proctest::Run(proctest::VekhostPath(), {"show", path, "-o", out, "--json", out + ".json"},
                                            dir + testsupport::kSeparator + "log.txt");
        EXPECT_EQ(o.status, 1) << c.file << ": " << o.output;
        std::string where = c.line > 0 ? ":" + std::to_string(c.line) + ": " : ": ";
        EXPECT_NE(o.output.find(std::string(c.file) + where), std::string::npos) << o.output;
        EXPECT_FALSE(std::filesystem::exists(out)) << c.file;
        EXPECT_FALSE(std::filesystem::exists(out + ".json")) << c.file;
#if !defined(_WIN32)
        // Under Wine a process start alone can take longer than this.
        EXPECT_LT(o.seconds, kSanitized ? 5.0 : 1.0) << c.file;
        if (!kSanitized) {
            EXPECT_LT(o.peakKilobytes, 100 * 1024) << c.file;
        }
#endif
    }
}

// Every drawing file of the tests (the fuzzer's seeds, the malformed files and the inputs the fuzzer once
// found faults with) is read or refused with a message; whatever is read is written and read back.
TEST(DxfReject, EveryDataFileIsReadOrRefusedAndWhatIsReadReadsBack) {
    namespace fs = std::filesystem;
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(TRELMOR_SOURCE_DIR) + "/tests/data/dxf")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".dxf") continue;
        ++files;
        std::string path = entry.path().string(), folder = entry.path().parent_path().filename().string();
        VekHstReset();
        vekhost::DrawingExtras extras;
        vekhost::LoadReport report;
        vekhost::DxfError error;
        bool loaded = vekhost::LoadDrawingFile(path, &extras, &report, &error);
        EXPECT_TRUE(loaded || folder != "seeds") << vekhost::ErrorText(error);
        EXPECT_TRUE(!loaded || folder != "bad") << path;
        if (!loaded) {
            EXPECT_FALSE(error.message.empty()) << path;
            continue;
        }
        // Unchanged, the file is written back byte for byte; written as a drawing of its own, it reads back
        // as the same figures.
        vekhost::WriteReport written;
        std::string text, why;
        ASSERT_TRUE(vekhost::DxfText(extras, &text, &written, &why)) << path << ": " << why;
        EXPECT_TRUE(text == extras.file.bytes) << path;
        ASSERT_TRUE(vekhost::DxfText(vekhost::DrawingExtras{}, &text, &written, &why)) << path << ": " << why;
        VekHstReset();
        vekhost::DxfFile again;
        vekhost::LoadReport reread;
        EXPECT_TRUE(vekhost::ParseDxf(text, path + " written", &again, &error) &&
                    vekhost::LoadDrawing(std::move(again), &extras, &reread, &error))
            << vekhost::ErrorText(error);
        EXPECT_EQ(reread.figures, report.figures) << path;
    }
    EXPECT_GE(files, 20u);
}

}  // namespace
