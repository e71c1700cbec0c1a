// The overlay redraw RisiKvadrat: when it shows, hides or leaves the overlay, what it draws,
// and the size of the overlay window.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

using Boxes = std::array<bool, 4>;
using Style = OverlayDrawing::Style;
// Marks bounds that the redraw has not written. The window bounds expected in these tests start at
// 0, 0, so a real result cannot be mistaken for it.
const Rect kUntouched{-7, -7, -7, -7};

// Gives each test a started application with two monitors, 1920x1080 and 1280x1024 side by side,
// and a grab area of 400 by 300. Tests then set the mode boxes and style switches by hand and call
// the redraw directly, or go through the lock button.
class OverlayTest : public ::testing::Test {
protected:
    Harness h;

    void SetUp() override {
        h.desktop.monitorList = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
        h.start();
        h.app.state.GrabRect = {100, 100, 500, 400};
    }
};

// The rows show the order of the decisions. An area that is not valid stops everything. Otherwise
// a ticked monitor or application box hides the overlay, even with User defined ticked as well,
// and leaves OverlayActive set. User defined with a style draws, shows and sets OverlayActive.
// With no style or no mode box, an active overlay stays as it was and an inactive one is hidden.
TEST_F(OverlayTest, DecisionTable) {
    struct Case {
        const char* name;
        // In the order of the mode boxes: User defined, Monitor 1, Monitor 2, Windows application.
        Boxes rb;
        bool mark, blur, overlayActive, areaValid, visibleBefore;
        bool visibleAfter;
        // Empty when the redraw must not produce a drawing; that includes the rows where an
        // overlay already shown stays on screen.
        std::optional<Style> drawn;
        bool overlayActiveAfter;
    } cases[] = {
        {"User defined, Blur", {true, false, false, false}, false, true, false, true, false, true, Style::Blur, true},
        {"User defined, Mark", {true, false, false, false}, true, false, false, true, false, true, Style::Mark, true},
        {"User defined, Mark, already shown", {true, false, false, false}, true, false, true, true, true, true, Style::Mark, true},
        {"Monitor 1", {false, true, false, false}, false, true, true, true, true, false, std::nullopt, true},
        {"Monitor 2", {false, false, true, false}, true, false, true, true, true, false, std::nullopt, true},
        {"Windows application", {false, false, false, true}, false, true, true, true, true, false, std::nullopt, true},
        {"User defined and Monitor 1 both ticked", {true, true, false, false}, false, true, true, true, true, false, std::nullopt, true},
        {"neither style, not active", {true, false, false, false}, false, false, false, true, true, false, std::nullopt, false},
        {"neither style, active: left as it is", {true, false, false, false}, false, false, true, true, true, true, std::nullopt, true},
        {"neither style, active, hidden", {true, false, false, false}, false, false, true, true, false, false, std::nullopt, true},
        {"no mode box, active: left as it is", {}, false, true, true, true, true, true, std::nullopt, true},
        {"no mode box, not active", {}, false, true, false, true, true, false, std::nullopt, false},
        {"area not valid, Monitor 1, shown", {false, true, false, false}, false, true, true, false, true, true, std::nullopt, true},
        {"area not valid, User defined, hidden", {true, false, false, false}, false, true, false, false, false, false, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.app.main.RB = c.rb;
        h.app.tray.SelectArea = c.mark;
        h.app.tray.xBlur = c.blur;
        h.app.state.OverlayActive = c.overlayActive;
        h.app.state.AreaValid = c.areaValid;
        c.visibleBefore ? h.ui.show(WindowId::Trans) : h.ui.hide(WindowId::Trans);
        // The harness is shared by all rows, so the last drawing and bounds are cleared here;
        // otherwise a row that draws nothing would still see the drawing of the row before.
        h.app.trans.drawing.reset();
        h.app.trans.bounds = kUntouched;

        h.app.tray.RisiKvadrat();

        EXPECT_EQ(h.ui.isVisible(WindowId::Trans), c.visibleAfter);
        EXPECT_EQ(h.app.state.OverlayActive, c.overlayActiveAfter);
        // Has to be an ASSERT: the next check dereferences the drawing.
        ASSERT_EQ(h.app.trans.drawing.has_value(), c.drawn.has_value());
        if (c.drawn) {
            EXPECT_EQ(h.app.trans.drawing->style, *c.drawn);
        }
        // Without a valid area nothing at all is touched, not even the size.
        EXPECT_EQ(h.app.trans.bounds == kUntouched, !c.areaValid);
    }
}

// The frame lies just outside the grab area: 2 pixels further out at left and top, 1 at right and
// bottom. From 100, 100, 500, 400 comes 98, 98, 501, 401, so 400 by 300 grows to 403 by 303. The
// colour key depends on the style; frame, alpha and bounds do not.
TEST_F(OverlayTest, GeometryAndColourKeys) {
    struct Case {
        bool mark;
        Style style;
        // Red is in the lowest byte: 170 + 150 * 256 + 239 * 65536 = 15701674.
        uint32_t colorKey;
    } cases[] = {
        {false, Style::Blur, 15701674u},  // RGB(170, 150, 239): the clear shape
        {true, Style::Mark, 6381921u},    // RGB(97, 97, 97): the grey background
    };
    h.app.main.RB = {true, false, false, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark ? "Mark" : "Blur");
        h.app.tray.SelectArea = c.mark;
        h.app.tray.xBlur = !c.mark;
        h.app.tray.RisiKvadrat();
        ASSERT_TRUE(h.app.trans.drawing.has_value());
        const OverlayDrawing& d = *h.app.trans.drawing;
        EXPECT_EQ(d.style, c.style);
        EXPECT_EQ(d.frame, (Rect{98, 98, 501, 401}));
        EXPECT_EQ(d.frame.width(), 403);
        EXPECT_EQ(d.frame.height(), 303);
        EXPECT_EQ(d.colorKey, c.colorKey);
        EXPECT_EQ(d.alpha, 150);
        EXPECT_EQ(d.bounds, (Rect{0, 0, 3200, 1080}));
    }
}

