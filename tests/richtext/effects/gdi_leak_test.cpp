// Every operation gives back every GDI object it makes. Wine answers 0 to
// GetGuiResources and refuses new GDI objects after about 65,000 live ones, so
// each operation runs some 70,000 times, after which a new object must still
// be possible; and the number of objects the process can still make, counted
// by making them until refused, must not have dropped.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "richtext/effects/bitmap_effects.h"
#include "richtext/effects/dib_surface.h"
#include "win/device_contexts.h"
#include "win/unique_handle.h"
#include "tests/richtext/effects/effect_inputs.h"
#include "tests/support/canvas.h"
#include "tests/support/gdi_objects.h"

using effects_test::MakeBitmap;
using richtext::BitmapEffects;
using testing_support::Canvas;
using testing_support::PixelOf;

namespace {

// More than the number of objects that can live at once, so a single object lost per call uses up
// the supply before the loop ends.
constexpr int kCalls = 70000;
// Objects a first call may make once and keep (caches of the system's own);
// the warm-up call before counting takes them.
constexpr int kSlack = 16;

// The pictures every operation draws, made once for the whole program.
struct Fixture {
    Canvas canvas{64, 64, RGB(200, 200, 200)};
    BitmapEffects effects;
    // Column 0 has the key colour that the DrawBitmap operations pass, so those calls have both
    // key pixels and opaque ones to deal with.
    win::UniqueGdiObject plain{MakeBitmap(4, 4, [](int x, int) {
        return x == 0 ? PixelOf(RGB(255, 0, 255)) : PixelOf(RGB(0, 120, 0));
    })};
    // Alpha runs 0, 60, 120, 180 from left to right, so the picture has to be composed pixel by
    // pixel and not copied through a mask.
    win::UniqueGdiObject withAlpha{
        MakeBitmap(4, 4, [](int x, int) { return PixelOf(RGB(0, 0, 200), 60 * x); })};
    // Two 4 x 4 frames side by side; DrawImageListFrame asks for frame 1, columns 4 to 7.
    win::UniqueGdiObject strip{
        MakeBitmap(8, 4, [](int x, int) { return PixelOf(RGB(30 * x, 0, 0)); })};
    win::UniqueGdiObject iconColour{
        MakeBitmap(16, 16, [](int, int) { return PixelOf(RGB(0, 0, 220)); })};
    win::UniqueGdiObject iconMask{CreateBitmap(16, 16, 1, 1, nullptr)};
    win::UniqueIcon icon;
    // Built from plain's handle, so plain must stay declared above it. Members are destroyed in
    // reverse order, which lets go of this one while the bitmap still exists.
    win::BitmapCanvas tile{nullptr, static_cast<HBITMAP>(plain.Get())};
    richtext::DibSurface surface;

