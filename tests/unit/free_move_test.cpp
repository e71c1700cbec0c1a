// Slot 7, "Move freely while held": any lock lets the pointer out for as long as the key is held
// down, and holds it again at the first tick after the key is up; the lock itself stays as it was.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

constexpr uint8_t kFreeKey = 'F';
constexpr WindowHandle kTarget = 0x5150;
const Rect kTargetRect{200, 150, 1000, 750};
const Rect kArea{100, 100, 700, 500};

struct Rig {
    Harness h;
    TrayForm& tray = h.app.tray;

    Rig() {
        h.writeHotkeys(kEverySlotFile);
        h.desktop.monitorList = {kPrimary, kSecond};  // so a monitor's clip is not the whole screen
        h.writeSettings("[Xy]\nx1=100\ny1=100\nx2=700\ny2=500\n");
        h.start();
        h.desktop.windows[kTarget] = FakeWindow{kTargetRect, true};
        h.app.state.TargetWindow = kTarget;
        h.app.main.Label1 = "C:\\Games\\game.exe";
        h.desktop.pointer = {400, 300};  // away from every unlock button's corner
    }
    void press(int slot) { ASSERT_TRUE(h.hotkeys.press(kEverySlotKey[slot - 1])) << "slot " << slot; }
    // The user presses slot 7's combination and keeps its key down.
    void holdFree() {
        h.hotkeys.keysDown.insert(kFreeKey);
        press(7);
    }
    void letGo() { h.hotkeys.keysDown.erase(kFreeKey); }
    bool pointerFree() {
        h.desktop.movePointer(2500, 1000);
        bool free = h.desktop.pointer == Point{2500, 1000};
        h.desktop.movePointer(400, 300);
        return free;
    }
};

TEST(FreeMove, EveryKindOfLockLetsGoWhileTheKeyIsHeld) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> lock;
        Rect held;
    } cases[] = {
        {"user defined area",
         [](Rig& r) {
             r.h.chooseMode(0);
             r.tray.LockKurzorClick();
         },
         kArea},
        {"monitor mode", [](Rig& r) { r.tray.LockKurzorClick(); }, kPrimary},
        {"window",
         [](Rig& r) {
             r.h.app.main.RB = {false, false, false, true};
             r.tray.LockKurzorClick();
         },
         kTargetRect},
        {"pin", [](Rig& r) { r.press(5); }, Rect{400, 300, 401, 301}},
        {"current monitor", [](Rig& r) { r.press(6); }, kPrimary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.lock(r);
        r.h.tick();
        ASSERT_EQ(r.h.desktop.clip, c.held);
        const bool locked = r.tray.LockKurzor;
        const std::string tooltip = r.h.ui.trayTooltip;

        r.holdFree();
        EXPECT_FALSE(r.h.desktop.clip.has_value());  // at once
        // The key is looked at far more often than the lock's tick, so letting go holds again soon.
        EXPECT_GT(r.tray.Timer1.interval(), 0);
        EXPECT_LE(r.tray.Timer1.interval(), kSupervisionTickMs / 4);
        for (int i = 0; i < 3; ++i) {
            r.h.tick();
            EXPECT_TRUE(r.pointerFree());
            // The lock's state does not change meanwhile.
            EXPECT_EQ(r.tray.LockKurzor, locked);
            EXPECT_EQ(r.h.ui.trayTooltip, tooltip);
            EXPECT_TRUE(r.tray.Timer1.enabled());
        }
        r.letGo();
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, c.held);
        EXPECT_FALSE(r.pointerFree());
        EXPECT_EQ(r.tray.Timer1.interval(), kSupervisionTickMs);
        // A pin alone runs no tick once it holds again.
        EXPECT_EQ(r.tray.Timer1.enabled(), locked);
    }
}

