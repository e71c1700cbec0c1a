// Where the locks meet: the pin over a lock's mode, the lock and the pin both on, the unlock
// button's let-go of a rule, "Settings" open behind a listed program, and a second grab asked for
// while one is up. Each tick holds one rectangle, or none, and the tray says who holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fakes.h"

namespace zorvane::testing {
namespace {

const char* const kQuarryExe = "C:\\Games\\Quarry\\Quarry.exe";
constexpr WindowHandle kQuarry = 0x100, kBrowser = 0x300, kUnreadable = 0x900;
constexpr WindowHandle kTarget = 0x5150;  // the window "Windows application" was chosen for
const Rect kQuarryRect{100, 100, 900, 700};
const Rect kTargetRect{200, 150, 1000, 750};
const Rect kArea{100, 100, 700, 500};
const Point kPinAt{400, 300};  // away from every unlock button's corner
const Rect kPin{400, 300, 401, 301};
const char* const kQuarryRule = "[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\nHold=Window\r\n";

struct Rig {
    Harness h;
    TrayForm& tray = h.app.tray;

    explicit Rig(const std::string& rules = "") {
        h.desktop.monitorList = {kPrimary, kSecond};
        h.writeHotkeys(kEverySlotFile);
        h.writeSettings("[Display]\r\nDisplayOptions=1\r\n[Xy]\nx1=100\ny1=100\nx2=700\ny2=500\n");
        add(kQuarry, 10, kQuarryExe, kQuarryRect);
        add(kBrowser, 30, "C:\\Web\\browser.exe", {0, 0, 1920, 1040});
        add(kUnreadable, 40, "", {500, 500, 900, 900});  // its process refuses access
        if (!rules.empty()) {
            std::filesystem::create_directories(h.settingsFolder());
            std::ofstream(h.settingsFolder() + "/Programs.ini", std::ios::binary) << rules;
        }
        h.start();
        h.desktop.pointer = kPinAt;
    }
    void add(WindowHandle w, uint32_t pid, std::string exe, Rect r) {
        FakeTopWindow& win = h.windows.add(w, "window " + std::to_string(w));
        win.pid = pid;
        win.exePath = std::move(exe);
        win.rect = r;
    }
    void front(WindowHandle w) {
        h.windows.foreground = w;
        h.tick();
    }
    void press(int slot) { ASSERT_TRUE(h.hotkeys.press(kEverySlotKey[slot - 1])) << "slot " << slot; }
    void obey(RemoteVerb verb) { h.app.Obey(RemoteCommand{verb}); }
    // The pointer stays where the user cannot move it away from.
    bool pointerHeldAt(Point p) {
        h.desktop.movePointer(3000, 1000);
        bool held = h.desktop.pointer == p;
        h.desktop.movePointer(p.x, p.y);
        return held;
    }
};

// With the lock off, a pin's tick judges nothing of the mode: a chosen window that went away
// neither ends the pin nor clears the choice.
TEST(LocksMeet, APinOverAChosenWindowThatWentAwayHoldsAndKeepsTheChoice) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> goes;
    } cases[] = {
        {"closed", [](Rig& r) { r.h.desktop.windows.erase(kTarget); }},
        {"hidden", [](Rig& r) { r.h.desktop.windows[kTarget].visible = false; }},
        {"minimised, its inside held",
         [](Rig& r) {
             r.h.app.main.Inner = true;
             r.h.desktop.windows[kTarget].minimized = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.h.desktop.windows[kTarget] = FakeWindow{kTargetRect, true};
        r.h.app.state.TargetWindow = kTarget;
        r.h.app.main.Label1 = "C:\\Apps\\editor.exe";
        r.h.chooseMode(3);
        ASSERT_FALSE(r.tray.LockKurzor);
        c.goes(r);
        r.press(5);
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, kPin);
        EXPECT_TRUE(r.pointerHeldAt(kPinAt));
        EXPECT_TRUE(r.h.app.state.PinActive);
        EXPECT_FALSE(r.tray.Timer1.enabled());  // settled: the pin runs no tick
        EXPECT_TRUE(r.h.app.main.RB[3]);
        EXPECT_EQ(r.h.app.main.Label1, "C:\\Apps\\editor.exe");
        EXPECT_NE(r.h.ui.trayTooltip, "No selection [Unlocked]");
    }
}

// Only the menu's toggle or a command line switches the lock on under a pin (the hotkeys end the
// pin first). The pin's clip then holds, settled, and once the lock is off again the pin still
// holds.
TEST(LocksMeet, LockAndPinBothOnHoldOneClipAndThePinOutlastsTheLock) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> lock, unlock;
    } cases[] = {
        {"the menu's toggle", [](Rig& r) { r.tray.LockKurzorClick(); }, [](Rig& r) { r.tray.LockKurzorClick(); }},
        {"--toggle", [](Rig& r) { r.obey(RemoteVerb::Toggle); }, [](Rig& r) { r.obey(RemoteVerb::Toggle); }},
        {"--lock, then --unlock", [](Rig& r) { r.obey(RemoteVerb::Lock); }, [](Rig& r) { r.obey(RemoteVerb::Unlock); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.h.chooseMode(0);
        r.press(5);
        r.h.tick();
        ASSERT_EQ(r.h.desktop.clip, kPin);
        c.lock(r);
        ASSERT_TRUE(r.tray.LockKurzor);
        ASSERT_TRUE(r.h.app.state.PinActive);
        const int calls = r.h.desktop.clipCalls;
        for (int i = 0; i < 4; ++i) r.h.tick();
        EXPECT_EQ(r.h.desktop.clipCalls, calls);  // the pin's clip still holds: nothing applied
        EXPECT_EQ(r.h.desktop.clip, kPin);
        EXPECT_TRUE(r.pointerHeldAt(kPinAt));
        EXPECT_FALSE(r.h.ui.isVisible(WindowId::Close));

        c.unlock(r);
        EXPECT_FALSE(r.tray.LockKurzor);
        EXPECT_EQ(r.h.desktop.clip, kPin);
        r.h.tick();
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, kPin);
        EXPECT_TRUE(r.pointerHeldAt(kPinAt));
        EXPECT_TRUE(r.h.app.state.PinActive);
        r.press(5);  // and the pin's own key still ends it
        EXPECT_FALSE(r.h.desktop.clip.has_value());
    }
}

