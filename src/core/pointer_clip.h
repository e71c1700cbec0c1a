#pragma once
#include <optional>

#include "core/geometry.h"
#include "core/platform.h"

namespace zorvane {

// The pointer clip is shared with games and other tools, which confine the pointer themselves:
// Zorvane remembers the rectangle it applied last and replaces or clears only that one.
class PointerClip {
public:
    explicit PointerClip(Desktop& desktop) : desktop_(desktop) {}

    // Confines the pointer to `r`, over whatever clip is in force.
    void apply(const Rect& r);
    // The tick's check: true when nothing needs applying for `r` now, because the system still
    // holds what it reported right after our last apply of `r` (and the pointer is inside: under
    // Wine a change of the window in front can drop the grab while the reported clip stays), or
    // because another program holds a stricter clip of its own inside `r`.
    bool holds(const Rect& r, Point pointer);
    // Applies `r` again after something of ours may have made the system drop it (a window
    // shown), unless another program's clip is in force now: that one stays.
    void renew(const Rect& r);
    // Sets the pointer free, unless another program's clip is in force: only ours, or none, is
    // cleared. A clip that cannot be read is cleared, so nobody is left stuck.
    void release();
    // A clip of ours may be in force: applied and not released since.
    bool held() const { return owned_.has_value(); }
    // Another program's clip is in force now (a game's): neither ours nor none.
    bool foreign();

    // The bounding box of every monitor, which the system cuts a clip to.
    Rect screen();

private:
    // What we applied, and the system's reading of it just after (cut to the screen).
    struct Applied {
        Rect wanted;
        Rect seen;
    };
    Desktop& desktop_;
    std::optional<Applied> applied_;
    // Ours until released, even when the system refused it for a moment: a later reading of
    // exactly this rectangle is still ours to clear.
    std::optional<Rect> owned_;
};

}  // namespace zorvane
