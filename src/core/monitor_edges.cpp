#include "core/monitor_edges.h"

#include <algorithm>

namespace zorvane {
namespace {

bool HasArea(const Rect& r) { return r.left < r.right && r.top < r.bottom; }

bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The way out of `a` into `b` when they share a stretch of side.
std::optional<EdgeWay> WayBetween(const Rect& a, const Rect& b) {
    if (!HasArea(a) || !HasArea(b) || Overlap(a, b)) return std::nullopt;
    const int32_t rowBegin = std::max(a.top, b.top), rowEnd = std::min(a.bottom, b.bottom);
    const int32_t columnBegin = std::max(a.left, b.left), columnEnd = std::min(a.right, b.right);
    EdgeWay way;
    if ((a.right == b.left || a.left == b.right) && rowBegin < rowEnd) {
        way.side = a.right == b.left ? Side::Right : Side::Left;
        way.begin = rowBegin;
        way.end = rowEnd;
    } else if ((a.bottom == b.top || a.top == b.bottom) && columnBegin < columnEnd) {
        way.side = a.bottom == b.top ? Side::Bottom : Side::Top;
        way.begin = columnBegin;
        way.end = columnEnd;
    } else {
        return std::nullopt;  // apart, or meeting at a corner only
    }
    return way;
}

bool Vertical(Side side) { return side == Side::Left || side == Side::Right; }

// Where along its side the point lies.
int32_t Along(const EdgeWay& way, Point p) { return Vertical(way.side) ? p.y : p.x; }

// The point lies on the way's stretch, on the last row or column of pixels of `from`.
bool OnWay(const EdgeWay& way, const Rect& from, Point p) {
    bool onSide = false;
    switch (way.side) {
        case Side::Left: onSide = p.x == from.left; break;
        case Side::Right: onSide = p.x == from.right - 1; break;
        case Side::Top: onSide = p.y == from.top; break;
        case Side::Bottom: onSide = p.y == from.bottom - 1; break;
    }
    const int32_t along = Along(way, p);
    return onSide && along >= way.begin && along < way.end;
}

// How far the motion goes across the way's side: negative when it pulls away.
int32_t Toward(const EdgeWay& way, int32_t dx, int32_t dy) {
    switch (way.side) {
        case Side::Left: return -dx;
        case Side::Right: return dx;
        case Side::Top: return -dy;
        case Side::Bottom: break;
    }
    return dy;
}

// Pixels between the point and the way's side of `from`, the point on `from`.
int32_t Gap(const EdgeWay& way, const Rect& from, Point p) {
    switch (way.side) {
        case Side::Left: return p.x - from.left;
        case Side::Right: return from.right - 1 - p.x;
        case Side::Top: return p.y - from.top;
        case Side::Bottom: break;
    }
    return from.bottom - 1 - p.y;
}

int64_t DistanceSquared(const Rect& r, Point p) {
    const int64_t dx = std::max<int64_t>({int64_t{r.left} - p.x, 0, int64_t{p.x} - (r.right - 1)});
    const int64_t dy = std::max<int64_t>({int64_t{r.top} - p.y, 0, int64_t{p.y} - (r.bottom - 1)});
    return dx * dx + dy * dy;
}

std::size_t NearestMonitor(const std::vector<Rect>& monitors, Point p) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < monitors.size(); ++i)
        if (DistanceSquared(monitors[i], p) < DistanceSquared(monitors[best], p)) best = i;
    return best;
}

// The offset `at` into a length `from`, at the same fraction of a length `to`.
int32_t SameFraction(int32_t at, int32_t from, int32_t to) {
    if (from <= 0 || to <= 0) return 0;
    return static_cast<int32_t>(int64_t{at} * to / from);
}

}  // namespace

std::vector<EdgeWay> EdgeWays(const std::vector<Rect>& monitors) {
    std::vector<EdgeWay> ways;
    for (std::size_t from = 0; from < monitors.size(); ++from)
        for (std::size_t to = 0; to < monitors.size(); ++to) {
            if (to == from) continue;
            if (std::optional<EdgeWay> way = WayBetween(monitors[from], monitors[to])) {
                way->from = from;
                way->to = to;
                ways.push_back(*way);
            }
        }
    return ways;
}