// The two areas differ, so a frame built from LockArea would show up here. The negative
// coordinates are not clamped to the screen: -1000 becomes -1002 and -600 becomes -599.
TEST_F(OverlayTest, DrawingFollowsGrabRectNotLockArea) {
    h.app.main.RB = {true, false, false, false};
    h.app.state.LockArea = {0, 0, 50, 50};
    h.app.state.GrabRect = {-1000, -20, -600, 300};
    h.app.tray.RisiKvadrat();
    ASSERT_TRUE(h.app.trans.drawing.has_value());
    EXPECT_EQ(h.app.trans.drawing->frame, (Rect{-1002, -22, -599, 301}));
}

// The window starts at 0, 0 even when a monitor lies at negative coordinates; just the sizes
// count. In the third row 1920 + 1080 gives the width 3000, and the second monitor, from -400 to
// 1520, gives the height 1920.
TEST_F(OverlayTest, WindowCoversSumOfWidthsByTallestMonitor) {
    struct Case {
        const char* name;
        std::vector<Rect> monitors;
        Rect bounds;
    } cases[] = {
        {"1920x1080 and 1280x1024 side by side", {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}, {0, 0, 3200, 1080}},
        {"second monitor left of the primary", {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}}, {0, 0, 3200, 1080}},
        {"taller second monitor", {{0, 0, 1920, 1080}, {1920, -400, 3000, 1520}}, {0, 0, 3000, 1920}},
        {"one monitor", {{0, 0, 1280, 1024}}, {0, 0, 1280, 1024}},
    };
    h.app.main.RB = {true, false, false, false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed after the harness has started, so the redraw has to read the monitors afresh
        // instead of keeping the first list.
        h.desktop.monitorList = c.monitors;
        h.app.tray.RisiKvadrat();
        EXPECT_EQ(h.app.trans.bounds, c.bounds);
        ASSERT_TRUE(h.app.trans.drawing.has_value());
        EXPECT_EQ(h.app.trans.drawing->bounds, c.bounds);
    }
}

TEST_F(OverlayTest, LockToggleShowsAndHidesTheOverlay) {
    h.chooseMode(0);
    h.app.tray.SelectArea = true;
    h.app.tray.xBlur = false;
    // Starts inactive, so the first click has to draw and activate the overlay itself.
    h.app.state.OverlayActive = false;

    h.app.tray.LockKurzorClick();
    EXPECT_TRUE(h.app.state.OverlayActive);
    EXPECT_TRUE(h.ui.isVisible(WindowId::Trans));
    ASSERT_TRUE(h.app.trans.drawing.has_value());
    EXPECT_EQ(h.app.trans.drawing->style, Style::Mark);
    EXPECT_EQ(h.app.state.DiagCode, 0);

    h.app.tray.LockKurzorClick();
    EXPECT_FALSE(h.ui.isVisible(WindowId::Trans));
}

}  // namespace
}  // namespace zorvane::testing
