#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace pictures {

// A real, hidden top-level window that records the messages sent to it from
// WM_APP on, with the text that a "msg" link's wParam points to.
class ProbeWindow {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string text;  // for the message that carries link text
    };

    explicit ProbeWindow(UINT textMessage = 0);
    ~ProbeWindow();
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;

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

}  // namespace pictures
