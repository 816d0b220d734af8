#pragma once

#include <windows.h>

#include <oleacc.h>

#include <functional>
#include <string>

namespace win {

// What a screen reader asks a window for, answered through the system's
// accessibility library, which is loaded from the system folder at the first
// question (none is linked at load time). The window procedure hands
// WM_GETOBJECT to AnswerClientObject.

// An accessible object that answers every question with the system's standard
// object for the window's client area, except those its subclass answers
// itself. It is a COM object: it starts with one reference and goes when the
// last is released.
class DelegatingAccessible : public IAccessible {
public:
    DelegatingAccessible(const DelegatingAccessible&) = delete;
    DelegatingAccessible& operator=(const DelegatingAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

protected:
    // Takes over the reference to the standard object.
    DelegatingAccessible(HWND window, IAccessible* standard);
    virtual ~DelegatingAccessible();

    HWND Window() const { return window_; }
    IAccessible& Standard() const { return *standard_; }

private:
    LONG references_ = 1;
    HWND window_;
    IAccessible* standard_;
};

// The child a question names: 0 (CHILDID_SELF) for the object itself, 1 and on
// for its children, -1 when the variant holds no child number.
long ChildOf(const VARIANT& child);
// A variant holding a number (a role, a state, a child).
VARIANT NumberVariant(long number);
// A string for the reader from text in the program's code page; S_OK, or
// E_OUTOFMEMORY with a null string.
HRESULT CodePageString(const std::string& text, BSTR* result);

// WM_GETOBJECT's answer for the window's client area: the object that make
// builds around the standard one (taking its reference), handed to the
// reader. 0 for any other object, or when the library cannot be had, which
// leaves the question to the window's original procedure.
LRESULT AnswerClientObject(HWND window, WPARAM wParam, LPARAM lParam,
                           const std::function<DelegatingAccessible*(HWND, IAccessible*)>& make);

// The standard object for a window's client area answered with another name:
// a control whose window text is not what a reader should hear.
LRESULT AnswerClientObjectNamed(HWND window, WPARAM wParam, LPARAM lParam, const std::string& name);

}  // namespace win