std::optional<std::size_t> MonitorHolding(const std::vector<Rect>& monitors, Point p) {
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].contains(p.x, p.y)) return i;
    return std::nullopt;
}

void MonitorEdges::setMonitors(std::vector<Rect> monitors) {
    monitors_ = std::move(monitors);
    ways_ = EdgeWays(monitors_);
    forgetPush();
    last_.reset();
}

bool MonitorEdges::keptOff(const Rect& monitor) const {
    return std::find(choices_.off.begin(), choices_.off.end(), monitor) != choices_.off.end();
}

EdgeRule MonitorEdges::rule(const EdgeWay& way) const {
    const Rect& from = monitors_[way.from];
    const Rect& to = monitors_[way.to];
    if (keptOff(to)) return EdgeRule::Blocked;
    // A pointer already on a monitor kept off can always leave it.
    if (keptOff(from)) return EdgeRule::Free;
    for (const EdgeChoice& choice : choices_.edges)
        if (choice.from == from && choice.to == to) return choice.is;
    return EdgeRule::Free;
}

std::optional<Rect> MonitorEdges::clipOf(std::size_t monitor) const {
    for (const EdgeWay& way : ways_)
        if (way.from == monitor && rule(way) != EdgeRule::Free) return monitors_[monitor];
    return std::nullopt;
}

std::optional<Rect> MonitorEdges::wantedClip(Point pointer, bool freeMove) const {
    if (freeMove) return std::nullopt;
    std::optional<std::size_t> monitor = MonitorHolding(monitors_, pointer);
    return monitor ? clipOf(*monitor) : std::nullopt;
}

bool MonitorEdges::wantsRawInput(Point pointer) const {
    std::optional<std::size_t> monitor = MonitorHolding(monitors_, pointer);
    if (!monitor || !clipOf(*monitor)) return false;
    for (const EdgeWay& way : ways_) {
        const int32_t along = Along(way, pointer);
        if (way.from == *monitor && Gap(way, monitors_[*monitor], pointer) <= kNearEdgePixels && along >= way.begin &&
            along < way.end)
            return true;
    }
    return false;
}

Crossing MonitorEdges::across(const EdgeWay& way, Point pointer) const {
    const Rect& to = monitors_[way.to];
    // The nearest point of the shared stretch, on the first pixels of the monitor entered.
    const int32_t along = std::clamp(Along(way, pointer), way.begin, way.end - 1);
    Point p;
    switch (way.side) {
        case Side::Left: p = {to.right - 1, along}; break;
        case Side::Right: p = {to.left, along}; break;
        case Side::Top: p = {along, to.bottom - 1}; break;
        case Side::Bottom: p = {along, to.top}; break;
    }
    return Crossing{p, way.to, clipOf(way.to)};
}

std::optional<Crossing> MonitorEdges::moved(const PointerMotion& motion, bool edgesHold) {
    std::optional<std::size_t> monitor = MonitorHolding(monitors_, motion.pointer);
    // Where the report before left the pointer, when it is recent enough to count from.
    std::optional<Point> before;
    if (last_ && monitor && last_->monitor == *monitor && motion.nowMs - last_->ms < kPushRestMs)
        before = last_->pointer;
    last_.reset();
    if (monitor) last_ = Seen{motion.pointer, motion.nowMs, *monitor};
    std::optional<Crossing> crossing;
    if (!edgesHold || !monitor) {
        forgetPush();
    } else if (motion.absolute) {
        forgetPush();
        crossing = pointedAt(motion.pointer, *motion.absolute);
    } else {
        crossing = pushInto(motion, *monitor, before);
    }
    if (crossing) last_ = Seen{crossing->to, motion.nowMs, crossing->monitor};
    return crossing;
}

