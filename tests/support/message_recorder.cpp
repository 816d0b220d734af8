/*
 * Creates a hidden window and stores the messages from WM_APP on that reach it. The constructor
 * passes its own address to CreateWindowExA, Procedure saves it in the window's user data, and
 * later messages find their recorder there. The destructor destroys the window, so the stored
 * pointer does not outlive the object.
 */
#include "tests/support/message_recorder.h"

namespace testing_support {

namespace {

constexpr char kClassName[] = "HoxaTestMessageRecorder";

}  // namespace

MessageRecorder::MessageRecorder(UINT textMessage) : textMessage_(textMessage) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kClassName;
    // A second registration fails and leaves the first one in place.
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, kClassName, "recorder", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                              nullptr, GetModuleHandleA(nullptr), this);
}

MessageRecorder::~MessageRecorder() {
    if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK MessageRecorder::Procedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    // The recorder binds to its window once, when the window is made.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<MessageRecorder*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // WM_GETMINMAXINFO can arrive before WM_NCCREATE, while the user data is still null.
    // WM_NCCREATE itself also goes to DefWindowProcA, whose nonzero answer lets creation go on.
    if (self == nullptr || message < WM_APP) return DefWindowProcA(window, message, wParam, lParam);
    Received received{message, wParam, lParam, {}};
    if (message == self->textMessage_ && wParam != 0) {
        // Copies the text during the call, so the record does not depend on the sender's buffer
        // afterwards.
        received.text = reinterpret_cast<const char*>(wParam);
    }
    self->received_.push_back(received);
    if (self->onMessage) self->onMessage(self->received_.back());
    return 0;
}

}  // namespace testing_support
