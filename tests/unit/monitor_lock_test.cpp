// Slot 6, "Lock Cursor to Current Monitor": the pointer held on the monitor it is on, of any
// number of monitors, until the key again or any other way of unlocking; slots 3 and 5 replace it.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

// Three monitors: one left of the primary (negative x) and one below-right of it.
const Rect kLeft{-1280, -200, 0, 824};
const Rect kRight{1920, 100, 3200, 1124};
const char* const kLocked = "Current monitor [Locked]";
const char* const kUnlocked = "Current monitor [Unlocked]";

struct Rig {
    Harness h;
    TrayForm& tray = h.app.tray;

    Rig() {
        h.desktop.monitorList = {kPrimary, kLeft, kRight};
        h.desktop.monitorNames = {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY2", "\\\\.\\DISPLAY3"};
        h.writeHotkeys(kEverySlotFile);
        h.start();
    }
    void press(int slot) { ASSERT_TRUE(h.hotkeys.press(kEverySlotKey[slot - 1])) << "slot " << slot; }
    // Where the pointer ends when the user pushes it far in every direction.
    std::vector<Point> reach() {
        std::vector<Point> ends;
        for (Point p : {Point{-5000, -5000}, Point{5000, 5000}}) {
            h.desktop.movePointer(p.x, p.y);
            ends.push_back(h.desktop.pointer);
        }
        return ends;
    }
};

TEST(MonitorLock, HoldsTheMonitorUnderThePointer) {
    struct Case {
        Point pointer;
        Rect monitor;
    } cases[] = {{{600, 400}, kPrimary}, {{-700, 0}, kLeft}, {{2500, 1000}, kRight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer.x);
        Rig r;
        r.h.desktop.pointer = c.pointer;
        r.press(6);
        EXPECT_TRUE(r.tray.LockKurzor);
        EXPECT_TRUE(r.tray.Timer1.enabled());
        EXPECT_EQ(r.h.ui.trayTooltip, kLocked);
        r.h.desktop.movePointer(c.monitor.left + 300, c.monitor.top + 300);  // away from the button's corner
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, c.monitor);
        EXPECT_EQ(r.reach(), (std::vector<Point>{{c.monitor.left, c.monitor.top},
                                                 {c.monitor.right - 1, c.monitor.bottom - 1}}));
        // The mode boxes stay as chosen (Monitor 1).
        EXPECT_EQ(r.h.app.main.RB, (std::array<bool, 4>{false, true, false, false}));

        r.press(6);  // again: free
        EXPECT_FALSE(r.tray.LockKurzor);
        EXPECT_FALSE(r.tray.Timer1.enabled());
        EXPECT_EQ(r.h.ui.trayTooltip, kUnlocked);
        EXPECT_FALSE(r.h.desktop.clip.has_value());
        r.h.desktop.pointer = {600, 400};
        r.press(6);  // and again: now the monitor it is on
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, kPrimary);
    }
}

TEST(MonitorLock, EndsWithEveryOtherWayOfUnlockingAndGivesWayToLockAndPin) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> act;
        bool locked;
        std::optional<Rect> clip;  // after the next tick
    } cases[] = {
        {"the menu's toggle", [](Rig& r) { r.tray.LockKurzorClick(); }, false, std::nullopt},
        {"slot 1", [](Rig& r) { r.press(1); }, false, std::nullopt},
        {"slot 4", [](Rig& r) { r.press(4); }, false, std::nullopt},
        {"the unlock button",
         [](Rig& r) {
             r.h.desktop.movePointer(kLeft.left + 2, kLeft.top + 2);
             r.h.tick();
             ASSERT_TRUE(r.h.ui.isVisible(WindowId::Close));
             EXPECT_EQ(r.h.ui.positions[WindowId::Close], (Point{kLeft.left - 1, kLeft.top - 1}));
             r.h.app.close.SpeedButton1Click();
         },
         false, std::nullopt},
        {"Settings", [](Rig& r) { r.tray.Setcursorarea1Click(); }, false, std::nullopt},
        {"slot 3: the mode's lock instead", [](Rig& r) { r.press(3); }, true, kPrimary},
        {"slot 5: the pin instead", [](Rig& r) { r.press(5); }, false, Rect{-700, 0, -699, 1}},
        {"slot 7 alone changes nothing", [](Rig& r) { r.press(7); r.h.hotkeys.keysDown.clear(); }, true, kLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.h.desktop.pointer = {-700, 0};
        r.press(6);
        r.h.tick();
        ASSERT_EQ(r.h.desktop.clip, kLeft);
        c.act(r);
        r.h.tick();
        EXPECT_EQ(r.tray.LockKurzor, c.locked);
        EXPECT_EQ(r.tray.MonitorLock.has_value(), c.locked && c.clip == kLeft);
        EXPECT_EQ(r.h.desktop.clip, c.clip);
    }
}

