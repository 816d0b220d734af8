/*
 * Linear search with the edges compared by hand, since PtInRect would leave out the right and
 * bottom ones.
 */
#include "richtext/hot_areas.h"

namespace richtext {

int HitTest(const std::vector<HotArea>& areas, POINT point) {
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const RECT& rect = areas[i].rect;
        if (point.x >= rect.left && point.x <= rect.right && point.y >= rect.top &&
            point.y <= rect.bottom) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace richtext
