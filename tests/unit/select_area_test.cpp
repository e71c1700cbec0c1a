// "Select area and Lock " and the tray icon's click that runs it.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

// Tests choosing an area by dragging, from the menu command and from the tray icon. `onModal` or
// `grabWillReturn` stands in for the grab window, leaving a rectangle in the state and an OK or
// cancel result for the caller to act on. The menu command flips the lock when the rectangle is
// accepted, so starting locked ends unlocked; the icon click ends locked on the new area either
// way. `SetUp` checks that the monitor 1 box is the starting mode, since `lockMonitor1` relies on
// it to get the primary monitor as the clip.
class SelectAreaTest : public ::testing::Test {
protected:
    Harness h;
    TrayForm& tray = h.app.tray;

    void SetUp() override {
        h.desktop.monitorList = {kPrimary, kSecond};
        h.start();
        ASSERT_TRUE(h.app.main.RB[1]);
    }
    void lockMonitor1() {
        tray.LockKurzorClick();
        h.tick();
        ASSERT_EQ(h.desktop.clip, kPrimary);
    }
};

TEST_F(SelectAreaTest, FromMonitor1LocksTheDraggedRectangle) {
    int sleptBeforeGrab = -1;
    // The state is copied inside the modal callback, so the capture is checked as the grab window
    // would find it.
    LockState captureAtGrab;
    h.ui.onModal = [&](WindowId w) {
        EXPECT_EQ(w, WindowId::Grab);
        // Sampled on entry to the grab, this shows that the 1000 ms wait comes before the window
        // opens, not after it.
        sleptBeforeGrab = h.desktop.sleptMs;
        captureAtGrab = h.app.state;
        h.app.state.GrabRect = {100, 100, 500, 400};
        h.app.state.GrabPending = true;
        return kModalOk;
    };
    tray.SelectareaLock1Click();

    EXPECT_EQ(sleptBeforeGrab, 1000);
    // The capture spans every monitor's width, at the primary monitor's height.
    EXPECT_EQ(captureAtGrab.GrabCapture.width, 3200);
    EXPECT_EQ(captureAtGrab.GrabCapture.height, 1080);
    EXPECT_EQ(h.app.main.RB, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(h.app.state.LockArea, (Rect{100, 100, 500, 400}));
    EXPECT_TRUE(tray.LockKurzor);
    EXPECT_TRUE(tray.Timer1.enabled());
    EXPECT_EQ(h.ui.trayTooltip, "User defined [Locked]");
    // The file lists both x values before both y values, unlike the rectangle's own x1, y1, x2, y2
    // order.
    EXPECT_NE(h.readSettings().find("[Xy]\r\nx1=100\r\nx2=500\r\ny1=100\r\ny2=400\r\n"), std::string::npos);
    EXPECT_TRUE(h.ui.messages.empty());
    EXPECT_TRUE(h.ui.isVisible(WindowId::Trans));
    h.desktop.pointer = {300, 300};
    h.tick();
    EXPECT_EQ(h.desktop.clip, (Rect{100, 100, 500, 400}));
}

// Each side must be at least 10 pixels, and both are tested: 10 by 9 is refused, 10 by 10
// accepted. Size is a difference, so negative corners work: -1270 less -1280 is 10. A refused
// rectangle leaves the lock as it was, while an accepted one flips it, which is why the valid case
// that starts locked ends unlocked.
TEST(SelectAreaSize, SizeDecidesTheLock) {
    struct Case {
        const char* name;
        GrabRectangle rect;
        bool lockedBefore;
        bool accepted;
        bool lockedAfter;
    } cases[] = {
        {"9 by 200", {100, 100, 109, 300}, false, false, false},
        {"200 by 9", {100, 100, 300, 109}, false, false, false},
        {"empty", {100, 100, 100, 100}, false, false, false},
        {"10 by 9", {100, 100, 110, 109}, false, false, false},
        {"exactly 10 by 10", {100, 100, 110, 110}, false, true, true},
        {"negative corner, 10 by 10", {-1280, -20, -1270, -10}, false, true, true},
        {"too small while locked", {100, 100, 109, 300}, true, false, true},
        {"valid while locked", {100, 100, 500, 400}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.desktop.monitorList = {kPrimary, kSecond};
        h.start();
        if (c.lockedBefore) h.app.tray.LockKurzorClick();
        // Read after the optional lock, so a refusal is compared with the tooltip of the state the
        // selection started from.
        const std::string tooltipBefore = h.ui.trayTooltip;
        // The overlay is shown beforehand so that the refused cases can prove it gets hidden.
        h.ui.show(WindowId::Trans);
        h.grabWillReturn(c.rect);

        h.app.tray.SelectareaLock1Click();

        // Whatever the size, the rectangle is stored and becomes the User defined area.
        EXPECT_EQ(h.stored("Xy", "x1"), c.rect.x1);
        EXPECT_EQ(h.stored("Xy", "x2"), c.rect.x2);
        EXPECT_EQ(h.stored("Xy", "y1"), c.rect.y1);
        EXPECT_EQ(h.stored("Xy", "y2"), c.rect.y2);
        EXPECT_EQ(h.app.main.RB, (std::array<bool, 4>{true, false, false, false}));
        EXPECT_EQ(h.app.state.LockArea, (Rect{c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2}));
        EXPECT_EQ(h.app.state.AreaValid, c.accepted);
        EXPECT_EQ(h.app.tray.LockKurzor, c.lockedAfter);
        if (c.accepted) {
            EXPECT_TRUE(h.ui.messages.empty());
            EXPECT_EQ(h.ui.trayTooltip, std::string("User defined ") + (c.lockedAfter ? "[Locked]" : "[Unlocked]"));
        } else {
            EXPECT_EQ(h.ui.messages, std::vector<std::string>{"Zorvane: The selected area is too small."});
            EXPECT_FALSE(h.ui.isVisible(WindowId::Trans));
            EXPECT_EQ(h.ui.trayTooltip, tooltipBefore);
            // No overlay until a valid area is chosen.
            h.app.tray.xBlur = true;
            // The overlay is switched on by hand and the old drawing dropped, so the only thing
            // left to stop `RisiKvadrat` from drawing is the refused area.
            h.app.state.OverlayActive = true;
            h.app.trans.drawing.reset();
            h.app.tray.RisiKvadrat();
            EXPECT_FALSE(h.app.trans.drawing.has_value());
            EXPECT_FALSE(h.ui.isVisible(WindowId::Trans));
        }
    }
}

// The lock stays in force while the user drags: a tick during the grab puts the monitor 1 clip
// back. Only the accepted rectangle flips the lock off, which also stops the timer and frees the
// clip.
TEST_F(SelectAreaTest, StartedWhileLockedKeepsOldClipDuringGrabAndEndsUnlocked) {
    lockMonitor1();
    std::optional<Rect> clipDuringGrab;
    h.ui.onModal = [&](WindowId) {
        h.desktop.clip.reset();  // let a tick show what it re-applies
        h.tick();
        clipDuringGrab = h.desktop.clip;
        h.app.state.GrabRect = {100, 100, 500, 400};
        h.app.state.GrabPending = true;
        return kModalOk;
    };
    tray.SelectareaLock1Click();
    EXPECT_EQ(clipDuringGrab, kPrimary);
    EXPECT_FALSE(tray.LockKurzor);
    EXPECT_FALSE(tray.Timer1.enabled());
    EXPECT_FALSE(h.desktop.clip.has_value());
    EXPECT_EQ(h.ui.trayTooltip, "User defined [Unlocked]");
}

TEST_F(SelectAreaTest, CancelChangesNothing) {
    lockMonitor1();
    const std::string file = h.readSettings();
    // A full copy of the state, taken after locking, is what the area and the grab rectangle are
    // compared with once the grab is cancelled.
    const LockState before = h.app.state;
    h.ui.onModal = [](WindowId) { return kModalCancel; };

    tray.SelectareaLock1Click();

    EXPECT_EQ(h.readSettings(), file);
    EXPECT_EQ(h.app.main.RB, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_EQ(h.app.state.LockArea, before.LockArea);
    EXPECT_EQ(h.app.state.GrabRect, before.GrabRect);
    EXPECT_TRUE(tray.LockKurzor);
    EXPECT_EQ(h.ui.trayTooltip, "Monitor 1 [Locked]");
    EXPECT_TRUE(h.ui.messages.empty());
    h.tick();
    EXPECT_EQ(h.desktop.clip, kPrimary);
}

TEST_F(SelectAreaTest, IconClickAlwaysEndsLockedOnTheNewArea) {
    for (bool lockedBefore : {false, true}) {
        SCOPED_TRACE(lockedBefore ? "locked before" : "unlocked before");
        // The passes share one fixture. The first starts unlocked and ends locked, which is
        // already what the second needs, so this click is only a guard.
        if (lockedBefore != tray.LockKurzor) tray.LockKurzorClick();
        // The second pass uses another rectangle, so the clip left by the first cannot satisfy its
        // checks.
        const GrabRectangle r = lockedBefore ? GrabRectangle{50, 60, 650, 560} : GrabRectangle{100, 100, 500, 400};
        h.grabWillReturn(r);

        tray.ctiClick();

        EXPECT_TRUE(tray.LockKurzor);
        EXPECT_TRUE(tray.Timer1.enabled());
        EXPECT_EQ(h.ui.trayTooltip, "User defined [Locked]");
        h.desktop.pointer = {r.x1 + 100, r.y1 + 100};
        h.tick();
        EXPECT_EQ(h.desktop.clip, (Rect{r.x1, r.y1, r.x2, r.y2}));
        ASSERT_TRUE(h.app.trans.drawing.has_value());
        // The frame lies just outside the area: 2 pixels out at the left and top, 1 at the right
        // and bottom. For 100, 100, 500, 400 that is 98, 98, 501, 401.
        EXPECT_EQ(h.app.trans.drawing->frame, (Rect{r.x1 - 2, r.y1 - 2, r.x2 + 1, r.y2 + 1}));
    }
}

// Unlike the menu command, the icon click does not keep an existing lock through a cancel: the
// lock ends off and the clip free, though the monitor 1 box stays selected.
TEST_F(SelectAreaTest, IconClickCancelledWhileLockedLeavesTheLockOff) {
    lockMonitor1();
    h.ui.onModal = [](WindowId) { return kModalCancel; };
    tray.ctiClick();
    EXPECT_FALSE(tray.LockKurzor);
    EXPECT_FALSE(tray.Timer1.enabled());
    EXPECT_FALSE(h.desktop.clip.has_value());
    EXPECT_TRUE(h.app.main.RB[1]);
}

TEST_F(SelectAreaTest, IconClickWithMarkDrawsTheFrame) {
    tray.SelectArea = true;
    // `SelectArea` is set before its click handler runs; the handler must leave `xBlur` off, which
    // is what selects the mark style checked at the end.
    tray.SelectAreaClick();
    ASSERT_FALSE(tray.xBlur);
    h.grabWillReturn({100, 100, 500, 400});
    tray.ctiClick();
    EXPECT_TRUE(h.app.state.OverlayActive);
    ASSERT_TRUE(h.app.trans.drawing.has_value());
    EXPECT_EQ(h.app.trans.drawing->style, OverlayDrawing::Style::Mark);
    EXPECT_TRUE(h.ui.isVisible(WindowId::Trans));
}

}  // namespace
}  // namespace zorvane::testing
