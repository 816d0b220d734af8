#include "win/accessible_object.h"

#include <vector>

#include "win/module.h"

namespace win {

namespace {

using CreateStandardFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using ResultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using AllocateStringFn = BSTR(WINAPI*)(const OLECHAR*, UINT);
using InitializeFn = HRESULT(WINAPI*)(LPVOID, DWORD);

// The libraries stay loaded for the process: the objects handed out use them
// until the last reader lets go.
struct AccessibilityLibrary {
    Module oleacc = LoadSystemModule("oleacc.dll");
    Module oleaut = LoadSystemModule("oleaut32.dll");
    Module ole = LoadSystemModule("ole32.dll");
    CreateStandardFn createStandard =
        BindProc<CreateStandardFn>(oleacc.Get(), "CreateStdAccessibleObject");
    ResultFromObjectFn resultFromObject =
        BindProc<ResultFromObjectFn>(oleacc.Get(), "LresultFromObject");
    AllocateStringFn allocateString = BindProc<AllocateStringFn>(oleaut.Get(), "SysAllocStringLen");
    InitializeFn initialize = BindProc<InitializeFn>(ole.Get(), "CoInitializeEx");

    bool Usable() const {
        return createStandard != nullptr && resultFromObject != nullptr &&
               allocateString != nullptr && initialize != nullptr;
    }
};

const AccessibilityLibrary& Library() {
    static const AccessibilityLibrary library;
    return library;
}

// The object goes to the reader through the system's object marshalling,
// which needs the window's thread in an apartment: it joins one at the
// first question and stays in it.
bool ThreadReadyForReaders() {
    thread_local bool ready = false;
    if (!ready) {
        HRESULT result = Library().initialize(nullptr, COINIT_APARTMENTTHREADED);
        // S_FALSE: already in one; RPC_E_CHANGED_MODE: in another kind, which serves as well.
        ready = SUCCEEDED(result) || result == RPC_E_CHANGED_MODE;
    }
    return ready;
}

// The standard object with its name replaced.
class NamedAccessible final : public DelegatingAccessible {
public:
    NamedAccessible(HWND window, IAccessible* standard, std::string name)
        : DelegatingAccessible(window, standard), name_(std::move(name)) {}

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (ChildOf(child) != CHILDID_SELF) return DelegatingAccessible::get_accName(child, name);
        if (name == nullptr) return E_POINTER;
        return CodePageString(name_, name);
    }

private:
    std::string name_;
};

}  // namespace

DelegatingAccessible::DelegatingAccessible(HWND window, IAccessible* standard)
    : window_(window), standard_(standard) {}

DelegatingAccessible::~DelegatingAccessible() { standard_->Release(); }

HRESULT DelegatingAccessible::QueryInterface(REFIID id, void** object) {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
        IsEqualIID(id, __uuidof(IAccessible))) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG DelegatingAccessible::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG DelegatingAccessible::Release() {
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT DelegatingAccessible::GetTypeInfoCount(UINT* count) {
    return standard_->GetTypeInfoCount(count);
}

HRESULT DelegatingAccessible::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) {
    return standard_->GetTypeInfo(index, locale, info);
}

HRESULT DelegatingAccessible::GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) {
    return standard_->GetIDsOfNames(id, names, count, locale, ids);
}

HRESULT DelegatingAccessible::Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) {
    return standard_->Invoke(member, id, locale, flags, parameters, result, exception,
                             argumentError);
}

HRESULT DelegatingAccessible::get_accParent(IDispatch** parent) {
    return standard_->get_accParent(parent);
}

HRESULT DelegatingAccessible::get_accChildCount(long* count) {
    return standard_->get_accChildCount(count);
}

HRESULT DelegatingAccessible::get_accChild(VARIANT child, IDispatch** object) {
    return standard_->get_accChild(child, object);
}

HRESULT DelegatingAccessible::get_accName(VARIANT child, BSTR* name) {
    return standard_->get_accName(child, name);
}

