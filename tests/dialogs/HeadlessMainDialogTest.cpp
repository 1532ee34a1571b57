// The main settings dialog on the headless back end.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "dialogs/Pickers.h"
#include "dialogs/TrelmorDlg.h"
#include "tests/dialogs/DialogFixture.h"
#include "tests/dialogs/DialogTables.h"

namespace {

namespace headless = platform::headless;
using platform::CDialog;
using MainDialog = HeadlessDialogTest;

// What the dialog opens with when a value is missing: the settings' default, except mOffset23.
std::string OpeningDefault(const std::string& name) {
    // Tested before the lookup, so this text wins over the default in the table. It is also what
    // the registry must hold after the dialog has opened.
    if (name == "mOffset23") return "4";
    const SettingValue* v = FindSettingValue(name);
    // An unknown name gives a text that no setting is expected to hold, so a misspelt name shows
    // up in the failure message instead of ending in a null pointer.
    return v ? v->defaultText : "<no such value>";
}

// Gives 0 for a row without swatches; the callers pass rows from the swatch list.
int ColourSwatchOf(int row) {
    for (const dialogtables::RowSwatches& s : dialogtables::Swatches())
        if (s.row == row) return s.colour;
    return 0;
}

int LineTypeSwatchOf(int row) {
    for (const dialogtables::RowSwatches& s : dialogtables::Swatches())
        if (s.row == row) return s.lineType;
    return 0;
}

bool IsEnabled(CDialog& d, int id) {
    const headless::Control* c = headless::FindControl(d, id);
    // A control that is not found is recorded as a failure here and also returns false, so a test
    // expecting a disabled control cannot pass silently on a wrong id.
    EXPECT_NE(c, nullptr) << id;
    return c && c->enabled;
}

// The one colour a self-painting swatch fills itself with.
platform::Colour PaintedColour(CDialog& d, int id) {
    const headless::Control* c = headless::FindControl(d, id);
    EXPECT_NE(c, nullptr) << id;
    if (!c) return 0;
    // The swatch paints into a recorder whose client area starts at 0,0 and is 2 smaller each way
    // than the control's rectangle. The single fill has to cover that area exactly.
    headless::RecordingContext dc(platform::Rect{0, 0, c->rect.Width() - 2, c->rect.Height() - 2});
    EXPECT_TRUE(headless::PaintControl(d, id, dc)) << id;
    EXPECT_EQ(dc.ops.size(), 1u) << id;
    // EXPECT_EQ records a mismatch but lets the function go on, so the element access below needs
    // its own guard.
    if (dc.ops.size() != 1) return 0;
    EXPECT_EQ(dc.ops[0].kind, headless::RecordingContext::OpKind::kFill);
    EXPECT_EQ(dc.ops[0].rect, dc.ClientRect());
    return dc.ops[0].colour;
}

platform::Colour TableColour(const std::string& name) {
    ColorTable t = BuildColorTable();
    int i = FindColor(t, name);
    // Uses entry 1 for a name the table lacks, the first colour. MAINCOLOR12 (0, 0, 255) packs to
    // 255 * 65536 = 16711680.
    return PackedColor(t.entries[i > 0 ? i : 1]);
}

// Whether a control shows exactly the pixels of a bitmap resource.
::testing::AssertionResult ShowsBitmap(CDialog& d, int id, int bitmapId) {
    // Returns a result with a message, not a bool, so that the failure says which step went wrong:
    // no image, no such resource, or different pixels.
    const headless::Control* c = headless::FindControl(d, id);
    if (!c || !c->image) return ::testing::AssertionFailure() << "control " << id << " shows no image";
    platform::Bitmap want = platform::Bitmap::FromModule(bitmapId);
    if (want.IsEmpty()) return ::testing::AssertionFailure() << "no bitmap " << bitmapId;
    // Compares the pixel contents, since the wanted bitmap is loaded separately and is a different
    // object from the one the control shows.
    if (headless::PixelsOf(c->image)->pixels != headless::PixelsOf(want)->pixels)
        return ::testing::AssertionFailure() << "control " << id << " does not show bitmap " << bitmapId;
    return ::testing::AssertionSuccess();
}

// Casting to a reference throws when the dialog is not a swatch picker, so a wrong dialog in the
// queue stops the test at this point.
SwatchPicker& AsPicker(CDialog& d) { return dynamic_cast<SwatchPicker&>(d); }

// Opens on an empty hive, compares every field and swatch with its default, and cancels. The
// registry must then hold all the defaults, so filling in missing values does not depend on OK.
TEST_F(MainDialog, OpeningShowsAndWritesTheDefaultsEvenWhenCancelled) {
    TrelmorDlg dialog;
    // The queued user acts while DoModal runs. Tests that open a picker queue a second user after
    // this one, and the users are taken in the order in which the dialogs open.
    headless::QueueUserSession([&](CDialog& d) {
        for (const dialogtables::FieldControl& f : dialogtables::FieldControls()) {
            const headless::Control* c = headless::FindControl(d, f.id);
            // Leaves the lambda, not the test, when a control is missing; the Cancel click at its
            // end is then not reached.
            ASSERT_NE(c, nullptr) << f.name;
            if (c->source->kind == headless::ControlKind::kCheckBox) {
                EXPECT_EQ(c->checked, OpeningDefault(f.name) == "1") << f.name;
            } else {
                EXPECT_EQ(c->text, OpeningDefault(f.name)) << f.name;
            }
        }
        for (const dialogtables::RowSwatches& s : dialogtables::Swatches()) {
            std::string n = std::to_string(s.row);
            EXPECT_EQ(PaintedColour(d, s.colour), TableColour(OpeningDefault("mColor" + n))) << s.row;
            EXPECT_TRUE(ShowsBitmap(d, s.lineType, LineTypeBitmapId(OpeningDefault("mLType" + n))));
        }
        headless::Click(d, platform::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
    // mOffset23 is included with its special text "4", which the next line states outright,
    // without the helper that both sides would otherwise share.
    for (const SettingValue& v : kSettingValues) EXPECT_EQ(Reg(v.name), OpeningDefault(v.name)) << v.name;
    EXPECT_EQ(Reg("mOffset23"), "4");
    // The names without the leading m are separate values that a confirmed pick writes. No pick
    // was made here, so they must not exist.
    EXPECT_EQ(Reg("Color1"), "<missing>");
    EXPECT_EQ(Reg("LType1"), "<missing>");
}

TEST_F(MainDialog, OnlyTheTextOneTicksAFlagAndEveryOtherFlagIsSavedAsZero) {
    struct Case {
        const char* name;
        const char* stored;
        bool ticked;
        const char* saved;
    };
    // "01" would pass if the text were read as a number, and " 1" or "1 " if blanks were trimmed;
    // all three must read as off. The last two cases prove that a plain "1" still ticks the box.
    const Case cases[] = {
        {"mIsLayer", "0", false, "0"},          {"mIsCheck1", "01", false, "0"},    {"mIsCheck2", " 1", false, "0"},
        {"mIsCornerConv3", "true", false, "0"}, {"mIsCheckJoin21", "", false, "0"}, {"mIsCheck4", "1 ", false, "0"},
        {"mIsChamferConv5", "1", true, "1"},    {"mIsCheck12", "1", true, "1"},
    };
    for (const Case& c : cases) SetReg(c.name, c.stored);
    TrelmorDlg dialog;
    headless::QueueUserSession([&](CDialog& d) {
        for (const dialogtables::FieldControl& f : dialogtables::FieldControls())
            for (const Case& c : cases) {
                // A case whose name matches no field is skipped here without notice, so the names
                // have to be spelled as in the field table.
                if (f.name != c.name) continue;
                EXPECT_EQ(headless::FindControl(d, f.id)->checked, c.ticked) << c.name;
            }
        headless::Click(d, platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    // Saving is a separate call that the tests make after DoModal has returned OK.
    EXPECT_TRUE(dialog.SaveToRegistry());
    for (const Case& c : cases) EXPECT_EQ(Reg(c.name), c.saved) << c.name << " stored as \"" << c.stored << "\"";
}

TEST_F(MainDialog, UncheckingRowThreeGreysItsSixControlsButNotItsSwatches) {
    // Row 1 is enabled as well, so that its layer edit (12002) can show below that unticking row 3
    // leaves other rows alone.
    SetReg("mIsCheck1", "1");
    SetReg("mIsCheck3", "1");
    SetReg("mLayer3", "55");
    SetReg("mIsChamferConv3", "1");
    // Row 3's controls without its enable box 12018 and its swatches 12024 and 12025.
    const int group3[] = {12019, 12021, 12022, 12037, 12023, 12041};
    bool pickerOpened = false;
    TrelmorDlg dialog;
    headless::QueueUserSession([&](CDialog& d) {
        for (int id : group3) EXPECT_TRUE(IsEnabled(d, id)) << id;
        // The stored "1" opened the box ticked, so this one click unticks it.
        headless::Click(d, 12018);
        for (int id : group3) EXPECT_FALSE(IsEnabled(d, id)) << id;
        for (int id : {12018, 12024, 12025, 12002, platform::kIdOk, platform::kIdCancel})
            EXPECT_TRUE(IsEnabled(d, id)) << id;
        headless::TypeText(d, 12019, "typed into a greyed edit");  // a disabled edit takes no typing
        headless::Click(d, 12024);                                 // the colour swatch still opens its picker
        headless::Click(d, platform::kIdOk);
    });
    // Served when the click on 12024 opens the picker, inside the first user's session. The flag
    // proves that the picker really came up.
    headless::QueueUserSession([&](CDialog& picker) {
        pickerOpened = true;
        headless::Click(picker, platform::kIdCancel);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    EXPECT_TRUE(pickerOpened);
    dialog.SaveToRegistry();
    EXPECT_EQ(Reg("mIsCheck3"), "0");
    // Greyed controls still save what they show: the layer stays 55, without the typed text, and
    // the conversion flag stays 1.
    EXPECT_EQ(Reg("mLayer3"), "55");
    EXPECT_EQ(Reg("mIsChamferConv3"), "1");
    EXPECT_EQ(Reg("mIsCheck1"), "1");
}

TEST_F(MainDialog, EnableBoxesFollowTheirClicksBothWays) {
    SetReg("mIsCheck22", "0");
    TrelmorDlg dialog;
    headless::QueueUserSession([&](CDialog& d) {
        const int group22[] = {12071, 12072, 12073, 12074};
        for (int id : group22) EXPECT_FALSE(IsEnabled(d, id)) << id;
        headless::Click(d, 12070);
        for (int id : group22) EXPECT_TRUE(IsEnabled(d, id)) << id;
        // The dialog's own member has already changed before OK is pressed, so a click is carried
        // into it at once.
        EXPECT_EQ(dialog.mIsCheck22, 1);
        // Two clicks go from 1 to 0 and back to 1, which shows that a box can be switched off and
        // on again within one session.
        headless::Click(d, 12070);
        headless::Click(d, 12070);
        EXPECT_EQ(dialog.mIsCheck22, 1);
        headless::Click(d, platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    dialog.SaveToRegistry();
    EXPECT_EQ(Reg("mIsCheck22"), "1");
}

TEST_F(MainDialog, UncheckingLayerDetectionGreysTheEditAndItsLabelsAndKeepsTheLayers) {
    SetReg("mIsLayer", "1");
    TrelmorDlg dialog;
    headless::QueueUserSession([&](CDialog& d) {
        // Typed before the box is unticked, because a disabled edit takes no typing.
        headless::TypeText(d, 12016, "4|6");
        headless::Click(d, 12000);
        // The edit and the labels on both sides of it are greyed together; the box itself has to
        // stay enabled so that detection can be switched on again.
        for (int id : {12020, 12016, 12003}) EXPECT_FALSE(IsEnabled(d, id)) << id;
        EXPECT_TRUE(IsEnabled(d, 12000));
        headless::Click(d, platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    dialog.SaveToRegistry();
    EXPECT_EQ(Reg("mIsLayer"), "0");
    EXPECT_EQ(Reg("mLayer"), "4|6");
}

TEST_F(MainDialog, AColourPickIsWrittenAtOnceButTheSettingOnlyOnSave) {
    SetReg("mColor12", "MAINCOLOR08");
    TrelmorDlg dialog;
    headless::QueueUserSession([&](CDialog& d) {
        // The counter is read before the pick, so a higher value afterwards shows that the window
        // asked to be repainted with the new colour.
        int before = d.Window()->invalidations;
        headless::Click(d, ColourSwatchOf(12));
        EXPECT_GT(d.Window()->invalidations, before);
        EXPECT_EQ(PaintedColour(d, ColourSwatchOf(12)), TableColour("MAINCOLOR12"));
        // Color12 takes the pick at once, while mColor12, the setting, still has its old text at
        // the end because nothing saved it.
        EXPECT_EQ(Reg("Color12"), "MAINCOLOR12");
        headless::Click(d, ColourSwatchOf(11));  // a pick cancelled changes nothing
        headless::Click(d, platform::kIdCancel);
    });
    // The first picker belongs to row 12 and the next one to row 11, in the order of the clicks
    // above. This one must open with the stored name selected.
    headless::QueueUserSession([&](CDialog& picker) {
        EXPECT_EQ(AsPicker(picker).mSelName, "MAINCOLOR08");
        headless::Click(picker, 17042);  // MAINCOLOR12
        headless::Click(picker, platform::kIdOk);
    });
    headless::QueueUserSession([&](CDialog& picker) {
        headless::Click(picker, 17040);
        headless::Click(picker, platform::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
    EXPECT_EQ(Reg("mColor12"), "MAINCOLOR08");
    EXPECT_EQ(Reg("Color12"), "MAINCOLOR12");
    EXPECT_EQ(Reg("Color11"), "<missing>");
    // Row 11 is the sixth row after 1 to 5, hence index 5. The cancelled pick must leave its name
    // at the default.
    EXPECT_EQ(dialog.mColorSwatches[5].mColorName, OpeningDefault("mColor11"));
}

TEST_F(MainDialog, ALowerCaseColourNamePaintsPreselectsAndIsSavedUnchanged) {
    SetReg("mColor11", "maincolor05");
    TrelmorDlg dialog;
    headless::QueueUserSession([&](CDialog& d) {
        EXPECT_EQ(PaintedColour(d, ColourSwatchOf(11)), TableColour("MAINCOLOR05"));
        headless::Click(d, ColourSwatchOf(11));
        // Confirming the picker writes the name as it was stored, in lower case, not as the table
        // spells it.
        EXPECT_EQ(Reg("Color11"), "maincolor05");
        headless::Click(d, platform::kIdOk);
    });
    headless::QueueUserSession([&](CDialog& picker) {
        EXPECT_EQ(AsPicker(picker).mSelName, "maincolor05");
        EXPECT_EQ(AsPicker(picker).mPrevName, "MAINCOLOR01");
        headless::RecordingContext dc(picker.Window()->client);
        headless::PaintDialog(picker, dc);
        // The second drawing step is the frame around the selected swatch: red, 3 larger on each
        // side than the control. 17035 is the fifth swatch id, so MAINCOLOR05 was found despite
        // its lower case.
        ASSERT_EQ(dc.ops.size(), 2u);
        EXPECT_EQ(dc.ops[1].rect, platform::Inflated(picker.ControlWindowRect(17035), 3));
        EXPECT_EQ(dc.ops[1].colour, platform::MakeColour(255, 0, 0));
        headless::Click(picker, 17035);  // the selected swatch again: the name keeps its spelling
        headless::Click(picker, platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    dialog.SaveToRegistry();
    EXPECT_EQ(Reg("mColor11"), "maincolor05");
}

TEST_F(MainDialog, ALineTypePickShowsItsImageAndIsWrittenAtOnce) {
    TrelmorDlg dialog;
    const std::string before = OpeningDefault("mLType1");
    headless::QueueUserSession([&](CDialog& d) {
        headless::Click(d, LineTypeSwatchOf(1));
        // Bitmap 17054 goes with LINETYPE09. It lies eight after 17046, the image another test
        // here expects for the first line type.
        EXPECT_TRUE(ShowsBitmap(d, LineTypeSwatchOf(1), 17054));
        EXPECT_EQ(dialog.mLType1, "LINETYPE09");
        EXPECT_EQ(Reg("LType1"), "LINETYPE09");
        headless::Click(d, platform::kIdCancel);
    });
    headless::QueueUserSession([&](CDialog& picker) {
        EXPECT_EQ(AsPicker(picker).mSelName, before);
        // The double click both selects and closes, so no OK click follows; one would come after
        // the picker has already ended.
        headless::DoubleClick(picker, 17085);  // LINETYPE09, confirmed in one gesture
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
    // The main dialog was cancelled, so the pick stays in LType1 and the setting keeps its
    // default.
    EXPECT_EQ(Reg("mLType1"), before);
}

TEST_F(MainDialog, NamesOutsideTheTablesShowTheFirstEntriesAndAreSavedUnchanged) {
    SetReg("mLType5", "DASHED");
    SetReg("mColor5", "purple");
    SetReg("mColor13", "");
    TrelmorDlg dialog;
    headless::QueueUserSession([&](CDialog& d) {
        // The first table entries are used for display alone. The names themselves stay in the
        // dialog and are written back below as they were read.
        EXPECT_TRUE(ShowsBitmap(d, LineTypeSwatchOf(5), 17046));
        EXPECT_EQ(PaintedColour(d, ColourSwatchOf(5)), TableColour("MAINCOLOR01"));
        EXPECT_EQ(PaintedColour(d, ColourSwatchOf(13)), TableColour("MAINCOLOR01"));
        headless::Click(d, platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    dialog.SaveToRegistry();
    EXPECT_EQ(Reg("mLType5"), "DASHED");
    EXPECT_EQ(Reg("mColor5"), "purple");
    EXPECT_EQ(Reg("mColor13"), "");
}

// The value names of the hive in the order they stand in its file.
std::vector<std::string> HiveValueOrder() {
    std::ifstream in(platform::RegistryHivePath());
    std::vector<std::string> names;
    std::string line;
    // Matches a quoted name at the start of a line followed by an equals sign and captures the
    // name; other lines are skipped. The names are gathered across the whole file, whichever key
    // they stand under.
    const std::regex value("^\"([^\"]+)\"=");
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_search(line, m, value)) names.push_back(m[1]);
    }
    return names;
}

TEST_F(MainDialog, SaveWritesAllValuesInLoadOrderWithTheHoleLayersBeforeTheirCodes) {
    // Row 21 must be enabled before the dialog opens, or its code and layer edits would be greyed
    // and refuse the typing below.
    SetReg("mIsCheck21", "1");
    TrelmorDlg dialog;
    headless::QueueUserSession([&](CDialog& d) {
        headless::TypeText(d, 12002, "L1");
        headless::TypeText(d, 12005, "");
        headless::TypeText(d, 12063, "C21");
        headless::TypeText(d, 12064, "L21");
        // 12035 is mIsCornerConv1. The click turns it over, so the saved flag is checked further
        // down as the opposite of its default, whatever that default is.
        headless::Click(d, 12035);
        headless::Click(d, platform::kIdOk);
    });
    ASSERT_EQ(dialog.DoModal(), platform::kIdOk);
    // Saving into an empty hive shows the order of the writes in the file.
    ASSERT_EQ(std::remove(platform::RegistryHivePath().c_str()), 0);
    EXPECT_TRUE(dialog.SaveToRegistry());

    std::vector<std::string> want;
    for (const SettingValue& v : kSettingValues) want.push_back(v.name);
    // Turns the load order into the expected save order: where a code is found, the layer with the
    // same number is moved in front of it. With mCode21 at i and mLayer21 behind it, the layer
    // ends at i and the code at i + 1.
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i].compare(0, 5, "mCode") != 0) continue;
        auto layer = std::find(want.begin(), want.end(), "mLayer" + want[i].substr(5));
        ASSERT_NE(layer, want.end());
        // The name is copied first, because erasing makes the iterator invalid.
        std::string name = *layer;
        want.erase(layer);
        want.insert(want.begin() + static_cast<long>(i), name);
        // Steps past the code that has just moved to i + 1. Without this the loop would meet it
        // again, and the second move would put the layer back behind it.
        ++i;
    }
    EXPECT_EQ(HiveValueOrder(), want);

    EXPECT_EQ(Reg("mLayer1"), "L1");
    EXPECT_EQ(Reg("mCornerR1"), "");
    EXPECT_EQ(Reg("mIsCornerConv1"), OpeningDefault("mIsCornerConv1") == "1" ? "0" : "1");
    EXPECT_EQ(Reg("mCode21"), "C21");
    EXPECT_EQ(Reg("mLayer21"), "L21");
    EXPECT_EQ(Reg("mIsCheck21"), "1");
    // Values the user did not touch must be saved with their defaults, so a save that mixes up two
    // fields is noticed.
    for (const SettingValue& v : kSettingValues) {
        std::string name = v.name;
        if (name == "mLayer1" || name == "mCornerR1" || name == "mIsCornerConv1" || name == "mCode21" ||
            name == "mLayer21" || name == "mIsCheck21")
            continue;
        EXPECT_EQ(Reg(name), OpeningDefault(name)) << name;
    }
}

TEST_F(MainDialog, ATextTooLongToReadBackIsSavedButOpensAsTheDefault) {
    // 300 characters are more than the 254 that a registry read can take, while writing has no
    // such limit in this test.
    const std::string longText(300, 'x');
    TrelmorDlg first;
    headless::QueueUserSession([&](CDialog& d) {
        headless::TypeText(d, 12002, longText);
        headless::Click(d, platform::kIdOk);
    });
    ASSERT_EQ(first.DoModal(), platform::kIdOk);
    first.SaveToRegistry();
    EXPECT_EQ(Reg("mLayer1"), "<missing>");
    // The file is searched directly, since reading through the registry reports the value as
    // missing even though it is there.
    std::ifstream hive(platform::RegistryHivePath());
    std::stringstream text;
    text << hive.rdbuf();
    EXPECT_NE(text.str().find(longText), std::string::npos) << "the long text was not saved";

    TrelmorDlg second;
    headless::QueueUserSession([&](CDialog& d) {
        EXPECT_EQ(headless::FindControl(d, 12002)->text, OpeningDefault("mLayer1"));
        headless::Click(d, platform::kIdCancel);
    });
    second.DoModal();
    // An unreadable value counts as missing, so opening the dialog again has replaced the long
    // text with the default, although this user cancelled.
    EXPECT_EQ(Reg("mLayer1"), OpeningDefault("mLayer1"));
}

TEST_F(MainDialog, MasterFileButtonsOpenTheRowsFilesWhetherOrNotTheRowIsEnabled) {
    const std::string log = mFolder + "/opened.txt";
    const std::string editor = mFolder + "/editor.sh";
    {
        std::ofstream script(editor);
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log << "'\n";
    }
    // The script must be executable before VISUAL names it, or starting it would fail.
    ASSERT_EQ(chmod(editor.c_str(), 0755), 0);
    ASSERT_EQ(setenv("VISUAL", editor.c_str(), 1), 0);
    // One row on and two off, so that the buttons are tried in both states.
    SetReg("mIsCheck21", "0");
    SetReg("mIsCheck22", "1");
    SetReg("mIsCheck23", "0");
    TrelmorDlg dialog;
    headless::QueueUserSession([&](CDialog& d) {
        for (int id : {12067, 12078, 12085}) headless::Click(d, id);
        headless::Click(d, platform::kIdCancel);
    });
    dialog.DoModal();

    // The editors run on their own; wait for all three lines.
    std::set<std::string> opened;
    // Waits at most 500 times 10 ms, about 5 seconds. The log is read afresh on each pass, and a
    // set is used because the editors may finish in any order.
    for (int i = 0; i < 500 && opened.size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(log);
        opened.clear();
        for (std::string line; std::getline(in, line);) opened.insert(line);
    }
    // The environment belongs to the whole test process, so the variable is removed before other
    // tests run.
    unsetenv("VISUAL");
    const std::string root = TRELMOR_BUILD_DIR;  // the folder above the test program's bin/
    EXPECT_EQ(opened, (std::set<std::string>{root + "/vek_ap/TrelmorHolePI1.txt", root + "/vek_ap/TrelmorHolePI2.txt",
                                             root + "/vek_ap/TrelmorHolePI3.txt"}));
}

// This process's children that have ended and not been waited for.
int ZombieChildren() {
    // Counts by reading /proc, so it works on Linux and looks at this process's own children only.
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;  // not a process
        std::ifstream in(entry.path() / "stat");
        std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t close = stat.rfind(')');  // the command name before it may hold anything
        // Also covers a process that ended between the listing and the read: its text is empty,
        // has no parenthesis and is skipped.
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0;
        // After the name come the state letter and the parent's id, so " Z 45" gives the state Z
        // and the parent 45. Both must be read before they are compared.
        if (std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) != 2) continue;
        if (parent == static_cast<long>(getpid()) && state == 'Z') ++zombies;
    }
    return zombies;
}

TEST_F(MainDialog, EditorsThatHaveEndedDoNotStayBehind) {
    ASSERT_EQ(setenv("VISUAL", "true", 1), 0);  // an editor that ends at once
    TrelmorDlg dialog;
    headless::QueueUserSession([&](CDialog& d) {
        // Four rounds tell a single leftover from a growing pile: if ended editors were not
        // collected, four would remain at the end.
        for (int click = 0; click < 4; ++click) {
            headless::Click(d, 12067);
            // Wait until the editor just started has ended (it is then a zombie until it is waited for).
            for (int i = 0; i < 500 && ZombieChildren() == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        headless::Click(d, platform::kIdCancel);
    });
    dialog.DoModal();
    unsetenv("VISUAL");
    EXPECT_EQ(ZombieChildren(), 1);  // only the last editor, waited for at the next start
}

}  // namespace
