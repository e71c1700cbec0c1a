// Monitor edges against the simulated desktop: the system keeps the pointer inside the clip,
// and a small stand-in for the view hands the mouse's relative motion to the model and applies
// what it answers, as the tray will.
#include <gtest/gtest.h>

#include "core/monitor_edges.h"
#include "fakes.h"

namespace zorvane {
// How a failed comparison shows a way.
void PrintTo(const EdgeWay& w, std::ostream* out) {
    *out << w.from << "->" << w.to << " side " << static_cast<int>(w.side) << " [" << w.begin << "," << w.end << ")";
}
}  // namespace zorvane

namespace zorvane::testing {
namespace {

// A wide primary, a smaller monitor to its right, and one below the primary: an L.
const Rect kLeft{0, 0, 1920, 1080};
const Rect kRight{1920, 0, 3200, 1024};
const Rect kBelow{0, 1080, 1920, 2160};

TEST(EdgeWaysTest, SharedStretchesOfEveryLayout) {
    struct Case {
        const char* name;
        std::vector<Rect> monitors;
        std::vector<EdgeWay> ways;
    } cases[] = {
        {"different sizes side by side", {kLeft, kRight},
         {{0, 1, Side::Right, 0, 1024}, {1, 0, Side::Left, 0, 1024}}},
        {"left of the primary, above its top", {{0, 0, 1920, 1080}, {-1280, -200, 0, 824}},
         {{0, 1, Side::Left, 0, 824}, {1, 0, Side::Right, 0, 824}}},
        {"a gap between them", {kLeft, {1930, 0, 3210, 1024}}, {}},
        {"offset: part of a side", {kLeft, {1920, 600, 3200, 1624}},
         {{0, 1, Side::Right, 600, 1080}, {1, 0, Side::Left, 600, 1080}}},
        {"stacked, narrower below", {kLeft, {320, 1080, 1600, 2104}},
         {{0, 1, Side::Bottom, 320, 1600}, {1, 0, Side::Top, 320, 1600}}},
        {"above the primary, negative y", {kLeft, {-500, -1024, 780, 0}},
         {{0, 1, Side::Top, 0, 780}, {1, 0, Side::Bottom, 0, 780}}},
        {"meeting at a corner only", {kLeft, {1920, 1080, 3200, 2104}}, {}},
        {"three in an L", {kLeft, kRight, kBelow},
         {{0, 1, Side::Right, 0, 1024}, {0, 2, Side::Bottom, 0, 1920}, {1, 0, Side::Left, 0, 1024},
          {2, 0, Side::Top, 0, 1920}}},
        {"overlapping (mirrored) monitors", {kLeft, {1000, 0, 2920, 1080}}, {}},
        {"one monitor", {kLeft}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EdgeWays(c.monitors), c.ways);
    }
}

// The desktop, the user's choices, and the view's part: at each tick the clip the edges want
// (unless someone ranked above them holds), at each mouse report the crossing they answer.
class EdgesTest : public ::testing::Test {
protected:
    FakeDesktop desktop;
    EdgeChoices choices;
    MonitorEdges edges{choices};
    int64_t now = 100000;
    bool freeMove = false;
    bool otherHolder = false;      // the lock, the pin, a launched program or a rule holds
    std::optional<Rect> ownClip;   // the clip applied for the edges last
    std::vector<std::size_t> entered;

