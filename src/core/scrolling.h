#pragma once
// How the picker's cards and the catalogue's entries scroll: a position in layout pixels from the
// top of what the list holds, never above it nor past the point where its end shows, moved a
// wheel notch (or a scroll-bar line) at a time.
#include <algorithm>
#include <cstdint>

namespace zorvane {

inline constexpr int32_t kWheelStep = 8;

// `position` kept where a view `viewHeight` tall over content `contentHeight` tall still shows
// content to its bottom: from 0 to the content's height less the view's (0 when all fits).
inline int32_t ScrollPosition(int32_t position, int32_t contentHeight, int32_t viewHeight) {
    return std::clamp(position, 0, std::max(0, contentHeight - viewHeight));
}

}  // namespace zorvane
