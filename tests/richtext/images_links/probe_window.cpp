/*
 * Registers one window class per process, creates a window of it and feeds that window's messages
 * to the object that owns it. The object's address travels in the window's user data, which lets
 * the static procedure append messages from WM_APP on to the object's list and then run the
 * callback. Lower messages get the default handling.
 */
#include "probe_window.h"

namespace pictures {

namespace {

constexpr char kClassName[] = "HoxaLinkProbe";

void RegisterProbeClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
    registered = true;
}

}  // namespace

ProbeWindow::ProbeWindow(UINT textMessage) : textMessage_(textMessage) {
    RegisterProbeClass();
    window_ = CreateWindowExA(0, kClassName, "probe", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    // The pointer goes in before the procedure is swapped, so Procedure finds its object from the
    // first message on.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
}

ProbeWindow::~ProbeWindow() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK ProbeWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ProbeWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr || message < WM_APP) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    Received received{message, wParam, lParam, {}};
    if (message == self->textMessage_ && wParam != 0) {
        // Copied into the record, so the text can still be read once the sender's buffer is gone.
        received.text = reinterpret_cast<const char*>(wParam);
    }
    self->received_.push_back(received);
    // The reference points into the vector: it ends if the callback clears the list or makes
    // another message arrive.
    if (self->onMessage) self->onMessage(self->received_.back());
    return 0;
}

}  // namespace pictures