// A let-go lasts while the program stays in front; any other program in front ends it, one whose
// path cannot be read too. Only Zorvane's own windows (the unlock button itself) keep it.
TEST(LocksMeet, ALetGoEndsWithAnyOtherProgramInFrontAndOnlyOurOwnWindowsKeepIt) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> between;
        bool heldAgain;
    } cases[] = {
        {"a program whose path cannot be read", [](Rig& r) { r.front(kUnreadable); }, true},
        {"another program", [](Rig& r) { r.front(kBrowser); }, true},
        {"nothing else", [](Rig&) {}, false},
        {"a window of Zorvane's own",
         [](Rig& r) {
             r.add(0x700, 50, r.h.desktop.exe, {10, 10, 300, 200});
             r.front(0x700);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(kQuarryRule);
        r.front(kQuarry);
        r.h.desktop.movePointer(kQuarryRect.left, kQuarryRect.top);
        r.h.tick();
        ASSERT_TRUE(r.h.ui.isVisible(WindowId::Close));
        r.h.app.close.SpeedButton1Click();
        r.h.tick();
        ASSERT_FALSE(r.h.desktop.clip.has_value());
        c.between(r);
        EXPECT_FALSE(r.h.desktop.clip.has_value());
        r.front(kQuarry);
        EXPECT_EQ(r.h.desktop.clip.has_value(), c.heldAgain);
        if (c.heldAgain) {
            EXPECT_EQ(r.h.desktop.clip, kQuarryRect);
        }
    }
}

// "Settings" opened while a listed program is in front: its dialog frees the lock, not the rule,
// so the program stays held, steadily, with no clip applied again and again.
TEST(LocksMeet, SettingsOpenBehindAListedProgramLeaveItsHoldSteady) {
    Rig r(kQuarryRule);
    r.front(kQuarry);
    ASSERT_EQ(r.h.desktop.clip, kQuarryRect);
    r.tray.Setcursorarea1Click();
    ASSERT_TRUE(r.h.ui.isVisible(WindowId::Main));
    ASSERT_TRUE(r.h.app.main.Timer1.enabled());
    r.h.tick();
    const int calls = r.h.desktop.clipCalls;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, kQuarryRect);
    }
    EXPECT_EQ(r.h.desktop.clipCalls, calls);
    EXPECT_EQ(r.h.ui.trayTooltip, "Quarry.exe [Locked]");
    // Brought to the front, the dialog is Zorvane's own: nothing holds the pointer there.
    r.add(0x700, 50, r.h.desktop.exe, {10, 10, 300, 200});
    r.front(0x700);
    EXPECT_FALSE(r.h.desktop.clip.has_value());
    r.h.tick();
    EXPECT_FALSE(r.h.desktop.clip.has_value());
}

