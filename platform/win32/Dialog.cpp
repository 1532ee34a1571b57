// The dialog framework on the Win32 API.
//
// DialogBoxParamW on the templates of the module that holds this code, one dialog procedure, a message
// filter hook for key pre-translation, subclassed statics, and GDI painting in which every object made
// is deleted.
#include <windows.h>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "platform/Dialog.h"

namespace platform {

struct DialogWindow {
    HWND hwnd = nullptr;
    std::vector<int> imageControls;  // bitmap statics given an image, which they own until destroyed
};

struct StaticWindow {
    HWND hwnd;
    WNDPROC original;
};

namespace {

int gLiveGdiObjects = 0;
// The modal dialogs shown, the innermost last: the filter hook hands keys to the innermost one.
std::vector<CDialog*> gModalStack;
HHOOK gFilterHook = nullptr;
const int kModuleAnchor = 0;
// An exception raised in a handler must not unwind through the system's frames between this module's
// window procedures and DialogBoxParamW (64-bit Windows may even swallow it there): the first one is
// kept here, the innermost dialog is ended, and DoModal throws it again once DialogBoxParamW returned.
std::exception_ptr gPendingException;

// The module (DLL or executable) that holds this code, whose resources the dialogs are built from.
HMODULE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&kModuleAnchor), &module);
    return module;
}

HWND HandleOf(const CDialog& d) { return d.Window() ? d.Window()->hwnd : nullptr; }

// Runs a window or hook procedure's body; an exception is kept for DoModal and answered by `fallback`.
template <class R, class F>
R Shielded(R fallback, F&& body) {
    try {
        return body();
    } catch (...) {
        if (!gPendingException) gPendingException = std::current_exception();
        HWND dialog = gModalStack.empty() ? nullptr : HandleOf(*gModalStack.back());
        if (dialog) ::EndDialog(dialog, -1);
        return fallback;
    }
}

HWND Item(const CDialog& d, int id) {
    HWND dialog = HandleOf(d);
    return dialog ? GetDlgItem(dialog, id) : nullptr;
}

template <class T>
T Tracked(T object) {
    if (object) ++gLiveGdiObjects;
    return object;
}

void DeleteTracked(HGDIOBJ object) {
    if (object && DeleteObject(object)) --gLiveGdiObjects;
}

class GdiPaintContext : public PaintContext {
public:
    GdiPaintContext(HDC dc, HWND window) : mDc(dc) { GetClientRect(window, &mClient); }
    Rect ClientRect() const override { return Rect{mClient.left, mClient.top, mClient.right, mClient.bottom}; }
    void FillSolid(const Rect& r, Colour colour) override {
        HBRUSH brush = Tracked(CreateSolidBrush(colour));
        if (!brush) return;
        RECT rc{r.left, r.top, r.right, r.bottom};
        FillRect(mDc, &rc, brush);
        DeleteTracked(brush);
    }
    void DrawOutline(const Rect& r, int penWidth, Colour colour) override {
        HPEN pen = Tracked(CreatePen(PS_SOLID, penWidth, colour));
        if (!pen) return;
        HGDIOBJ oldPen = SelectObject(mDc, pen);
        HGDIOBJ oldBrush = SelectObject(mDc, GetStockObject(HOLLOW_BRUSH));  // stock: never deleted
        Rectangle(mDc, r.left, r.top, r.right, r.bottom);
        SelectObject(mDc, oldBrush);
        SelectObject(mDc, oldPen);
        DeleteTracked(pen);
    }
    // White in a fresh context; a paint that erased the background first leaves the dialog's face colour
    // here (the erase's WM_CTLCOLORDLG sets it), which paints over an old frame just as well.
    Colour BackgroundColour() const override { return GetBkColor(mDc); }

private:
    HDC mDc;
    RECT mClient;
};

