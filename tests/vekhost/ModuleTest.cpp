// The host program loads a plug-in module by path, calls Startup and drives the command.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/Platform.h"
#include "tests/support/TempFolder.h"
#include "vekhost/Demo.h"
#include "vekhost/Module.h"
#include "vekhost/Picture.h"
#include "veklib/Build.h"

namespace {

// Loads a plug-in library that sits beside the test program, runs its command on the demo drawing
// and checks what it picked, made and reported. LoadPlugin runs the module's startup, which
// registers the command that RunCommand then drives, so the load has to come first. Drawing,
// registrations and messages are held by the host for the whole process, and the tests clear them
// with VekHstReset before building on them. A last test, built where Cairo is available, writes
// the same demo as pictures.
std::string TestModulePath() {
    std::string exe = platform::ExecutablePath();
    return exe.substr(0, exe.rfind(platform::kPathSeparator) + 1) + TEST_PLUGIN_MODULE;
}

TEST(Module, LoadsTheModuleAndRunsTheCommand) {
    VekHstReset();
    std::vector<int32_t> demo = vekhost::BuildDemoDrawing();
    vekhost::LoadedModule module;
    std::string error;
    ASSERT_TRUE(vekhost::LoadPlugin(TestModulePath(), &module, &error)) << error;
    EXPECT_EQ(module.startupResult, 0);
    vekhost::CommandRun run;
    ASSERT_TRUE(vekhost::RunCommand(&run, &error)) << error;
    // The demo's closed figures on layer 6 are picked; the one on layer 7 the module switched off, and
    // the open polyline, are not.
    EXPECT_EQ(run.picked, (std::vector<int32_t>{demo[0], demo[1], demo[2]}));
    ASSERT_EQ(run.made.size(), 3u);
    for (int32_t seg : run.made) {
        EXPECT_EQ(VekSgmGetLayer(seg), 9);
        EXPECT_TRUE(VekFigIsClosed(seg));
    }
    EXPECT_EQ(run.executeResult, 0);
    EXPECT_EQ(VekHstRedrawCount(), 1);  // the end callback ran
    // Stops the test here when there is no message, since the next line would otherwise ask for
    // index -1.
    ASSERT_GE(VekHstMessageCount(), 1);
    EXPECT_STREQ(VekHstMessageText(VekHstMessageCount() - 1), "made squares");
    vekhost::UnloadPlugin(&module);
}

TEST(Module, MissingModuleOrStartupIsReported) {
    vekhost::LoadedModule module;
    std::string error;
    EXPECT_FALSE(vekhost::LoadPlugin(TestModulePath() + ".missing", &module, &error));
    EXPECT_NE(error.find(".missing"), std::string::npos);
    VekHstReset();
    vekhost::CommandRun run;
    EXPECT_FALSE(vekhost::RunCommand(&run, &error));  // nothing registered after the reset
}

TEST(Module, RefusedRegistrationFailsStartup) {
    VekHstReset();
    // Set before the load, because startup has already run by the time LoadPlugin returns. The
    // load itself still succeeds; the refusal shows only in startupResult.
    VekHstSetRegistrationRefused(1);
    vekhost::LoadedModule module;
    std::string error;
    ASSERT_TRUE(vekhost::LoadPlugin(TestModulePath(), &module, &error)) << error;
    EXPECT_EQ(module.startupResult, -1);
    VekHstSetRegistrationRefused(0);
    vekhost::UnloadPlugin(&module);
}

#if defined(TRELMOR_HAVE_CAIRO)
TEST(Picture, WritesPngAndSvgOfTheDemo) {
    VekHstReset();
    vekhost::BuildDemoDrawing();
    std::string dir = testsupport::FreshFolder("PictureDemo");
    std::string error;
    vekhost::PictureOptions o;
    ASSERT_TRUE(vekhost::WritePng(dir + "/demo.png", o, &error)) << error;
    ASSERT_TRUE(vekhost::WriteSvg(dir + "/demo.svg", o, &error)) << error;
    std::ifstream png(dir + "/demo.png", std::ios::binary);
    char sig[8] = {};
    png.read(sig, 8);
    // A PNG file starts with a non-ASCII byte followed by the letters PNG, so the comparison skips
    // the first byte.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::ifstream svg(dir + "/demo.svg");
    std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_FALSE(vekhost::WritePng(dir + "/no/such/folder/x.png", o, &error));
}
#endif

}  // namespace
