// The lock toggle, the tooltip texts, "Settings" and the unlock button's click.
#include <gtest/gtest.h>

#include <climits>

#include "fakes.h"

namespace zorvane::testing {
namespace {

// Drives the tray form through a Harness and checks that the parts of a lock agree after each
// action: the lock flag and its timer, the clip on the pointer, the visible windows and the
// tooltip. Two monitors are in place before any test body runs, but starting is left to each test,
// so that settings can be written first. A click on the toggle changes the flag, the timer and the
// tooltip, while the clip itself is applied by a tick, so tests that expect a clip tick first.
// Releasing is expected at once, without a tick.
class LockToggleTest : public ::testing::Test {
protected:
    Harness h;
    // Refers into h, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    TrayForm& tray = h.app.tray;

    void SetUp() override { h.desktop.monitorList = {kPrimary, kSecond}; }
};

TEST_F(LockToggleTest, NoModeOnlyMakesSureTheLockIsOff) {
    struct Case {
        bool lockFlag;
        bool timerRunning;  // a pin keeps the timer running with the lock off
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    // This value leaves no mode chosen, which the assertion after the start confirms before the
    // cases rely on it.
    h.writeSettings("[General]\nGoGo=999\n");
    h.start();
    ASSERT_FALSE(h.app.main.CurrentMode());
    // All four cases share one started harness, so each pass sets the tooltip, flag, timer, clip
    // and button again.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lock " << c.lockFlag << " timer " << c.timerRunning);
        tray.setTooltip("before");
        tray.LockKurzor = c.lockFlag;
        tray.Timer1.setEnabled(c.timerRunning);
        h.app.clip.apply(Rect{10, 10, 20, 20});  // a clip of its own left on
        h.ui.show(WindowId::Close);

        tray.LockKurzorClick();

        EXPECT_FALSE(tray.LockKurzor);
        EXPECT_FALSE(h.desktop.clip.has_value());
        EXPECT_FALSE(h.ui.isVisible(WindowId::Close));
        // With no mode chosen the click leaves the text alone, both in the form's own copy and in
        // the tray.
        EXPECT_EQ(tray.tooltip, "before");
        EXPECT_EQ(h.ui.trayTooltip, "before");
        EXPECT_EQ(tray.Timer1.enabled(), c.timerRunning);
    }
}

TEST_F(LockToggleTest, TwiceInMonitor1) {
    h.start();
    ASSERT_TRUE(h.app.main.RB[1]);

    tray.LockKurzorClick();
    EXPECT_TRUE(tray.LockKurzor);
    EXPECT_EQ(h.ui.trayTooltip, "Monitor 1 [Locked]");
    EXPECT_TRUE(tray.Timer1.enabled());
    // The first clip comes with the first tick, not with the toggle.
    EXPECT_FALSE(h.desktop.clip.has_value());
    h.tick();
    EXPECT_EQ(h.desktop.clip, kPrimary);
    ASSERT_TRUE(h.ui.isVisible(WindowId::Close));  // the pointer rests in the corner
    // Shown by hand, so that the check after the second click has something to see hidden.
    h.ui.show(WindowId::Trans);

    tray.LockKurzorClick();
    EXPECT_FALSE(tray.LockKurzor);
    EXPECT_EQ(h.ui.trayTooltip, "Monitor 1 [Unlocked]");
    EXPECT_FALSE(tray.Timer1.enabled());
    EXPECT_FALSE(h.desktop.clip.has_value());
    EXPECT_FALSE(h.ui.isVisible(WindowId::Trans));
    EXPECT_FALSE(h.ui.isVisible(WindowId::Close));
    h.desktop.movePointer(3000, 900);
    EXPECT_EQ(h.desktop.pointer, (Point{3000, 900}));
}

TEST_F(LockToggleTest, EachSetterKeepsItsTooltipFamily) {
    struct Case {
        int mode;
        const char* name;
    } cases[] = {{0, "User defined"}, {1, "Monitor 1"}, {2, "Monitor 2"}, {3, "Windows application"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's harness, so each mode starts unlocked with nothing left from the one
        // before.
        Harness h;
        h.desktop.monitorList = {kPrimary, kSecond};
        h.start();
        h.chooseMode(c.mode);
        ASSERT_EQ(h.app.state.LockMode, c.mode);
        TrayForm& tray = h.app.tray;

        tray.LockKurzorClick();
        EXPECT_EQ(h.ui.trayTooltip, std::string(c.name) + " [Locked]");
        tray.Hintaj();
        // The click writes "[Locked]" and Hintaj "[locked]"; the comparison is exact, so making
        // the two alike in one place breaks this test.
        EXPECT_EQ(h.ui.trayTooltip, std::string(c.name) + " [locked]");
        tray.LockKurzorClick();
        EXPECT_EQ(h.ui.trayTooltip, std::string(c.name) + " [Unlocked]");
        // The click has just left the very text expected next, so it is overwritten to prove that
        // Hintaj writes it itself.
        h.app.tray.setTooltip("other");
        tray.Hintaj();
        EXPECT_EQ(h.ui.trayTooltip, std::string(c.name) + " [Unlocked]");
        EXPECT_EQ(tray.tooltip, h.ui.trayTooltip);
    }
}

TEST_F(LockToggleTest, HintajUsesLockModeNotTheBoxes) {
    h.start();
    // Only LockMode changes; the box for monitor 1 stays ticked from the start, so the two
    // disagree and the text shows which one was read.
    h.app.state.LockMode = 2;
    tray.Hintaj();
    EXPECT_EQ(h.ui.trayTooltip, "Monitor 2 [Unlocked]");
}

TEST_F(LockToggleTest, HintajLeavesTooltipForLockModeOutsideRange) {
    h.start();
    // Valid modes run from 0 to 3, so 4 and -1 sit just outside, and the extremes catch a range
    // check that overflows.
    for (int32_t mode : {4, -1, 999, INT32_MIN, INT32_MAX}) {
        for (bool locked : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "LockMode " << mode << " locked " << locked);
            tray.setTooltip("before");
            h.app.state.LockMode = mode;
            tray.LockKurzor = locked;
            tray.Hintaj();
            EXPECT_EQ(h.ui.trayTooltip, "before");
            EXPECT_EQ(tray.tooltip, "before");
        }
    }
}

TEST_F(LockToggleTest, SettingsReleasesAtOnceAndLeavesTheLockFlag) {
    h.writeSettings("[Xy]\nx1=100\ny1=100\nx2=500\ny2=400\n[General]\nGoGo=0\n[Config]\nautostart=1\n");
    h.start();
    h.tick();
    ASSERT_EQ(h.desktop.clip, (Rect{100, 100, 500, 400}));
    ASSERT_TRUE(h.ui.isVisible(WindowId::Trans));
    ASSERT_TRUE(h.app.state.OverlayActive);

    tray.Setcursorarea1Click();

    // No tick has run since the click, so the release has to come from the click itself.
    EXPECT_FALSE(h.desktop.clip.has_value());
    EXPECT_FALSE(h.app.state.EnforceLock);
    EXPECT_FALSE(h.app.state.OverlayActive);
    EXPECT_FALSE(h.ui.isVisible(WindowId::Trans));
    EXPECT_TRUE(h.ui.isVisible(WindowId::Main));
    EXPECT_TRUE(h.app.main.Timer1.enabled());
    EXPECT_FALSE(h.app.state.SettingsConfirmed);
    // The lock is suspended rather than switched off: the flag and the timer stay on while
    // EnforceLock is false, so holding can resume once the settings are confirmed.
    EXPECT_TRUE(tray.LockKurzor);
    EXPECT_TRUE(tray.Timer1.enabled());
}

TEST_F(LockToggleTest, UnlockButtonClickWithMarkTicked) {
    h.writeSettings(
        "[Xy]\nx1=100\ny1=100\nx2=500\ny2=400\n[General]\nGoGo=0\n"
        "[Config]\nautostart=1\nMark=1\nBlur=0\n");
    h.start();
    ASSERT_TRUE(tray.SelectArea);
    ASSERT_TRUE(h.ui.isVisible(WindowId::Trans));
    // Five pixels inside the area's top left corner at 100,100, which is near enough for the tick
    // to bring up the unlock button.
    h.desktop.pointer = {105, 105};
    h.tick();
    ASSERT_TRUE(h.ui.isVisible(WindowId::Close));

    h.app.close.SpeedButton1Click();

    EXPECT_FALSE(tray.LockKurzor);
    EXPECT_FALSE(tray.Timer1.enabled());
    EXPECT_FALSE(h.desktop.clip.has_value());
    EXPECT_FALSE(h.ui.isVisible(WindowId::Trans));
    EXPECT_FALSE(h.ui.isVisible(WindowId::Close));
    EXPECT_EQ(h.ui.trayTooltip, "User defined [Unlocked]");
    // A tick after the unlock must not bring the clip back; 1500,900 lies well outside the area,
    // which ends at 500,400, so a clip still in force would stop the pointer short.
    h.tick();
    h.desktop.movePointer(1500, 900);
    EXPECT_EQ(h.desktop.pointer, (Point{1500, 900}));
}

// What another Zorvane sends (--lock, --unlock, --toggle, --lock-monitor, --exit) acts as the
// menu item or the hotkey of the same name; --lock and --unlock leave a lock as it is asked.
TEST_F(LockToggleTest, CommandsFromAnotherZorvaneActAsTheMenuAndTheKey) {
    struct Step {
        RemoteVerb verb;
        bool locked;
        std::optional<Rect> clip;
    } steps[] = {
        {RemoteVerb::Lock, true, kPrimary},   {RemoteVerb::Lock, true, kPrimary},
        {RemoteVerb::Unlock, false, {}},      {RemoteVerb::Unlock, false, {}},
        {RemoteVerb::Toggle, true, kPrimary}, {RemoteVerb::Toggle, false, {}},
        {RemoteVerb::LockMonitor, true, kSecond},  // the monitor under the pointer
        {RemoteVerb::Unlock, false, {}},
        {RemoteVerb::Lock, true, kPrimary},   {RemoteVerb::Exit, false, {}},
    };
    h.start();
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++n);
        // Put back before every step, since a clip to the first monitor may have moved it. On the
        // second monitor it tells the verbs apart: Lock still holds the chosen first monitor,
        // LockMonitor the one under the pointer.
        h.desktop.pointer = {2000, 500};
        h.app.Obey(RemoteCommand{step.verb});
        h.tick();
        if (step.verb != RemoteVerb::Exit) {
            // A lock counts as on through either the flag or MonitorLock. After Exit only the
            // missing clip and the exit request are checked.
            EXPECT_EQ(tray.LockKurzor || tray.MonitorLock.has_value(), step.locked);
        }
        EXPECT_EQ(h.desktop.clip, step.clip);
    }
    EXPECT_TRUE(tray.exitRequested);
}

}  // namespace
}  // namespace zorvane::testing
