// The dialog framework's parts common to every back end: message maps, data exchange, OK and Cancel.
#include "platform/Dialog.h"

namespace platform {

namespace {

// Set by the first CWinApp constructed while it is null and cleared by that same object's
// destructor, so Current() answers nullptr before and after.
CWinApp* gApplication = nullptr;

}  // namespace

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    // Without this test, assigning a bitmap to itself would delete the handle it is about to keep.
    if (this != &other) {
        Delete();
        mHandle = other.mHandle;
        // Leaves one owner, so the handle is not deleted a second time by other's destructor.
        other.mHandle = nullptr;
    }
    return *this;
}

Bitmap Bitmap::Adopt(void* handle) {
    Bitmap b;
    b.mHandle = handle;
    return b;
}

void* Bitmap::Release() {
    void* h = mHandle;
    mHandle = nullptr;
    return h;
}

// A second application object in one module is a programming error; the first one stays current.
CWinApp::CWinApp() {
    if (!gApplication) gApplication = this;
}

CWinApp::~CWinApp() {
    if (gApplication == this) gApplication = nullptr;
}

int CWinApp::InitInstance() { return 1; }

CWinApp* CWinApp::Current() { return gApplication; }

void ExchangeCheck(DataExchange& dx, int id, int32_t& flag) {
    // Saving normalises the flag: 5 shows as ticked and comes back as 1.
    if (dx.saving)
        flag = dx.dialog.IsChecked(id) ? 1 : 0;
    else
        dx.dialog.SetCheck(id, flag != 0);
}

void ExchangeText(DataExchange& dx, int id, std::string& text) {
    if (dx.saving)
        text = dx.dialog.ControlText(id);
    else
        dx.dialog.SetControlText(id, text);
}

void ExchangeControl(DataExchange& dx, int id, CStatic& control) { control.AttachTo(dx.dialog, id); }

CDialog::CDialog(int templateId, CDialog* parent) : mTemplateId(templateId), mParent(parent) {}

CDialog::~CDialog() = default;

bool CDialog::TransferData(bool saving) {
    // Both directions run the same ExchangeData override; dx.saving alone tells the exchange
    // functions which way to copy.
    DataExchange dx{*this, saving};
    ExchangeData(dx);
    return true;
}

void CDialog::ExchangeData(DataExchange&) {}

int CDialog::OnInitDialog() {
    TransferData(false);
    return 1;
}

void CDialog::AcceptDialog() {
    // Must come before EndDialog: controls of a dialog that is no longer open answer empty, which
    // would overwrite the fields.
    TransferData(true);
    EndDialog(kIdOk);
}

void CDialog::CancelDialog() { EndDialog(kIdCancel); }

int CDialog::PreTranslateMessage(const Message&) { return 0; }

// The map is searched first and its first match wins, so an entry for a click on kIdOk or
// kIdCancel replaces the built-in handling below.
bool CDialog::HandleCommand(int id, Notification code) {
    if (const MessageMap<CDialog>* map = HandlerMap()) {
        for (size_t i = 0; i < map->count; ++i) {
            const MessageEntry<CDialog>& e = map->entries[i];
            if (e.controlId != id || e.code != code) continue;
            (this->*e.handler)(id);
            return true;
        }
    }
    // A double-click on OK or Cancel without a map entry is left unhandled.
    if (code != Notification::kClicked) return false;
    if (id == kIdOk) {
        AcceptDialog();
        return true;
    }
    if (id == kIdCancel) {
        CancelDialog();
        return true;
    }
    return false;
}

bool CDialog::PaintsItself() const {
    const MessageMap<CDialog>* map = HandlerMap();
    return map && map->paint;
}

void CDialog::HandlePaint(PaintContext& dc) {
    const MessageMap<CDialog>* map = HandlerMap();
    if (map && map->paint) (this->*map->paint)(dc);
}

CStatic::~CStatic() { Detach(); }

void CStatic::AttachTo(CDialog& dialog, int id) {
    // Repeated exchanges land here, so a refresh in either direction keeps the existing
    // attachment.
    if (mWindow && mControlId == id) return;
    Detach();
    mWindow = AttachWindow(dialog, id);
    // After a failed attach the id stays 0, and the next exchange tries again.
    mControlId = mWindow ? id : 0;
}

void CStatic::Detach() {
    if (!mWindow) return;
    // Runs while mWindow and mControlId are still set, since it is passed neither.
    DetachWindow();
    mWindow = nullptr;
    mControlId = 0;
}

bool CStatic::PaintsItself() const {
    const MessageMap<CStatic>* map = HandlerMap();
    return map && map->paint;
}

void CStatic::HandlePaint(PaintContext& dc) {
    const MessageMap<CStatic>* map = HandlerMap();
    if (map && map->paint) (this->*map->paint)(dc);
}

}  // namespace platform
