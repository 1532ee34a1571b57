// The module's application object and the settings event's dialog.
#include "frame/App.h"

#include <cstdint>

#include "dialogs/TrelmorDlg.h"

CTrelmorApp theApp;

CTrelmorApp::CTrelmorApp() = default;

CTrelmorApp::~CTrelmorApp() = default;

int CTrelmorApp::InitInstance() {
    platform::CWinApp::InitInstance();
    return 1;
}

// The framework initialises a module's application object once, when the module is loaded.
static const int kInitialised = theApp.InitInstance();

// Shows the main settings dialog modally from this module's own resources (the framework always takes
// a dialog's template from the module that holds its code); after OK every value is saved. Answers the
// modal result.
int32_t ShowSettingsDialog() {
    TrelmorDlg dialog;
    int result = dialog.DoModal();
    if (result == 1) dialog.SaveToRegistry();
    return result;
}
