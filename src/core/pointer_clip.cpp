#include "core/pointer_clip.h"

#include <algorithm>

namespace zorvane {

Rect PointerClip::screen() {
    std::vector<Rect> monitors = desktop_.monitors();
    if (monitors.empty()) return Rect{0, 0, desktop_.primaryWidth(), desktop_.primaryHeight()};
    Rect box = monitors.front();
    for (const Rect& m : monitors) {
        box.left = std::min(box.left, m.left);
        box.top = std::min(box.top, m.top);
        box.right = std::max(box.right, m.right);
        box.bottom = std::max(box.bottom, m.bottom);
    }
    return box;
}

void PointerClip::apply(const Rect& r) {
    desktop_.clipCursor(r);
    owned_ = Intersection(r, screen());
    // Held only when the system took it: then it reports the rectangle cut to the screen. One that
    // refused it (Wine does for a moment after the window in front changed) reports no clip, and
    // the next check applies it again.
    std::optional<Rect> seen = desktop_.currentClip();
    if (seen && *seen == *owned_) applied_ = Applied{r, *seen};
    else applied_.reset();
}

bool PointerClip::holds(const Rect& r, Point pointer) {
    // A new rectangle of our own lock always counts: a change of mode, area or window applies.
    if (!applied_ || applied_->wanted != r) return false;
    std::optional<Rect> now = desktop_.currentClip();
    if (!now) return false;
    if (*now == applied_->seen) return r.contains(pointer.x, pointer.y);
    // Another program's clip: different from ours, wholly inside it, and not the whole screen
    // (which is how the system reports no clip at all).
    Rect ours = applied_->seen;
    bool inside = now->left >= ours.left && now->top >= ours.top && now->right <= ours.right &&
                  now->bottom <= ours.bottom;
    return inside && *now != screen();
}

bool PointerClip::foreign() {
    std::optional<Rect> now = desktop_.currentClip();
    if (!now || *now == screen()) return false;
    return !owned_ || *now != *owned_;
}

void PointerClip::renew(const Rect& r) {
    std::optional<Rect> now = desktop_.currentClip();
    bool another = now && applied_ && *now != applied_->seen && *now != screen();
    if (!another) apply(r);
}

void PointerClip::release() {
    std::optional<Rect> now = desktop_.currentClip();
    bool ours = !now || *now == screen() || (owned_ && *now == *owned_);
    if (ours) desktop_.releaseClip();
    applied_.reset();
    owned_.reset();
}

}  // namespace zorvane