HRESULT DelegatingAccessible::get_accValue(VARIANT child, BSTR* value) {
    return standard_->get_accValue(child, value);
}

HRESULT DelegatingAccessible::get_accDescription(VARIANT child, BSTR* description) {
    return standard_->get_accDescription(child, description);
}

HRESULT DelegatingAccessible::get_accRole(VARIANT child, VARIANT* role) {
    return standard_->get_accRole(child, role);
}

HRESULT DelegatingAccessible::get_accState(VARIANT child, VARIANT* state) {
    return standard_->get_accState(child, state);
}

HRESULT DelegatingAccessible::get_accHelp(VARIANT child, BSTR* help) {
    return standard_->get_accHelp(child, help);
}

HRESULT DelegatingAccessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic) {
    return standard_->get_accHelpTopic(file, child, topic);
}

HRESULT DelegatingAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    return standard_->get_accKeyboardShortcut(child, shortcut);
}

HRESULT DelegatingAccessible::get_accFocus(VARIANT* child) {
    return standard_->get_accFocus(child);
}

HRESULT DelegatingAccessible::get_accSelection(VARIANT* children) {
    return standard_->get_accSelection(children);
}

HRESULT DelegatingAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return standard_->get_accDefaultAction(child, action);
}

HRESULT DelegatingAccessible::accSelect(long flags, VARIANT child) {
    return standard_->accSelect(flags, child);
}

HRESULT DelegatingAccessible::accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) {
    return standard_->accLocation(left, top, width, height, child);
}

HRESULT DelegatingAccessible::accNavigate(long direction, VARIANT start, VARIANT* end) {
    return standard_->accNavigate(direction, start, end);
}

HRESULT DelegatingAccessible::accHitTest(long x, long y, VARIANT* child) {
    return standard_->accHitTest(x, y, child);
}

HRESULT DelegatingAccessible::accDoDefaultAction(VARIANT child) {
    return standard_->accDoDefaultAction(child);
}

HRESULT DelegatingAccessible::put_accName(VARIANT child, BSTR name) {
    return standard_->put_accName(child, name);
}

HRESULT DelegatingAccessible::put_accValue(VARIANT child, BSTR value) {
    return standard_->put_accValue(child, value);
}

long ChildOf(const VARIANT& child) { return child.vt == VT_I4 ? child.lVal : -1; }

VARIANT NumberVariant(long number) {
    VARIANT variant;
    variant.vt = VT_I4;
    variant.lVal = number;
    return variant;
}

HRESULT CodePageString(const std::string& text, BSTR* result) {
    *result = nullptr;
    int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::vector<wchar_t> wide(static_cast<std::size_t>(length) + 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    *result = Library().allocateString(wide.data(), static_cast<UINT>(length));
    return *result != nullptr ? S_OK : E_OUTOFMEMORY;
}

LRESULT AnswerClientObject(HWND window, WPARAM wParam, LPARAM lParam,
                           const std::function<DelegatingAccessible*(HWND, IAccessible*)>& make) {
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return 0;
    const AccessibilityLibrary& library = Library();
    if (!library.Usable() || !ThreadReadyForReaders()) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(library.createStandard(window, OBJID_CLIENT, __uuidof(IAccessible),
                                      reinterpret_cast<void**>(&standard))) ||
        standard == nullptr) {
        return 0;
    }
    DelegatingAccessible* object = make(window, standard);
    // The reader's copy holds its own reference.
    LRESULT answer =
        library.resultFromObject(__uuidof(IAccessible), wParam, static_cast<IAccessible*>(object));
    object->Release();
    return answer > 0 ? answer : 0;
}

LRESULT AnswerClientObjectNamed(HWND window, WPARAM wParam, LPARAM lParam,
                                const std::string& name) {
    return AnswerClientObject(window, wParam, lParam, [&](HWND target, IAccessible* standard) {
        return new NamedAccessible(target, standard, name);
    });
}

}  // namespace win
