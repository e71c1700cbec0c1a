// The supervision timer: the clip rectangle of each mode, following a window, the unlock button
// at the corner, "Settings" while locked, and the pin.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

TEST(SupervisionClip, RectangleOfEachMode) {
    struct Case {
        const char* name;
        std::vector<Rect> monitors;
        const char* settings;
        Rect clip;
    } cases[] = {
        {"User defined", {kPrimary}, "[Xy]\nx1=100\ny1=50\nx2=900\ny2=700\n[General]\nGoGo=0\n", {100, 50, 900, 700}},
        {"User defined on a monitor left of the primary",
         {kPrimary, {-1280, 0, 0, 1024}},
         "[Xy]\nx1=-1200\ny1=-30\nx2=-200\ny2=500\n[General]\nGoGo=0\n",
         {-1200, -30, -200, 500}},
        {"Monitor 1", {kPrimary, {1920, 0, 3200, 1024}}, "[General]\nGoGo=1\n", kPrimary},
        {"Monitor 2 right of the primary", {kPrimary, {1920, 0, 3200, 1024}}, "[General]\nGoGo=2\n", {1920, 0, 3200, 1024}},
        {"Monitor 2 left of the primary", {kPrimary, {-1280, 0, 0, 1024}}, "[General]\nGoGo=2\n", {-1280, 0, 0, 1024}},
        {"Monitor 1 enumerated left of the primary", {{-1280, 0, 0, 1024}, kPrimary}, "[General]\nGoGo=1\n", {-1280, 0, 0, 1024}},
        {"Monitor 2 enumerated as the primary", {{-1280, 0, 0, 1024}, kPrimary}, "[General]\nGoGo=2\n", kPrimary},
        {"Monitor 2 above the primary", {kPrimary, {0, -1024, 1280, 0}}, "[General]\nGoGo=2\n", {0, -1024, 1280, 0}},
        {"Monitor 2 below Monitor 1", {kPrimary, {0, 1080, 1280, 2104}}, "[General]\nGoGo=2\n", {0, 1080, 1280, 2104}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.desktop.monitorList = c.monitors;
        h.writeSettings(std::string(c.settings) + "[Config]\nautostart=1\n");
        h.start();
        ASSERT_TRUE(h.app.tray.LockKurzor);
        h.desktop.pointer = {c.clip.left + 400, c.clip.top + 300};
        h.tick();
        EXPECT_EQ(h.desktop.clip, c.clip);
        EXPECT_TRUE(h.app.tray.Timer1.enabled());
        // The user cannot push the pointer out.
        h.desktop.movePointer(-100000, 100000);
        EXPECT_EQ(h.desktop.pointer, (Point{c.clip.left, c.clip.bottom - 1}));
    }
}

TEST(SupervisionClip, MonitorBoundsAreReadAtEveryTick) {
    Harness h;
    h.desktop.monitorList = {kPrimary, {1920, 0, 3200, 1024}};
    h.writeSettings("[General]\nGoGo=2\n[Config]\nautostart=1\n");
    h.start();
    h.tick();
    ASSERT_EQ(h.desktop.clip, (Rect{1920, 0, 3200, 1024}));
    h.desktop.monitorList = {kPrimary, {0, 1080, 1280, 2104}};
    h.tick();
    EXPECT_EQ(h.desktop.clip, (Rect{0, 1080, 1280, 2104}));
}

// Re-applying an unchanged clip is the dearest part of a tick; whatever else changed it is
// still undone at the next tick.
TEST(SupervisionClip, AppliedAgainOnlyWhenTheSystemNoLongerHoldsIt) {
    const Rect area{100, 50, 900, 700};
    Harness h;
    h.writeSettings("[Xy]\nx1=100\ny1=50\nx2=900\ny2=700\n[General]\nGoGo=0\n[Config]\nautostart=1\n");
    h.start();
    h.desktop.pointer = {500, 400};  // away from the unlock button's corner
    h.tick();
    ASSERT_EQ(h.desktop.clip, area);
    int calls = h.desktop.clipCalls;
    for (int i = 0; i < 5; ++i) h.tick();
    EXPECT_EQ(h.desktop.clipCalls, calls);

    struct Change {
        const char* name;
        std::optional<Rect> clip;  // what another program leaves; nothing: released
    } changes[] = {
        {"released", std::nullopt},
        {"another rectangle", Rect{0, 0, 400, 300}},
        {"the whole screen", kPrimary},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        h.desktop.clip = c.clip;
        h.tick();
        EXPECT_EQ(h.desktop.clip, area);
        h.desktop.movePointer(5000, 5000);
        EXPECT_EQ(h.desktop.pointer, (Point{899, 699}));
        h.desktop.movePointer(500, 400);
        calls = h.desktop.clipCalls;
        h.tick();
        EXPECT_EQ(h.desktop.clipCalls, calls);
    }

    // The clip still reads as held, yet the pointer got out (under Wine a change of the window in
    // front can drop the grab and leave the reported clip): applied again, the pointer back in.
    h.desktop.pointer = {1500, 900};
    h.tick();
    EXPECT_EQ(h.desktop.clipCalls, calls + 1);
    EXPECT_EQ(h.desktop.pointer, (Point{899, 699}));
}

TEST(SupervisionClip, RefusedClipIsAppliedAgainAtEveryTickUntilItHolds) {
    const Rect area{100, 50, 900, 700};
    Harness h;
    h.writeSettings("[Xy]\nx1=100\ny1=50\nx2=900\ny2=700\n[General]\nGoGo=0\n[Config]\nautostart=1\n");
    h.start();
    h.desktop.pointer = {500, 400};  // inside the area, away from the unlock button's corner
    h.desktop.refusesClip = true;
    for (int i = 1; i <= 3; ++i) {
        h.tick();
        EXPECT_EQ(h.desktop.clipCalls, i);
        EXPECT_FALSE(h.desktop.clip.has_value());
    }
    h.desktop.refusesClip = false;
    h.tick();
    EXPECT_EQ(h.desktop.clip, area);
    int calls = h.desktop.clipCalls;
    for (int i = 0; i < 3; ++i) h.tick();
    EXPECT_EQ(h.desktop.clipCalls, calls);
}

TEST(SupervisionClip, ClampedOrUnreadableClipIsStillHeld) {
    // Half off the screen: the system reports only the visible part, which is still the clip.
    Harness h;
    h.desktop.monitorList = {kPrimary};
    h.writeSettings("[Xy]\nx1=1500\ny1=800\nx2=2500\ny2=1500\n[General]\nGoGo=0\n[Config]\nautostart=1\n");
    h.start();
    h.desktop.pointer = {1800, 1000};
    h.tick();
    ASSERT_EQ(h.desktop.clip, (Rect{1500, 800, 2500, 1500}));
    int calls = h.desktop.clipCalls;
    h.tick();
    h.tick();
    EXPECT_EQ(h.desktop.clipCalls, calls);

    // A system that cannot report its clip gets it applied at every tick.
    h.desktop.clipUnreadable = true;
    h.tick();
    h.tick();
    EXPECT_EQ(h.desktop.clipCalls, calls + 2);
    h.desktop.releaseClip();
    h.tick();
    EXPECT_EQ(h.desktop.clip, (Rect{1500, 800, 2500, 1500}));
}

TEST(SupervisionClip, Monitor2UnpluggedLeavesThePointerFree) {
    struct Case {
        const char* name;
        bool lockedFirst;
    } cases[] = {{"unplugged, then locked", false}, {"unplugged while locked", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.desktop.monitorList = {kPrimary, kSecond};
        h.start();
        h.chooseMode(2);
        ASSERT_EQ(h.app.state.LockArea, kSecond);
        if (c.lockedFirst) {
            h.app.tray.LockKurzorClick();
            h.tick();
            ASSERT_EQ(h.desktop.clip, kSecond);
        }
        h.desktop.monitorList = {kPrimary};  // unplugged
        if (!c.lockedFirst) h.app.tray.LockKurzorClick();

        EXPECT_EQ(h.ui.trayTooltip, "Monitor 2 [Locked]");
        h.desktop.pointer = {5, 5};
        h.tick();
        h.tick();
        EXPECT_FALSE(h.desktop.clip.has_value());
        EXPECT_FALSE(h.ui.isVisible(WindowId::Close));
        h.desktop.movePointer(1700, 1000);
        EXPECT_EQ(h.desktop.pointer, (Point{1700, 1000}));

        // The apply step keeps the area it had.
        h.app.tray.LockKurzorClick();
        h.app.tray.Setcursorarea1Click();
        EXPECT_FALSE(h.app.main.rb2Visible);
        EXPECT_TRUE(h.app.main.RB[2]);
        h.app.main.XiButton4Click();
        EXPECT_EQ(h.app.state.LockArea, kSecond);
        EXPECT_EQ(h.app.state.LockMode, 2);
    }
}

// Locked to the window of another application.
class WindowModeTest : public ::testing::Test {
protected:
    static constexpr WindowHandle kTarget = 0x2A0016;
    Harness h;
    TrayForm& tray = h.app.tray;

    void SetUp() override {
        h.start();
        h.desktop.windows[kTarget] = FakeWindow{{200, 150, 1000, 750}, true};
        // What the picker leaves behind.
        h.app.state.TargetWindow = kTarget;
        h.app.main.Label1 = "C:\\Apps\\editor.exe";
        h.chooseMode(3);
        tray.LockKurzorClick();
        h.desktop.pointer = {600, 400};
        h.tick();
        ASSERT_EQ(h.desktop.clip, (Rect{200, 150, 1000, 750}));
    }

    void expectTargetLost() {
        EXPECT_FALSE(tray.LockKurzor);
        EXPECT_FALSE(tray.Timer1.enabled());
        EXPECT_FALSE(h.desktop.clip.has_value());
        EXPECT_EQ(h.ui.trayTooltip, "No selection [Unlocked]");
        EXPECT_EQ(h.app.main.RB, (std::array<bool, 4>{}));
        EXPECT_TRUE(h.app.main.Label1.empty());
        h.desktop.movePointer(1200, 1000);
        EXPECT_EQ(h.desktop.pointer, (Point{1200, 1000}));

        // With no mode left the lock cannot come back on.
        tray.LockKurzorClick();
        EXPECT_FALSE(tray.LockKurzor);
        EXPECT_EQ(h.ui.trayTooltip, "No selection [Unlocked]");
        EXPECT_FALSE(tray.Timer1.enabled());
        h.tick();
        EXPECT_FALSE(h.desktop.clip.has_value());
    }
};

TEST_F(WindowModeTest, ClipFollowsMovedAndMinimisedWindow) {
    struct Step {
        const char* name;
        Rect rect;
    } steps[] = {
        {"moved", {400, 300, 1200, 900}},
        {"resized", {400, 300, 700, 500}},
        {"moved onto a monitor left of the primary", {-900, 100, -100, 700}},
        {"minimised", {-32000, -32000, -31840, -31972}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        h.desktop.windows[kTarget].rect = s.rect;
        h.tick();
        EXPECT_TRUE(tray.LockKurzor);
        EXPECT_TRUE(tray.Timer1.enabled());
        EXPECT_EQ(h.desktop.clip, s.rect);
    }
    EXPECT_TRUE(h.app.main.RB[3]);
    EXPECT_EQ(h.app.main.Label1, "C:\\Apps\\editor.exe");
}

TEST_F(WindowModeTest, ClosedWindowSwitchesTheLockOff) {
    h.desktop.windows.erase(kTarget);
    h.tick();
    expectTargetLost();
}

TEST_F(WindowModeTest, HiddenWindowSwitchesTheLockOff) {
    h.desktop.windows[kTarget].visible = false;
    h.tick();
    expectTargetLost();
}

TEST(SupervisionSequence, SettingsOpenedWhileLocked) {
    Harness h;
    h.desktop.monitorList = {kPrimary};
    h.start();
    TrayForm& tray = h.app.tray;
    tray.LockKurzorClick();
    h.tick();
    ASSERT_EQ(h.desktop.clip, kPrimary);
    ASSERT_EQ(h.ui.trayTooltip, "Monitor 1 [Locked]");

    tray.Setcursorarea1Click();
    EXPECT_FALSE(h.desktop.clip.has_value());
    EXPECT_TRUE(tray.LockKurzor);  // until the next tick

    h.tick();
    EXPECT_FALSE(tray.LockKurzor);
    EXPECT_EQ(h.ui.trayTooltip, "Monitor 1 [Unlocked]");
    EXPECT_FALSE(tray.Timer1.enabled());
    EXPECT_TRUE(h.ui.isVisible(WindowId::Main));
    EXPECT_FALSE(h.desktop.clip.has_value());

    // While the dialog is open its own timer keeps the pointer free of any clip of ours, and
    // leaves another program's alone.
    h.app.clip.apply(Rect{0, 0, 10, 10});
    h.tick();
    EXPECT_FALSE(h.desktop.clip.has_value());
    h.desktop.clipByAnotherProgram(Rect{0, 0, 10, 10});
    h.tick();
    EXPECT_EQ(h.desktop.clip, (Rect{0, 0, 10, 10}));
    h.desktop.clip.reset();

    h.app.main.XiButton4Click();
    EXPECT_FALSE(h.ui.isVisible(WindowId::Main));
    EXPECT_FALSE(h.app.main.Timer1.enabled());
    EXPECT_TRUE(h.app.state.EnforceLock);
    EXPECT_FALSE(tray.LockKurzor);
}

class UnlockButtonTest : public ::testing::Test {
protected:
    static constexpr Rect kArea{300, 200, 1100, 800};
    Harness h;

    void lockUserArea(bool rb4) {
        h.writeSettings(std::string("[Xy]\nx1=300\ny1=200\nx2=1100\ny2=800\n[General]\nGoGo=0\nUnlock=") +
                        (rb4 ? "1" : "0") + "\n[Config]\nautostart=1\n");
        h.start();
        ASSERT_TRUE(h.app.tray.LockKurzor);
        ASSERT_EQ(h.app.main.rb4, rb4);
    }
};

TEST_F(UnlockButtonTest, ShownOnlyWithinTheCorner) {
    lockUserArea(true);
    struct Case {
        int dx, dy;
        bool shown;
    } cases[] = {
        {0, 0, true}, {18, 18, true}, {18, 0, true}, {0, 18, true},
        {19, 0, false}, {0, 19, false}, {18, 19, false}, {19, 18, false}, {400, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pointer at Left+" << c.dx << ", Top+" << c.dy);
        // Start from a shown button so that hiding is seen.
        h.desktop.movePointer(kArea.left, kArea.top);
        h.tick();
        ASSERT_TRUE(h.ui.isVisible(WindowId::Close));
        h.ui.positions.clear();

        h.desktop.movePointer(kArea.left + c.dx, kArea.top + c.dy);
        h.tick();
        EXPECT_EQ(h.ui.isVisible(WindowId::Close), c.shown);
        if (c.shown) {
            EXPECT_EQ(h.ui.positions[WindowId::Close], (Point{kArea.left - 1, kArea.top - 1}));
        }
        EXPECT_EQ(h.desktop.clip, kArea);
    }
}

TEST_F(UnlockButtonTest, ClipAppliedAgainAfterTheButtonIsShown) {
    lockUserArea(true);
    h.desktop.showingDropsGrab = true;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        h.desktop.movePointer(kArea.left + 5, kArea.top + 5);
        h.tick();
        ASSERT_TRUE(h.ui.isVisible(WindowId::Close));
        h.desktop.movePointer(0, 0);
        EXPECT_EQ(h.desktop.pointer, (Point{kArea.left, kArea.top}));
    }
}

TEST_F(UnlockButtonTest, NeverShownWithoutTheBox) {
    lockUserArea(false);
    for (Point p : {Point{300, 200}, Point{318, 218}, Point{700, 500}, Point{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        h.desktop.movePointer(p.x, p.y);
        h.tick();
        EXPECT_FALSE(h.ui.isVisible(WindowId::Close));
        EXPECT_EQ(h.desktop.clip, kArea);
    }
    EXPECT_TRUE(h.ui.positions.empty());
}

TEST(UnlockButtonPlace, CornerOfAMonitorWithNegativeLeft) {
    Harness h;
    h.desktop.monitorList = {kPrimary, {-1280, -200, 0, 824}};
    h.writeSettings("[General]\nGoGo=2\n[Config]\nautostart=1\n");
    h.start();
    h.desktop.pointer = {-1275, -190};
    h.tick();
    EXPECT_TRUE(h.ui.isVisible(WindowId::Close));
    EXPECT_EQ(h.ui.positions[WindowId::Close], (Point{-1281, -201}));
}

TEST(SupervisionPin, OneTickThenThePinHolds) {
    Harness h;
    h.writeHotkeys("[Options]\r\nHotKey5=Ctrl+Alt+P\r\n");
    h.start();
    ASSERT_TRUE(h.app.main.RB[1]);
    h.app.tray.LockKurzorClick();
    h.tick();
    ASSERT_EQ(h.desktop.clip, (Rect{0, 0, 1280, 1024}));

    // The pin hotkey where the pointer is: the lock goes off and the timer runs for the pin.
    h.desktop.movePointer(640, 480);
    ASSERT_TRUE(h.hotkeys.press(kCtrlBit | kAltBit | 'P'));
    EXPECT_FALSE(h.app.tray.LockKurzor);
    EXPECT_TRUE(h.app.tray.Timer1.enabled());

    h.tick();
    EXPECT_FALSE(h.app.tray.Timer1.enabled());
    EXPECT_EQ(h.desktop.clip, (Rect{640, 480, 641, 481}));
    int calls = h.desktop.clipCalls;
    h.tick();
    EXPECT_EQ(h.desktop.clipCalls, calls);
    h.desktop.movePointer(0, 1000);
    EXPECT_EQ(h.desktop.pointer, (Point{640, 480}));
}

}  // namespace
}  // namespace zorvane::testing
