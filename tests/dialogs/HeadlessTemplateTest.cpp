// The resource script as the headless back end reads it, against the layout and run tables.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/Pickers.h"
#include "dialogs/TrelmorDlg.h"
#include "platform/DialogHeadless.h"
#include "settings/LineTypeRuns.h"
#include "tests/dialogs/DialogTables.h"

namespace {

using dialogtables::Expected;
using dialogtables::Kind;
namespace headless = platform::headless;

constexpr uint32_t kWsTabStop = 0x00010000;
// Has the same value as kDsModalFrame below. The bit means one thing in the style of an edit
// control and another in that of a dialog, so neither constant may be tested against the other's
// style.
constexpr uint32_t kEsAutoHScroll = 0x80;
constexpr uint32_t kDsModalFrame = 0x80;
// Made of two bits, so a non-zero test would accept half of it. ExpectFrame compares the whole
// mask instead.
constexpr uint32_t kWsCaption = 0x00C00000;
constexpr uint32_t kWsSysMenu = 0x00080000;

// What a control of the script must be to count as the kind the layout names.
::testing::AssertionResult IsKind(const headless::ControlTemplate& c, Kind kind) {
    uint32_t s = c.style;
    // Stays false for a kind that no case handles, so such a kind fails.
    bool ok = false;
    switch (kind) {
        case Kind::kCheckBox:
            ok = c.kind == headless::ControlKind::kCheckBox && (s & kWsTabStop);
            break;
        case Kind::kEdit:
            ok = c.kind == headless::ControlKind::kEdit && (s & headless::kWsBorder) && (s & kEsAutoHScroll);
            break;
        case Kind::kLabel:
            // Labels and colour swatches are the same kind of control in the script. Only the
            // styles separate them: a swatch has kSsNotify and the sunken edge, and a label must
            // not have kSsNotify.
            ok = c.kind == headless::ControlKind::kLabel && !(s & headless::kSsNotify);
            break;
        case Kind::kGroupBox:
            ok = c.kind == headless::ControlKind::kGroupBox;
            break;
        case Kind::kColourSwatch:
            ok = c.kind == headless::ControlKind::kLabel && (s & headless::kSsNotify) && (s & headless::kSsSunken);
            break;
        case Kind::kLineTypeSwatch:
            ok = c.kind == headless::ControlKind::kBitmap && (s & headless::kSsNotify) && (s & headless::kWsBorder);
            break;
        case Kind::kButton:
        case Kind::kDefaultButton:
            // The button type is a value within the masked bits, not a flag, hence the mask before
            // comparing. Both sides must agree: a default button listed as kButton gives true ==
            // false and fails, as does a plain one listed as kDefaultButton.
            ok = c.kind == headless::ControlKind::kPushButton &&
                 ((s & headless::kBsTypeMask) == headless::kBsDefPushButton) == (kind == Kind::kDefaultButton);
            break;
    }
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "control " << c.id << " (style 0x" << std::hex << s << ") is not of kind "
                                         << static_cast<int>(kind);
}

// Every expected control, and nothing else, in the script's template; controls without an id are matched
// in their order.
void ExpectTemplate(int templateId, const std::vector<Expected>& expected) {
    const headless::DialogTemplate* t = headless::FindDialogTemplate(headless::ModuleScript(), templateId);
    ASSERT_NE(t, nullptr) << templateId;
    // Equal counts, together with a match for each expected entry below, leave no room for an
    // extra control.
    ASSERT_EQ(t->controls.size(), expected.size()) << templateId;
    std::vector<const headless::ControlTemplate*> unnamed;
    for (const headless::ControlTemplate& c : t->controls)
        if (c.id == -1) unnamed.push_back(&c);
    // Advances only on entries without an id, so the second such entry in the table is held
    // against the second such control in the script, wherever the named ones stand between them.
    size_t nextUnnamed = 0;
    for (const Expected& e : expected) {
        const headless::ControlTemplate* c = nullptr;
        if (e.id == -1) {
            ASSERT_LT(nextUnnamed, unnamed.size());
            c = unnamed[nextUnnamed++];
        } else {
            for (const headless::ControlTemplate& k : t->controls) {
                if (k.id != e.id) continue;
                // The loop goes on after a match for this check: c is still null at the first hit,
                // and a second hit finds it set.
                ASSERT_EQ(c, nullptr) << "two controls with id " << e.id;
                c = &k;
            }
            ASSERT_NE(c, nullptr) << "no control " << e.id;
        }
        // Adds the id and text to every failure below, which would otherwise show bare numbers.
        SCOPED_TRACE("control " + std::to_string(e.id) + " \"" + e.text + "\"");
        EXPECT_TRUE(IsKind(*c, e.kind));
        EXPECT_EQ(c->x, e.x);
        EXPECT_EQ(c->y, e.y);
        EXPECT_EQ(c->cx, e.cx);
        EXPECT_EQ(c->cy, e.cy);
        EXPECT_EQ(c->text, e.text);
        // Holds for every kind: no control may start out disabled in the script.
        EXPECT_EQ(c->style & headless::kWsDisabled, 0u);
    }
}

void ExpectFrame(int templateId, int cx, int cy, const std::string& caption) {
    const headless::DialogTemplate* t = headless::FindDialogTemplate(headless::ModuleScript(), templateId);
    ASSERT_NE(t, nullptr);
    // Sizes here and in the tables are dialog units as written in the script, not pixels.
    EXPECT_EQ(t->cx, cx);
    EXPECT_EQ(t->cy, cy);
    EXPECT_EQ(t->caption, caption);
    EXPECT_EQ(t->fontFace, "MS Shell Dlg");
    EXPECT_EQ(t->fontPoints, 8);
    // All three styles must be present; other style bits are ignored.
    EXPECT_EQ(t->style & (kDsModalFrame | kWsCaption | kWsSysMenu), kDsModalFrame | kWsCaption | kWsSysMenu);
}

TEST(DialogTemplates, MainDialogHoldsEveryControlOfTheLayout) {
    ExpectFrame(TrelmorDlg::kTemplateId, 583, 457, "Trelmor");
    ExpectTemplate(TrelmorDlg::kTemplateId, dialogtables::MainTemplate());
}

TEST(DialogTemplates, PickersHoldTheirSwatchesAndTwoPlainButtons) {
    ExpectFrame(VkStColorDlg::kTemplateId, 212, 88, "Color Property");
    ExpectTemplate(VkStColorDlg::kTemplateId, dialogtables::ColourPickerTemplate());
    ExpectFrame(VkStLTypeDlg::kTemplateId, 212, 99, "Line Type Property");
    ExpectTemplate(VkStLTypeDlg::kTemplateId, dialogtables::LineTypePickerTemplate());
}

TEST(LineTypeImages, EachIsBlackWithItsPatternOnRowsElevenAndTwelve) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("LINETYPE" + std::to_string(n));
        // Images are numbered from 17046 for the first line type to 17055 for the tenth.
        platform::Bitmap bitmap = platform::Bitmap::FromModule(17045 + n);
        const headless::BitmapPixels* p = headless::PixelsOf(bitmap);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->width, 62);
        ASSERT_EQ(p->height, 23);
        const platform::Colour white = platform::MakeColour(255, 255, 255);
        const platform::Colour black = platform::MakeColour(0, 0, 0);
        // Filled while y is 11 and read when y is 12, so the rows must be visited from top to
        // bottom.
        std::vector<bool> row11(62);
        for (int y = 0; y < 23; ++y) {
            for (int x = 0; x < 62; ++x) {
                platform::Colour c = p->At(x, y);
                ASSERT_TRUE(c == white || c == black) << x << "," << y;
                if (y == 11) row11[x] = c == white;
                if (y == 12) {
                    ASSERT_EQ(c == white, row11[x]) << "rows 11 and 12 differ at " << x;
                } else if (y != 11) {
                    ASSERT_EQ(c, black) << x << "," << y;
                }
            }
        }
        // The run table counts from zero, so LINETYPE01 is entry 0.
        const linetype::LineTypeRuns& runs = linetype::kLineTypeRuns[n - 1];
        // The helper returns an empty string for a match, and any other text appears in the
        // failure message.
        EXPECT_EQ(dialogtables::CheckSampleRow(row11, runs.runs, runs.count), "");
    }
}

