// The real dialogs from this program's resources, shown on a display and driven by messages.
//
// A second thread acts as the user through window messages (clicks, typing, keys); the templates are
// checked against the layout tables through the dialog manager, the registry is read afterwards, and a
// screenshot of each dialog is saved into the build folder.
#include <windows.h>  // first, so that none of its macros can break the headers below

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dialogs/Pickers.h"
#include "dialogs/TrelmorDlg.h"
#include "platform/Dialog.h"
#include "settings/LineTypeRuns.h"
#include "settings/Settings.h"
#include "tests/dialogs/DialogTables.h"

namespace {

using dialogtables::Expected;
using dialogtables::Kind;

// The first call, given no output buffer, returns the byte count and the second fills a string of
// that size; "é" is one wide character and makes n = 2. Lengths are passed explicitly, so no
// terminating zero is counted into the result. An empty string leaves early because
// WideCharToMultiByte treats a source length of zero as an error.
std::string Utf8(const std::wstring& w) {
    if (w.empty()) return std::string();
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

// For a window of this process GetWindowTextW sends WM_GETTEXT, so a call from the driver's thread
// waits until the dialog's thread handles messages. Text beyond 511 characters is cut, and the
// zeroed buffer makes a window without text give "".
std::string WindowText(HWND h) {
    wchar_t buffer[512] = {0};
    GetWindowTextW(h, buffer, ARRAYSIZE(buffer));
    return Utf8(buffer);
}

std::string ClassOf(HWND h) {
    wchar_t buffer[64] = {0};
    GetClassNameW(h, buffer, ARRAYSIZE(buffer));
    return Utf8(buffer);
}

// Acts on the dialogs of the thread that shows them, from a thread of its own.
class Driver {
public:
    // The id must be that of the thread that runs DoModal, not of the thread that calls the other
    // methods; WaitFor looks through that thread's windows.
    explicit Driver(DWORD uiThread) : mUiThread(uiThread) {}

    // The visible dialog of the user-interface thread with this caption, nullptr after 10 s.
    HWND WaitFor(const std::wstring& caption) {
        // The dialog may not exist yet when the driver's thread starts, so this polls: 500 rounds
        // of 20 ms make the 10 s. A picker opened above the main dialog is found in the same way,
        // since it is another top-level window of the same thread.
        for (int i = 0; i < 500; ++i) {
            Search search{caption, nullptr};
            EnumThreadWindows(mUiThread, &Driver::Match, reinterpret_cast<LPARAM>(&search));
            if (search.found) return search.found;
            Sleep(20);
        }
        return nullptr;
    }
    // Polls for at most 500 * 20 ms = 10 s and returns either way, without telling which; a caller
    // that needs to know asks IsWindow afterwards.
    static void WaitGone(HWND dialog) {
        for (int i = 0; i < 500 && IsWindow(dialog); ++i) Sleep(20);
    }
    // Painting done, as the user would see the window now.
    static void Repaint(HWND dialog) {
        // RDW_UPDATENOW has the painting done before the call returns, and RDW_ALLCHILDREN
        // includes the controls, so pixels read next are not those of an earlier state.
        RedrawWindow(dialog, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    // A click on a button or check box; it returns once handled.
    static void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    // A click whose handling shows another dialog or ends this one: it is queued, not waited for.
    static void ClickLater(HWND dialog, int id) { PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }
    // The mouse on a static control, as the user clicks or double-clicks it.
    static void MouseClick(HWND dialog, int id, bool twice = false) {
        // The second press of a double-click arrives as WM_LBUTTONDBLCLK instead of another
        // WM_LBUTTONDOWN, hence down, up, double-click, up. The messages are posted because the
        // handler may open a modal picker, and a sent message would block this thread until that
        // picker closed. The point 2,2 is in the control's own client coordinates.
        HWND c = GetDlgItem(dialog, id);
        PostMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(c, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        if (!twice) return;
        PostMessageW(c, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(c, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    }
    // Replaces the control's whole text in one step, so nothing of the setting shown before
    // remains in front of or behind the new text.
    static void Type(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
    // With TRUE as its last argument WM_NEXTDLGCTL takes a window handle and moves the focus
    // there, updating the default button as well. Both messages are posted to the same thread,
    // which keeps their order: the focus has moved before the key arrives. A posted key also
    // passes through the dialog's message loop, where Enter and Esc are translated; a sent one
    // would go straight to the control.
    static void Key(HWND dialog, int focusId, WPARAM key) {
        HWND c = GetDlgItem(dialog, focusId);
        PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c), TRUE);
        PostMessageW(c, WM_KEYDOWN, key, 1);
    }
    // Saves the whole display, the dialog under test on it, as build/dialog-screenshots/NAME.png. The
    // screenshot runs as a program of the build machine; Wine cannot wait for such a process, so the
    // picture is written under a temporary name and renamed when complete, and that name is waited for.
    static std::string Screenshot(HWND dialog, const std::string& name) {
        Sleep(500);
        Repaint(dialog);
        Sleep(1000);  // the X server shows what Wine has drawn
        char display[64] = {0};
        // Every failure in this method comes back as a non-empty text, which the tests compare
        // with "" so that the reason shows in their output.
        if (!GetEnvironmentVariableA("DISPLAY", display, ARRAYSIZE(display))) return "no DISPLAY";
        std::string folder = std::string(TRELMOR_BUILD_DIR) + "/dialog-screenshots";
        std::string png = folder + "/" + name + ".png";
        // Wine maps drive Z: to the root of the Unix file system, so one file has two names here:
        // the shell command uses the plain path and the Win32 file calls use the one with "Z:" in
        // front.
        std::string windowsPath = "Z:" + png;
        // A picture left by an earlier run would satisfy the wait below at once, before the new
        // one is written.
        DeleteFileA(windowsPath.c_str());
        // The && chain renames the picture only after convert has succeeded. The "png:" prefix
        // states the format, which convert could not tell from a name ending in ".part".
        std::string command = "/bin/sh -c \"/bin/mkdir -p '" + folder + "' && /usr/bin/xwd -root -silent -display " +
                              display + " | /usr/bin/convert xwd:- png:'" + png + ".part' && /bin/mv '" + png +
                              ".part' '" + png + "'\"";
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        if (!CreateProcessA("/bin/sh", &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return "cannot start the screenshot: " + std::to_string(GetLastError());
        // Closing the handles does not stop the process; it only gives up this side's references
        // to it.
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        // Waits up to 300 * 50 ms = 15 s for the final name to appear.
        for (int i = 0; i < 300; ++i) {
            if (GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES) return std::string();
            Sleep(50);
        }
        return "no picture at " + png;
    }

private:
    // Carries the wanted caption into the enumeration and the match back out. It lives on
    // WaitFor's stack, which is enough because EnumThreadWindows makes its callbacks before it
    // returns.
    struct Search {
        std::wstring caption;
        HWND found;
    };
    // Returning FALSE stops the enumeration at the first match. "#32770" is the system's class for
    // dialogs, so another window with the same caption does not count, and a dialog still being
    // set up is passed over until it is visible. The caption must match in full.
    static BOOL CALLBACK Match(HWND h, LPARAM p) {
        auto* s = reinterpret_cast<Search*>(p);
        wchar_t text[128] = {0};
        GetWindowTextW(h, text, ARRAYSIZE(text));
        if (IsWindowVisible(h) && ClassOf(h) == "#32770" && s->caption == text) {
            s->found = h;
            return FALSE;
        }
        return TRUE;
    }
    DWORD mUiThread;
};

// Shows a dialog on this thread while `drive` acts on it from another; the modal result.
int ShowDriven(const std::function<int()>& show, const std::function<void(Driver&)>& drive) {
    // The driver is built here, on the calling thread, so that it gets the id of the thread that
    // will own the dialog. `drive` has to end the dialog, because a modal `show` returns only
    // then. The join makes everything `drive` wrote into the test's captured variables ready to
    // read. `show` must not throw: leaving this function with the thread still joinable would end
    // the program through std::terminate.
    Driver driver(GetCurrentThreadId());
    std::thread user([&] { drive(driver); });
    int result = show();
    user.join();
    return result;
}

// A rectangle of dialog units in this dialog's pixels, as the dialog manager places controls.
RECT ToPixels(HWND dialog, int x, int y, int cx, int cy) {
    // Position and size are converted separately and then added, because each conversion rounds.
    // With a horizontal base unit of 6, x = 3 and cx = 3 each give 3 * 6 / 4 = 4.5, rounded to 5,
    // so the right edge is at 10; converting x + cx = 6 in one go would give 9.
    RECT at{x, y, x, y};
    MapDialogRect(dialog, &at);
    RECT size{0, 0, cx, cy};
    MapDialogRect(dialog, &size);
    return RECT{at.left, at.top, at.left + size.right, at.top + size.bottom};
}

// Returns "" when the control has the class and style of its kind, otherwise what it has instead.
// The type bits of buttons and statics hold a number, not separate flags, so they are masked and
// compared whole: BS_GROUPBOX is 7 and contains all bits of BS_AUTOCHECKBOX, which is 3.
std::string KindProblem(HWND c, Kind kind) {
    LONG style = GetWindowLongW(c, GWL_STYLE);
    LONG exStyle = GetWindowLongW(c, GWL_EXSTYLE);
    std::string cls = ClassOf(c);
    // Starting from false means that a kind without a case below is reported as a problem instead
    // of passing.
    bool ok = false;
    switch (kind) {
        case Kind::kCheckBox:
            ok = cls == "Button" && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX;
            break;
        case Kind::kEdit:
            ok = cls == "Edit" && (style & ES_AUTOHSCROLL) && !(style & ES_MULTILINE) &&
                 ((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE));
            break;
        case Kind::kLabel:
            // SS_NOTIFY is what makes a static control report clicks to its dialog, so a label
            // must lack it and both kinds of swatch must have it.
            ok = cls == "Static" && (style & SS_TYPEMASK) == SS_LEFT && !(style & SS_NOTIFY);
            break;
        case Kind::kGroupBox:
            ok = cls == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX;
            break;
        case Kind::kColourSwatch:
            ok = cls == "Static" && (style & SS_NOTIFY) && ((style & SS_SUNKEN) || (exStyle & WS_EX_STATICEDGE));
            break;
        case Kind::kLineTypeSwatch:
            ok = cls == "Static" && (style & SS_TYPEMASK) == SS_BITMAP && (style & SS_NOTIFY) &&
                 ((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE));
            break;
        // The dialog manager makes the focused push button the default one while it has the focus.
        case Kind::kButton:
            ok = cls == "Button" &&
                 ((style & BS_TYPEMASK) == BS_PUSHBUTTON || (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
            break;
        case Kind::kDefaultButton:
            // This style moves to another push button while that one has the focus, so the check
            // expects a dialog whose focus is not on a different push button.
            ok = cls == "Button" && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
            break;
    }
    return ok ? std::string() : "class " + cls + ", style " + std::to_string(style);
}

// Every control of the open dialog against the table; what differs, one line each.
std::vector<std::string> TemplateProblems(HWND dialog, const std::vector<Expected>& expected) {
    std::vector<std::string> problems;
    std::vector<HWND> all, unnamed;
    // The walk follows the Z order of the children, which for a newly opened dialog is the order
    // of the template. The unnamed controls are therefore collected in the order in which the
    // table lists its entries with id -1.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        all.push_back(c);
        int id = GetDlgCtrlID(c);
        // An id of -1 reads back as 0xffff when the template stores ids in 16 bits, so both forms
        // mean an unnamed control.
        if (id == -1 || id == 0xffff) unnamed.push_back(c);
    }
    // The loop below asks for the table's controls and would not notice an extra one; the count
    // does.
    if (all.size() != expected.size())
        problems.push_back(std::to_string(all.size()) + " controls, not " + std::to_string(expected.size()));
    size_t next = 0;
    for (const Expected& e : expected) {
        // GetDlgItem would give the same control for each entry with id -1, so these take the next
        // unnamed window in turn. When the table has more such entries than the dialog, the rest
        // come out as missing.
        HWND c = e.id == -1 ? (next < unnamed.size() ? unnamed[next++] : nullptr) : GetDlgItem(dialog, e.id);
        std::string what = "control " + std::to_string(e.id) + " \"" + e.text + "\": ";
        if (!c) {
            problems.push_back(what + "missing");
            continue;
        }
        std::string kind = KindProblem(c, e.kind);
        if (!kind.empty()) problems.push_back(what + kind);
        // An edit shows its setting, not a text of the template.
        if (e.kind != Kind::kEdit && WindowText(c) != e.text)
            problems.push_back(what + "text \"" + WindowText(c) + "\"");
        RECT want = ToPixels(dialog, e.x, e.y, e.cx, e.cy);
        RECT got;
        GetWindowRect(c, &got);
        // GetWindowRect answers in screen coordinates while `want` is relative to the dialog's
        // client area. The rectangle is converted as two points, its top left and bottom right
        // corners.
        MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&got), 2);
        if (e.kind == Kind::kLineTypeSwatch) {
            // The image sets the swatch's real size: a client area of 62 x 23 inside the border.
            RECT client;
            GetClientRect(c, &client);
            if (client.right != 62 || client.bottom != 23)
                problems.push_back(what + "client area " + std::to_string(client.right) + "x" +
                                   std::to_string(client.bottom));
            // With the real width and height copied into `want`, the comparison below tests just
            // the position of this kind of swatch; its size has been judged by the client area.
            want.right = want.left + (got.right - got.left);
            want.bottom = want.top + (got.bottom - got.top);
        }
        if (!EqualRect(&want, &got))
            problems.push_back(what + "at " + std::to_string(got.left) + "," + std::to_string(got.top) + " " +
                               std::to_string(got.right - got.left) + "x" + std::to_string(got.bottom - got.top) +
                               ", not " + std::to_string(want.left) + "," + std::to_string(want.top) + " " +
                               std::to_string(want.right - want.left) + "x" + std::to_string(want.bottom - want.top));
    }
    return problems;
}

// Gathers all differences into one string, empty when there are none. The size in the template is
// that of the client area, without caption and border, so it is compared with GetClientRect.
std::string FrameProblems(HWND dialog, int cx, int cy, const wchar_t* caption) {
    std::string p;
    RECT want = ToPixels(dialog, 0, 0, cx, cy);
    RECT client;
    GetClientRect(dialog, &client);
    if (!EqualRect(&want, &client))
        p += "client area " + std::to_string(client.right) + "x" + std::to_string(client.bottom);
    if (WindowText(dialog) != Utf8(caption)) p += " caption " + WindowText(dialog);
    LONG style = GetWindowLongW(dialog, GWL_STYLE);
    if (!(style & WS_CAPTION) || !(style & WS_SYSMENU) || !(style & DS_MODALFRAME)) p += " frame style";
    return p;
}

// x and y are relative to the dialog's client area, not to the screen or to a control.
platform::Colour PixelAt(HWND dialog, int x, int y) {
    HDC dc = GetDC(dialog);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(dialog, dc);
    return c;
}

platform::Colour CentreOf(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return PixelAt(dialog, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Each test on a registry of its own: this process's HKEY_CURRENT_USER is mapped onto a fresh key.
class Win32Dialogs : public ::testing::Test {
protected:
    // The process id in the key's name keeps test processes running at the same time apart.
    // Leftovers under that name are deleted first, so that a test does not start with values of an
    // earlier process that had the same id.
    void SetUp() override {
        mKeyPath = "Software\\TrelmorDialogTests\\" + std::to_string(GetCurrentProcessId());
        RegDeleteTreeA(HKEY_CURRENT_USER, mKeyPath.c_str());
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, mKeyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &mKey,
                                  nullptr),
                  ERROR_SUCCESS);
        // From here on this process's accesses through HKEY_CURRENT_USER land below mKey,
        // including those of the dialogs. The key has to be created before this, while the path
        // still refers to the real user's registry.
        ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, mKey), ERROR_SUCCESS);
    }
    void TearDown() override {
        // The mapping is undone first; otherwise the deletion below would look for the path inside
        // the test's own key and leave the real one behind. The GDI count comes last, when the
        // dialogs local to the test body are already destroyed.
        RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
        RegCloseKey(mKey);
        RegDeleteTreeA(HKEY_CURRENT_USER, mKeyPath.c_str());
        EXPECT_EQ(platform::LiveGdiObjectCount(), 0) << "GDI objects were not deleted";
    }
    // A value that is absent gives "<missing>", so a test can tell it from one that is present but
    // empty.
    static std::string Reg(const std::string& name) {
        std::string text;
        return ReadRegValue(kRegistrySubKey, name, &text) ? text : "<missing>";
    }

    std::string mKeyPath;
    HKEY mKey = nullptr;
};

// mOffset23 is answered here without a lookup. Any other name must be one that FindSettingValue
// knows, because its result is dereferenced unchecked.
std::string Default(const std::string& name) { return name == "mOffset23" ? "4" : FindSettingValue(name)->defaultText; }

TEST_F(Win32Dialogs, TheMainDialogHasEveryControlOfTheLayout) {
    std::vector<std::string> problems;
    std::string frame, screenshot;
    TrelmorDlg dialog;
    int result = ShowDriven([&] { return dialog.DoModal(); },
                            [&](Driver& driver) {
                                HWND d = driver.WaitFor(L"Trelmor");
                                // The driver records what it sees and the test's own thread does
                                // the asserting after the join. Without a window it just returns,
                                // and the checks on the result and the recorded values decide the
                                // test.
                                if (!d) return;
                                frame = FrameProblems(d, 583, 457, L"Trelmor");
                                problems = TemplateProblems(d, dialogtables::MainTemplate());
                                screenshot = Driver::Screenshot(d, "TrelmorDlg");
                                Driver::ClickLater(d, IDCANCEL);
                            });
    ASSERT_NE(result, platform::kModalFailed) << "no display for the dialog";
    EXPECT_EQ(result, platform::kIdCancel);
    EXPECT_EQ(frame, "");
    EXPECT_EQ(problems, std::vector<std::string>());
    EXPECT_EQ(screenshot, "");
    // The dialog was cancelled, so this value gets into the registry without OK.
    EXPECT_EQ(Reg("mOffset23"), "4");
}

TEST_F(Win32Dialogs, TypingAndClicksReachTheRegistryAfterOk) {
    bool greyed = false, swatchUsable = false, layerGreyed = false;
    TrelmorDlg dialog;
    int result =
        ShowDriven([&] { return dialog.DoModal(); },
                   [&](Driver& driver) {
                       HWND d = driver.WaitFor(L"Trelmor");
                       if (!d) return;
                       Driver::Type(d, 12002, "777");
                       Driver::Type(d, 12016, "4|6|7");
                       if (IsDlgButtonChecked(d, 12018) != BST_CHECKED) Driver::Click(d, 12018);
                       Driver::Click(d, 12018);  // row 3 off
                       greyed = !IsWindowEnabled(GetDlgItem(d, 12019)) && !IsWindowEnabled(GetDlgItem(d, 12041));
                       // Row 3 is off at this point but layer detection has not been touched yet,
                       // so this shows the effect of the row's box alone: the two swatches stay
                       // usable while the fields above are greyed.
                       swatchUsable = IsWindowEnabled(GetDlgItem(d, 12024)) && IsWindowEnabled(GetDlgItem(d, 12025));
                       if (IsDlgButtonChecked(d, 12000) != BST_CHECKED) Driver::Click(d, 12000);
                       Driver::Click(d, 12000);  // layer detection off
                       layerGreyed = !IsWindowEnabled(GetDlgItem(d, 12016)) && !IsWindowEnabled(GetDlgItem(d, 12020)) &&
                                     !IsWindowEnabled(GetDlgItem(d, 12003));
                       Driver::Click(d, 12060);  // row 12 merges
                       Driver::ClickLater(d, IDOK);
                   });
    ASSERT_EQ(result, platform::kIdOk);
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(swatchUsable);
    EXPECT_TRUE(layerGreyed);
    // Closing with OK is followed by this explicit save, and the values below are read after it.
    EXPECT_TRUE(dialog.SaveToRegistry());
    EXPECT_EQ(Reg("mLayer1"), "777");
    EXPECT_EQ(Reg("mLayer"), "4|6|7");
    EXPECT_EQ(Reg("mIsLayer"), "0");
    EXPECT_EQ(Reg("mIsCheck3"), "0");
    // The box was clicked once from its starting state, so the saved value is the opposite of the
    // default, whichever that is.
    EXPECT_EQ(Reg("mIsCheckJoin12"), Default("mIsCheckJoin12") == "1" ? "0" : "1");
    // Switching a row off greys its fields but does not clear or change what they hold.
    EXPECT_EQ(Reg("mLayer3"), Default("mLayer3"));
    EXPECT_EQ(Reg("mOffset23"), "4");
}

// The screenshot tests show each dialog as the first window of their process: under Wine 8 on a bare
// Xvfb a later top-level window of a process stays black on the X server (its pixels are drawn, as
// GetPixel shows, but never reach the screen), so the pickers are shown on their own there.
platform::Rect ClientRectOf(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(HWND_DESKTOP, dialog, reinterpret_cast<POINT*>(&r), 2);
    return platform::Rect{r.left, r.top, r.right, r.bottom};
}

TEST_F(Win32Dialogs, TheColourPickerHasItsSwatchesAndFramesTheSelection) {
    std::vector<std::string> problems;
    std::string frame, screenshot;
    // The zeros are black, which differs from each colour expected below, so a driver that
    // returned early cannot pass these checks.
    platform::Colour swatch = 0, red = 0, movedRed = 0, oldFrame = 0;
    VkStColorDlg picker(nullptr);
    picker.Preselect("MAINCOLOR07");
    // Reads the middle of the top edge of the swatch's rectangle inflated by 3, a point outside
    // the swatch itself, where the selection frame is drawn. The swatch's own colour therefore
    // cannot be taken for the frame.
    auto frameTop = [](HWND d, int id) {
        platform::Rect r = platform::Inflated(ClientRectOf(d, id), 3);
        return PixelAt(d, (r.left + r.right) / 2, r.top);
    };
    int result = ShowDriven([&] { return picker.DoModal(); },
                            [&](Driver& driver) {
                                HWND d = driver.WaitFor(L"Color Property");
                                if (!d) return;
                                frame = FrameProblems(d, 212, 88, L"Color Property");
                                problems = TemplateProblems(d, dialogtables::ColourPickerTemplate());
                                screenshot = Driver::Screenshot(d, "VkStColorDlg");
                                swatch = CentreOf(d, 17037);
                                red = frameTop(d, 17037);
                                Driver::MouseClick(d, 17042);  // MAINCOLOR12, through the subclassed static
                                // The click was only posted, so there is no return to wait for;
                                // the pause gives the dialog's thread time to handle it.
                                // UpdateWindow then has any repainting still due done before the
                                // pixels are read.
                                Sleep(300);
                                UpdateWindow(d);
                                movedRed = frameTop(d, 17042);
                                oldFrame = frameTop(d, 17037);
                                Driver::ClickLater(d, IDOK);
                            });
    ASSERT_NE(result, platform::kModalFailed) << "no display for the dialog";
    EXPECT_EQ(result, platform::kIdOk);
    EXPECT_EQ(frame, "");
    EXPECT_EQ(problems, std::vector<std::string>());
    EXPECT_EQ(screenshot, "");
    EXPECT_EQ(swatch, platform::MakeColour(255, 128, 128)) << "MAINCOLOR07's swatch";
    EXPECT_EQ(red, platform::MakeColour(255, 0, 0)) << "the selection frame";
    EXPECT_EQ(movedRed, platform::MakeColour(255, 0, 0)) << "the new selection's frame";
    EXPECT_EQ(oldFrame, platform::MakeColour(255, 255, 255)) << "the earlier selection's frame, painted over";
    EXPECT_EQ(picker.mSelName, "MAINCOLOR12");
}

TEST_F(Win32Dialogs, TheLineTypePickerShowsItsImagesAndConfirmsADoubleClick) {
    std::vector<std::string> problems;
    std::string frame, screenshot;
    platform::Colour line = 0, field = 0;
    VkStLTypeDlg picker(nullptr);
    picker.Preselect("LINETYPE06");
    int result = ShowDriven([&] { return picker.DoModal(); },
                            [&](Driver& driver) {
                                HWND d = driver.WaitFor(L"Line Type Property");
                                if (!d) return;
                                frame = FrameProblems(d, 212, 99, L"Line Type Property");
                                problems = TemplateProblems(d, dialogtables::LineTypePickerTemplate());
                                screenshot = Driver::Screenshot(d, "VkStLTypeDlg");
                                // The device context is that of the swatch, so the points are
                                // image coordinates. The image is 23 rows high and its middle row
                                // is 11: 30,11 lies on the line and 30,5 in the field above it.
                                HWND solid = GetDlgItem(d, 17016);
                                HDC dc = GetDC(solid);
                                line = GetPixel(dc, 30, 11);
                                field = GetPixel(dc, 30, 5);
                                ReleaseDC(solid, dc);
                                // This is the driver's last act, since the double-click itself
                                // ends the dialog with kIdOk and no button is pressed.
                                Driver::MouseClick(d, 17085, true);  // LINETYPE09, double-clicked
                            });
    ASSERT_NE(result, platform::kModalFailed) << "no display for the dialog";
    EXPECT_EQ(result, platform::kIdOk);
    EXPECT_EQ(frame, "");
    EXPECT_EQ(problems, std::vector<std::string>());
    EXPECT_EQ(screenshot, "");
    EXPECT_EQ(line, platform::MakeColour(255, 255, 255));
    EXPECT_EQ(field, platform::MakeColour(0, 0, 0));
    EXPECT_EQ(picker.mSelName, "LINETYPE09");
}

TEST_F(Win32Dialogs, PickersOpenFromTheRowsSwatchesAndWriteTheirPicks) {
    platform::Colour rowSwatch = 0;
    bool colourOpened = false, lineTypeOpened = false, imageShown = false;
    TrelmorDlg dialog;
    int result = ShowDriven([&] { return dialog.DoModal(); },
                            [&](Driver& driver) {
                                HWND d = driver.WaitFor(L"Trelmor");
                                if (!d) return;
                                Driver::MouseClick(d, 12049);  // row 12's colour swatch
                                HWND picker = driver.WaitFor(L"Color Property");
                                if (!picker) return;
                                colourOpened = true;
                                Driver::MouseClick(picker, 17042);  // MAINCOLOR12
                                Driver::ClickLater(picker, IDOK);
                                // The main dialog is repainted and read only after the picker has
                                // gone, so the pixel shows the swatch with the pick applied.
                                Driver::WaitGone(picker);
                                Driver::Repaint(d);
                                rowSwatch = CentreOf(d, 12049);

                                Driver::MouseClick(d, 12050);  // row 12's line-type swatch
                                HWND types = driver.WaitFor(L"Line Type Property");
                                if (!types) return;
                                lineTypeOpened = true;
                                Driver::MouseClick(types, 17085, true);  // LINETYPE09, double-clicked
                                Driver::WaitGone(types);
                                // STM_GETIMAGE returns the handle of the bitmap the static control
                                // shows, or 0 when it has none.
                                imageShown = SendDlgItemMessageW(d, 12050, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
                                Driver::ClickLater(d, IDCANCEL);
                            });
    ASSERT_EQ(result, platform::kIdCancel);
    EXPECT_TRUE(colourOpened);
    EXPECT_TRUE(lineTypeOpened);
    EXPECT_EQ(rowSwatch, SwatchColourOf("MAINCOLOR12"));
    EXPECT_TRUE(imageShown);
    // The main dialog was cancelled, yet the picks are in the registry under Color12 and LType12:
    // they are written without waiting for OK. The values mColor12 and mLType12 keep their
    // defaults, although the dialog's member mLType12 already holds the new name.
    EXPECT_EQ(Reg("Color12"), "MAINCOLOR12");
    EXPECT_EQ(Reg("LType12"), "LINETYPE09");
    EXPECT_EQ(Reg("mColor12"), Default("mColor12"));
    EXPECT_EQ(Reg("mLType12"), Default("mLType12"));
    EXPECT_EQ(dialog.mLType12, "LINETYPE09");
}

// The focus is put on Cancel, where Enter and Space would ordinarily press that button. This
// dialog takes both as confirmation, and Esc alone of the three keys cancels.
TEST_F(Win32Dialogs, EnterAndSpaceOnCancelConfirmAndEscCancels) {
    struct Case {
        WPARAM key;
        int result;
    };
    for (Case c :
         {Case{VK_RETURN, platform::kIdOk}, Case{VK_SPACE, platform::kIdOk}, Case{VK_ESCAPE, platform::kIdCancel}}) {
        VkStColorDlg picker(nullptr);
        picker.Preselect("MAINCOLOR05");
        int result = ShowDriven([&] { return picker.DoModal(); },
                                [&](Driver& driver) {
                                    HWND d = driver.WaitFor(L"Color Property");
                                    // No key-up follows. A standard button acts on Space when the
                                    // key is released, so the result for Space has to come from
                                    // the dialog's handling of the key-down.
                                    if (d) Driver::Key(d, IDCANCEL, c.key);
                                });
        EXPECT_EQ(result, c.result) << "key " << c.key;
        // No swatch was clicked, so the preselected name must survive both ways of closing.
        EXPECT_EQ(picker.mSelName, "MAINCOLOR05");
    }
}

TEST_F(Win32Dialogs, LineTypeImagesAreTheModulesBitmaps) {
    for (int n = 1; n <= 10; ++n) {
        // The ten images have the consecutive ids 17046 to 17055. The check after the loop asks
        // for the next one, 17056, and expects an empty bitmap.
        platform::Bitmap bitmap = platform::Bitmap::FromModule(17045 + n);
        ASSERT_FALSE(bitmap.IsEmpty()) << n;
        BITMAP info = {};
        ASSERT_NE(GetObjectW(static_cast<HBITMAP>(bitmap.Handle()), sizeof(info), &info), 0);
        EXPECT_EQ(info.bmWidth, 62);
        EXPECT_EQ(info.bmHeight, 23);
        EXPECT_EQ(info.bmBitsPixel, 24);
        // Row 11 from the top, read back as 24-bit pixels.
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = 62;
        // A negative height asks for the rows from top to bottom; with a positive one the first
        // row in the buffer would be the bottom one.
        bi.bmiHeader.biHeight = -23;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        bi.bmiHeader.biCompression = BI_RGB;
        std::vector<unsigned char> bits(64 * 3 * 23);
        HDC screen = GetDC(nullptr);
        int lines = GetDIBits(screen, static_cast<HBITMAP>(bitmap.Handle()), 0, 23, bits.data(), &bi, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        ASSERT_EQ(lines, 23);
        // Rows of a DIB are padded to a multiple of 4 bytes: 62 * 3 = 186, and (186 + 3) & ~3 =
        // 188. All 23 rows take 23 * 188 = 4324 bytes, which fit the 64 * 3 * 23 = 4416 allocated
        // above.
        const size_t stride = (62 * 3 + 3) & ~size_t{3};
        std::vector<bool> row11(62);
        // One byte of each pixel is enough to tell the white line from the black field. Pixel 10
        // of the row is read at 11 * 188 + 3 * 10 = 2098.
        for (int x = 0; x < 62; ++x) row11[x] = bits[11 * stride + 3 * x] == 255;
        const linetype::LineTypeRuns& runs = linetype::kLineTypeRuns[n - 1];
        EXPECT_EQ(dialogtables::CheckSampleRow(row11, runs.runs, runs.count), "") << n;
    }
    EXPECT_TRUE(platform::Bitmap::FromModule(17056).IsEmpty());
}

// An exception in a handler (here OK's) never unwinds through the system's dialog frames: the dialog
// ends, and DoModal throws the exception once DialogBoxParamW has returned, for the caller's guard.
TEST_F(Win32Dialogs, AHandlersExceptionEndsTheDialogAndLeavesDoModal) {
    class ThrowingDlg : public TrelmorDlg {
        void AcceptDialog() override { throw std::runtime_error("from the OK handler"); }
    };
    HWND shown = nullptr;
    std::string caught;
    {
        ThrowingDlg dialog;
        ShowDriven(
            [&] {
                // The exception is caught inside `show`, because ShowDriven must get as far as
                // joining the driver's thread. The -2 merely gives the lambda a result, which this
                // test ignores.
                try {
                    return dialog.DoModal();
                } catch (const std::runtime_error& e) {
                    caught = e.what();
                    return -2;
                }
            },
            [&](Driver& driver) {
                shown = driver.WaitFor(L"Trelmor");
                if (!shown) return;
                Driver::ClickLater(shown, IDOK);
                // Keeps the driver running until the window has been destroyed, or the wait runs
                // out; the IsWindow check at the end tells which.
                Driver::WaitGone(shown);
            });
    }
    ASSERT_NE(shown, nullptr) << "no display for the dialog";
    EXPECT_EQ(caught, "from the OK handler");
    EXPECT_FALSE(IsWindow(shown));
}

}  // namespace