// The modal loop of DialogBoxParamW offers every message to this hook before the dialog manager sees it.
bool PreTranslated(int code, LPARAM lParam) {
    if (code == MSGF_DIALOGBOX && !gModalStack.empty()) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        CDialog* d = gModalStack.back();
        HWND dialog = HandleOf(*d);
        if (dialog && (msg->hwnd == dialog || IsChild(dialog, msg->hwnd))) {
            Message m;
            m.message = msg->message;
            m.wParam = msg->wParam;
            m.lParam = msg->lParam;
            return d->HandlePreTranslate(m) != 0;
        }
    }
    return false;
}
LRESULT CALLBACK FilterProc(int code, WPARAM wParam, LPARAM lParam) {
    if (Shielded(false, [&] { return PreTranslated(code, lParam); })) return 1;
    return CallNextHookEx(gFilterHook, code, wParam, lParam);
}

// A static control holds on to its image when it is destroyed; the image is ours to delete.
void DeleteHeldImages(HWND dialog, DialogWindow* w) {
    for (int id : w->imageControls) {
        HWND control = GetDlgItem(dialog, id);
        if (!control) continue;
        LRESULT held = SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, 0);
        Bitmap image = Bitmap::Adopt(reinterpret_cast<void*>(held));
    }
    w->imageControls.clear();
}

// A bitmap static sizes itself to its image, but Wine counts the border in (WS_BORDER becomes a client
// edge in dialogs), which hides the image's outer two pixels; the client area is made the image's size.
void FitToImage(HWND control) {
    HBITMAP shown = reinterpret_cast<HBITMAP>(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP bm;
    if (!shown || !GetObjectW(shown, sizeof(bm), &bm)) return;
    RECT r{0, 0, bm.bmWidth, bm.bmHeight};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(control, GWL_EXSTYLE)));
    SetWindowPos(control, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Paint(HWND hwnd, CDialog* dialog, CStatic* control) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        GdiPaintContext context(dc, hwnd);
        if (dialog) dialog->HandlePaint(context);
        if (control) control->HandlePaint(context);
    }
    EndPaint(hwnd, &ps);
}

// The one dialog procedure: WM_INITDIALOG brings the CDialog, kept in the window from then on.
INT_PTR HandleDialogMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        CDialog* d = reinterpret_cast<CDialog*>(lParam);
        SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
        d->Window()->hwnd = hwnd;
        return d->HandleInitDialog();
    }
    CDialog* d = reinterpret_cast<CDialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (!d || !d->Window()) return FALSE;
    switch (message) {
        case WM_COMMAND: {
            // BN_CLICKED and STN_CLICKED are 0, STN_DBLCLK is 1; edits' notifications are not handled.
            WORD code = HIWORD(wParam);
            if (code != STN_CLICKED && code != STN_DBLCLK) return FALSE;
            Notification n = code == STN_CLICKED ? Notification::kClicked : Notification::kDoubleClicked;
            return d->HandleCommand(LOWORD(wParam), n) ? TRUE : FALSE;
        }
        case WM_PAINT:
            if (!d->PaintsItself()) return FALSE;
            Paint(hwnd, d, nullptr);
            return TRUE;
        case WM_DESTROY:
            DeleteHeldImages(hwnd, d->Window());
            return FALSE;
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd, DWLP_USER, 0);
            d->Window()->hwnd = nullptr;
            return FALSE;
        default:
            return FALSE;
    }
}
INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Shielded<INT_PTR>(FALSE, [&] { return HandleDialogMessage(hwnd, message, wParam, lParam); });
}

// A subclassed static paints itself when its object does and passes everything else on, so its clicks
// still reach the dialog as notifications.
LRESULT HandleStaticMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CStatic* s = reinterpret_cast<CStatic*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    StaticWindow* w = s ? s->Window() : nullptr;
    if (!w) return DefWindowProcW(hwnd, message, wParam, lParam);
    WNDPROC original = w->original;
    if (message == WM_PAINT && s->PaintsItself()) {
        Paint(hwnd, nullptr, s);
        return 0;
    }
    if (message == WM_NCDESTROY) s->Detach();  // gives the control its own procedure back
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}
LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Shielded<LRESULT>(0, [&] { return HandleStaticMessage(hwnd, message, wParam, lParam); });
}

}  // namespace

int LiveGdiObjectCount() { return gLiveGdiObjects; }

