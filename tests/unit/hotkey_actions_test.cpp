// The five hotkey actions: toggle, select and lock, lock, unlock and the pin, pressed as the
// user presses them, alone and in sequence.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

constexpr TShortCut kCtrlAlt = kCtrlBit | kAltBit;
// The combinations of slots 1 to 5 in these tests.
constexpr TShortCut kSlotKeys[] = {kCtrlAlt | 'I', kCtrlAlt | 'S', kCtrlAlt | 'L', kCtrlAlt | 'U', kCtrlAlt | 'P'};
constexpr WindowHandle kTarget = 0x5150;
constexpr Rect kMonitor{0, 0, 1280, 1024};
constexpr Rect kTargetRect{200, 150, 1000, 750};
constexpr GrabRectangle kDragged{100, 100, 500, 400};
constexpr Point kPointer{10, 10};  // in the unlock button's corner of Monitor 1
constexpr Rect kPinned{10, 10, 11, 11};

// Started with all five slots assigned, a window for the Windows application mode, the pointer
// in Monitor 1's corner, and a grab that ends with `kDragged`.
class ActionRig {
public:
    Harness h;
    TrayForm& tray = h.app.tray;
    bool pinnedDuringGrab = false;
    std::optional<Rect> clipDuringGrab;

    ActionRig() {
        h.writeHotkeys(
            "[Options]\r\nHotKey1=Ctrl+Alt+I\r\nHotKey2=Ctrl+Alt+S\r\nHotKey3=Ctrl+Alt+L\r\nHotKey4=Ctrl+Alt+U\r\n"
            "HotKey5=Ctrl+Alt+P\r\n");
        h.start();
        h.desktop.windows[kTarget] = FakeWindow{kTargetRect, true};
        h.app.state.TargetWindow = kTarget;
        h.desktop.pointer = kPointer;
        h.ui.onModal = [this](WindowId w) {
            if (w != WindowId::Grab) return kModalCancel;
            pinnedDuringGrab = h.app.state.PinActive;
            clipDuringGrab = h.desktop.clip;
            h.app.state.GrabRect = kDragged;
            h.app.state.GrabPending = true;
            return kModalOk;
        };
    }
    void press(int slot) { ASSERT_TRUE(h.hotkeys.press(kSlotKeys[slot - 1])) << "slot " << slot; }
};

class HotkeyActionsTest : public ::testing::Test, protected ActionRig {};

