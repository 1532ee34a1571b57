// The headless dialog back end as tests and pictures see it: templates, live controls, a user's actions.
//
// The module's resource script parsed into templates, the live controls of an open dialog, a user's
// actions on them and a recording paint context.
//
// A dialog is shown by DoModal only when a user session is queued: the session runs once the dialog is
// initialised and acts on it as a user would; a dialog it leaves open is closed as by its close box
// (Cancel). With no session queued there is nobody to show the dialog to and DoModal answers
// kModalFailed, as a dialog without a display does on Windows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Dialog.h"

namespace platform {
namespace headless {

// Style bits of the templates, with their Win32 values.
constexpr uint32_t kWsDisabled = 0x08000000;
constexpr uint32_t kWsBorder = 0x00800000;
constexpr uint32_t kWsGroup = 0x00020000;
constexpr uint32_t kWsTabStop = 0x00010000;
constexpr uint32_t kWsExStaticEdge = 0x00020000;
constexpr uint32_t kWsExClientEdge = 0x00000200;
constexpr uint32_t kSsTypeMask = 0x1f;
constexpr uint32_t kSsBitmap = 0x0e;
constexpr uint32_t kSsNotify = 0x0100;
constexpr uint32_t kSsSunken = 0x1000;
constexpr uint32_t kBsTypeMask = 0x0f;
constexpr uint32_t kBsDefPushButton = 0x01;
constexpr uint32_t kBsAutoCheckBox = 0x03;
constexpr uint32_t kBsGroupBox = 0x07;

enum class ControlKind { kLabel, kBitmap, kEdit, kCheckBox, kPushButton, kGroupBox };

// One control statement: position and size in dialog units, its text as the script holds it (UTF-8).
struct ControlTemplate {
    ControlKind kind = ControlKind::kLabel;
    int id = -1;
    std::string text;
    std::string className;  // "Static", "Edit", "Button"
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    uint32_t style = 0;
    std::string caption;
    int fontPoints = 0;
    std::string fontFace;
    std::vector<ControlTemplate> controls;
};

struct BitmapResource {
    int id = 0;
    std::string file;
};

struct ResourceScript {
    std::vector<DialogTemplate> dialogs;
    std::vector<BitmapResource> bitmaps;
};

// Parses the statements of a resource script that the module's own script uses (DIALOGEX with STYLE,
// EXSTYLE, CAPTION, FONT and the control statements LTEXT, EDITTEXT, GROUPBOX, AUTOCHECKBOX,
// PUSHBUTTON, DEFPUSHBUTTON and CONTROL; BITMAP; LANGUAGE). Preprocessor lines are skipped. False, with
// the line and what was wrong in *error, on anything else.
bool ParseResourceScript(const std::string& text, ResourceScript* out, std::string* error);
const DialogTemplate* FindDialogTemplate(const ResourceScript& script, int id);

// The module's own resources, built in: the script's text and the files it names.
struct EmbeddedFile {
    const char* name;
    const unsigned char* bytes;
    size_t size;
};
extern const char kEmbeddedScript[];
extern const EmbeddedFile kEmbeddedFiles[];
extern const int kEmbeddedFileCount;

// The module's script, parsed at the first call; empty when it does not parse.
const ResourceScript& ModuleScript();

// Pixels per 4 horizontal and per 8 vertical dialog units: the base units of the templates' font
// ("MS Shell Dlg" at 8 points) at 96 dpi.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;
// A template rectangle in pixels, as the dialog manager places controls (each value rounded on its own).
Rect DialogUnitsToPixels(int x, int y, int cx, int cy);

// A bitmap's pixels, top row first.
struct BitmapPixels {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;
    Colour At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
// The pixels of a bitmap this back end made; nullptr for an empty one.
const BitmapPixels* PixelsOf(const Bitmap& bitmap);
const BitmapPixels* PixelsOf(const void* handle);
// Reads a bottom-up 24-bit uncompressed BMP file; false for anything else.
bool DecodeBmp(const unsigned char* bytes, size_t size, BitmapPixels* out);

// One live control of an open dialog.
struct Control {
    const ControlTemplate* source = nullptr;
    Rect rect;  // window rectangle in the dialog's client coordinates
    std::string text;
    bool enabled = true;
    bool checked = false;
    CStatic* attached = nullptr;
    void* image = nullptr;  // a bitmap static's image, owned by the control
    // The client rectangle's offset inside the window rectangle: the border a style draws outside it.
    int BorderWidth() const;
};

}  // namespace headless

// An open headless dialog: what the template made, as the user sees it now.
struct DialogWindow {
    const headless::DialogTemplate* source = nullptr;
    CDialog* dialog = nullptr;
    Rect client;
    std::vector<headless::Control> controls;
    int focusId = 0;
    bool ended = false;
    int result = kIdCancel;
    int invalidations = 0;   // calls of InvalidateWithoutErase (the only invalidation there is)
    bool needsPaint = true;  // a new window is painted once shown
};

namespace headless {

// The open dialog's controls; nullptr when the dialog is not open or has no such control (the first of
// several with one id).
Control* FindControl(const CDialog& dialog, int id);

// User sessions, taken by DoModal in the order queued (a nested dialog takes the next one).
using UserSession = std::function<void(CDialog& dialog)>;
void QueueUserSession(UserSession session);
size_t QueuedUserSessions();
void ClearUserSessions();

// A user's actions on the open dialog. A disabled or missing control takes none of them.
// A click: a check box toggles itself; a button and an SS_NOTIFY static report the click; a button, a
// check box and an edit take the focus.
void Click(CDialog& dialog, int id);
// A double-click: a static reports a click and then a double-click; anything else takes two clicks.
void DoubleClick(CDialog& dialog, int id);
// Replaces an edit's text, as selecting all of it and typing.
void TypeText(CDialog& dialog, int id, const std::string& text);
void Focus(CDialog& dialog, int id);
// A key pressed while the focused control has the focus: the dialog's pre-translation first; what it
// leaves goes to the dialog manager (Enter: the focused push button or the default button, else OK;
// Esc: Cancel; Space: clicks a focused button or check box).
void PressKey(CDialog& dialog, uint64_t key);

// Paints the dialog's own painting into dc and marks it painted; false when it paints nothing itself.
bool PaintDialog(CDialog& dialog, PaintContext& dc);
// Paints a control that paints itself (an attached static with a painter) into dc, in the control's
// client coordinates; false when the control does not paint itself.
bool PaintControl(CDialog& dialog, int id, PaintContext& dc);

// A paint context that records what is drawn.
class RecordingContext : public PaintContext {
public:
    enum class OpKind { kFill, kOutline };
    struct Op {
        OpKind kind;
        Rect rect;
        int penWidth;  // 0 for fills
        Colour colour;
    };

    explicit RecordingContext(Rect client, Colour background = MakeColour(255, 255, 255))
        : mClient(client), mBackground(background) {}
    Rect ClientRect() const override { return mClient; }
    void FillSolid(const Rect& r, Colour colour) override { ops.push_back({OpKind::kFill, r, 0, colour}); }
    void DrawOutline(const Rect& r, int penWidth, Colour colour) override {
        ops.push_back({OpKind::kOutline, r, penWidth, colour});
    }
    Colour BackgroundColour() const override { return mBackground; }

    std::vector<Op> ops;

private:
    Rect mClient;
    Colour mBackground;
};

}  // namespace headless
}  // namespace platform
