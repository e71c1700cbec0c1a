// The window lock catching up with a moved window as soon as the system reports the move: the
// watch that exists exactly while the lock holds the pointer in a window, the reports that
// re-apply the clip between ticks, and the timer that still follows where no report comes.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

constexpr WindowHandle kTarget = 0x2A0016;
constexpr WindowHandle kSibling = 0x2A0020;  // another window of the same program
const Rect kStart{200, 150, 1000, 750};

// The user picks `w` in the dialog, confirms the Windows application mode and locks.
void LockTo(Harness& h, WindowHandle w) {
    h.app.state.TargetWindow = w;
    h.app.main.Label1 = "C:\\Apps\\editor.exe";
    h.chooseMode(3);
    h.app.tray.LockKurzorClick();
    h.desktop.pointer = {600, 400};
    h.tick();
}

// Started and locked to the target at kStart.
void StartLocked(Harness& h) {
    h.start();
    h.desktop.windows[kTarget] = FakeWindow{kStart, true};
    LockTo(h, kTarget);
}

class WindowFollowTest : public ::testing::Test {
protected:
    Harness h;
    TrayForm& tray = h.app.tray;

    void SetUp() override {
        StartLocked(h);
        h.desktop.windows[kSibling] = FakeWindow{{1100, 100, 1250, 300}, true};
        ASSERT_EQ(h.desktop.clip, kStart);
    }
};

TEST_F(WindowFollowTest, ClipFollowsEachReportedMoveBeforeAnyTick) {
    EXPECT_EQ(h.watches, std::vector<WindowHandle>{kTarget});
    // Resized and moved onto a monitor left of the primary, then minimised.
    for (Rect moved : {Rect{-900, 100, -100, 700}, Rect{-32000, -32000, -31840, -31972}}) {
        h.moveWindow(kTarget, moved);
        EXPECT_EQ(h.desktop.clip, moved);
        EXPECT_TRUE(tray.LockKurzor);
    }
    // The pointer is held in the new place at once.
    h.moveWindow(kTarget, {400, 300, 700, 500});
    h.desktop.movePointer(1900, 1000);
    EXPECT_EQ(h.desktop.pointer, (Point{699, 499}));

    // The ticks go on as before and never install the watch again.
    for (int i = 0; i < 20; ++i) h.tick();
    EXPECT_EQ(h.desktop.clip, (Rect{400, 300, 700, 500}));
    EXPECT_TRUE(tray.Timer1.enabled());
    EXPECT_EQ(h.watches, std::vector<WindowHandle>{kTarget});
}

TEST_F(WindowFollowTest, MoveOfAnotherWindowOfTheProgramLeavesTheClip) {
    int calls = h.desktop.clipCalls;
    h.moveWindow(kSibling, {0, 0, 300, 300});
    EXPECT_EQ(h.desktop.clip, kStart);
    EXPECT_EQ(h.desktop.clipCalls, calls);
    EXPECT_EQ(tray.TargetEvents.watched(), kTarget);
}

TEST_F(WindowFollowTest, WithoutReportsTheNextTickFollows) {
    h.reportsMoves = false;
    h.moveWindow(kTarget, {400, 300, 1200, 900});
    EXPECT_EQ(h.desktop.clip, kStart);
    h.tick();
    EXPECT_EQ(h.desktop.clip, (Rect{400, 300, 1200, 900}));
}

TEST_F(WindowFollowTest, WatchFollowsTheLockAndTheTarget) {
    tray.LockKurzorClick();
    tray.LockKurzorClick();
    h.tick();
    EXPECT_EQ(h.watches, (std::vector<WindowHandle>{kTarget, 0, kTarget}));

    // Another window chosen: the open dialog ends the lock at the next tick.
    tray.Setcursorarea1Click();
    h.tick();
    EXPECT_EQ(h.watches.back(), 0u);
    h.app.state.TargetWindow = kSibling;
    h.app.main.XiButton4Click();
    tray.LockKurzorClick();
    h.tick();
    EXPECT_EQ(h.watches, (std::vector<WindowHandle>{kTarget, 0, kTarget, 0, kSibling}));
    h.moveWindow(kSibling, {10, 20, 310, 220});
    EXPECT_EQ(h.desktop.clip, (Rect{10, 20, 310, 220}));
    h.moveWindow(kTarget, {500, 500, 900, 900});
    EXPECT_EQ(h.desktop.clip, (Rect{10, 20, 310, 220}));
}