TEST(HotkeyActions, Table) {
    struct Case {
        const char* name;
        std::array<bool, 4> modeBoxes;
        bool lockedBefore;  // locked from the tray menu, one tick run
        std::vector<int> slots;  // 0: the menu's "Lock / Unlock cursor " instead of a key
        // Right after the presses:
        bool locked, pinned;
        const char* tooltip;
        bool timer, unlockButton;
        // After the next supervision tick:
        std::optional<Rect> clip;
    };
    const char* kStartTooltip = "Monitor 1 [Unlocked]";
    const Case cases[] = {
        {"lock, no mode box", {}, false, {3}, false, false, kStartTooltip, false, false, std::nullopt},
        {"lock, no mode box, while locked", {}, true, {3}, false, false, "Monitor 1 [Locked]", true, true, std::nullopt},
        {"unlock, no mode box, while locked", {}, true, {4}, false, false, "Monitor 1 [Locked]", true, false, std::nullopt},
        {"lock, Monitor 1", {false, true}, false, {3}, true, false, "Monitor 1 [ Lock ]", true, false, kMonitor},
        {"lock twice", {false, true}, false, {3, 3}, true, false, "Monitor 1 [ Lock ]", true, false, kMonitor},
        {"lock, RB1 and RB3 ticked", {false, true, false, true}, false, {3}, true, false,
         "Windows application [ Lock ]", true, false, kTargetRect},
        {"lock, User defined", {true}, false, {3}, true, false, "User defined [ Lock ]", true, false, kMonitor},
        {"lock then unlock", {false, true}, false, {3, 4}, false, false, "Monitor 1 [ Unlock ]", false, false, std::nullopt},
        {"unlock while locked", {false, true}, true, {4}, false, false, "Monitor 1 [ Unlock ]", false, false, std::nullopt},
        {"toggle", {false, true}, false, {1}, true, false, "Monitor 1 [Locked]", true, false, kMonitor},
        {"toggle while locked", {false, true}, true, {1}, false, false, "Monitor 1 [Unlocked]", false, false, std::nullopt},
        {"pin", {false, true}, false, {5}, false, true, kStartTooltip, true, false, kPinned},
        // Freed before the pin's first tick: that tick must not clip Monitor 1 with the lock off.
        {"pin twice", {false, true}, false, {5, 5}, false, false, kStartTooltip, false, false, std::nullopt},
        {"pin while locked", {false, true}, true, {5}, false, true, "Monitor 1 [Locked]", true, true, kPinned},
        {"pin, no mode box", {}, false, {5}, false, true, kStartTooltip, true, false, kPinned},
        {"pin, unlock, pin", {false, true}, false, {5, 4, 5}, false, true, "Monitor 1 [ Unlock ]", true, false, kPinned},
        // The menu's toggle leaves the pin on; the pin's key then frees it, and the lock holds.
        {"pin, lock from the menu, pin", {false, true}, false, {5, 0, 5}, true, false, "Monitor 1 [Locked]", true, false,
         kMonitor},
        {"pin then toggle", {false, true}, false, {5, 1}, true, false, "Monitor 1 [Locked]", true, false, kMonitor},
        {"pin then lock", {false, true}, false, {5, 3}, true, false, "Monitor 1 [ Lock ]", true, false, kMonitor},
        {"pin then select area", {false, true}, false, {5, 2}, true, false, "User defined [Locked]", true, false,
         Rect{100, 100, 500, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActionRig r;
        Harness& h = r.h;
        TrayForm& tray = r.tray;
        if (c.lockedBefore) {
            tray.LockKurzorClick();
            h.tick();
            ASSERT_TRUE(h.ui.isVisible(WindowId::Close));
        }
        h.app.main.RB = c.modeBoxes;
        for (int slot : c.slots) {
            if (slot == 0) tray.LockKurzorClick();
            else r.press(slot);
        }
        EXPECT_EQ(tray.LockKurzor, c.locked);
        EXPECT_EQ(h.app.state.PinActive, c.pinned);
        EXPECT_EQ(h.ui.trayTooltip, c.tooltip);
        EXPECT_EQ(tray.Timer1.enabled(), c.timer);
        EXPECT_EQ(h.ui.isVisible(WindowId::Close), c.unlockButton);
        if (c.pinned) {
            EXPECT_EQ(h.app.state.PinPoint, kPointer);
            EXPECT_EQ(h.desktop.clip, kPinned);  // at once, before any tick
        }
        h.tick();
        EXPECT_EQ(h.desktop.clip, c.clip);
        // Only a lock keeps the timer; a pin's tick stops it and the pin holds on its own.
        EXPECT_EQ(tray.Timer1.enabled(), c.locked);
        h.desktop.movePointer(900, 900);
        Point expected{900, 900};
        if (c.clip) expected = {std::clamp(900, c.clip->left, c.clip->right - 1), std::clamp(900, c.clip->top, c.clip->bottom - 1)};
        EXPECT_EQ(h.desktop.pointer, expected);
    }
}

TEST_F(HotkeyActionsTest, PinEndsBeforeTheGrabAndNeverSnapsBack) {
    press(5);
    ASSERT_EQ(h.desktop.clip, kPinned);
    press(2);
    EXPECT_FALSE(pinnedDuringGrab);
    EXPECT_FALSE(clipDuringGrab.has_value());
    EXPECT_TRUE(h.app.main.RB[0]);
    for (int i = 0; i < 3; ++i) h.tick();
    EXPECT_EQ(h.desktop.clip, (Rect{100, 100, 500, 400}));
    EXPECT_EQ(h.desktop.pointer, (Point{100, 100}));
    EXPECT_EQ(h.desktop.sleptMs, 1000);
}

TEST_F(HotkeyActionsTest, SelectAreaWhileTheGrabIsOpenDoesNotOpenAnother) {
    int grabs = 0;
    h.ui.onModal = [&](WindowId w) {
        if (w != WindowId::Grab) return kModalCancel;
        ++grabs;
        press(2);  // the user presses it again on the frozen desktop
        h.app.state.GrabRect = kDragged;
        return kModalOk;
    };
    press(2);
    EXPECT_EQ(grabs, 1);
    EXPECT_TRUE(tray.LockKurzor);
    EXPECT_EQ(h.ui.trayTooltip, "User defined [Locked]");
}

TEST_F(HotkeyActionsTest, LockDrawsTheOverlayAndUnlockHidesIt) {
    h.app.main.RB = {true, false, false, false};
    h.app.state.GrabRect = kDragged;
    tray.SelectArea = true;
    tray.xBlur = false;
    press(3);
    EXPECT_TRUE(h.app.state.OverlayActive);
    EXPECT_TRUE(h.ui.isVisible(WindowId::Trans));
    press(4);
    EXPECT_FALSE(h.ui.isVisible(WindowId::Trans));
    EXPECT_EQ(h.ui.trayTooltip, "User defined [ Unlock ]");
}

TEST_F(HotkeyActionsTest, ActionsRunWhileAModalWindowOfOursIsOpen) {
    h.ui.onShortcuts = [&](HotForm& f) {
        press(1);
        h.tick();
        EXPECT_EQ(h.desktop.clip, kMonitor);
        press(1);
        f.XiButton4Click();
    };
    tray.Shortcuts1Click();
    EXPECT_FALSE(tray.LockKurzor);
    EXPECT_FALSE(h.desktop.clip.has_value());
}

}  // namespace
}  // namespace zorvane::testing
