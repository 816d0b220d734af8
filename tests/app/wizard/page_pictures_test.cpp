// Which of the drawn scales a page's pictures come at, for each screen scale.
#include <gtest/gtest.h>

#include "app/page_pictures.h"

namespace {

TEST(PagePictures, TheNearestDrawnScaleAndTheSmallerOfTwoAsNear) {
    struct Case {
        int dpi;
        int percent;
    };
    for (const Case& test :
         {Case{72, 100}, Case{96, 100}, Case{108, 100}, Case{110, 125}, Case{120, 125},
          Case{144, 150}, Case{168, 150}, Case{170, 200}, Case{192, 200}, Case{288, 200}}) {
        EXPECT_EQ(app::PictureScaleFor(test.dpi), test.percent) << test.dpi << " dots per inch";
    }
}

}  // namespace
