// The colour and line-type pickers and the swatches on the headless back end.
#include <gtest/gtest.h>

#include "dialogs/Pickers.h"
#include "dialogs/Swatches.h"
#include "tests/dialogs/DialogFixture.h"

namespace {

namespace headless = platform::headless;
using platform::CDialog;
using Op = headless::RecordingContext::Op;
using OpKind = headless::RecordingContext::OpKind;
using Pickers = HeadlessDialogTest;

// The picker marks the selected swatch with a red frame and removes an older mark by drawing a
// white frame in the same place, so the tests tell the two apart by colour.
constexpr platform::Colour kRed = platform::MakeColour(255, 0, 0);
constexpr platform::Colour kWhite = platform::MakeColour(255, 255, 255);

// Records one repaint over the client rectangle of the open window. The ops come back in drawing
// order, which the tests use to tell the erasing frame from the one drawn after it.
std::vector<Op> Paint(CDialog& picker) {
    headless::RecordingContext dc(picker.Window()->client);
    headless::PaintDialog(picker, dc);
    return dc.ops;
}

// A two-pixel hollow frame three pixels outside a control.
::testing::AssertionResult IsFrame(const Op& op, CDialog& picker, int id, platform::Colour colour) {
    platform::Rect want = platform::Inflated(picker.ControlWindowRect(id), 3);
    // The rectangle must match exactly, so a frame of the right colour around a neighbouring
    // swatch fails, and so does a filled shape or a pen of another width.
    if (op.kind == OpKind::kOutline && op.penWidth == 2 && op.colour == colour && op.rect == want)
        return ::testing::AssertionSuccess();
    // The id is streamed before std::hex takes effect, so it prints in decimal and the colour in
    // hexadecimal.
    return ::testing::AssertionFailure() << "not a frame around " << id << " in colour " << std::hex << colour;
}

TEST_F(Pickers, ATableColourOpensWithOneRedFrameAroundItsSwatch) {
    VkStColorDlg picker(nullptr);
    picker.Preselect("MAINCOLOR01");
    // The session has to be queued before DoModal, which runs it against the open dialog. It
    // captures locals by reference, which works because DoModal returns before they go out of
    // scope, and its last click closes the dialog.
    headless::QueueUserSession([&](CDialog& d) {
        std::vector<Op> ops = Paint(d);
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_TRUE(IsFrame(ops[0], d, 17015, kRed));
        headless::Click(d, platform::kIdCancel);
    });
    EXPECT_EQ(picker.DoModal(), platform::kIdCancel);
}

TEST_F(Pickers, AnotherColourFirstPaintsOverTheFirstSwatchsFrameThenFramesItsOwnInRed) {
    VkStColorDlg picker(nullptr);
    picker.Preselect("MAINCOLOR07");
    // Preselecting a different name moves the initial one into mPrevName, and that is what makes
    // the very first paint start with a white frame.
    EXPECT_EQ(picker.mPrevName, "MAINCOLOR01");
    headless::QueueUserSession([&](CDialog& d) {
        std::vector<Op> ops = Paint(d);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_TRUE(IsFrame(ops[0], d, 17015, kWhite));
        // The first swatch has an id of its own, and the others run on from 17032 for MAINCOLOR02,
        // so MAINCOLOR07 is 17032 + 5 = 17037.
        EXPECT_TRUE(IsFrame(ops[1], d, 17037, kRed));
        headless::Click(d, platform::kIdCancel);
    });
    picker.DoModal();
}

TEST_F(Pickers, ClickingTheSelectedSwatchRepaintsNothingAndAnotherMovesTheFrame) {
    VkStColorDlg picker(nullptr);
    picker.Preselect("MAINCOLOR07");
    headless::QueueUserSession([&](CDialog& d) {
        // The opening paint comes first so that a later needsPaint can only stem from a click.
        Paint(d);
        headless::Click(d, 17037);
        EXPECT_EQ(d.Window()->invalidations, 0);
        EXPECT_FALSE(d.Window()->needsPaint);
        // A click on the selected swatch must not shift the names: if it did, the previous name
        // would become MAINCOLOR07 and the next paint would erase the frame it had just to draw.
        EXPECT_EQ(picker.mPrevName, "MAINCOLOR01");

        headless::Click(d, 17041);  // MAINCOLOR11
        EXPECT_EQ(d.Window()->invalidations, 1);
        EXPECT_TRUE(d.Window()->needsPaint);
        std::vector<Op> ops = Paint(d);
        ASSERT_EQ(ops.size(), 2u);
        // The white frame now goes around 17037, the swatch left by the last click, and no longer
        // around the first swatch as in the opening paint.
        EXPECT_TRUE(IsFrame(ops[0], d, 17037, kWhite));
        EXPECT_TRUE(IsFrame(ops[1], d, 17041, kRed));
        headless::Click(d, platform::kIdOk);
    });
    EXPECT_EQ(picker.DoModal(), platform::kIdOk);
    EXPECT_EQ(picker.mSelName, "MAINCOLOR11");
}

TEST_F(Pickers, ADoubleClickSelectsAndConfirmsInOneGesture) {
    VkStColorDlg colour(nullptr);
    // Nothing is preselected and OK is not clicked, so both the name and the kIdOk result must
    // come from the double click. For colours 17040 is 17032 + 8, hence MAINCOLOR10.
    headless::QueueUserSession([&](CDialog& d) { headless::DoubleClick(d, 17040); });
    EXPECT_EQ(colour.DoModal(), platform::kIdOk);
    EXPECT_EQ(colour.mSelName, "MAINCOLOR10");

    VkStLTypeDlg lineType(nullptr);
    // Line types after the first run on from 17078 for LINETYPE02, so 17084 is six further,
    // LINETYPE08.
    headless::QueueUserSession([&](CDialog& d) { headless::DoubleClick(d, 17084); });
    EXPECT_EQ(lineType.DoModal(), platform::kIdOk);
    EXPECT_EQ(lineType.mSelName, "LINETYPE08");
}

TEST_F(Pickers, EnterAndSpaceConfirmWhateverHasTheFocusAndEscCancels) {
    struct Case {
        uint64_t key;
        int result;
    };
    for (Case c : {Case{platform::kKeyEnter, platform::kIdOk}, Case{platform::kKeySpace, platform::kIdOk},
                   Case{platform::kKeyEscape, platform::kIdCancel}}) {
        VkStColorDlg picker(nullptr);
        picker.Preselect("MAINCOLOR03");
        headless::QueueUserSession([&](CDialog& d) {
            // With the focus on Cancel, a kIdOk result for Enter or Space shows that the picker
            // acts on the key itself and does not leave it to the focused button.
            headless::Focus(d, platform::kIdCancel);
            headless::PressKey(d, c.key);
            // Checked inside the session to show that the key alone ended the dialog. There is no
            // closing click after it.
            EXPECT_TRUE(d.Window()->ended) << c.key;
        });
        EXPECT_EQ(picker.DoModal(), c.result) << "key " << c.key;
        EXPECT_EQ(picker.mSelName, "MAINCOLOR03");
    }
}

TEST_F(Pickers, ConfirmingWithoutAClickReturnsThePreselectedNameUnchanged) {
    struct Case {
        const char* current;
        const char* returned;
        // Zero stands for no red frame at all.
        int framedSwatch;
    };
    // The framed swatch and the returned name are independent. PURPLE belongs to no swatch, so the
    // first one is framed, yet PURPLE itself comes back. Lookup ignores case: maincolor09 finds
    // 17032 + 7 = 17039 and keeps its lower case on return.
    const Case cases[] = {
        {"PURPLE", "PURPLE", 17015},
        {"maincolor09", "maincolor09", 17039},
        {"maincolor01", "MAINCOLOR01", 17015},  // equal to the initial name: the picker keeps its own spelling
        {"", "", 0},
    };
    for (const Case& c : cases) {
        VkStColorDlg picker(nullptr);
        picker.Preselect(c.current);
        headless::QueueUserSession([&](CDialog& d) {
            std::vector<Op> ops = Paint(d);
            if (c.framedSwatch) {
                ASSERT_FALSE(ops.empty());
                // The red frame is the last op whether or not a white one precedes it, so the same
                // check serves every named case.
                EXPECT_TRUE(IsFrame(ops.back(), d, c.framedSwatch, kRed)) << c.current;
            } else {
                EXPECT_EQ(ops.size(), 1u) << "an empty selection has no red frame";
            }
            headless::Click(d, platform::kIdOk);
        });
        EXPECT_EQ(picker.DoModal(), platform::kIdOk);
        EXPECT_EQ(picker.mSelName, c.returned) << c.current;
    }
}

TEST_F(Pickers, NamesMapToTheirSwatchesAndOtherNamesToTheFirst) {
    struct Case {
        const char* name;
        int colourId;
        int lineTypeId;
    };
    // Each name goes through both lookups, and a name of the other family counts as unknown and
    // yields the first swatch. The number decides within the family: maincolor16 gives 17032 + 14
    // = 17046, linetype10 gives 17078 + 8 = 17086, and MAINCOLOR17 is past the end.
    const Case cases[] = {{"MAINCOLOR01", 17015, 17016},
                          {"MAINCOLOR02", 17032, 17016},
                          {"maincolor16", 17046, 17016},
                          {"LINETYPE02", 17015, 17078},
                          {"linetype10", 17015, 17086},
                          {"MAINCOLOR17", 17015, 17016},
                          {"", 17015, 17016}};
    for (const Case& c : cases) {
        EXPECT_EQ(VkStColorDlg::ColorNameToId(c.name), c.colourId) << c.name;
        EXPECT_EQ(VkStLTypeDlg::LineTypeNameToId(c.name), c.lineTypeId) << c.name;
    }
}

TEST_F(Pickers, ColourSwatchesPaintTheirOwnColours) {
    VkStColorDlg picker(nullptr);
    headless::QueueUserSession([&](CDialog& d) {
        ColorTable table = BuildColorTable();
        for (int i = 0; i < kColourSwatchCount; ++i) {
            int id = kColourSwatchIds[i];
            // The swatch is painted into a rectangle chosen here, and its single fill must cover
            // exactly that rectangle.
            headless::RecordingContext dc(platform::Rect{0, 0, 28, 27});
            ASSERT_TRUE(headless::PaintControl(d, id, dc)) << id;
            ASSERT_EQ(dc.ops.size(), 1u);
            EXPECT_EQ(dc.ops[0].kind, OpKind::kFill);
            EXPECT_EQ(dc.ops[0].rect, dc.ClientRect());
            // Swatches count from zero but their colours start at entry 1 of the table, so swatch
            // 0 takes entry 1. The name check below holds the same shift in place: i = 8 gives
            // MAINCOLOR09 and i = 9 gives MAINCOLOR10, where the padding zero stops.
            EXPECT_EQ(dc.ops[0].colour, PackedColor(table.entries[i + 1])) << id;
            EXPECT_EQ(table.entries[i + 1].name, "MAINCOLOR" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1));
        }
        headless::Click(d, platform::kIdCancel);
    });
    picker.DoModal();
}

