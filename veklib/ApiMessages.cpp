// The host functions of messages: the prompt line and the message box, both kept in the host's log.
#include "veklib/ApiGuard.h"
#include "veklib/VekHost.h"

#if defined(_WIN32)
#include <windows.h>
#endif

using namespace vek;

extern "C" {

VEKAPI int32_t VekMsgPutMessage(const char* text) {
    if (!text) return -1;
    return Guarded<int32_t>(-1, [&] {
        LogMessage(kVekMessagePrompt, text);
        return 0;
    });
}

// Logged always; shown in a real message box only when the host program runs interactively.
VEKAPI int32_t VekDlgMessageBox(const char* text) {
    if (!text) return -1;
    return Guarded<int32_t>(-1, [&] {
        LogMessage(kVekMessageBox, text);
#if defined(_WIN32)
        if (TheDrawing().interactive) {
            std::string utf8 = TheDrawing().messages.back().utf8;
            int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
            std::wstring w(static_cast<size_t>(n > 0 ? n : 1), L'\0');
            MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, &w[0], n);
            MessageBoxW(nullptr, w.c_str(), L"VekHost", MB_OK);
        }
#endif
        return 1;
    });
}

}  // extern "C"
