#include "win/screen_scale.h"

#include <vector>

#include "win/module.h"

namespace win {

namespace {

int SystemDpi() {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return kDesignDpi;
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignDpi;
}

int Rescaled(int value, int oldDpi, int newDpi) { return MulDiv(value, newDpi, oldDpi); }

// A function of user32 that older systems lack (null there); user32 is loaded
// in every process that has windows.
template <typename F>
F UserProc(const char* name) {
    return BindProc<F>(GetModuleHandleA("user32.dll"), name);
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

}  // namespace

int WindowDpi(HWND window) {
    // Windows 10 1607 and later; user32 is loaded in every window's process.
    using GetDpiForWindowProc = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = UserProc<GetDpiForWindowProc>("GetDpiForWindow");
    if (window != nullptr && getDpiForWindow != nullptr) {
        UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return SystemDpi();
}

int SystemMetricForDpi(int metric, int dpi) {
    using GetMetricForDpiProc = int(WINAPI*)(int, UINT);
    static const auto getMetricForDpi = UserProc<GetMetricForDpiProc>("GetSystemMetricsForDpi");
    if (dpi <= 0) dpi = SystemDpi();
    if (getMetricForDpi != nullptr) return getMetricForDpi(metric, static_cast<UINT>(dpi));
    return Rescaled(GetSystemMetrics(metric), SystemDpi(), dpi);
}

SIZE WindowSizeForClient(HWND window, SIZE client, int dpi) {
    using AdjustForDpiProc = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = UserProc<AdjustForDpiProc>("AdjustWindowRectExForDpi");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    const BOOL menu = GetMenu(window) != nullptr;
    RECT rect{0, 0, client.cx, client.cy};
    if (adjustForDpi == nullptr || dpi <= 0 ||
        !adjustForDpi(&rect, style, menu, extendedStyle, static_cast<UINT>(dpi))) {
        rect = RECT{0, 0, client.cx, client.cy};
        AdjustWindowRectEx(&rect, style, menu, extendedStyle);
    }
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

int ScaleToDpi(int pixels, int dpi) { return MulDiv(pixels, dpi, kDesignDpi); }

HFONT CreateRescaledFont(HFONT font, int oldDpi, int newDpi) {
    LOGFONTW description{};
    if (font == nullptr || oldDpi <= 0 ||
        GetObjectW(font, sizeof(description), &description) == 0) {
        return nullptr;
    }
    description.lfHeight = Rescaled(description.lfHeight, oldDpi, newDpi);
    description.lfWidth = Rescaled(description.lfWidth, oldDpi, newDpi);
    return CreateFontIndirectW(&description);
}

void ChildLayout::Record(HWND parent, int dpi) {
    parent_ = parent;
    dpi_ = dpi > 0 ? dpi : kDesignDpi;
    places_.clear();
    for (HWND child : ChildrenOf(parent)) {
        RECT rect;
        if (!GetWindowRect(child, &rect)) continue;
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
        places_.push_back(Place{child, rect});
    }
}

void ChildLayout::Apply(int dpi) const {
    if (parent_ == nullptr || dpi <= 0) return;
    for (const Place& place : places_) {
        if (!IsWindow(place.child) || GetParent(place.child) != parent_) continue;
        int left = Rescaled(place.rect.left, dpi_, dpi);
        int top = Rescaled(place.rect.top, dpi_, dpi);
        int right = Rescaled(place.rect.right, dpi_, dpi);
        int bottom = Rescaled(place.rect.bottom, dpi_, dpi);
        SetWindowPos(place.child, nullptr, left, top, right - left, bottom - top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void KeepDialogScalingOurs(HWND dialog) {
    using SetBehaviourProc =
        BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    static const auto setBehaviour = UserProc<SetBehaviourProc>("SetDialogDpiChangeBehavior");
    if (dialog != nullptr && setBehaviour != nullptr) {
        setBehaviour(dialog, DDC_DISABLE_ALL, DDC_DISABLE_ALL);
    }
}

void TellChildrenTheScale(HWND parent, int dpi) {
    for (HWND child : ChildrenOf(parent)) {
        SendMessageW(child, kScaleChangedMessage, static_cast<WPARAM>(dpi), 0);
    }
}

void SetFontOfChildren(HWND parent, HFONT font) {
    for (HWND child : ChildrenOf(parent)) {
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

}  // namespace win