TEST(WindowFollow, WatchEndsWhenTheLockLeavesTheWindow) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> act;
    } cases[] = {
        {"unlocked from the menu", [](Harness& x) { x.app.tray.LockKurzorClick(); }},
        {"target closed", [](Harness& x) {
             x.desktop.windows.erase(kTarget);
             x.tick();
         }},
        {"target hidden", [](Harness& x) {
             x.desktop.windows[kTarget].visible = false;
             x.tick();
         }},
        {"Settings opened", [](Harness& x) {
             x.app.tray.Setcursorarea1Click();
             x.tick();
         }},
        {"Monitor 1 chosen before a tick", [](Harness& x) {
             x.chooseMode(1);
             x.tick();
         }},
        {"tray icon: select an area and lock", [](Harness& x) {
             x.grabWillReturn({100, 100, 600, 500});
             x.app.tray.ctiClick();
         }},
        {"exit", [](Harness& x) { x.app.tray.Close1Click(); }},
        {"unlock hotkey", [](Harness& x) { ASSERT_TRUE(x.hotkeys.press(0xC055)); }},  // Ctrl+Alt+U
        {"pin hotkey", [](Harness& x) { ASSERT_TRUE(x.hotkeys.press(0xC050)); }},     // Ctrl+Alt+P
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness x;
        x.writeHotkeys("[Options]\r\nHotKey4=Ctrl+Alt+U\r\nHotKey5=Ctrl+Alt+P\r\n");
        StartLocked(x);
        ASSERT_EQ(x.watches, std::vector<WindowHandle>{kTarget});
        c.act(x);
        EXPECT_EQ(x.watches, (std::vector<WindowHandle>{kTarget, 0}));
    }

    // Locks of the other modes never watch a window, even with one chosen earlier.
    Harness x;
    x.start();
    x.desktop.windows[kTarget] = FakeWindow{kStart, true};
    x.app.state.TargetWindow = kTarget;
    for (int mode : {0, 1}) {
        x.chooseMode(mode);
        x.app.tray.LockKurzorClick();
        x.tick();
        EXPECT_TRUE(x.app.tray.LockKurzor);
        x.app.tray.LockKurzorClick();
    }
    EXPECT_TRUE(x.watches.empty());
}

// A report can still arrive after the situation changed (reports queue up like any message):
// unless the lock holds the pointer in the target, it clips nothing, and the tick decides.
TEST(WindowFollow, ReportClipsNothingUnlessTheLockHoldsTheTarget) {
    const Rect moved{400, 300, 1200, 900};
    const Rect pin{300, 300, 301, 301};
    // Hotkey slot 5: the lock goes off and the pointer stays on one pixel.
    auto pinPointer = [](Harness& x) {
        x.app.tray.LockKurzor = false;
        x.app.state.PinActive = true;
        x.app.state.PinPoint = {300, 300};
        x.desktop.clipCursor({300, 300, 301, 301});
        x.app.tray.Timer1.setEnabled(true);
        x.tick();
    };
    struct Case {
        const char* name;
        std::function<void(Harness&)> before;
        std::optional<Rect> clipAfterReport;
        WindowHandle watchedAfterReport;
        std::optional<Rect> clipAfterTick;
        WindowHandle watchedAfterTick;
    } cases[] = {
        {"unlocked", [](Harness& x) { x.app.tray.LockKurzorClick(); }, std::nullopt, 0, std::nullopt, 0},
        // The dialog frees the pointer; its next tick switches the lock off.
        {"lock-area dialog open", [](Harness& x) { x.app.tray.Setcursorarea1Click(); }, std::nullopt,
         kTarget, std::nullopt, 0},
        // Monitor 1 confirmed before any tick: the lock is still on, in the other mode.
        {"other mode confirmed",
         [](Harness& x) {
             x.app.tray.Setcursorarea1Click();
             x.app.main.RBClick(1);
             x.app.main.XiButton4Click();
         },
         std::nullopt, 0, Rect{0, 0, 1280, 1024}, 0},
        {"pinned", pinPointer, pin, 0, pin, 0},
        // The menu's toggle locks again without ending the pin: the pin stays the clip.
        {"pinned, then locked from the menu",
         [&](Harness& x) {
             pinPointer(x);
             x.app.tray.LockKurzorClick();
             x.tick();
         },
         pin, kTarget, pin, kTarget},
        // Gone or hidden: the clip stays until the tick lets the pointer go.
        {"target hidden", [](Harness& x) { x.desktop.windows[kTarget].visible = false; }, kStart, kTarget,
         std::nullopt, 0},
        {"target closed", [](Harness& x) { x.desktop.windows.erase(kTarget); }, kStart, kTarget, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness x;
        StartLocked(x);
        ASSERT_EQ(x.desktop.clip, kStart);

        c.before(x);
        if (x.desktop.windows.count(kTarget)) x.desktop.windows[kTarget].rect = moved;
        x.app.tray.TargetMoved(kTarget);
        EXPECT_EQ(x.desktop.clip, c.clipAfterReport);
        EXPECT_EQ(x.app.tray.TargetEvents.watched(), c.watchedAfterReport);
        x.tick();
        EXPECT_EQ(x.desktop.clip, c.clipAfterTick);
        EXPECT_EQ(x.app.tray.TargetEvents.watched(), c.watchedAfterTick);
    }
}

}  // namespace
}  // namespace zorvane::testing
