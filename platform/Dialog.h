// The least dialog framework the settings dialogs need; no system header is seen through it.
//
// The application object, modal dialogs built from the module's own resource templates, data exchange,
// notifications by control id, painting, key pre-translation, self-painting static controls and bitmaps
// from the module's resources.
//
// One back end per system (platform/win32/Dialog.cpp on the Win32 API, platform/portable/Dialog.cpp
// headless); this header names nothing of either. Resources always come from the module that holds this
// code, so no switch of the current resources is ever needed around a dialog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A colour as red + 256 green + 65536 blue (the layout of a Win32 COLORREF).
using Colour = uint32_t;
constexpr Colour MakeColour(uint32_t red, uint32_t green, uint32_t blue) {
    return (red & 0xff) | ((green & 0xff) << 8) | ((blue & 0xff) << 16);
}

// Pixels; right and bottom lie just outside, as in Win32.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
inline bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// The rectangle grown by `by` pixels on every side.
inline Rect Inflated(const Rect& r, int by) { return Rect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;
// What DoModal answers: the id the dialog was ended with, or kModalFailed when it could not be shown.
constexpr int kModalFailed = -1;

// A window message as the modal loop hands it to PreTranslateMessage (Win32 numbering).
struct Message {
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};
constexpr uint32_t kMsgKeyDown = 0x0100;
constexpr uint64_t kKeyEnter = 0x0D;
constexpr uint64_t kKeyEscape = 0x1B;
constexpr uint64_t kKeySpace = 0x20;

// The device context of one paint. Every pen and brush it makes is deleted before the call returns.
class PaintContext {
public:
    virtual ~PaintContext() = default;
    // The painted window's client rectangle (left and top 0).
    virtual Rect ClientRect() const = 0;
    // Fills the rectangle with a solid colour.
    virtual void FillSolid(const Rect& r, Colour colour) = 0;
    // Draws the rectangle's outline with a solid pen of the width and colour and a hollow brush, so the
    // inside stays as it was.
    virtual void DrawOutline(const Rect& r, int penWidth, Colour colour) = 0;
    // The context's current background colour (white in a fresh context).
    virtual Colour BackgroundColour() const = 0;
};

// A bitmap that this framework created: deleted when the object goes, unless handed to a control.
class Bitmap {
public:
    Bitmap() = default;
    ~Bitmap() { Delete(); }
    Bitmap(Bitmap&& other) noexcept : mHandle(other.mHandle) { other.mHandle = nullptr; }
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    // The bitmap resource `id` of the module's resources; empty when there is none.
    static Bitmap FromModule(int id);
    // Takes ownership of a back end's handle.
    static Bitmap Adopt(void* handle);

    bool IsEmpty() const { return mHandle == nullptr; }
    void* Handle() const { return mHandle; }
    // Gives up ownership: the caller (a control) deletes it from then on.
    void* Release();
    void Delete();

private:
    void* mHandle = nullptr;
};

// How many GDI objects (bitmaps, pens, brushes) this framework has created and not yet deleted; what a
// control holds counts until the control is destroyed.
int LiveGdiObjectCount();

// The module's application object. One lives per module, constructed at load.
class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // The module's initialisation; the framework itself needs none and answers 1.
    virtual int InitInstance();

    // The module's application object, nullptr when there is none.
    static CWinApp* Current();
};

enum class Notification { kClicked, kDoubleClicked };

class CDialog;
class CStatic;

// A message map: which member function handles which notification from which control, and which one
// paints the window (nullptr: the window's own painting).
template <class Window>
struct MessageEntry {
    Notification code;
    int controlId;
    void (Window::*handler)(int controlId);
};
template <class Window>
struct MessageMap {
    const MessageEntry<Window>* entries;
    size_t count;
    void (Window::*paint)(PaintContext& dc);
};

// Entries naming a derived class's own member functions.
template <class Derived>
MessageEntry<CDialog> OnClicked(int id, void (Derived::*handler)(int)) {
    return {Notification::kClicked, id, static_cast<void (CDialog::*)(int)>(handler)};
}
template <class Derived>
MessageEntry<CDialog> OnDoubleClicked(int id, void (Derived::*handler)(int)) {
    return {Notification::kDoubleClicked, id, static_cast<void (CDialog::*)(int)>(handler)};
}
template <class Base, class Derived>
void (Base::*PaintHandler(void (Derived::*handler)(PaintContext&)))(PaintContext&) {
    return static_cast<void (Base::*)(PaintContext&)>(handler);
}