TEST(LineTypeImages, NamesSelectTheirImageAndAnyOtherNameTheFirst) {
    struct Case {
        const char* name;
        int bitmap;
    };
    // The number is added to 17045 whatever the case of the letters: LineType05 gives 17050. A
    // number past ten, an empty name or a foreign word gives the first image.
    const Case cases[] = {{"LINETYPE01", 17046}, {"LINETYPE07", 17052}, {"linetype10", 17055}, {"LineType05", 17050},
                          {"LINETYPE11", 17046}, {"", 17046},           {"DASHED", 17046}};
    for (const Case& c : cases) EXPECT_EQ(LineTypeBitmapId(c.name), c.bitmap) << c.name;
    // The fallback belongs to the name lookup alone. Loading by an id without an image, such as
    // the one just below the first, gives an empty bitmap.
    EXPECT_TRUE(platform::Bitmap::FromModule(17045).IsEmpty());
    EXPECT_TRUE(platform::Bitmap::FromModule(12000).IsEmpty());
}

TEST(ResourceScript, RefusesWhatItCannotReadWithTheLine) {
    struct Case {
        const char* script;
        const char* line;
    };
    const Case cases[] = {
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\\n\", 5, 0, 0, 1, 1\nEND\n", "line 3"},
        {"1 DIALOGEX 0, 0, 10, 10\nSTYLE WS_POPUP | WS_UNKNOWN\nBEGIN\nEND\n", "line 2"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"open, 5, 0, 0, 1, 1\nEND\n", "line 3"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  COMBOBOX 5, 0, 0, 1, 1\nEND\n", "line 3"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  CONTROL \"\", 5, \"ListBox\", 0, 0, 0, 1, 1\nEND\n", "line 3"},
        {"1 DIALOGEX 0, 0, 10\nBEGIN\nEND\n", "line 2"},
        {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  EDITTEXT 5, 0, 0, 1, 1\n", "line 4"},
        {"1 ICON \"x.ico\"\n", "line 1"},
    };
    for (const Case& c : cases) {
        headless::ResourceScript script;
        std::string error;
        EXPECT_FALSE(headless::ParseResourceScript(c.script, &script, &error)) << c.script;
        // Only the line has to appear in the message, so its wording is free to change.
        EXPECT_NE(error.find(c.line), std::string::npos) << c.script << " -> " << error;
    }
}

