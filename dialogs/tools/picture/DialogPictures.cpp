// dialog-pictures FOLDER: a picture of each settings dialog as opened on a fresh registry of its own.
//
// TrelmorDlg.png, then the pickers of row 1 opened from it, VkStColorDlg.png and VkStLTypeDlg.png; the
// registry is FOLDER/registry.
#include <cstdio>
#include <filesystem>
#include <string>

#include "dialogs/TrelmorDlg.h"
#include "dialogs/tools/picture/DialogPicture.h"
#include "platform/DialogHeadless.h"
#include "platform/Registry.h"

namespace {

bool gOk = true;

void Picture(platform::CDialog& dialog, const std::string& path) {
    std::string error;
    if (dialogpicture::WriteDialogPicture(dialog, path, &error)) {
        std::printf("%s\n", path.c_str());
    } else {
        std::fprintf(stderr, "dialog-pictures: %s\n", error.c_str());
        gOk = false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog-pictures FOLDER\n");
        return 2;
    }
    namespace headless = platform::headless;
    const std::string folder = argv[1];
    std::error_code ec;
    std::filesystem::remove_all(folder + "/registry", ec);
    std::filesystem::create_directories(folder + "/registry", ec);
    platform::SetRegistryFolder(folder + "/registry");

    headless::QueueUserSession([&](platform::CDialog& main) {
        Picture(main, folder + "/TrelmorDlg.png");
        headless::Click(main, 12011);  // row 1's colour swatch
        headless::Click(main, 12012);  // row 1's line-type swatch
        headless::Click(main, platform::kIdCancel);
    });
    headless::QueueUserSession([&](platform::CDialog& picker) {
        Picture(picker, folder + "/VkStColorDlg.png");
        headless::Click(picker, platform::kIdCancel);
    });
    headless::QueueUserSession([&](platform::CDialog& picker) {
        Picture(picker, folder + "/VkStLTypeDlg.png");
        headless::Click(picker, platform::kIdCancel);
    });
    TrelmorDlg dialog;
    if (dialog.DoModal() == platform::kModalFailed) {
        std::fprintf(stderr, "dialog-pictures: the main dialog could not be opened\n");
        return 1;
    }
    return gOk ? 0 : 1;
}
