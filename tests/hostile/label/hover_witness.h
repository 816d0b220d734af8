#pragma once

#include <windows.h>

namespace hostile_label {

// Watches, through a hook of this thread, the hover-changed messages the
// renderer sends to one label and what the label answers: a witness outside
// the label and its renderer. One at a time.
class HoverWitness {
public:
    explicit HoverWitness(HWND label);
    ~HoverWitness();
    HoverWitness(const HoverWitness&) = delete;
    HoverWitness& operator=(const HoverWitness&) = delete;

    bool Watching() const { return hook_ != nullptr; }
    // Messages seen so far, and those the label did not answer with 1.
    long long Reports() const { return reports_; }
    long long Unanswered() const { return unanswered_; }
    // The link index of the latest report: -2 for none.
    int LastIndex() const { return lastIndex_; }

private:
    static LRESULT CALLBACK AfterCall(int code, WPARAM wParam, LPARAM lParam);

    HWND label_;
    HHOOK hook_ = nullptr;
    long long reports_ = 0;
    long long unanswered_ = 0;
    int lastIndex_ = -2;
};

}  // namespace hostile_label
