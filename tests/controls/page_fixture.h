/*
 * Gives each test its own open label page, with the pointer parked off the labels, and helpers
 * that read or overwrite a window's pixels.
 */
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/desktop.h"
#include "tests/support/label_page.h"
#include "tests/support/test_page.h"
#include "tests/support/window_pixels.h"

namespace label_testing {

using testing_support::Contains;
using testing_support::Describe;
using testing_support::IsEmpty;
using testing_support::Pixels;

// The test page, open on the display for the test's duration.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Start with the pointer where no label is.
        SetCursorPos(700, 700);
        // A fatal failure here makes gtest skip the test body.
        ASSERT_TRUE(page.Open());
    }

    HWND Window(int id) const { return page.ItemWindow(id); }
    // Pending paints are dispatched first, so the picture shows the window after earlier changes.
    static Pixels Capture(HWND window) {
        desktop::PumpMessages(30);
        return Pixels::OfWindow(window);
    }
    static void Fill(HWND window, COLORREF colour) {
        RECT client{};
        GetClientRect(window, &client);
        HDC dc = GetDC(window);
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        ReleaseDC(window, dc);
        // Drops any pending repaint, which would otherwise cover the fill before a test can see
        // it.
        ValidateRect(window, nullptr);
    }
    static SIZE ClientSize(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        return SIZE{client.right, client.bottom};
    }

    LabelPage page;
};

}  // namespace label_testing