    // The body runs once all members are initialised, so both bitmaps exist here.
    // CreateIconIndirect copies them, and the icon owns nothing of the fixture's.
    Fixture() {
        ICONINFO info = {};
        info.fIcon = TRUE;
        info.hbmMask = static_cast<HBITMAP>(iconMask.Get());
        info.hbmColor = static_cast<HBITMAP>(iconColour.Get());
        icon.Reset(CreateIconIndirect(&info));
    }
    HDC dc() const { return canvas.Dc(); }
    HBITMAP Plain() const { return static_cast<HBITMAP>(plain.Get()); }
};

// Built on the first call, from inside a test and not during static initialisation. Its own
// objects exist before the first count and stay alive, so they weigh equally on both counts.
Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

// The operations are run by three test programs, so that CTest can run them side
// by side: the icon calls cost far more under Wine than the others. The build
// gives each program its group as EFFECTS_GDI_GROUP.
enum Group { kDrawing, kIcons, kIconStretch };

// The name becomes part of the test's name, so it must be unique in the table and hold nothing but
// letters, digits and underscores. The call gets the fixture as an argument, which lets the table
// exist before the fixture does.
struct Operation {
    Group group;
    const char* name;
    std::function<void(Fixture&)> call;
};

// 8 pixels wide and 6 high, so both halves of a split fill have pixels to draw.
const RECT kRect{2, 2, 10, 8};

// A test is known by its index here. An operation that returns a handle must free it itself, or
// the test would count its own loss as the effect's.
const Operation kOperations[] = {
    {kDrawing, "FillSolid",
     [](Fixture& f) { f.effects.FillBackground(f.dc(), 0, kRect, 1, 2, 3, 5, 5); }},
    {kDrawing, "FillGradient",
     [](Fixture& f) { f.effects.FillBackground(f.dc(), 1, kRect, 1, 2, 3, 5, 5); }},
    {kDrawing, "FillSplitGradient",
     [](Fixture& f) { f.effects.FillBackground(f.dc(), 6, kRect, 1, 2, 3, 5, 5); }},
    {kDrawing, "FillNoise",
     [](Fixture& f) { f.effects.FillBackground(f.dc(), 7, kRect, 1, 2, 3, 5, 5); }},
    {kDrawing, "FillHardBump",
     [](Fixture& f) { f.effects.FillBackground(f.dc(), 14, kRect, 1, 2, 3, 5, 5); }},
    {kDrawing, "FillMetal",
     [](Fixture& f) { f.effects.FillBackground(f.dc(), 15, kRect, 1, 2, 3, 5, 5); }},
    {kDrawing, "DrawGradient",
     [](Fixture& f) { f.effects.DrawGradient(f.dc(), kRect, 1, 2, false); }},
    {kDrawing, "TileBitmap",
     [](Fixture& f) { f.effects.TileBitmap(f.dc(), 0, 0, 10, 10, f.tile.Dc(), 0, 0, 4, 4); }},
    {kDrawing, "DrawBitmap",
     [](Fixture& f) {
         f.effects.DrawBitmap(f.dc(), 1, 1, 4, 4, f.Plain(), true, RGB(255, 0, 255), 0x7, false, 0,
                              0, 7, 7, 0);
     }},
    {kDrawing, "DrawBitmapStretchedWithAlpha",
     [](Fixture& f) {
         // No key colour, and a 4 x 4 picture drawn at 6 x 5, so stretching and alpha meet in one
         // call.
         f.effects.DrawBitmap(f.dc(), 1, 1, 6, 5, static_cast<HBITMAP>(f.withAlpha.Get()), false, 0,
                              0, true, 2, 2, 7, 7, 0);
     }},
    {kDrawing, "DrawBitmapHardShadow",
     [](Fixture& f) {
         f.effects.DrawBitmap(f.dc(), 1, 1, 4, 4, f.Plain(), true, RGB(255, 0, 255), 0x100, true, 2,
                              2, 3, 3, RGB(128, 128, 128));
     }},
    {kDrawing, "DrawBitmapSoftShadow",
     [](Fixture& f) {
         f.effects.DrawBitmap(f.dc(), 1, 1, 8, 8, f.Plain(), true, RGB(255, 0, 255), 0x208, true, 2,
                              2, 3, 3, RGB(128, 128, 128));
     }},
    {kIcons, "DrawIconImage",
     [](Fixture& f) {
         f.effects.DrawIconImage(f.dc(), 1, 1, 16, 16, f.icon.Get(), 0x1, false, 0, 0, 7, 7, 0);
     }},
    {kIcons, "DrawIconImageStretchedWithShadow",
     [](Fixture& f) {
         // Half the icon's own size, so this call has to stretch the icon as well as draw the
         // shadow.
         f.effects.DrawIconImage(f.dc(), 1, 1, 8, 8, f.icon.Get(), 0x108, true, 2, 2, 7, 7, 0);
     }},
    {kDrawing, "DrawImageListFrame",
     [](Fixture& f) {
         f.effects.DrawImageListFrame(f.dc(), 1, 1, 4, 4, static_cast<HBITMAP>(f.strip.Get()), 1, 4,
                                      4, false, 0, 0, false, 0, 0, 7, 7, 0);
     }},
    {kDrawing, "DrawShadowSoft",
     [](Fixture& f) { f.effects.DrawShadow(f.dc(), 1, 1, 8, 8, f.Plain(), true, 3, 3); }},
    {kDrawing, "DrawShadowHard",
     [](Fixture& f) { f.effects.DrawShadow(f.dc(), 1, 1, 4, 4, f.Plain(), false, 3, 3); }},
    {kDrawing, "AlphaBlendPixels",
     [](Fixture& f) { f.effects.AlphaBlendPixels(f.dc(), 1, 1, 4, 4, f.tile.Dc(), 0, 0); }},
    {kDrawing, "MakeEffectBitmap",
     [](Fixture& f) {
         // The returned bitmap belongs to the caller, hence the DeleteObject; StretchIcon's result
         // is destroyed below for the same reason.
         DeleteObject(f.effects.MakeEffectBitmap(f.Plain(), 4, 4, 0x8001, true, 0, 0));
     }},
    {kIconStretch, "StretchIcon",
     [](Fixture& f) { DestroyIcon(f.effects.StretchIcon(f.icon.Get(), 8, 8)); }},
    {kIcons, "GetIconAndBitmapSize",
     [](Fixture& f) {
         // The sizes themselves are not looked at here; what matters is that asking for them
         // leaves no object behind.
         SIZE size;
         f.effects.GetIconSize(f.icon.Get(), size);
         f.effects.GetBitmapSize(f.Plain(), size);
     }},
    {kDrawing, "DrawRectBorder",
     [](Fixture& f) { f.effects.DrawRectBorder(f.dc(), kRect, RGB(0, 0, 0), RGB(9, 9, 9), 6, 1); }},
    {kDrawing, "DrawBorderLinesOneColour",
     [](Fixture& f) { f.effects.DrawBorderLines(f.dc(), 1, 1, 9, 9, 0, 0, 2, 3); }},
    {kDrawing, "DrawLine", [](Fixture& f) { f.effects.DrawLine(f.dc(), 1, 1, 9, 9, 0, 6, 2); }},
    {kDrawing, "DibSurface",
     [](Fixture& f) {
         // The same surface is created anew on each call, so objects pile up unless Create gives
         // up the ones it replaces.
         f.surface.Create(3, 3, 8);
         f.surface.Blit(f.dc(), 0, 0);
     }},
};

// Picks the table indices of the group this program was built for: kIcons gives 12, 13 and 20,
// kIconStretch just 19. Indices rather than operations are the test parameters, so the name
// generator below can look up the name.
std::vector<int> OperationsOfThisProgram() {
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(std::size(kOperations)); ++i) {
        if (kOperations[i].group == EFFECTS_GDI_GROUP) indices.push_back(i);
    }
    return indices;
}

