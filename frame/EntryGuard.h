// The guard every entry point of the module runs under: an exception ends the call, never unwinds into the host.
#pragma once

#include "hostapi/VekLib.h"

// The user's word that the command stopped: the drawing keeps what was made before the fault.
constexpr const char* kCallStoppedMessage = "예기치 못한 오류로 명령을 중단하였습니다.";

// Runs an entry point's body. An exception of any kind (memory running out, most often) ends the call
// with `failure` after the message; the host never sees the exception, which would unwind through its
// own frames. Nothing here may throw: the message is a literal, and a host that throws is caught too.
template <class R, class F>
R GuardEntry(R failure, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        try {
            VekDlgMessageBox(kCallStoppedMessage);
        } catch (...) {
        }
        return failure;
    }
}
