/*
 * Keeps the process's application object within reach and runs the message loop, which offers
 * messages to the main window's dialog keyboard handling before translating and dispatching them.
 */
#include "win/application.h"

#include "win/dialog.h"

namespace win {

namespace {

Application* current = nullptr;

}  // namespace

Application::Application() : instance_(GetModuleHandleA(nullptr)) { current = this; }

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::Current() { return current; }

int Application::Run(HINSTANCE instance) {
    instance_ = instance;
    if (!InitInstance()) return 0;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        // Read again for each message, because Dialog clears the main window when it is destroyed.
        HWND main = mainWindow_ != nullptr ? mainWindow_->Handle() : nullptr;
        if (main != nullptr && IsDialogMessageA(main, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

bool Application::OnCommand(int) { return false; }

}  // namespace win
