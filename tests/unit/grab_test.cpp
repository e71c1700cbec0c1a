// The desktop grab's model: the drag in every direction, the read-out, the inverting frames,
// the two strips over the picture, the window's bounds and a grab after a cancelled one.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "fakes.h"

namespace zorvane::testing {
namespace {

using Frame = std::pair<Point, Point>;

// The grab as its window drives it; every frame drawn on the picture is recorded.
class GrabTest : public ::testing::Test {
protected:
    Harness h;
    GrabForm& grab = h.app.grab;
    std::vector<Frame> drawn;
    GrabForm::FrameDrawer draw = [this](Point a, Point b) { drawn.push_back({a, b}); };

    void SetUp() override {
        h.start();
        open();
    }
    // A new showing, on a new picture.
    void open() {
        grab.Open();
        grab.FormActivate();
        drawn.clear();
    }
    void down(Point p) { grab.MouseDown(p, draw); }
    void move(Point p) { grab.MouseMove(p, draw); }
    void up(Point p) { grab.MouseUp(p); }

    // The frames the picture shows: drawing one twice restores the pixels under it.
    std::vector<Frame> onPicture() const {
        std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, int> times;
        for (const auto& [a, b] : drawn) ++times[{a.x, a.y, b.x, b.y}];
        std::vector<Frame> shown;
        for (const auto& [k, n] : times)
            if (n % 2) shown.push_back({{std::get<0>(k), std::get<1>(k)}, {std::get<2>(k), std::get<3>(k)}});
        return shown;
    }
};

TEST_F(GrabTest, ADragInEachDirectionGivesTheNormalisedRectangle) {
    struct Case {
        const char* name;
        Point press, via, release;
        GrabRectangle rect;
    } cases[] = {
        {"down and right", {300, 200}, {500, 350}, {700, 600}, {300, 200, 700, 600}},
        {"up and left", {700, 600}, {500, 350}, {300, 200}, {300, 200, 700, 600}},
        {"up and right", {300, 600}, {500, 350}, {700, 200}, {300, 200, 700, 600}},
        {"down and left", {700, 200}, {500, 350}, {300, 600}, {300, 200, 700, 600}},
        {"a click without moving", {400, 300}, {400, 300}, {400, 300}, {400, 300, 400, 300}},
        {"beyond the window's left and top edges", {100, 100}, {-150, 0}, {-300, -50}, {-300, -50, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        h.app.state.GrabPending = false;
        down(c.press);
        EXPECT_TRUE(grab.GrabDragging);
        EXPECT_EQ(grab.modalResult, kModalNone);
        move(c.via);
        up(c.release);
        EXPECT_EQ(h.app.state.GrabRect, c.rect);
        EXPECT_FALSE(grab.GrabDragging);
        EXPECT_TRUE(h.app.state.GrabPending);
        EXPECT_EQ(grab.modalResult, kModalOk);
    }
}

TEST_F(GrabTest, ReadOutShowsThePointerAndThePressedPoint) {
    struct Step {
        enum { Move, Press } action;
        Point at;
        const char* label2;
    } steps[] = {
        {Step::Move, {450, 350}, "450 , 350"},
        {Step::Press, {300, 200}, "300 , 200  :  300 , 200"},
        {Step::Move, {640, 480}, "300 , 200  :  640 , 480"},
        {Step::Move, {-20, 5}, "300 , 200  :  -20 , 5"},
        {Step::Move, {100, 20}, "300 , 200  :  100 , 20"},  // over the instruction strip
    };
    EXPECT_EQ(grab.label2, "");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label2);
        if (s.action == Step::Press) down(s.at);
        else move(s.at);
        EXPECT_EQ(grab.label2, s.label2);
    }
}

TEST_F(GrabTest, FramesAreDrawnAndErasedInPairs) {
    down({100, 100});
    EXPECT_TRUE(drawn.empty()) << "no frame at the press";
    move({200, 150});
    EXPECT_EQ(drawn, (std::vector<Frame>{{{100, 100}, {200, 150}}})) << "nothing to erase yet";
    move({300, 250});
    move({250, 50});
    EXPECT_EQ(drawn.size(), 5u);
    EXPECT_EQ(onPicture(), (std::vector<Frame>{{{100, 100}, {250, 50}}}));

    // Another button pressed during the drag starts a new rectangle on a clean picture.
    down({400, 400});
    EXPECT_TRUE(onPicture().empty());
    EXPECT_EQ(h.app.state.GrabRect.x1, 400);
    EXPECT_EQ(h.app.state.GrabRect.y1, 400);
    EXPECT_EQ(grab.label2, "400 , 400  :  400 , 400");
    move({500, 450});
    EXPECT_EQ(onPicture(), (std::vector<Frame>{{{400, 400}, {500, 450}}}));
    up({520, 470});
    EXPECT_EQ(h.app.state.GrabRect, (GrabRectangle{400, 400, 520, 470}));
}

TEST_F(GrabTest, TheStripsAreNotThePicture) {
    // Inside each strip, corners included, and just beside them.
    const Point overStrips[] = {{32, 16}, {880, 32}, {456, 24}, {32, 40}, {224, 56}, {128, 48}};
    const Point beside[] = {{31, 16}, {881, 20}, {100, 33}, {100, 39}, {225, 45}, {128, 57}};
    for (Point p : overStrips) {
        SCOPED_TRACE(::testing::Message() << "over a strip at " << p.x << "," << p.y);
        open();
        h.app.state.GrabRect = {1, 2, 3, 4};
        move(p);
        down(p);
        up(p);
        EXPECT_FALSE(grab.GrabDragging);
        EXPECT_EQ(grab.modalResult, kModalNone);
        EXPECT_EQ(grab.label2, "");
        EXPECT_EQ(h.app.state.GrabRect, (GrabRectangle{1, 2, 3, 4}));
    }
    for (Point p : beside) {
        SCOPED_TRACE(::testing::Message() << "beside the strips at " << p.x << "," << p.y);
        open();
        down(p);
        EXPECT_TRUE(grab.GrabDragging);
    }

    // A drag begun on the picture follows the pointer over a strip and may end there, but a
    // press there is not a new start.
    open();
    down({500, 400});
    move({128, 48});
    EXPECT_EQ(onPicture(), (std::vector<Frame>{{{500, 400}, {128, 48}}}));
    down({456, 24});
    EXPECT_EQ(h.app.state.GrabRect.x1, 500);
    EXPECT_EQ(grab.DragOrigin, (Point{500, 400}));
    up({100, 20});
    EXPECT_EQ(h.app.state.GrabRect, (GrabRectangle{100, 20, 500, 400}));
    EXPECT_EQ(grab.modalResult, kModalOk);
}

TEST_F(GrabTest, NothingOfACancelledGrabCarriesIntoTheNext) {
    h.app.state.GrabRect = {10, 20, 30, 40};
    down({300, 200});
    move({400, 300});
    grab.Cancel();
    EXPECT_EQ(grab.modalResult, kModalCancel);
    EXPECT_FALSE(grab.GrabDragging);
    // The press was stored; the release never came.
    EXPECT_EQ(h.app.state.GrabRect, (GrabRectangle{300, 200, 30, 40}));

    open();
    EXPECT_EQ(grab.modalResult, kModalNone);
    EXPECT_FALSE(grab.GrabDragging);
    EXPECT_EQ(grab.label2, "");
    down({500, 400});
    move({650, 550});
    up({800, 700});
    EXPECT_EQ(h.app.state.GrabRect, (GrabRectangle{500, 400, 800, 700}));
    // The new picture never had the old frame: nothing of it is erased there.
    for (const auto& [a, b] : drawn) EXPECT_EQ(a, (Point{500, 400}));
    EXPECT_EQ(onPicture(), (std::vector<Frame>{{{500, 400}, {650, 550}}}));
}

TEST(GrabBounds, SumOfTheMonitorWidthsByTheTallestAtEveryShowing) {
    struct Case {
        const char* name;
        std::vector<Rect> monitors;
        Rect bounds;
    } cases[] = {
        {"one monitor", {{0, 0, 1280, 1024}}, {0, 0, 1280, 1024}},
        {"second to the right", {kPrimary, kSecond}, {0, 0, 3200, 1080}},
        {"second to the left", {{0, 0, 1280, 1024}, {-1024, 0, 0, 768}}, {0, 0, 2304, 1024}},
        {"second taller than the primary", {{0, 0, 1280, 1024}, {1280, -200, 2480, 1400}}, {0, 0, 2480, 1600}},
    };
    Harness h;
    h.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.desktop.monitorList = c.monitors;
        h.app.grab.Open();
        h.app.grab.FormActivate();
        EXPECT_EQ(h.app.grab.bounds, c.bounds);
        EXPECT_EQ(h.app.state.MonitorWidthSum, c.bounds.right);
        EXPECT_EQ(h.app.state.TallestMonitorHeight, c.bounds.bottom);
    }
}

}  // namespace
}  // namespace zorvane::testing