TEST(ResourceScript, ReadsQuotesCommentsStylesAndDefaults) {
    // Each line exercises one reading rule: the include line is passed over, a block comment may
    // span lines, a doubled quote stands for one quote, and styles may be names or numbers.
    const char* text =
        "#include <windows.h>\n"
        "/* a comment\n over two lines */\n"
        "7 DIALOGEX 0, 0, 40, 20 // trailing comment\n"
        "STYLE WS_POPUP | 0x80\n"
        "CAPTION \"Say \"\"hi\"\"\"\n"
        "BEGIN\n"
        "  AUTOCHECKBOX \"\", 3, 1, 2, 8, 10, NOT WS_TABSTOP | WS_DISABLED\n"
        "  DEFPUSHBUTTON \"OK\", IDOK, 1, 1, 5, 5\n"
        "END\n"
        "9 BITMAP \"a.bmp\"\n";
    headless::ResourceScript script;
    std::string error;
    ASSERT_TRUE(headless::ParseResourceScript(text, &script, &error)) << error;
    ASSERT_EQ(script.dialogs.size(), 1u);
    const headless::DialogTemplate& d = script.dialogs[0];
    EXPECT_EQ(d.id, 7);
    EXPECT_EQ(d.caption, "Say \"hi\"");
    // WS_POPUP is 0x80000000, joined with the literal 0x80 from the script.
    EXPECT_EQ(d.style, 0x80000080u);
    ASSERT_EQ(d.controls.size(), 2u);
    EXPECT_EQ(d.controls[0].kind, headless::ControlKind::kCheckBox);
    // A check box has the tab stop by default and NOT takes it away. NOT reaches only the name
    // right after it, so WS_DISABLED is still set.
    EXPECT_EQ(d.controls[0].style & kWsTabStop, 0u);
    EXPECT_NE(d.controls[0].style & headless::kWsDisabled, 0u);
    // IDOK is read as its number, 1.
    EXPECT_EQ(d.controls[1].id, 1);
    // The button names no styles, so its tab stop comes from the defaults of its kind.
    EXPECT_NE(d.controls[1].style & kWsTabStop, 0u);
    ASSERT_EQ(script.bitmaps.size(), 1u);
    EXPECT_EQ(script.bitmaps[0].id, 9);
    EXPECT_EQ(script.bitmaps[0].file, "a.bmp");
}

}  // namespace
