#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A real, hidden top-level window that records the messages sent to it from
// WM_APP on, with the text that a "msg" link's wParam points to: the target a
// host names for the renderer's and the label's link and hover messages.
class MessageRecorder {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string text;  // for the message that carries link text
    };

    explicit MessageRecorder(UINT textMessage = 0);
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    HWND Handle() const { return window_; }
    const std::vector<Received>& Messages() const { return received_; }
    void Clear() { received_.clear(); }
    // Called for every recorded message, after it was recorded.
    std::function<void(const Received&)> onMessage;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    UINT textMessage_;
    std::vector<Received> received_;
};

}  // namespace testing_support
