// The one rule the picker's cards and the catalogue's entries scroll by.
#include <gtest/gtest.h>

#include "core/scrolling.h"

namespace zorvane::testing {
namespace {

TEST(ScrollPosition, StaysBetweenTheTopAndWhereTheEndShows) {
    struct Case {
        const char* name;
        int32_t position, content, view, kept;
    } cases[] = {
        {"inside", 40, 700, 414, 40},
        {"above the top", -8, 700, 414, 0},
        {"at the end", 286, 700, 414, 286},
        {"past the end", 294, 700, 414, 286},
        {"all of it fits", 8, 350, 414, 0},
        {"exactly fits", 8, 414, 414, 0},
        {"no view yet", 900, 700, 0, 700},
        {"nothing to show", 8, 0, 414, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ScrollPosition(c.position, c.content, c.view), c.kept) << c.name;
}

}  // namespace
}  // namespace zorvane::testing
