#pragma once
// Monitor edges: the stretches of side that two monitors share, each direction across them
// Free, Sticky or Blocked, and what the pointer's moves at them call for. Nothing here reaches
// the system: the monitors, the pointer, its raw motion and the time come in, the clip or the
// crossing to make goes out, and the view (or a test) applies it.
//
// Who holds the pointer asks wantedClip() last of all, below the lock, the pin, a launched
// program and a rule. Only while the clip in force is the one it asked for does the view hand
// the mouse's raw motion to moved(); under anyone else's clip, a game's included, the edges
// make no crossing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/geometry.h"

namespace zorvane {

enum class EdgeRule { Free, Sticky, Blocked };

// The side of a monitor that a way out of it leaves through.
enum class Side { Left, Top, Right, Bottom };

// One direction across a stretch of side two monitors share: out of monitor `from` into
// monitor `to` (indices in enumeration order) through `from`'s side `side`, along [begin, end)
// of that side: y for a left or right side, x for a top or bottom one.
struct EdgeWay {
    std::size_t from = 0, to = 0;
    Side side = Side::Left;
    int32_t begin = 0, end = 0;
    friend bool operator==(const EdgeWay&, const EdgeWay&) = default;
};

// Every way across the layout, both directions of each shared stretch, by `from` then `to`.
// Monitors that lie apart, meet only at a corner, or overlap share none.
std::vector<EdgeWay> EdgeWays(const std::vector<Rect>& monitors);

// The monitor holding the point; nothing when it lies on none.
std::optional<std::size_t> MonitorHolding(const std::vector<Rect>& monitors, Point p);

inline constexpr int32_t kMinPush = 10, kMaxPush = 1000, kDefaultPush = 120;
// A push that rests this long starts again.
inline constexpr int64_t kPushRestMs = 500;
// The pointer is near an edge this close to it: the view takes raw input from there on.
inline constexpr int32_t kNearEdgePixels = 16;

// What the user chose, named by the monitors' rectangles so that it outlives a layout change:
// a choice whose monitors are not there (or no longer touch) does nothing.
struct EdgeChoice {
    Rect from, to;
    EdgeRule is = EdgeRule::Free;
    friend bool operator==(const EdgeChoice&, const EdgeChoice&) = default;
};
struct EdgeChoices {
    int32_t push = kDefaultPush;     // pixels pushed against a sticky edge to cross it
    std::vector<EdgeChoice> edges;   // one per direction; a direction not listed is Free
    std::vector<Rect> off;           // monitors the pointer is kept off
};

// Where a crossing puts the pointer.
struct Crossing {
    Point to;                   // just across the edge, or where an absolute device put it
    std::size_t monitor = 0;    // the monitor it enters
    std::optional<Rect> clip;   // that monitor, when its own edges need the pointer held in it
    friend bool operator==(const Crossing&, const Crossing&) = default;
};

// One report of the mouse, as the view reads it from raw input.
struct PointerMotion {
    Point pointer;                   // where the system has the pointer now
    int32_t dx = 0, dy = 0;          // relative motion, in pixels
    std::optional<Point> absolute;   // a pen, touch or remote desktop put the pointer here instead
    int64_t nowMs = 0;               // a steady clock
};

class MonitorEdges {
public:
    // `choices` is read at every question, so a change the user makes counts at once.
    explicit MonitorEdges(const EdgeChoices& choices) : choices_(choices) {}

    // The monitors as the system enumerates them now (at start-up and on every display
    // change); a push under way starts again.
    void setMonitors(std::vector<Rect> monitors);
    const std::vector<Rect>& monitors() const { return monitors_; }
    const std::vector<EdgeWay>& ways() const { return ways_; }

    // The rule of a way as it acts: Blocked into a monitor kept off, Free out of one, else
    // what the user chose (Free when nothing).
    EdgeRule rule(const EdgeWay& way) const;

    // The monitor under the pointer while some way out of it is sticky or blocked; nothing
    // while the free-move key is down, elsewhere, or with every way out free.
    std::optional<Rect> wantedClip(Point pointer, bool freeMove) const;

    // The pointer is held by the edges and lies within kNearEdgePixels of a way out of its
    // monitor: raw input is needed to see it push.
    bool wantsRawInput(Point pointer) const;

    // The mouse moved. `edgesHold` says that the clip in force is the one wantedClip() asked
    // for; otherwise nothing crosses and a push under way starts again. Relative motion that
    // pushes past a free way crosses at once, past a sticky one once the push reaches the
    // distance, past a blocked one never. The push counts what goes past the edge from where
    // the report before left the pointer: the first report at the edge after half a second
    // without one counts nothing. An absolute device is not held by sticky edges: it
    // crosses to the monitor it points at unless every way there is blocked.
    std::optional<Crossing> moved(const PointerMotion& motion, bool edgesHold);

    void forgetPush() { push_ = {}; }
    // How far the push under way has come; 0 when none is.
    int64_t pushed() const { return push_.way ? push_.pixels : 0; }

private:
    std::optional<Rect> clipOf(std::size_t monitor) const;
    std::optional<Crossing> pushInto(const PointerMotion& motion, std::size_t monitor, std::optional<Point> before);
    std::optional<Crossing> pointedAt(Point pointer, Point target);
    Crossing across(const EdgeWay& way, Point pointer) const;
    bool keptOff(const Rect& monitor) const;

    const EdgeChoices& choices_;
    std::vector<Rect> monitors_;
    std::vector<EdgeWay> ways_;
    struct Push {
        std::optional<std::size_t> way;  // index into ways_
        int64_t pixels = 0;
        int64_t lastMs = 0;
    } push_;
    struct Seen {
        Point pointer;
        int64_t ms = 0;
        std::size_t monitor = 0;
    };
    std::optional<Seen> last_;  // where the last report left the pointer
};

// Where "Pointer to next monitor" (step +1) or "previous" (-1) takes the pointer.
struct MonitorJump {
    std::size_t monitor = 0;
    Point to;
    std::optional<Rect> lock;  // the monitor the lock holds afterwards, when it held one
    friend bool operator==(const MonitorJump&, const MonitorJump&) = default;
};

// The monitor after (or before) the one the lock holds, or else the one under the pointer (the
// nearest when it is on none), in enumeration order and wrapping round; the pointer goes to the
// same relative point of it, through any edge. Nothing with fewer than two monitors.
std::optional<MonitorJump> JumpToMonitor(const std::vector<Rect>& monitors, Point pointer, int step,
                                         std::optional<Rect> lockedMonitor);

}  // namespace zorvane