TEST_F(Pickers, TheLineTypePickerShowsEveryImageAtItsRealSize) {
    VkStLTypeDlg picker(nullptr);
    picker.Preselect("LINETYPE06");
    headless::QueueUserSession([&](CDialog& d) {
        for (int i = 0; i < kLineTypeSwatchCount; ++i) {
            const headless::Control* c = headless::FindControl(d, kLineTypeSwatchIds[i]);
            ASSERT_NE(c, nullptr);
            platform::Bitmap want = platform::Bitmap::FromModule(kLineTypeBitmapFirst + i);
            ASSERT_NE(c->image, nullptr);
            // Compares pixel contents, so swatch i must show image kLineTypeBitmapFirst + i,
            // whichever bitmap object holds it.
            EXPECT_EQ(headless::PixelsOf(c->image)->pixels, headless::PixelsOf(want)->pixels) << i;
            EXPECT_EQ(c->rect.Width(), 62 + 4);  // the image in the two-pixel edge of a bordered control
            EXPECT_EQ(c->rect.Height(), 23 + 4);
        }
        std::vector<Op> ops = Paint(d);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_TRUE(IsFrame(ops[0], d, 17016, kWhite));
        EXPECT_TRUE(IsFrame(ops[1], d, 17082, kRed));
        headless::Click(d, 17083);
        headless::Click(d, platform::kIdOk);
    });
    EXPECT_EQ(picker.DoModal(), platform::kIdOk);
    EXPECT_EQ(picker.mSelName, "LINETYPE07");
}

TEST_F(Pickers, WithNobodyToShowItToAPickerIsNotShown) {
    VkStColorDlg picker(nullptr);
    // No session is queued, so DoModal fails at once and does not wait for input. The name stays
    // at the value the picker was constructed with.
    EXPECT_EQ(picker.DoModal(), platform::kModalFailed);
    EXPECT_EQ(picker.mSelName, "MAINCOLOR01");
}

}  // namespace