TEST(MonitorLock, ExitAndTheEndOfTheSessionFreeThePointer) {
    Rig r;
    r.h.desktop.pointer = {2500, 1000};
    r.press(6);
    r.h.tick();
    r.tray.SessionEnding();
    EXPECT_FALSE(r.h.desktop.clip.has_value());
    r.tray.SessionEnd(false);  // called off: held again
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, kRight);
    r.tray.Close1Click();
    EXPECT_FALSE(r.h.desktop.clip.has_value());
    EXPECT_TRUE(r.tray.exitRequested);
}

TEST(MonitorLock, FollowsTheMonitorByNameAndLetsGoWhenItIsGone) {
    Rig r;
    r.h.desktop.pointer = {2500, 1000};
    r.press(6);
    r.h.tick();
    ASSERT_EQ(r.h.desktop.clip, kRight);
    // A new resolution: the same monitor, larger.
    const Rect larger{1920, 100, 3840, 1180};
    r.h.desktop.monitorList[2] = larger;
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, larger);
    // The left monitor unplugged: the list shifts, the name still finds ours.
    r.h.desktop.monitorList = {kPrimary, larger};
    r.h.desktop.monitorNames = {"\\\\.\\DISPLAY1", "\\\\.\\DISPLAY3"};
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, larger);
    // Ours unplugged: the pointer is set free and the lock is off.
    r.h.desktop.monitorList = {kPrimary};
    r.h.desktop.monitorNames = {"\\\\.\\DISPLAY1"};
    r.h.tick();
    EXPECT_FALSE(r.h.desktop.clip.has_value());
    EXPECT_FALSE(r.tray.LockKurzor);
    EXPECT_FALSE(r.tray.Timer1.enabled());
    EXPECT_EQ(r.h.ui.trayTooltip, kUnlocked);
}

// With no mode box ticked (a start with an unknown mode, or a lost window) slot 6 still holds, and
// every way of unlocking ends it as its own key does: the tooltip says so, the button goes.
TEST(MonitorLock, WithNoModeTickedEveryUnlockEndsItAsItsKeyDoes) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> unlock;
    } cases[] = {
        {"slot 6 again", [](Rig& r) { r.press(6); }},
        {"the menu's toggle", [](Rig& r) { r.tray.LockKurzorClick(); }},
        {"slot 1", [](Rig& r) { r.press(1); }},
        {"slot 3", [](Rig& r) { r.press(3); }},
        {"slot 4", [](Rig& r) { r.press(4); }},
        {"the unlock button", [](Rig& r) { r.h.app.close.SpeedButton1Click(); }},
        {"Settings", [](Rig& r) { r.tray.Setcursorarea1Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.h.app.main.RB = {};
        r.h.desktop.pointer = {-700, 0};
        r.press(6);
        r.h.tick();
        ASSERT_EQ(r.h.desktop.clip, kLeft);
        EXPECT_EQ(r.h.ui.trayTooltip, kLocked);
        r.h.desktop.movePointer(kLeft.left + 2, kLeft.top + 2);
        r.h.tick();
        ASSERT_TRUE(r.h.ui.isVisible(WindowId::Close));
        c.unlock(r);
        EXPECT_EQ(r.h.ui.trayTooltip, kUnlocked);
        EXPECT_FALSE(r.h.ui.isVisible(WindowId::Close));
        EXPECT_FALSE(r.tray.LockKurzor);
        EXPECT_FALSE(r.h.desktop.clip.has_value());
        r.h.tick();
        EXPECT_FALSE(r.h.desktop.clip.has_value());
        EXPECT_EQ(r.h.ui.trayTooltip, kUnlocked);
    }
}

TEST(MonitorLock, TakesTheOverlayAwayAndAWindowReportCannotPullThePointerIn) {
    Rig r;
    constexpr WindowHandle kTarget = 0x4410;
    const Rect window{200, 150, 1000, 750};
    r.h.desktop.windows[kTarget] = FakeWindow{window, true};
    r.h.app.state.TargetWindow = kTarget;
    r.h.app.main.Label1 = "C:\\Games\\game.exe";
    r.h.chooseMode(3);
    r.tray.LockKurzorClick();
    r.h.desktop.pointer = {600, 400};
    r.h.tick();
    ASSERT_EQ(r.h.desktop.clip, window);
    r.h.desktop.pointer = {-700, 0};
    r.press(6);
    // A move report queued before the key, delivered after it: the monitor holds.
    r.tray.TargetMoved(kTarget);
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, kLeft);
    EXPECT_EQ(r.h.desktop.pointer, (Point{-700, 0}));

    // The area's overlay goes when slot 6 takes over.
    Rig o;
    o.h.chooseMode(0);
    o.h.app.state.LockArea = Rect{100, 100, 700, 500};
    o.tray.LockKurzorClick();
    ASSERT_TRUE(o.h.ui.isVisible(WindowId::Trans));
    o.press(6);
    EXPECT_FALSE(o.h.ui.isVisible(WindowId::Trans));
}

}  // namespace
}  // namespace zorvane::testing
