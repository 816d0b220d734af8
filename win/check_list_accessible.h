#pragma once

#include <windows.h>

#include "win/accessible_object.h"

namespace win {

// What a screen reader hears of a check list (CheckListBox): each item is a
// check button named by its text, checked or not, unavailable while the list
// is disabled, focused where the caret is while the list has the focus; its
// default action checks or unchecks it as a click on its box does. Asked
// through the list's window, which may have gone meanwhile.
class CheckListAccessible final : public DelegatingAccessible {
public:
    CheckListAccessible(HWND list, IAccessible* standard);

    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;

private:
    int Count() const;
    // The item a child number names, or -1 (also for the list itself).
    int ItemOf(const VARIANT& child) const;
    bool Checked(int item) const;
};

}  // namespace win