    void layout(std::vector<Rect> monitors) {
        desktop.monitorList = monitors;
        edges.setMonitors(std::move(monitors));
    }
    void set(const Rect& from, const Rect& to, EdgeRule rule) { choices.edges.push_back({from, to, rule}); }
    void putPointer(Point p) {
        desktop.pointer = p;
        tick();
    }
    // The holder asks the edges last.
    void tick() {
        if (otherHolder) {
            ownClip.reset();
            return;
        }
        std::optional<Rect> clip = edges.wantedClip(desktop.pointer, freeMove);
        if (clip) desktop.clipCursor(*clip);
        else if (ownClip) desktop.releaseClip();
        ownClip = clip;
    }
    // One report of the mouse: the system moves the pointer inside the clip, the view tells
    // the edges, and applies a crossing.
    void mouse(int32_t dx, int32_t dy, int ms = 8) {
        now += ms;
        desktop.movePointer(desktop.pointer.x + dx, desktop.pointer.y + dy);
        const bool edgesHold = ownClip && desktop.clip == ownClip;
        if (std::optional<Crossing> c = edges.moved(PointerMotion{desktop.pointer, dx, dy, std::nullopt, now}, edgesHold))
            cross(*c);
    }
    void pen(Point target) {
        now += 8;
        desktop.movePointer(target.x, target.y);
        const bool edgesHold = ownClip && desktop.clip == ownClip;
        if (std::optional<Crossing> c = edges.moved(PointerMotion{desktop.pointer, 0, 0, target, now}, edgesHold))
            cross(*c);
    }
    void cross(const Crossing& c) {
        desktop.releaseClip();
        desktop.pointer = c.to;
        if (c.clip) desktop.clipCursor(*c.clip);
        ownClip = c.clip;
        entered.push_back(c.monitor);
    }
    // `pixels` against the edge in reports of `step` pixels along (dx, dy)'s direction.
    void push(int pixels, int32_t dx, int32_t dy, int step = 10) {
        for (int done = 0; done < pixels; done += step) {
            int n = std::min(step, pixels - done);
            mouse(dx * n, dy * n);
        }
    }
    std::size_t monitorOfPointer() { return *MonitorHolding(desktop.monitorList, desktop.pointer); }
};

// Each direction on its own: the rule out of the left monitor decides whether it is held and
// what a push does; the way back stays free throughout.
TEST_F(EdgesTest, EachDirectionOnItsOwn) {
    struct Case {
        EdgeRule rule;
        int pushed;
        bool crosses;
    } cases[] = {
        {EdgeRule::Sticky, 119, false},
        {EdgeRule::Sticky, 120, true},
        {EdgeRule::Blocked, 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule == EdgeRule::Sticky ? "sticky " : "blocked ") + std::to_string(c.pushed));
        choices = {};
        set(kLeft, kRight, c.rule);
        layout({kLeft, kRight});
        entered.clear();
        putPointer({1800, 500});
        EXPECT_EQ(desktop.clip, kLeft);
        mouse(200, 0);  // up to the edge: the system stops it there
        EXPECT_EQ(desktop.pointer, (Point{1919, 500}));
        push(c.pushed, 1, 0, 7);
        if (!c.crosses) {
            EXPECT_EQ(desktop.pointer, (Point{1919, 500}));
            EXPECT_TRUE(entered.empty());
            continue;
        }
        // Just across, at the same height, and free there: the right monitor's way back is free.
        EXPECT_EQ(desktop.pointer, (Point{1920, 500}));
        EXPECT_EQ(entered, (std::vector<std::size_t>{1}));
        EXPECT_FALSE(desktop.clip);
        tick();
        EXPECT_FALSE(desktop.clip);
        mouse(-300, 0);
        EXPECT_EQ(desktop.pointer, (Point{1620, 500}));
    }
    // The rule one way only: the right monitor is held, the left one not.
    choices = {};
    set(kRight, kLeft, EdgeRule::Blocked);
    layout({kLeft, kRight});
    EXPECT_FALSE(edges.wantedClip({1800, 500}, false));
    EXPECT_EQ(edges.wantedClip({2000, 500}, false), kRight);
}

TEST_F(EdgesTest, EveryEdgeFreeHoldsNothing) {
    set(kLeft, kRight, EdgeRule::Free);
    layout({kLeft, kRight, kBelow});
    for (Point p : {Point{10, 10}, Point{1919, 500}, Point{2500, 100}, Point{100, 2000}})
        EXPECT_FALSE(edges.wantedClip(p, false));
    putPointer({1900, 500});
    mouse(100, 0);
    EXPECT_EQ(desktop.pointer, (Point{2000, 500}));
    EXPECT_EQ(desktop.clipCalls, 0);
}

// In the L, the left monitor is held for its sticky edge to the right, and its free edge below
// lets the pointer through at the first pixel, at the same x.
TEST_F(EdgesTest, AFreeEdgeOfAHeldMonitorLetsThroughAtOnce) {
    set(kLeft, kRight, EdgeRule::Sticky);
    set(kBelow, kLeft, EdgeRule::Blocked);
    layout({kLeft, kRight, kBelow});
    putPointer({700, 1000});
    EXPECT_EQ(desktop.clip, kLeft);
    mouse(0, 70);
    mouse(0, 9);  // onto the last row, not past it
    EXPECT_EQ(desktop.pointer, (Point{700, 1079}));
    EXPECT_TRUE(entered.empty());
    mouse(0, 1);
    EXPECT_EQ(desktop.pointer, (Point{700, 1080}));
    // Entered a monitor whose own way out is blocked: held there at once, and the way back holds.
    EXPECT_EQ(desktop.clip, kBelow);
    push(3000, 0, -1);
    EXPECT_EQ(monitorOfPointer(), 2u);
}

// The landing point is the matching point across the shared stretch, whatever the layout.
TEST_F(EdgesTest, TheCrossingLandsAtTheMatchingPoint) {
    struct Case {
        const char* name;
        std::vector<Rect> monitors;
        Point start;
        int32_t dx, dy;
        Point landing;
    } cases[] = {
        {"to a monitor left of the primary", {{0, 0, 1920, 1080}, {-1280, -200, 0, 824}}, {100, 300}, -1, 0, {-1, 300}},
        {"up into negative y", {kLeft, {-500, -1024, 780, 0}}, {640, 40}, 0, -1, {640, -1}},
        {"down onto the narrower one", {kLeft, {320, 1080, 1600, 2104}}, {1500, 1000}, 0, 1, {1500, 1080}},
        {"offset: within the shared part", {kLeft, {1920, 600, 3200, 1624}}, {1800, 1079}, 1, 0, {1920, 1079}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choices = {};
        set(c.monitors[0], c.monitors[1], EdgeRule::Sticky);
        layout(c.monitors);
        entered.clear();
        putPointer(c.start);
        mouse(c.dx * 500, c.dy * 500);  // to the edge
        push(120, c.dx, c.dy);
        EXPECT_EQ(desktop.pointer, c.landing);
        EXPECT_EQ(entered, (std::vector<std::size_t>{1}));
    }
}

// With the right monitor beside only the lower part of the primary, the upper part of that side
// leads nowhere: pushing there counts nothing.
TEST_F(EdgesTest, OnlyTheSharedPartOfASideLeadsAcross) {
    const Rect lower{1920, 600, 3200, 1624};
    set(kLeft, lower, EdgeRule::Sticky);
    layout({kLeft, lower});
    putPointer({1800, 300});
    mouse(500, 0);
    push(1000, 1, 0);
    EXPECT_EQ(desktop.pointer, (Point{1919, 300}));
    EXPECT_EQ(edges.pushed(), 0);
    mouse(0, 400);  // along the side into the shared part
    push(120, 1, 0);
    EXPECT_EQ(desktop.pointer, (Point{1920, 700}));
}

// The push counts only motion into the edge while the pointer stays on it; leaving the edge,
// pulling back, another edge or half a second's rest starts it again.
TEST_F(EdgesTest, APushCountsOnlyAlongTheEdgeAndStartsAgain) {
    struct Step {
        int32_t dx, dy;
        int ms;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;  // after 100 pixels pushed right at y 200
        bool crosses;
    } cases[] = {
        {"pushed on", {{20, 0, 8}}, true},
        {"slid along the edge, then pushed", {{0, 150, 8}, {0, 150, 8}, {20, 0, 8}}, true},
        {"a diagonal counts its push only", {{10, 40, 8}, {10, 40, 8}}, true},
        {"a diagonal short of it", {{10, 40, 8}, {9, 40, 8}}, false},
        {"pulled back a pixel and returned", {{-1, 0, 8}, {1, 0, 8}, {20, 0, 8}}, false},
        {"left the edge and came back", {{-50, 0, 8}, {50, 0, 8}, {20, 0, 8}}, false},
        {"rested under half a second", {{20, 0, 450}}, true},
        {"rested half a second", {{20, 0, 500}, {20, 0, 8}}, false},
        {"slid onto the other monitor's stretch", {{0, 500, 8}, {20, 0, 8}}, false},
    };
    // Two monitors share the primary's right side: pushing onto the lower one is another push.
    const Rect upper{1920, 0, 3200, 540}, lower{1920, 540, 3200, 1080};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choices = {};
        set(kLeft, upper, EdgeRule::Sticky);
        set(kLeft, lower, EdgeRule::Sticky);
        layout({kLeft, upper, lower});
        entered.clear();
        putPointer({1900, 200});
        mouse(100, 0);
        push(100, 1, 0);
        ASSERT_EQ(edges.pushed(), 100);
        for (const Step& s : c.steps) mouse(s.dx, s.dy, s.ms);
        EXPECT_EQ(!entered.empty(), c.crosses);
    }
}

// The motion that brings the pointer to the edge is no push, only what goes past it; a first
// report at the edge, from a place not known, counts nothing.
TEST_F(EdgesTest, OnlyTheMotionPastTheEdgePushes) {
    set(kLeft, kRight, EdgeRule::Sticky);
    layout({kLeft, kRight});
    putPointer({1700, 500});
    mouse(100, 0);
    mouse(150, 0);  // 119 to the edge, 31 past it
    EXPECT_EQ(desktop.pointer, (Point{1919, 500}));
    EXPECT_EQ(edges.pushed(), 31);
    push(88, 1, 0);
    EXPECT_TRUE(entered.empty());
    mouse(1, 0);
    EXPECT_EQ(entered.size(), 1u);

    layout({kLeft, kRight});
    putPointer({1700, 500});
    mouse(300, 0);
    EXPECT_EQ(edges.pushed(), 0);
}

TEST_F(EdgesTest, ThePushDistanceIsTheUsers) {
    set(kLeft, kRight, EdgeRule::Sticky);
    layout({kLeft, kRight});
    for (int distance : {10, 400, 1000}) {
        SCOPED_TRACE(distance);
        choices.push = distance;
        entered.clear();
        putPointer({1800, 500});
        mouse(200, 0);
        push(distance - 1, 1, 0, 3);
        EXPECT_TRUE(entered.empty());
        mouse(1, 0);
        EXPECT_EQ(entered.size(), 1u);
    }
}

// Keep the pointer off the right monitor: every way into it is blocked, even one the user set
// sticky; a pointer already there leaves freely, even where the user blocked the way, and cannot
// return.
TEST_F(EdgesTest, KeepOffBlocksTheWayInAndFreesTheWayOut) {
    set(kLeft, kRight, EdgeRule::Sticky);
    set(kRight, kLeft, EdgeRule::Blocked);
    choices.off.push_back(kRight);
    layout({kLeft, kRight, kBelow});
    EXPECT_EQ(edges.rule(edges.ways()[0]), EdgeRule::Blocked);  // left into right
    putPointer({2500, 500});
    EXPECT_FALSE(desktop.clip);
    mouse(-700, 0);
    EXPECT_EQ(desktop.pointer, (Point{1800, 500}));
    tick();
    EXPECT_EQ(desktop.clip, kLeft);
    mouse(500, 0);
    push(5000, 1, 0);
    EXPECT_EQ(desktop.pointer, (Point{1919, 500}));
    EXPECT_TRUE(entered.empty());
    // A pen cannot put it there either.
    pen({2500, 500});
    EXPECT_EQ(monitorOfPointer(), 0u);
}

TEST_F(EdgesTest, TheFreeMoveKeyLetsThroughAnyEdge) {
    set(kLeft, kRight, EdgeRule::Blocked);
    set(kRight, kLeft, EdgeRule::Blocked);
    layout({kLeft, kRight});
    putPointer({1800, 500});
    EXPECT_EQ(desktop.clip, kLeft);
    freeMove = true;
    tick();
    EXPECT_FALSE(desktop.clip);
    mouse(400, 0);
    EXPECT_EQ(desktop.pointer, (Point{2200, 500}));
    // Let go: held on the monitor it reached.
    freeMove = false;
    tick();
    EXPECT_EQ(desktop.clip, kRight);
}

// Pens, touch and remote desktops move the pointer to a point: sticky edges do not hold them,
// blocked ones do, unless the monitor can be reached round them.
TEST_F(EdgesTest, AbsoluteDevicesAreHeldOnlyByBlockedWays) {
    const Rect farRight{3200, 0, 4480, 1024};
    struct Case {
        const char* name;
        EdgeRule leftToRight, rightToFar;
        Point target;
        std::optional<std::size_t> lands;
    } cases[] = {
        {"across a sticky edge", EdgeRule::Sticky, EdgeRule::Free, {2500, 300}, 1},
        {"across a blocked edge", EdgeRule::Blocked, EdgeRule::Free, {2500, 300}, std::nullopt},
        {"over a sticky edge and a free one", EdgeRule::Sticky, EdgeRule::Free, {4000, 300}, 2},
        {"over a sticky edge and a blocked one", EdgeRule::Sticky, EdgeRule::Blocked, {4000, 300}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        choices = {};
        set(kLeft, kRight, c.leftToRight);
        set(kRight, farRight, c.rightToFar);
        layout({kLeft, kRight, farRight});
        entered.clear();
        putPointer({500, 500});
        pen(c.target);
        if (!c.lands) {
            EXPECT_EQ(desktop.pointer, (Point{1919, 300}));  // where the clip stops it
            EXPECT_TRUE(entered.empty());
            continue;
        }
        EXPECT_EQ(desktop.pointer, c.target);
        EXPECT_EQ(entered, (std::vector<std::size_t>{*c.lands}));
    }
    // A blocked way is passed round through a free one.
    choices = {};
    set(kLeft, kRight, EdgeRule::Blocked);
    layout({kLeft, kRight, kBelow, {1920, 1024, 3200, 2160}});
    putPointer({500, 500});
    pen({2500, 300});
    EXPECT_EQ(desktop.pointer, (Point{2500, 300}));
}

// Whoever ranks above the edges, or another program's clip, holds the pointer: the edges make
// no crossing then, and a push under way starts again.
TEST_F(EdgesTest, NoCrossingUnderAnotherHoldersClip) {
    set(kLeft, kRight, EdgeRule::Sticky);
    layout({kLeft, kRight});
    putPointer({1800, 500});
    mouse(200, 0);
    push(100, 1, 0);
    EXPECT_EQ(edges.pushed(), 100);
    // A game confines the pointer to its window on the left monitor, up to the same edge.
    desktop.clipByAnotherProgram({1000, 0, 1920, 1080});
    push(3000, 1, 0);
    EXPECT_EQ(desktop.pointer, (Point{1919, 500}));
    EXPECT_EQ(edges.pushed(), 0);
    // The lock holds the whole desktop's left monitor instead of the edges.
    desktop.clipCursor(kLeft);
    otherHolder = true;
    tick();
    push(3000, 1, 0);
    EXPECT_TRUE(entered.empty());
    EXPECT_EQ(edges.pushed(), 0);
    pen({2500, 300});
    EXPECT_TRUE(entered.empty());
    // Back to the edges: the push starts from nothing.
    otherHolder = false;
    tick();
    push(119, 1, 0);
    EXPECT_TRUE(entered.empty());
    mouse(1, 0);
    EXPECT_EQ(entered.size(), 1u);
}

// The edges' choices name monitors by rectangle: unplugged, they do nothing and stay; plugged
// back as they were, they act again; a monitor that moved is another monitor.
TEST_F(EdgesTest, ALayoutChangeKeepsEdgesWhoseMonitorsAreGone) {
    set(kLeft, kRight, EdgeRule::Blocked);
    layout({kLeft, kRight});
    EXPECT_EQ(edges.wantedClip({500, 500}, false), kLeft);
    layout({kLeft});
    EXPECT_FALSE(edges.wantedClip({500, 500}, false));
    EXPECT_EQ(choices.edges.size(), 1u);
    layout({kRight, kLeft});  // back, enumerated first now
    EXPECT_EQ(edges.wantedClip({500, 500}, false), kLeft);
    EXPECT_FALSE(edges.wantedClip({2000, 500}, false));
    layout({kLeft, {1920, 56, 3200, 1080}});  // moved down
    EXPECT_FALSE(edges.wantedClip({500, 500}, false));

    // A push under way starts again.
    choices.edges = {{kLeft, kRight, EdgeRule::Sticky}};
    layout({kLeft, kRight});
    putPointer({1800, 500});
    mouse(200, 0);
    push(100, 1, 0);
    layout({kLeft, kRight});
    mouse(0, 1);
    push(100, 1, 0);
    EXPECT_TRUE(entered.empty());
    push(20, 1, 0);
    EXPECT_EQ(entered.size(), 1u);
}

TEST_F(EdgesTest, RawInputIsWantedOnlyNearAnEdgeThatHolds) {
    set(kLeft, kRight, EdgeRule::Sticky);
    layout({kLeft, kRight, kBelow});
    struct Case {
        Point p;
        bool wanted;
    } cases[] = {
        {{1919, 500}, true},   {{1919 - kNearEdgePixels, 500}, true}, {{1918 - kNearEdgePixels, 500}, false},
        {{900, 500}, false},   {{900, 1079}, true},  // the free edge below holds too while clipped
        {{900, 0}, false},     // the top of the desktop leads nowhere
        {{2000, 500}, false},  // the right monitor is not held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(edges.wantsRawInput(c.p), c.wanted);
    }
}

// "Pointer to next / previous monitor": enumeration order, wrapping, the same relative point.
TEST(MonitorJumpTest, NextAndPreviousMonitor) {
    const Rect leftOfPrimary{-1280, 0, 0, 720};
    const std::vector<Rect> three{kLeft, kRight, leftOfPrimary};
    struct Case {
        const char* name;
        std::vector<Rect> monitors;
        Point pointer;
        int step;
        std::optional<Rect> locked;
        std::optional<MonitorJump> jump;
    } cases[] = {
        {"next", three, {960, 540}, 1, std::nullopt, MonitorJump{1, {2560, 512}, std::nullopt}},
        {"previous wraps to the last", three, {960, 540}, -1, std::nullopt, MonitorJump{2, {-640, 360}, std::nullopt}},
        {"next wraps to the first", three, {-1280, 719}, 1, std::nullopt, MonitorJump{0, {0, 1078}, std::nullopt}},
        {"a far corner stays on the monitor", three, {1919, 1079}, 1, std::nullopt,
         MonitorJump{1, {3199, 1023}, std::nullopt}},
        {"from a gap: the nearest monitor", {kLeft, {1930, 0, 3210, 1024}}, {1925, 0}, 1, std::nullopt,
         MonitorJump{0, {0, 0}, std::nullopt}},
        // The lock holds the left monitor while the free-move key let the pointer onto the right.
        {"the lock's monitor is the one left", three, {2560, 512}, 1, kLeft, MonitorJump{1, {3199, 485}, kRight}},
        {"the lock moves with it", three, {960, 540}, -1, kLeft, MonitorJump{2, {-640, 360}, leftOfPrimary}},
        {"a locked monitor that is gone", three, {960, 540}, 1, Rect{5000, 0, 6000, 1000},
         MonitorJump{1, {2560, 512}, std::nullopt}},
        {"one monitor", {kLeft}, {960, 540}, 1, std::nullopt, std::nullopt},
        {"none", {}, {960, 540}, 1, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<MonitorJump> jump = JumpToMonitor(c.monitors, c.pointer, c.step, c.locked);
        ASSERT_EQ(jump.has_value(), c.jump.has_value());
        if (!jump) continue;
        EXPECT_EQ(jump->monitor, c.jump->monitor);
        EXPECT_EQ(jump->to, c.jump->to) << jump->to.x << "," << jump->to.y;
        EXPECT_EQ(jump->lock, c.jump->lock);
    }
}

}  // namespace
}  // namespace zorvane::testing
