// The module's application object.
#pragma once

#include "platform/Dialog.h"

// Constructed at module load without an application name; it handles no messages. Its initialisation
// runs the framework's and then answers 1 whatever that answered.
class CTrelmorApp : public platform::CWinApp {
public:
    CTrelmorApp();
    ~CTrelmorApp() override;
    int InitInstance() override;
};

extern CTrelmorApp theApp;
