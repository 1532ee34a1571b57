// Pictures of the headless dialogs: swatches, frames and images come out where the dialog has them.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/Pickers.h"
#include "dialogs/TrelmorDlg.h"
#include "dialogs/tools/picture/DialogPicture.h"
#include "tests/dialogs/DialogFixture.h"

namespace {

namespace headless = platform::headless;
using platform::CDialog;
using Pictures = HeadlessDialogTest;

// A picture read back, its pixels by client coordinates of the dialog.
class Picture {
public:
    // Cairo returns an error surface, not null, when the file cannot be read. That is why Ok()
    // asks for the status and the destructor can release the surface in either case.
    explicit Picture(const std::string& path) : mSurface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Picture() { cairo_surface_destroy(mSurface); }
    bool Ok() const { return cairo_surface_status(mSurface) == CAIRO_STATUS_SUCCESS; }
    platform::Colour At(int clientX, int clientY) const {
        const unsigned char* data = cairo_image_surface_get_data(mSurface);
        int stride = cairo_image_surface_get_stride(mSurface);
        // Shifts client coordinates by the margins of the drawn window, then steps by whole rows
        // of stride bytes and four bytes per pixel. The bytes lie in the order blue, green, red,
        // so red is p[2]. The point must fall inside the picture.
        const unsigned char* p =
            data + (clientY + dialogpicture::kClientTop) * stride + (clientX + dialogpicture::kClientLeft) * 4;
        return platform::MakeColour(p[2], p[1], p[0]);
    }

private:
    // Owned by this object. Pass a Picture by pointer or reference, as a copy would release the
    // same surface twice.
    cairo_surface_t* mSurface;
};

std::string Folder() {
    std::string folder = std::string(TRELMOR_BUILD_DIR) + "/dialog-pictures";
    // Does nothing when the folder exists, so every drawing can call it.
    std::filesystem::create_directories(folder);
    return folder;
}

// Draws the open dialog into the build folder and reads the picture back.
std::unique_ptr<Picture> Draw(CDialog& d, const std::string& name) {
    std::string path = Folder() + "/" + name + ".png";
    std::string error;
    EXPECT_TRUE(dialogpicture::WriteDialogPicture(d, path, &error)) << error;
    auto picture = std::make_unique<Picture>(path);
    EXPECT_TRUE(picture->Ok()) << path;
    return picture;
}

platform::Colour CentreOf(const Picture& p, CDialog& d, int id) {
    platform::Rect r = d.ControlWindowRect(id);
    return p.At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(Pictures, EachDialogIsDrawnWithItsSwatchesFramesAndImages) {
    // The settings have to be in place before the dialog opens, since its swatches are checked
    // against them.
    SetReg("mColor1", "MAINCOLOR03");
    SetReg("mLType1", "LINETYPE01");
    TrelmorDlg dialog;
    // Three sessions are queued for one DoModal and used in the order the dialogs open. This one
    // stays open while its clicks on 12011 and 12012 bring up the colour and line-type pickers,
    // which take the second and third.
    headless::QueueUserSession([&](CDialog& d) {
        auto p = Draw(d, "TrelmorDlg");
        EXPECT_EQ(CentreOf(*p, d, 12011), platform::MakeColour(60, 255, 80));
        platform::Rect image = d.ControlWindowRect(12012);
        // The 2 skips the edge of the control. Row 11 of the image carries the line and is white
        // at column 30, while row 5 lies above it and is black.
        EXPECT_EQ(p->At(image.left + 2 + 30, image.top + 2 + 11), platform::MakeColour(255, 255, 255));
        EXPECT_EQ(p->At(image.left + 2 + 30, image.top + 2 + 5), platform::MakeColour(0, 0, 0));
        headless::Click(d, 12011);
        headless::Click(d, 12012);
        headless::Click(d, platform::kIdCancel);
    });
    headless::QueueUserSession([&](CDialog& d) {
        auto p = Draw(d, "VkStColorDlg");
        EXPECT_EQ(CentreOf(*p, d, 17037), platform::MakeColour(255, 128, 128));
        platform::Rect frame = platform::Inflated(d.ControlWindowRect(17033), 3);  // MAINCOLOR03 is selected
        EXPECT_EQ(p->At((frame.left + frame.right) / 2, frame.top), platform::MakeColour(255, 0, 0));
        headless::Click(d, platform::kIdCancel);
    });
    headless::QueueUserSession([&](CDialog& d) {
        auto p = Draw(d, "VkStLTypeDlg");
        platform::Rect dots = d.ControlWindowRect(17078);  // LINETYPE02: 3 on, 2 off from column 2
        // Column 2 begins the first dash, which covers columns 2 to 4, so column 5 is the first of
        // the gap and must be black.
        EXPECT_EQ(p->At(dots.left + 2 + 2, dots.top + 2 + 12), platform::MakeColour(255, 255, 255));
        EXPECT_EQ(p->At(dots.left + 2 + 5, dots.top + 2 + 12), platform::MakeColour(0, 0, 0));
        headless::Click(d, platform::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
}

}  // namespace