std::optional<Crossing> MonitorEdges::pushInto(const PointerMotion& motion, std::size_t monitor,
                                               std::optional<Point> before) {
    const Rect& r = monitors_[monitor];
    // The way the motion pushes into hardest, of those whose stretch the pointer is on (two at
    // a corner).
    std::optional<std::size_t> best;
    int32_t toward = 0;
    for (std::size_t i = 0; i < ways_.size(); ++i) {
        const EdgeWay& way = ways_[i];
        if (way.from != monitor || !OnWay(way, r, motion.pointer)) continue;
        if (int32_t t = Toward(way, motion.dx, motion.dy); t > toward) {
            best = i;
            toward = t;
        }
    }
    if (!best) {
        // Moving along the edge keeps the push; leaving the edge or pulling back starts it again.
        if (push_.way) {
            const EdgeWay& way = ways_[*push_.way];
            if (way.from != monitor || !OnWay(way, r, motion.pointer) || Toward(way, motion.dx, motion.dy) < 0)
                forgetPush();
        }
        return std::nullopt;
    }
    const EdgeWay& way = ways_[*best];
    // Only the motion past the edge pushes: the part that brought the pointer to it does not.
    // From a place not known, a free way lets the pointer through, a sticky one counts nothing.
    const int32_t beyond = before ? toward - Gap(way, r, *before) : 0;
    switch (rule(way)) {
        case EdgeRule::Blocked: forgetPush(); return std::nullopt;
        case EdgeRule::Free:
            forgetPush();
            if (before && beyond <= 0) return std::nullopt;
            return across(way, motion.pointer);
        case EdgeRule::Sticky: break;
    }
    if (push_.way != best || motion.nowMs - push_.lastMs >= kPushRestMs) push_ = Push{best, 0, motion.nowMs};
    push_.pixels += std::max(0, beyond);
    push_.lastMs = motion.nowMs;
    if (push_.pixels < std::clamp(choices_.push, kMinPush, kMaxPush)) return std::nullopt;
    forgetPush();
    return across(way, motion.pointer);
}

std::optional<Crossing> MonitorEdges::pointedAt(Point pointer, Point target) {
    std::optional<std::size_t> from = MonitorHolding(monitors_, pointer);
    std::optional<std::size_t> to = MonitorHolding(monitors_, target);
    if (!from || !to || *from == *to) return std::nullopt;
    // Sticky ways let it through, blocked ones do not: the monitor must be reachable without
    // crossing one, as the mouse could reach it.
    std::vector<bool> reached(monitors_.size(), false);
    std::vector<std::size_t> next{*from};
    reached[*from] = true;
    while (!next.empty()) {
        std::size_t at = next.back();
        next.pop_back();
        for (const EdgeWay& way : ways_)
            if (way.from == at && !reached[way.to] && rule(way) != EdgeRule::Blocked) {
                reached[way.to] = true;
                next.push_back(way.to);
            }
    }
    if (!reached[*to]) return std::nullopt;
    return Crossing{target, *to, clipOf(*to)};
}

std::optional<MonitorJump> JumpToMonitor(const std::vector<Rect>& monitors, Point pointer, int step,
                                         std::optional<Rect> lockedMonitor) {
    if (monitors.size() < 2) return std::nullopt;
    std::optional<std::size_t> locked;
    if (lockedMonitor) {
        auto it = std::find(monitors.begin(), monitors.end(), *lockedMonitor);
        if (it != monitors.end()) locked = static_cast<std::size_t>(it - monitors.begin());
    }
    const std::size_t from = locked ? *locked : NearestMonitor(monitors, pointer);
    const auto count = static_cast<int64_t>(monitors.size());
    const auto to = static_cast<std::size_t>(((static_cast<int64_t>(from) + step) % count + count) % count);
    const Rect& a = monitors[from];
    const Rect& b = monitors[to];
    // The pointer's place on the monitor it leaves (it may be outside the monitor the lock holds).
    const int32_t x = std::max(a.left, std::min(pointer.x, a.right - 1)) - a.left;
    const int32_t y = std::max(a.top, std::min(pointer.y, a.bottom - 1)) - a.top;
    MonitorJump jump{to,
                     Point{b.left + SameFraction(x, a.width(), b.width()),
                           b.top + SameFraction(y, a.height(), b.height())},
                     std::nullopt};
    if (locked) jump.lock = b;
    return jump;
}

}  // namespace zorvane
