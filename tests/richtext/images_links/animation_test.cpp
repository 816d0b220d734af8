// Animated strips: records built by Measure, advanced by TickAnimations and
// shown by a Draw without a new Measure.
#include <string>
#include <vector>

#include "richtext/renderer/layout_records.h"
#include "tests/support/files.h"
#include "tests/support/layout_fixture.h"
#include "tests/support/pictures.h"

namespace {

using testing_support::kWhite;

constexpr COLORREF kFrames[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};

TEST(TickAnimations, FramesStepEveryTicksPerFrameAndWrap) {
    std::vector<richtext::AnimationRecord> records = {{0, 4, 0, 2}, {3, 4, 0, 1}, {1, 0, 0, 1}};
    struct Step {
        bool changed;
        int first, second;
    };
    const Step steps[] = {{true, 0, 0}, {true, 1, 1}, {true, 1, 2}, {true, 2, 3}, {true, 2, 0}};
    for (const Step& step : steps) {
        EXPECT_EQ(richtext::TickAnimations(records), step.changed);
        EXPECT_EQ(records[0].frame, step.first);
        EXPECT_EQ(records[1].frame, step.second);
    }
    // A record with no frames is left alone.
    EXPECT_EQ(records[2].frame, 1);
    EXPECT_EQ(records[2].tick, 0);

    std::vector<richtext::AnimationRecord> slow = {{0, 3, 0, 3}};
    EXPECT_FALSE(richtext::TickAnimations(slow));
    EXPECT_FALSE(richtext::TickAnimations(slow));
    EXPECT_TRUE(richtext::TickAnimations(slow));
    EXPECT_EQ(slow[0].frame, 1);
    EXPECT_EQ(slow[0].tick, 0);

    std::vector<richtext::AnimationRecord> none;
    EXPECT_FALSE(richtext::TickAnimations(none));
}

TEST(TickAnimations, TheCursorStopsAtTheLastRecord) {
    const std::vector<richtext::AnimationRecord> records = {{0, 4, 0, 1}, {2, 4, 0, 1}};
    int cursor = -1;
    EXPECT_EQ(richtext::NextAnimationRecord(records, cursor), &records[0]);
    EXPECT_EQ(richtext::NextAnimationRecord(records, cursor), &records[1]);
    EXPECT_EQ(richtext::NextAnimationRecord(records, cursor), nullptr);
    EXPECT_EQ(cursor, 1);
    int none = -1;
    EXPECT_EQ(richtext::NextAnimationRecord({}, none), nullptr);
    EXPECT_EQ(none, -1);
}

class Animation : public layout_testing::LayoutTest {
protected:
    // The centre colours of the three 16-pixel strips, side by side.
    std::vector<COLORREF> Shown() {
        canvas.Fill(kWhite);
        renderer.Draw(canvas.Dc(), rect);
        std::vector<COLORREF> shown;
        for (int i = 0; i < 3; ++i) shown.push_back(canvas.At(i * 16 + 8, 8));
        return shown;
    }

    RECT rect{};
};

TEST_F(Animation, TicksAreDrawnWithoutANewMeasure) {
    const std::string markup =
        "<ilst idres=102 speed=2><ilst idres=102 index=2 speed=1><ilst idres=102 index=3>";
    rect = MeasureAndDraw(markup);
    ASSERT_EQ(renderer.AnimationRecords().size(), 2u);
    const richtext::AnimationRecord& first = renderer.AnimationRecords()[0];
    EXPECT_EQ(first.frame, 0);
    EXPECT_EQ(first.frameCount, 4);
    EXPECT_EQ(first.tick, 0);
    EXPECT_EQ(first.ticksPerFrame, 2);
    EXPECT_EQ(renderer.AnimationRecords()[1].frame, 2);

    using Colours = std::vector<COLORREF>;
    EXPECT_EQ(Shown(), (Colours{kFrames[0], kFrames[2], kFrames[3]}));
    EXPECT_TRUE(renderer.TickAnimations());
    EXPECT_EQ(Shown(), (Colours{kFrames[0], kFrames[3], kFrames[3]}));
    EXPECT_TRUE(renderer.TickAnimations());
    EXPECT_EQ(Shown(), (Colours{kFrames[1], kFrames[0], kFrames[3]}));
    // Drawing again and again shows the same frames: only ticks move them.
    EXPECT_EQ(Shown(), (Colours{kFrames[1], kFrames[0], kFrames[3]}));

    // A new Measure starts every animation over.
    Measure(markup);
    EXPECT_EQ(Shown(), (Colours{kFrames[0], kFrames[2], kFrames[3]}));
}

TEST_F(Animation, StillStripsAndStripsOutOfRangeMakeNoRecords) {
    Measure("<ilst idres=102 index=1><ilst idres=102 index=9 speed=2><bmp idres=101>");
    EXPECT_TRUE(renderer.AnimationRecords().empty());
    EXPECT_FALSE(renderer.TickAnimations());
}

TEST_F(Animation, ADrawingPassNeverReadsPastTheStoredRecords) {
    // The strip's file appears only after the Measure: the drawing pass meets
    // an animated strip that has no record, and shows its start frame.
    const std::string folder = pictures::ScratchFolder("animation");
    const std::string path = folder + "\\late strip.bmp";
    const std::string markup = "<ilst file=\"" + path + "\" index=1 speed=1>x";
    const SIZE size = Measure(markup);
    EXPECT_TRUE(renderer.AnimationRecords().empty());
    ASSERT_TRUE(pictures::WriteBmp(path, 64, 16, [](int x, int) { return kFrames[x / 16]; }));
    rect = RECT{0, 0, size.cx + 40, size.cy + 20};
    canvas.Fill(kWhite);
    renderer.Draw(canvas.Dc(), rect);
    EXPECT_EQ(canvas.At(8, 8), kFrames[1]);
    EXPECT_TRUE(renderer.AnimationRecords().empty());
    EXPECT_FALSE(renderer.TickAnimations());
    renderer.Draw(canvas.Dc(), rect);
    testing_support::RemoveTree(folder);

    // Fewer strips than records: the extra records are not looked at.
    const std::string two = "<ilst idres=102 speed=1><ilst idres=102 speed=1>";
    Measure(two);
    ASSERT_EQ(renderer.AnimationRecords().size(), 2u);
    renderer.TickAnimations();
    EXPECT_EQ(renderer.AnimationRecords()[1].frame, 1);
}

}  // namespace
