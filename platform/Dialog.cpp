// The dialog framework's parts that are the same on every back end: message maps, data exchange, the
// base OK, Cancel and key handling, the application object.
#include "platform/Dialog.h"

namespace platform {

namespace {

CWinApp* gApplication = nullptr;

}  // namespace

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    if (this != &other) {
        Delete();
        mHandle = other.mHandle;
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

bool CDialog::UpdateData(bool saving) {
    DataExchange dx{*this, saving};
    DoDataExchange(dx);
    return true;
}

void CDialog::DoDataExchange(DataExchange&) {}

int CDialog::OnInitDialog() {
    UpdateData(false);
    return 1;
}

void CDialog::OnOK() {
    UpdateData(true);
    EndDialog(kIdOk);
}

void CDialog::OnCancel() { EndDialog(kIdCancel); }

int CDialog::PreTranslateMessage(const Message&) { return 0; }

bool CDialog::HandleCommand(int id, Notification code) {
    if (const MessageMap<CDialog>* map = GetMessageMap()) {
        for (size_t i = 0; i < map->count; ++i) {
            const MessageEntry<CDialog>& e = map->entries[i];
            if (e.controlId != id || e.code != code) continue;
            (this->*e.handler)(id);
            return true;
        }
    }
    if (code != Notification::kClicked) return false;
    if (id == kIdOk) {
        OnOK();
        return true;
    }
    if (id == kIdCancel) {
        OnCancel();
        return true;
    }
    return false;
}

bool CDialog::PaintsItself() const {
    const MessageMap<CDialog>* map = GetMessageMap();
    return map && map->paint;
}

void CDialog::HandlePaint(PaintContext& dc) {
    const MessageMap<CDialog>* map = GetMessageMap();
    if (map && map->paint) (this->*map->paint)(dc);
}

CStatic::~CStatic() { Detach(); }

void CStatic::AttachTo(CDialog& dialog, int id) {
    if (mWindow && mControlId == id) return;
    Detach();
    mWindow = AttachWindow(dialog, id);
    mControlId = mWindow ? id : 0;
}

void CStatic::Detach() {
    if (!mWindow) return;
    DetachWindow();
    mWindow = nullptr;
    mControlId = 0;
}

bool CStatic::PaintsItself() const {
    const MessageMap<CStatic>* map = GetMessageMap();
    return map && map->paint;
}

void CStatic::HandlePaint(PaintContext& dc) {
    const MessageMap<CStatic>* map = GetMessageMap();
    if (map && map->paint) (this->*map->paint)(dc);
}

}  // namespace platform