Bitmap Bitmap::FromModule(int id) {
    HANDLE image = LoadImageW(ThisModule(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    return Adopt(Tracked(image));
}

void Bitmap::Delete() {
    DeleteTracked(static_cast<HGDIOBJ>(mHandle));
    mHandle = nullptr;
}

int CDialog::DoModal() {
    if (mWindow) return kModalFailed;
    DialogWindow window;
    mWindow = &window;
    gModalStack.push_back(this);
    bool hookedHere = gFilterHook == nullptr;
    if (hookedHere) gFilterHook = SetWindowsHookExW(WH_MSGFILTER, FilterProc, nullptr, GetCurrentThreadId());
    HWND parent = mParent ? HandleOf(*mParent) : nullptr;
    INT_PTR result = DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(mTemplateId), parent, DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    if (hookedHere && gFilterHook) {
        UnhookWindowsHookEx(gFilterHook);
        gFilterHook = nullptr;
    }
    gModalStack.pop_back();
    mWindow = nullptr;
    if (gPendingException) {
        std::exception_ptr pending = gPendingException;
        gPendingException = nullptr;
        std::rethrow_exception(pending);
    }
    return result == -1 ? kModalFailed : static_cast<int>(result);
}

void CDialog::EndDialog(int result) {
    if (HWND dialog = HandleOf(*this)) ::EndDialog(dialog, result);
}

void CDialog::EnableControl(int id, bool enable) {
    if (HWND c = Item(*this, id)) EnableWindow(c, enable ? TRUE : FALSE);
}

void CDialog::SetCheck(int id, bool checked) {
    if (HWND c = Item(*this, id)) SendMessageW(c, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool CDialog::IsChecked(int id) const {
    HWND c = Item(*this, id);
    return c && SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Texts go through the ANSI functions, in the process's code page, as the registry's texts do.
void CDialog::SetControlText(int id, const std::string& text) {
    if (HWND c = Item(*this, id)) SetWindowTextA(c, text.c_str());
}

std::string CDialog::ControlText(int id) const {
    HWND c = Item(*this, id);
    if (!c) return std::string();
    int length = GetWindowTextLengthA(c);  // characters of the ANSI text, its terminating zero not counted
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int copied = GetWindowTextA(c, &text[0], length + 1);
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

Rect CDialog::ControlWindowRect(int id) const {
    HWND c = Item(*this, id);
    RECT rc{0, 0, 0, 0};
    if (!c) return Rect();
    GetWindowRect(c, &rc);
    MapWindowPoints(HWND_DESKTOP, HandleOf(*this), reinterpret_cast<POINT*>(&rc), 2);
    return Rect{rc.left, rc.top, rc.right, rc.bottom};
}

Bitmap CDialog::SetControlImage(int id, Bitmap image) {
    HWND c = Item(*this, id);
    if (!c) return Bitmap();  // the new image goes with `image`
    LRESULT previous = SendMessageW(c, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image.Release()));
    FitToImage(c);
    std::vector<int>& held = mWindow->imageControls;
    if (std::find(held.begin(), held.end(), id) == held.end()) held.push_back(id);
    return Bitmap::Adopt(reinterpret_cast<void*>(previous));
}

void CDialog::InvalidateWithoutErase() {
    if (HWND dialog = HandleOf(*this)) InvalidateRect(dialog, nullptr, FALSE);
}

StaticWindow* CStatic::AttachWindow(CDialog& dialog, int id) {
    HWND c = Item(dialog, id);
    if (!c || GetWindowLongPtrW(c, GWLP_USERDATA) != 0) return nullptr;
    SetWindowLongPtrW(c, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    auto* w = new StaticWindow{c, nullptr};
    w->original =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(c, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&StaticProc)));
    return w;
}

void CStatic::DetachWindow() {
    if (IsWindow(mWindow->hwnd)) {
        SetWindowLongPtrW(mWindow->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mWindow->original));
        SetWindowLongPtrW(mWindow->hwnd, GWLP_USERDATA, 0);
    }
    delete mWindow;
}

}  // namespace platform
