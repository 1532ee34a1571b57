// A fresh host root folder with its vek_ap folder for the hole tests, and raw file access.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/RootFolder.h"
#include "operations/HoleMaster.h"
#include "settings/Settings.h"
#include "tests/support/TempFolder.h"
#include "veklib/VekHost.h"

namespace holetest {

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The test's own name, fit for a folder name.
inline std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return name;
}

// Each test starts with an empty drawing, default settings record, an empty list and a root folder
// that holds an empty vek_ap folder.
class HoleFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        VekHstReset();
        gSettings = Settings{};
        gHoleMaster = HoleMaster{};
        root_ = testsupport::FreshFolder(CurrentTestName());
        gRootFolder = root_;
        std::filesystem::create_directory(DataFolder());
    }
    void TearDown() override {
        VekHstClearFaults();
        gRootFolder.clear();
    }
    std::string DataFolder() const { return root_ + testsupport::kSeparator + "vek_ap"; }
    // Built here on its own, so a wrong path in the plug-in shows as a missing file.
    std::string MasterFile(int n) const {
        return DataFolder() + testsupport::kSeparator + "TrelmorHolePI" + std::to_string(n) + ".txt";
    }

    std::string root_;
};

}  // namespace holetest
