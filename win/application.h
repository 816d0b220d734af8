#pragma once

#include <windows.h>

namespace win {

class Dialog;

// The command a dialog program's F1 key and help buttons send.
inline constexpr int kHelpCommand = 0xE146;

// The program's one application object. Run calls InitInstance; a program that
// runs its main dialog modally there returns false, and Run returns at once.
// Otherwise Run keeps a message loop until the main window has gone.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application object of the process, or null before one is made.
    static Application* Current();

    int Run(HINSTANCE instance);

    HINSTANCE Instance() const { return instance_; }

    // Commands the main window does not handle reach OnCommand, and its
    // destruction ends Run's message loop.
    void SetMainWindow(Dialog* window) { mainWindow_ = window; }
    Dialog* MainWindow() const { return mainWindow_; }

    // A command that no window handled; true when the application took it.
    virtual bool OnCommand(int id);

protected:
    // False ends the program without a message loop.
    virtual bool InitInstance() = 0;

private:
    HINSTANCE instance_ = nullptr;
    Dialog* mainWindow_ = nullptr;
};

}  // namespace win
