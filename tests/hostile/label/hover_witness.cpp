/*
 * Counts hover reports and their answers through a thread hook that runs once the label's window
 * procedure has returned, so lResult already holds the answer.
 */
#include "tests/hostile/label/hover_witness.h"

#include "controls/rich_label.h"

namespace hostile_label {

namespace {

// A hook procedure has no place for data of its own.
HoverWitness* active = nullptr;

}  // namespace

HoverWitness::HoverWitness(HWND label) : label_(label) {
    // With another witness active, hook_ stays null: Watching() is false, and the destructor
    // returns early without clearing the other one's registration.
    if (active != nullptr) return;
    hook_ = SetWindowsHookExA(WH_CALLWNDPROCRET, &AfterCall, nullptr, GetCurrentThreadId());
    if (hook_ != nullptr) active = this;
}

HoverWitness::~HoverWitness() {
    if (hook_ == nullptr) return;
    UnhookWindowsHookEx(hook_);
    active = nullptr;
}

LRESULT CALLBACK HoverWitness::AfterCall(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && active != nullptr) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (call->hwnd == active->label_ && call->message == controls::kHoverChangedMessage) {
            ++active->reports_;
            if (call->lResult != 1) ++active->unanswered_;
            active->lastIndex_ = static_cast<int>(call->wParam);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace hostile_label