// Commands of another Zorvane arrive inside the grab's own message loop: a second "select area"
// is ignored there, as slot 2 is, instead of opening a grab inside the grab.
TEST(LocksMeet, ASecondSelectAreaWhileTheGrabIsUpIsIgnored) {
    Rig r;
    int grabs = 0;
    r.h.ui.onModal = [&](WindowId w) {
        if (w != WindowId::Grab) return kModalCancel;
        if (++grabs == 1) r.obey(RemoteVerb::SelectArea);  // sent while this grab is up
        r.h.app.state.GrabRect = GrabRectangle{150, 150, 650, 450};
        r.h.app.state.GrabPending = true;
        return kModalOk;
    };
    r.obey(RemoteVerb::SelectArea);
    EXPECT_EQ(grabs, 1);
    EXPECT_TRUE(r.tray.LockKurzor);
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, (Rect{150, 150, 650, 450}));
}

// The button a rule's hold showed goes when that hold ends, and a click that still arrives where
// it was (queued before it went) does not switch the manual lock on: an unlock button never locks.
TEST(LocksMeet, ARulesUnlockButtonGoesWithItsHoldAndNeverLocks) {
    Rig r(kQuarryRule);
    r.front(kQuarry);
    r.h.desktop.movePointer(kQuarryRect.left, kQuarryRect.top);
    r.h.tick();
    ASSERT_TRUE(r.h.ui.isVisible(WindowId::Close));
    r.front(kBrowser);
    EXPECT_FALSE(r.h.ui.isVisible(WindowId::Close));
    EXPECT_FALSE(r.h.desktop.clip.has_value());
    r.h.app.close.SpeedButton1Click();
    r.h.tick();
    EXPECT_FALSE(r.tray.LockKurzor);
    EXPECT_FALSE(r.tray.Timer1.enabled());
    EXPECT_FALSE(r.h.desktop.clip.has_value());
    EXPECT_EQ(r.h.ui.trayTooltip, "Monitor 1 [Unlocked]");
}

// A front-only lock waits for its program while a rule holds the one in front: the rule's button
// stays as it is, not hidden by the lock and shown again by the rule at every tick.
TEST(LocksMeet, AWaitingLockLeavesTheRulesUnlockButtonAlone) {
    Rig r(kQuarryRule);
    r.add(kTarget, 60, "C:\\Apps\\editor.exe", kTargetRect);
    r.tray.Setcursorarea1Click();
    r.h.app.state.TargetWindow = kTarget;
    r.h.app.main.Label1 = "C:\\Apps\\editor.exe";
    r.h.app.main.RBClick(3);
    r.h.app.main.FrontOnly = true;
    r.h.app.main.XiButton4Click();
    r.tray.LockKurzorClick();
    r.front(kQuarry);
    r.h.desktop.movePointer(kQuarryRect.left, kQuarryRect.top);
    r.h.tick();
    ASSERT_EQ(r.h.desktop.clip, kQuarryRect);
    ASSERT_TRUE(r.h.ui.isVisible(WindowId::Close));
    r.h.ui.visibilityChanges.clear();
    for (int i = 0; i < 4; ++i) r.h.tick();
    EXPECT_TRUE(r.h.ui.visibilityChanges.empty());
    EXPECT_TRUE(r.h.ui.isVisible(WindowId::Close));
    EXPECT_EQ(r.h.desktop.clip, kQuarryRect);
    EXPECT_TRUE(r.tray.LockKurzor);
}

}  // namespace
}  // namespace zorvane::testing