// One direction of data exchange between a dialog's fields and its controls.
struct DataExchange {
    CDialog& dialog;
    bool saving;  // true: the controls' contents go into the fields
};
// A check box and a flag: ticked is 1, clear is 0; a flag shows ticked when it is non-zero.
void ExchangeCheck(DataExchange& dx, int id, int32_t& flag);
// An edit and a text, unchanged both ways.
void ExchangeText(DataExchange& dx, int id, std::string& text);
// Attaches a static control object to the control `id` (once; later exchanges leave it attached).
void ExchangeControl(DataExchange& dx, int id, CStatic& control);

// The back end's state of an open dialog and of an attached static; each back end defines its own.
struct DialogWindow;
struct StaticWindow;

// A modal dialog on one template of the module's resources.
class CDialog {
public:
    CDialog(int templateId, CDialog* parent);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Shows the dialog and returns the id it was ended with (kIdOk, kIdCancel), or kModalFailed when it
    // could not be shown (no template, no display).
    int DoModal();
    void EndDialog(int result);
    // Runs the data exchange in one direction; true (nothing is validated).
    bool TransferData(bool saving);

    // The controls of the open dialog by id. Each does nothing, or answers empty, when the dialog is not
    // open or has no such control.
    void EnableControl(int id, bool enable);
    void SetCheck(int id, bool checked);
    bool IsChecked(int id) const;
    void SetControlText(int id, const std::string& text);
    std::string ControlText(int id) const;
    // The control's window rectangle in this dialog's client coordinates.
    Rect ControlWindowRect(int id) const;
    // Hands the image to a bitmap static, which owns it from then on (and deletes it when it is
    // destroyed); gives back the image the control held before, for the caller to delete.
    Bitmap SetControlImage(int id, Bitmap image);
    // Marks the whole window for repainting, its background not erased.
    void InvalidateWithoutErase();

    int TemplateId() const { return mTemplateId; }
    CDialog* Parent() const { return mParent; }
    bool IsOpen() const { return mWindow != nullptr; }

    // Entry points for the back end.
    DialogWindow* Window() const { return mWindow; }
    void SetWindow(DialogWindow* window) { mWindow = window; }
    int HandleInitDialog() { return OnInitDialog(); }
    // A notification from a control: the message map's handler, or the OK and Cancel handling for
    // kIdOk and kIdCancel. False when nothing handled it.
    bool HandleCommand(int id, Notification code);
    bool PaintsItself() const;
    void HandlePaint(PaintContext& dc);
    int HandlePreTranslate(const Message& msg) { return PreTranslateMessage(msg); }

protected:
    virtual const MessageMap<CDialog>* HandlerMap() const { return nullptr; }
    virtual void ExchangeData(DataExchange& dx);
    // The base shows the fields in the controls (attaching statics) and answers 1: the dialog manager
    // sets the default focus.
    virtual int OnInitDialog();
    // The base copies the controls into the fields and ends the dialog with kIdOk.
    virtual void AcceptDialog();
    // The base ends the dialog with kIdCancel.
    virtual void CancelDialog();
    // 1 when the dialog consumed the message before the dialog manager saw it; the base consumes none.
    virtual int PreTranslateMessage(const Message& msg);

private:
    int mTemplateId;
    CDialog* mParent;
    DialogWindow* mWindow = nullptr;
};

// A static control that a C++ object takes over; a derived class may paint it itself.
class CStatic {
public:
    CStatic() = default;
    virtual ~CStatic();
    CStatic(const CStatic&) = delete;
    CStatic& operator=(const CStatic&) = delete;

    // The control's id while attached, else 0.
    int ControlId() const { return mControlId; }
    bool IsAttached() const { return mWindow != nullptr; }

    // Entry points for the back end and the data exchange.
    void AttachTo(CDialog& dialog, int id);
    void Detach();
    StaticWindow* Window() const { return mWindow; }
    bool PaintsItself() const;
    void HandlePaint(PaintContext& dc);

protected:
    virtual const MessageMap<CStatic>* HandlerMap() const { return nullptr; }

private:
    // Back-end halves of attaching; the other members are the framework's own.
    StaticWindow* AttachWindow(CDialog& dialog, int id);
    void DetachWindow();

    int mControlId = 0;
    StaticWindow* mWindow = nullptr;
};

}  // namespace platform