class GdiObjects : public ::testing::TestWithParam<int> {};

// Compares how many objects can still be made before and after the calls. The order matters:
// warm-up, first count, calls, probe, second count.
TEST_P(GdiObjects, AreAllGivenBack) {
    const Operation& operation = kOperations[GetParam()];
    Fixture& fixture = TheFixture();
    // Without an icon the icon operations would have nothing to draw and would pass without
    // testing anything.
    ASSERT_TRUE(fixture.icon);
    // The warm-up call: whatever is made once and kept is made here, ahead of the first count.
    operation.call(fixture);
    const int before = testing_support::CreatableGdiObjects();
    // If few objects can be made to begin with, the comparison below proves little, so the test
    // stops here.
    ASSERT_GT(before, 60000) << "the bench should allow some 65,000 objects";
    for (int i = 0; i < kCalls; ++i) operation.call(fixture);
    win::UniqueGdiObject probe(CreateSolidBrush(RGB(4, 5, 6)));
    EXPECT_TRUE(probe) << operation.name << ": no GDI object can be made after " << kCalls
                       << " calls";
    // The probe is itself a live object and would lower the second count by one.
    probe.Reset();
    const int after = testing_support::CreatableGdiObjects();
    // A loss far rarer than one per call still shows: one object in every 4,000 calls makes 17
    // after 70,000, which is over the slack of 16.
    EXPECT_GE(after, before - kSlack)
        << operation.name << ": " << before - after << " objects kept";
}

INSTANTIATE_TEST_SUITE_P(EachOperation, GdiObjects, ::testing::ValuesIn(OperationsOfThisProgram()),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kOperations[info.param].name);
                         });

}  // namespace
