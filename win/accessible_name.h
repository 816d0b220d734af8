#pragma once

#include <windows.h>

#include <string>

#include "win/subclassed_control.h"

namespace win {

// A standard control that a screen reader would hear by no name: a list with
// no label of its own, whose reader takes the name from the text label before
// it in the z-order, where there is none. Its window answers WM_GETOBJECT for
// its client area with the system's standard object under the name given here,
// which readers that ask the window itself take (they ask before they look for
// a label), and every other question as the control does. The wrapper binds
// beside the control's own (a ListBox on the same window) and changes nothing
// of what the control shows.
class AccessibleName final : public SubclassedControl {
public:
    // The name in the program's code page.
    void SetName(std::string name) { name_ = std::move(name); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::string name_;
};

}  // namespace win
