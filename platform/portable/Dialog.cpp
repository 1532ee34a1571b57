// The headless dialog back end: dialogs built from the module's resource script, shown to user sessions.
#include <deque>
#include <string>
#include <utility>

#include "platform/DialogHeadless.h"

namespace platform {

// Runs modal dialogs with no screen and no message loop. Callers queue sessions, functions that
// play the user; DoModal takes the oldest, builds a DialogWindow on its own stack from the parsed
// script and lets the session act through Click, TypeText, PressKey and the like, which call the
// dialog's handlers directly. Ending a dialog only marks its window, so the controls can still be
// read until DoModal returns. The session queue and the count of live images are plain globals
// without a lock, so dialogs must be used from one thread at a time.
struct StaticWindow {
    CDialog* dialog;
    int id;
};

namespace {

// Goes up when FromModule decodes an image and down in DeleteImage; handing an image from a Bitmap
// to a control or back leaves it unchanged.
int gLiveGdiObjects = 0;
std::deque<headless::UserSession> gSessions;

// MulDiv as the dialog manager uses it: the product divided, rounded half away from zero.
int ScaleRounded(int value, int numerator, int denominator) {
    // The product is formed in 64 bits because two ints can overflow 32. For 7 * 6 / 4 it is (42 +
    // 2) / 4 = 11, from 10.5; for -7 the sign is taken off first and put back, giving -11. The
    // denominator must be positive.
    long long p = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(p >= 0 ? (p + half) / denominator : -((-p + half) / denominator));
}

headless::Control MakeControl(const headless::ControlTemplate& t) {
    headless::Control c;
    // The control points into its template, which must outlive it. DoModal passes templates of the
    // script that ModuleScript keeps until the process ends.
    c.source = &t;
    c.rect = headless::DialogUnitsToPixels(t.x, t.y, t.cx, t.cy);
    c.text = t.kind == headless::ControlKind::kBitmap ? std::string() : t.text;
    c.enabled = (t.style & headless::kWsDisabled) == 0;
    return c;
}

bool TakesFocus(const headless::Control& c) {
    using headless::ControlKind;
    ControlKind k = c.source->kind;
    return k == ControlKind::kEdit || k == ControlKind::kCheckBox || k == ControlKind::kPushButton;
}

// The first enabled tab stop, where the dialog manager puts the focus when the dialog asks it to.
int FirstTabStop(const DialogWindow& w) {
    for (const headless::Control& c : w.controls)
        if ((c.source->style & headless::kWsTabStop) && c.enabled && TakesFocus(c)) return c.source->id;
    return 0;
}

// The gate for simulated input: null once the dialog has ended, and for a missing or disabled
// control. FindControl alone still answers in those cases, which the dialog's own code relies on
// when it enables a control.
headless::Control* Usable(CDialog& dialog, int id) {
    DialogWindow* w = dialog.Window();
    if (!w || w->ended) return nullptr;
    headless::Control* c = headless::FindControl(dialog, id);
    return c && c->enabled ? c : nullptr;
}

void DeleteImage(void* image) {
    if (!image) return;
    // The handle is an untyped pointer, so it has to be one made by FromModule; deleting it
    // through another type would be undefined.
    delete static_cast<headless::BitmapPixels*>(image);
    --gLiveGdiObjects;
}

// What a destroyed window takes with it: the statics' attachments and the images its controls own.
void DestroyWindow(DialogWindow* w) {
    for (headless::Control& c : w->controls) {
        if (c.attached) c.attached->Detach();
        DeleteImage(c.image);
        c.image = nullptr;
    }
}

}  // namespace

int LiveGdiObjectCount() { return gLiveGdiObjects; }

Bitmap Bitmap::FromModule(int id) {
    const headless::ResourceScript& script = headless::ModuleScript();
    for (const headless::BitmapResource& r : script.bitmaps) {
        if (r.id != id) continue;
        // The script names its bitmap by file, and the bytes come from the embedded file whose
        // name matches exactly. An id or a file name without a match ends in an empty Bitmap.
        for (int i = 0; i < headless::kEmbeddedFileCount; ++i) {
            const headless::EmbeddedFile& f = headless::kEmbeddedFiles[i];
            if (r.file != f.name) continue;
            auto* pixels = new headless::BitmapPixels;
            if (!headless::DecodeBmp(f.bytes, f.size, pixels)) {
                delete pixels;
                return Bitmap();
            }
            // Counted only after decoding succeeds; the failed path frees the pixels itself and
            // never touches the count.
            ++gLiveGdiObjects;
            return Adopt(pixels);
        }
    }
    return Bitmap();
}

void Bitmap::Delete() {
    DeleteImage(mHandle);
    mHandle = nullptr;
}

int CDialog::DoModal() {
    // One CDialog object has one window at a time, so opening it again from its own handler or
    // session fails.
    if (mWindow) return kModalFailed;
    const headless::DialogTemplate* t = headless::FindDialogTemplate(headless::ModuleScript(), mTemplateId);
    // Checked before the queue is touched, so a dialog without a template does not use up a
    // session meant for another.
    if (!t || gSessions.empty()) return kModalFailed;
    headless::UserSession session = std::move(gSessions.front());
    // Taken off the queue before it runs, so a dialog opened from inside this session gets the
    // next one in line.
    gSessions.pop_front();

    DialogWindow w;
    w.source = t;
    w.dialog = this;
    Rect frame = headless::DialogUnitsToPixels(0, 0, t->cx, t->cy);
    w.client = Rect{0, 0, frame.Width(), frame.Height()};
    w.controls.reserve(t->controls.size());
    for (const headless::ControlTemplate& c : t->controls) w.controls.push_back(MakeControl(c));
    // The window lives on this stack frame: whether the dialog ends or an exception leaves a handler, it
    // is destroyed and forgotten here, so that nothing (the dialog's own destructor detaching its
    // statics, most of all) reaches it afterwards.
    struct Shown {
        CDialog* dialog;
        DialogWindow* window;
        ~Shown() {
            // The order matters: DetachWindow finds its control through the dialog's window, so
            // the pointer may be cleared only after the statics are detached.
            DestroyWindow(window);
            dialog->mWindow = nullptr;
        }
    } shown{this, &w};
    // Set before HandleInitDialog, because the control functions find the window through this
    // pointer and do nothing without it.
    mWindow = &w;

    // A nonzero answer asks for the default focus; zero leaves focusId as the handler left it. If
    // the handler already ended the dialog, the session is dropped without being run.
    if (HandleInitDialog() != 0) w.focusId = FirstTabStop(w);
    if (!w.ended && session) session(*this);
    // A dialog its user leaves open is closed as by its close box.
    if (!w.ended) HandleCommand(kIdCancel, Notification::kClicked);
    // The cancel handler may decline to close the dialog; with no user left to act, it is ended
    // here all the same.
    if (!w.ended) EndDialog(kIdCancel);
    return w.result;
}

void CDialog::EndDialog(int result) {
    // The first result stands: a second call, or one with no window open, changes nothing.
    if (!mWindow || mWindow->ended) return;
    mWindow->ended = true;
    mWindow->result = result;
}

void CDialog::EnableControl(int id, bool enable) {
    if (headless::Control* c = headless::FindControl(*this, id)) c->enabled = enable;
}

void CDialog::SetCheck(int id, bool checked) {
    if (headless::Control* c = headless::FindControl(*this, id)) c->checked = checked;
}

bool CDialog::IsChecked(int id) const {
    const headless::Control* c = headless::FindControl(*this, id);
    return c && c->checked;
}

void CDialog::SetControlText(int id, const std::string& text) {
    if (headless::Control* c = headless::FindControl(*this, id)) c->text = text;
}

std::string CDialog::ControlText(int id) const {
    const headless::Control* c = headless::FindControl(*this, id);
    return c ? c->text : std::string();
}

Rect CDialog::ControlWindowRect(int id) const {
    const headless::Control* c = headless::FindControl(*this, id);
    return c ? c->rect : Rect();
}

Bitmap CDialog::SetControlImage(int id, Bitmap image) {
    // Ownership changes hands both ways: the control owns the new image from here on, and the
    // caller gets the old one back, to be freed or kept by the returned Bitmap.
    headless::Control* c = headless::FindControl(*this, id);
    if (!c) return Bitmap();  // the new image goes with `image`
    void* previous = c->image;
    c->image = image.Release();
    // A bitmap static takes the size of its image, its border outside it, and keeps its top left.
    if (const headless::BitmapPixels* p = headless::PixelsOf(c->image)) {
        // With a one-pixel border, a 20 by 10 image makes the control 22 by 12. An empty image
        // skips this step and the old size stays.
        int border = c->BorderWidth();
        c->rect.right = c->rect.left + p->width + 2 * border;
        c->rect.bottom = c->rect.top + p->height + 2 * border;
    }
    return Bitmap::Adopt(previous);
}

void CDialog::InvalidateWithoutErase() {
    if (!mWindow) return;
    ++mWindow->invalidations;
    mWindow->needsPaint = true;
}

// The returned StaticWindow is heap-allocated and is freed by DetachWindow. Null means the control
// does not exist.
StaticWindow* CStatic::AttachWindow(CDialog& dialog, int id) {
    headless::Control* c = headless::FindControl(dialog, id);
    if (!c) return nullptr;
    // A control has one attached static at most, so the earlier one is let go before the new one
    // is recorded.
    if (c->attached) c->attached->Detach();
    c->attached = this;
    return new StaticWindow{&dialog, id};
}

void CStatic::DetachWindow() {
    // Needs a non-null mWindow. The control is cleared only if it still refers to this static, so
    // that a later attachment is not wiped out.
    if (headless::Control* c = headless::FindControl(*mWindow->dialog, mWindow->id))
        if (c->attached == this) c->attached = nullptr;
    delete mWindow;
}

namespace headless {

Rect DialogUnitsToPixels(int x, int y, int cx, int cy) {
    // Horizontal units are quarters and vertical units eighths of the base. Sizes are scaled apart
    // from positions, so equal controls stay equal wherever they stand: with a base of 6, x = 1
    // and cx = 1 give 2 and 2, a right edge of 4, where scaling the sum would give 3.
    int left = ScaleRounded(x, kBaseUnitX, 4);
    int top = ScaleRounded(y, kBaseUnitY, 8);
    return Rect{left, top, left + ScaleRounded(cx, kBaseUnitX, 4), top + ScaleRounded(cy, kBaseUnitY, 8)};
}

// A bordered control of a dialog gets a two-pixel client edge (the dialog manager turns WS_BORDER into
// it, as measured under Wine); a sunken static a one-pixel static edge.
int Control::BorderWidth() const {
    if (!source) return 0;
    if ((source->exStyle & kWsExClientEdge) || (source->style & kWsBorder)) return 2;
    if ((source->exStyle & kWsExStaticEdge)) return 1;
    if (source->className == "Static" && (source->style & kSsSunken)) return 1;
    return 0;
}

const ResourceScript& ModuleScript() {
    static const ResourceScript script = [] {
        ResourceScript s;
        // The error text is not kept. A script that fails to parse leaves this one empty, and
        // every DoModal then answers kModalFailed.
        ParseResourceScript(kEmbeddedScript, &s, nullptr);
        return s;
    }();
    return script;
}

const BitmapPixels* PixelsOf(const Bitmap& bitmap) { return PixelsOf(bitmap.Handle()); }
const BitmapPixels* PixelsOf(const void* handle) { return static_cast<const BitmapPixels*>(handle); }

bool DecodeBmp(const unsigned char* bytes, size_t size, BitmapPixels* out) {
    auto u16 = [&](size_t at) { return static_cast<uint32_t>(bytes[at] | (bytes[at + 1] << 8)); };
    auto u32 = [&](size_t at) { return u16(at) | (u16(at + 2) << 16); };
    // The length is tested before the header is read, since the two readers above check no bounds;
    // the last header byte used is at offset 33.
    if (!bytes || size < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    uint32_t offset = u32(10);
    int32_t width = static_cast<int32_t>(u32(18));
    int32_t height = static_cast<int32_t>(u32(22));
    // Accepts only uncompressed images of 24 bits a pixel in one plane, with an information header
    // of at least 40 bytes.
    if (u32(14) < 40 || u16(26) != 1 || u16(28) != 24 || u32(30) != 0) return false;
    // A negative height, which marks rows stored top-down, is refused. The upper limits keep the
    // size calculations below small.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return false;
    // Rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes and becomes (15 +
    // 3) & ~3 = 16.
    size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
    // Dividing the remaining bytes by the stride proves that every full row lies inside the
    // buffer. The output is written only after this, so a refusal leaves it untouched.
    if (offset > size || (size - offset) / stride < static_cast<size_t>(height)) return false;
    out->width = width;
    out->height = height;
    out->pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = bytes + offset + stride * (height - 1 - y);  // rows are stored bottom-up
        // Each stored pixel is blue, green, red, hence the reversed indexes.
        for (int x = 0; x < width; ++x)
            out->pixels[static_cast<size_t>(y) * width + x] = MakeColour(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    }
    return true;
}

Control* FindControl(const CDialog& dialog, int id) {
    DialogWindow* w = dialog.Window();
    if (!w) return nullptr;
    // With duplicate ids the first control in script order is the one found.
    for (Control& c : w->controls)
        if (c.source->id == id) return &c;
    return nullptr;
}

void QueueUserSession(UserSession session) { gSessions.push_back(std::move(session)); }
size_t QueuedUserSessions() { return gSessions.size(); }
void ClearUserSessions() { gSessions.clear(); }

void Click(CDialog& dialog, int id) {
    Control* c = Usable(dialog, id);
    if (!c) return;
    if (TakesFocus(*c)) dialog.Window()->focusId = id;
    switch (c->source->kind) {
        case ControlKind::kCheckBox:
            // The state flips before the handler is told, so IsChecked inside the handler gives
            // the new value.
            c->checked = !c->checked;
            dialog.HandleCommand(id, Notification::kClicked);
            break;
        case ControlKind::kPushButton:
            dialog.HandleCommand(id, Notification::kClicked);
            break;
        case ControlKind::kLabel:
        case ControlKind::kBitmap:
            // A static reports clicks only when its style has the notify bit; otherwise the click
            // is lost.
            if (c->source->style & kSsNotify) dialog.HandleCommand(id, Notification::kClicked);
            break;
        case ControlKind::kEdit:
        case ControlKind::kGroupBox:
            break;
    }
}

void DoubleClick(CDialog& dialog, int id) {
    Control* c = Usable(dialog, id);
    if (!c) return;
    bool isStatic = c->source->kind == ControlKind::kLabel || c->source->kind == ControlKind::kBitmap;
    if (!isStatic) {
        // Controls other than statics get two plain clicks, so a check box ends up as it began. If
        // the first click ends the dialog, the second finds nothing usable.
        Click(dialog, id);
        Click(dialog, id);
        return;
    }
    if (!(c->source->style & kSsNotify)) return;
    dialog.HandleCommand(id, Notification::kClicked);
    // Looked up again because the click handler may have ended the dialog or disabled the control.
    if (Usable(dialog, id)) dialog.HandleCommand(id, Notification::kDoubleClicked);
}

void TypeText(CDialog& dialog, int id, const std::string& text) {
    Control* c = Usable(dialog, id);
    if (!c || c->source->kind != ControlKind::kEdit) return;
    dialog.Window()->focusId = id;
    // Replaces the whole text rather than adding to it, and sends the dialog no notification.
    c->text = text;
}

void Focus(CDialog& dialog, int id) {
    Control* c = Usable(dialog, id);
    if (c && TakesFocus(*c)) dialog.Window()->focusId = id;
}

void PressKey(CDialog& dialog, uint64_t key) {
    DialogWindow* w = dialog.Window();
    if (!w || w->ended) return;
    Message m;
    m.message = kMsgKeyDown;
    m.wParam = key;
    // The dialog sees the key first; when it claims it, none of the default handling below takes
    // place.
    if (dialog.HandlePreTranslate(m)) return;
    Control* focused = FindControl(dialog, w->focusId);
    bool onButton = focused && focused->source->kind == ControlKind::kPushButton;
    if (key == kKeyEnter) {
        if (onButton) return Click(dialog, w->focusId);
        // Enter off a button goes to the default push button, or to OK when the dialog has none.
        // If several carry the default style, the last one wins.
        int id = kIdOk;
        for (const Control& c : w->controls)
            if (c.source->kind == ControlKind::kPushButton && (c.source->style & kBsTypeMask) == kBsDefPushButton)
                id = c.source->id;
        dialog.HandleCommand(id, Notification::kClicked);
    } else if (key == kKeyEscape) {
        dialog.HandleCommand(kIdCancel, Notification::kClicked);
    } else if (key == kKeySpace) {
        if (onButton || (focused && focused->source->kind == ControlKind::kCheckBox)) Click(dialog, w->focusId);
    }
}

bool PaintDialog(CDialog& dialog, PaintContext& dc) {
    DialogWindow* w = dialog.Window();
    if (!w) return false;
    // Cleared before painting, so an invalidation made by the paint handler itself stays pending.
    w->needsPaint = false;
    if (!dialog.PaintsItself()) return false;
    dialog.HandlePaint(dc);
    return true;
}

bool PaintControl(CDialog& dialog, int id, PaintContext& dc) {
    Control* c = FindControl(dialog, id);
    if (!c || !c->attached || !c->attached->PaintsItself()) return false;
    c->attached->HandlePaint(dc);
    return true;
}

}  // namespace headless
}  // namespace platform