TEST(FreeMove, WhatEndsOrPreventsIt) {
    // Unlocked: nothing to let go of, and nothing changes.
    {
        Rig r;
        r.holdFree();
        EXPECT_FALSE(r.tray.MovingFreely());
        EXPECT_FALSE(r.tray.Timer1.enabled());
        EXPECT_FALSE(r.tray.LockKurzor);
    }
    // Unlocked while held: the pointer stays free when the key comes up.
    {
        Rig r;
        r.tray.LockKurzorClick();
        r.h.tick();
        r.holdFree();
        r.h.tick();
        r.press(4);
        r.h.tick();
        r.letGo();
        r.h.tick();
        EXPECT_FALSE(r.h.desktop.clip.has_value());
        EXPECT_FALSE(r.tray.Timer1.enabled());
        EXPECT_FALSE(r.tray.MovingFreely());
    }
    // Locked anew while held (another slot): that lock holds at once, the key no longer matters.
    {
        Rig r;
        r.press(6);
        r.h.tick();
        r.holdFree();
        r.press(3);
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, kPrimary);
        EXPECT_FALSE(r.tray.MovingFreely());
    }
    // Unlocked and locked again from the menu while the key is still down: held at once.
    {
        Rig r;
        r.h.chooseMode(0);
        r.tray.LockKurzorClick();
        r.h.tick();
        r.holdFree();
        r.tray.LockKurzorClick();
        r.tray.LockKurzorClick();
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, kArea);
        EXPECT_FALSE(r.pointerFree());
    }
    // A reported move of the target while held does not catch the pointer.
    {
        Rig r;
        r.h.app.main.RB = {false, false, false, true};
        r.tray.LockKurzorClick();
        r.h.tick();
        r.holdFree();
        r.h.moveWindow(kTarget, {300, 200, 1100, 800});
        EXPECT_FALSE(r.h.desktop.clip.has_value());
        r.letGo();
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, (Rect{300, 200, 1100, 800}));
    }
}

// With only a pin holding, letting go of the key holds the same point again and judges nothing of
// the mode: its window may be gone or minimised, its monitor elsewhere.
TEST(FreeMove, OverAPinHoldsThePinPointAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> before;  // the mode under the pin, and what became of it
    } cases[] = {
        {"window gone",
         [](Rig& r) {
             r.h.app.main.RB = {false, false, false, true};
             r.h.desktop.windows.erase(kTarget);
         }},
        {"window minimised, held inside",
         [](Rig& r) {
             r.h.app.main.RB = {false, false, false, true};
             r.h.app.main.Inner = true;
             r.h.desktop.windows[kTarget].minimized = true;
         }},
        {"second monitor", [](Rig& r) { r.h.app.main.RB = {false, false, true, false}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.press(5);
        r.h.tick();  // the pin's own first tick
        c.before(r);
        const Rect pin{400, 300, 401, 301};
        ASSERT_EQ(r.h.desktop.clip, pin);
        r.holdFree();
        r.h.tick();
        r.letGo();
        const int calls = r.h.desktop.clipCalls;
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, pin);
        EXPECT_EQ(r.h.desktop.clipCalls, calls + 1);  // the pin alone: no jump through the mode's clip
        EXPECT_TRUE(r.h.app.state.PinActive);
        EXPECT_FALSE(r.tray.Timer1.enabled());
        // The Windows-application choice is kept.
        EXPECT_EQ(r.h.app.main.Label1, "C:\\Games\\game.exe");
        EXPECT_EQ(r.h.app.main.RB[3], c.name[0] == 'w');
    }
}

// A settled pin runs no tick: when the session's end is called off it holds again by itself.
TEST(FreeMove, APinHoldsAgainAfterACalledOffSessionEnd) {
    Rig r;
    r.press(5);
    r.h.tick();
    ASSERT_FALSE(r.tray.Timer1.enabled());
    r.tray.SessionEnding();
    EXPECT_FALSE(r.h.desktop.clip.has_value());
    r.tray.SessionEnd(false);
    EXPECT_EQ(r.h.desktop.clip, (Rect{400, 300, 401, 301}));
    r.press(5);  // and the next press unpins
    EXPECT_FALSE(r.h.desktop.clip.has_value());
    EXPECT_FALSE(r.h.app.state.PinActive);
}

}  // namespace
}  // namespace zorvane::testing
