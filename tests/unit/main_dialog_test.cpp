// The lock-area dialog: its creation from the Settings file, apply against the close box,
// the 16-bit start-up area, the Selection line and activation.
#include <gtest/gtest.h>

#include <climits>

#include "fakes.h"

namespace zorvane::testing {
namespace {

using Boxes = std::array<bool, 4>;
// The fixture below never sets monitorList and still asserts this rectangle as Monitor 1's area,
// so it has to equal the fake desktop's default screen. Change both together.
const Rect kSmallPrimary{0, 0, 1280, 1024};
const Rect kSmallSecond{1280, 0, 2560, 1024};

// Start-up reads GoGo, repairs it and writes it back. Text that is no number, or 2 with a single
// monitor, becomes 1, in the file too. 999 and -1 have no box, yet they stay in the file and in
// LockMode. Autostart then keeps AutoRun on but does not lock, because no box is ticked. Only
// autostart=1 counts as on; 2 does not.
TEST(MainDialogCreate, ModeUnlockAndAutostartFromSettings) {
    struct Case {
        const char* name;
        int monitors;
        const char* settings;
        Boxes rb;
        bool rb4, locked, autoRun;
        // What the file must hold after start-up, not what was read: Unlock=5 comes back as 1, and
        // keys the file lacked are written with their defaults.
        std::optional<int32_t> gogo, unlock;
        int32_t lockMode;
    } cases[] = {
        {"no file", 1, "", {false, true, false, false}, true, false, false, 1, 1, 1},
        {"GoGo=0", 1, "[General]\nGoGo=0\n", {true, false, false, false}, true, false, false, 0, 1, 0},
        {"GoGo=2 with one monitor", 1, "[General]\nGoGo=2\n", {false, true, false, false}, true, false, false, 1, 1, 1},
        {"GoGo=2 with two monitors", 2, "[General]\nGoGo=2\n", {false, false, true, false}, true, false, false, 2, 1, 2},
        {"GoGo=0x1", 1, "[General]\nGoGo=0x1\n", {false, true, false, false}, true, false, false, 1, 1, 1},
        {"GoGo not a number", 1, "[General]\nGoGo=two\n", {false, true, false, false}, true, false, false, 1, 1, 1},
        {"GoGo=999 with autostart", 1, "[General]\nGoGo=999\n[Config]\nautostart=1\n", {}, true, false, true, 999, 1, 999},
        {"GoGo=-1 with autostart", 1, "[General]\nGoGo=-1\n[Config]\nautostart=1\n", {}, true, false, true, -1, 1, -1},
        {"Unlock=5", 1, "[General]\nUnlock=5\n", {false, true, false, false}, true, false, false, 1, 1, 1},
        {"Unlock=0", 1, "[General]\nUnlock=0\n", {false, true, false, false}, false, false, false, 1, 0, 1},
        {"Monitor 1 with autostart", 1, "[Config]\nautostart=1\n", {false, true, false, false}, true, true, true, 1, 1, 1},
        {"autostart=2", 1, "[Config]\nautostart=2\n", {false, true, false, false}, true, false, false, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // The monitors must be in place before start(), since the number of them decides whether
        // GoGo=2 is kept or falls back to 1.
        h.desktop.monitorList = c.monitors == 2 ? std::vector<Rect>{kSmallPrimary, kSmallSecond} : std::vector<Rect>{kSmallPrimary};
        // An empty text writes nothing, so the "no file" case really starts without a Settings
        // file.
        if (*c.settings) h.writeSettings(c.settings);
        h.start();
        EXPECT_EQ(h.app.main.RB, c.rb);
        EXPECT_EQ(h.app.main.rb4, c.rb4);
        EXPECT_EQ(h.app.tray.LockKurzor, c.locked);
        EXPECT_EQ(h.app.tray.Timer1.enabled(), c.locked);
        EXPECT_EQ(h.app.tray.AutoRun, c.autoRun);
        EXPECT_EQ(h.stored("General", "GoGo"), c.gogo);
        EXPECT_EQ(h.stored("General", "Unlock"), c.unlock);
        EXPECT_EQ(h.app.state.LockMode, c.lockMode);
        EXPECT_TRUE(h.app.state.SettingsConfirmed);
        EXPECT_TRUE(h.app.state.EnforceLock);
        EXPECT_FALSE(h.ui.isVisible(WindowId::Main));
        EXPECT_FALSE(h.app.main.Timer1.enabled());
    }
}

TEST(MainDialogCreate, StoredWindowsModeKeepsTheFirstTooltip) {
    // LockMode 999 names no mode, so only the dialog's first refresh (LockMode still 1) shows.
    Harness h;
    h.writeSettings("[General]\nGoGo=999\n");
    h.start();
    EXPECT_EQ(h.ui.trayTooltip, "Monitor 1 [Unlocked]");
}

// Follows the Windows application mode through exit and restart. Box 3 goes to the file as 999, a
// value no box answers to on reading, so the next run has autostart on but nothing ticked and
// nothing to lock.
TEST(MainDialogCreate, WindowsApplicationModeStoredAs999ComesBackWithNoBoxAndNoLock) {
    Harness first;
    first.start();
    // What a pick in the picker leaves behind.
    first.app.state.TargetWindow = 0x2A0016;
    first.app.main.Label1 = "C:\\Apps\\editor.exe";
    first.chooseMode(3);
    first.app.tray.AutoRunClick();
    first.app.tray.Close1Click();
    ASSERT_TRUE(first.app.tray.exitRequested);
    EXPECT_EQ(first.stored("General", "GoGo"), 999);
    EXPECT_EQ(first.stored("Config", "autostart"), 1);
    EXPECT_EQ(first.stored("Config", "start"), 0);

    Harness next;
    // The second harness starts from the first one's file text alone; the chosen window and its
    // path are not carried over.
    next.writeSettings(first.readSettings());
    next.start();
    EXPECT_EQ(next.app.main.RB, (Boxes{}));
    EXPECT_FALSE(next.app.main.CurrentMode().has_value());
    EXPECT_EQ(next.app.state.LockMode, 999);
    EXPECT_TRUE(next.app.tray.AutoRun);
    EXPECT_FALSE(next.app.tray.LockKurzor);
    EXPECT_FALSE(next.app.tray.Timer1.enabled());
    EXPECT_FALSE(next.app.main.WindowOptionsVisible());
    // The close that ends start-up has no box to write: the stored mode stays.
    EXPECT_EQ(next.stored("General", "GoGo"), 999);
}

// Blur is on and Mark is off unless the file says otherwise, which is why both the Mark case and
// the "neither style" case have to write Blur=0.
TEST(MainDialogCreate, AutostartInUserDefinedLocksBeforeTheOverlayExists) {
    struct Case {
        const char* name;
        const char* styles;
        bool overlayShown;
        OverlayDrawing::Style style;
    } cases[] = {
        {"Blur", "", true, OverlayDrawing::Style::Blur},
        {"Mark", "Mark=1\nBlur=0\n", true, OverlayDrawing::Style::Mark},
        {"neither style", "Blur=0\n", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // The style lines are appended last so that they fall under [Config], the section open at
        // that point. Another section added after it would take them over.
        h.writeSettings(std::string("[Xy]\nx1=100\ny1=100\nx2=500\ny2=400\n[General]\nGoGo=0\n[Config]\nautostart=1\n") +
                        c.styles);
        h.start();
        EXPECT_TRUE(h.app.tray.LockKurzor);
        EXPECT_TRUE(h.app.tray.Timer1.enabled());
        EXPECT_TRUE(h.app.tray.AutoRun);
        // The text is compared letter by letter: "[locked]" is in lower case here, while a lock
        // switched on from the tray later in this file shows "[Locked]".
        EXPECT_EQ(h.ui.trayTooltip, "User defined [locked]");
        // The toggle's redraw found no overlay yet; the overlay drew itself when created.
        EXPECT_EQ(h.app.state.DiagCode, kDiagOverlayAfterLock);
        EXPECT_EQ(h.ui.isVisible(WindowId::Trans), c.overlayShown);
        // This has to be an ASSERT: the lines below dereference the optional.
        ASSERT_EQ(h.app.trans.drawing.has_value(), c.overlayShown);
        if (c.overlayShown) {
            EXPECT_EQ(h.app.trans.drawing->style, c.style);
            // The frame lies just outside the area 100, 100, 500, 400: two pixels out at the left
            // and top (100 - 2 = 98), one at the right and bottom (500 + 1 = 501, 400 + 1 = 401).
            EXPECT_EQ(h.app.trans.drawing->frame, (Rect{98, 98, 501, 401}));
        }
        // Locking alone confines nothing. The clip is set by the tray's tick, so it appears only
        // after the tick below.
        EXPECT_FALSE(h.desktop.clip.has_value());
        h.desktop.pointer = {300, 300};
        h.tick();
        EXPECT_EQ(h.desktop.clip, (Rect{100, 100, 500, 400}));
        EXPECT_TRUE(h.app.tray.LockKurzor);
    }
}

// The file holds a user area (10, 20, 300, 400) that differs from Monitor 1's, while GoGo=1 puts
// Monitor 1 in force. A test can therefore tell from LockArea which of the two was applied.
class MainDialogTest : public ::testing::Test {
protected:
    Harness h;
    // Bound to a member of h, so it must stay declared after h: members are initialised in the
    // order of their declaration.
    MainForm& dlg = h.app.main;

    void SetUp() override {
        h.writeSettings("[Xy]\nx1=10\ny1=20\nx2=300\ny2=400\n[General]\nGoGo=1\n");
        h.start();
        ASSERT_EQ(h.app.state.LockArea, kSmallPrimary);
    }
};

// A click on a mode box only withdraws the confirmation. XiButton4Click then carries the ticked
// box into LockMode, LockArea and GoGo, confirms and hides the dialog.
TEST_F(MainDialogTest, ApplyConfirmsModeAndArea) {
    h.app.tray.Setcursorarea1Click();
    dlg.RBClick(0);
    EXPECT_FALSE(h.app.state.SettingsConfirmed);
    dlg.XiButton4Click();
    EXPECT_TRUE(h.app.state.SettingsConfirmed);
    EXPECT_EQ(h.app.state.LockMode, 0);
    EXPECT_EQ(h.app.state.LockArea, (Rect{10, 20, 300, 400}));
    EXPECT_EQ(h.stored("General", "GoGo"), 0);
    EXPECT_FALSE(h.ui.isVisible(WindowId::Main));

    // A confirmed mode stays locked through the ticks.
    h.app.tray.LockKurzorClick();
    h.desktop.pointer = {100, 100};
    h.tick();
    h.tick();
    EXPECT_TRUE(h.app.tray.LockKurzor);
    EXPECT_EQ(h.desktop.clip, (Rect{10, 20, 300, 400}));
}

// After the close box the file and the running program disagree: GoGo is 0, from the ticked box,
// while LockMode and LockArea are still Monitor 1's. The boxes keep their ticks and the
// confirmation stays withdrawn, which is what makes the next lock fail.
TEST_F(MainDialogTest, CloseBoxKeepsModeAndAreaButWritesBoxes) {
    h.app.tray.Setcursorarea1Click();
    dlg.RBClick(0);
    dlg.rb4 = false;
    dlg.CloseBox();
    EXPECT_FALSE(h.ui.isVisible(WindowId::Main));
    EXPECT_FALSE(h.app.state.SettingsConfirmed);
    EXPECT_EQ(h.app.state.LockMode, 1);
    EXPECT_EQ(h.app.state.LockArea, kSmallPrimary);
    EXPECT_EQ(dlg.RB, (Boxes{true, false, false, false}));
    EXPECT_EQ(h.stored("General", "GoGo"), 0);
    EXPECT_EQ(h.stored("General", "Unlock"), 0);
    EXPECT_TRUE(h.app.state.EnforceLock);
    EXPECT_FALSE(dlg.Timer1.enabled());

    // Unconfirmed: a lock goes off at the next tick and the dialog comes back.
    h.app.tray.LockKurzorClick();
    // The locked text names the ticked box (0, User defined). The unlocked text after the tick
    // says Monitor 1 again, in line with LockMode, which is still 1.
    EXPECT_EQ(h.ui.trayTooltip, "User defined [Locked]");
    h.tick();
    EXPECT_FALSE(h.app.tray.LockKurzor);
    EXPECT_FALSE(h.app.tray.Timer1.enabled());
    EXPECT_TRUE(h.ui.isVisible(WindowId::Main));
    EXPECT_EQ(h.ui.trayTooltip, "Monitor 1 [Unlocked]");
    EXPECT_FALSE(h.desktop.clip.has_value());
}

TEST_F(MainDialogTest, ModeClickLeavesExactlyOneBox) {
    h.app.tray.Setcursorarea1Click();
    // Some boxes come twice in a row, because clicking a ticked box must leave it ticked and not
    // toggle it.
    for (int box : {1, 1, 0, 2, 3, 3, 1}) {
        SCOPED_TRACE(box);
        dlg.RBClick(box);
        Boxes expected{};
        expected[static_cast<std::size_t>(box)] = true;
        EXPECT_EQ(dlg.RB, expected);
        EXPECT_FALSE(h.app.state.SettingsConfirmed);
        EXPECT_EQ(h.app.state.LockMode, 1);
        EXPECT_EQ(h.app.state.LockArea, kSmallPrimary);
    }
}

// "Only while it is in front" and "Without title bar and borders" act only in the Windows
// application mode: the dialog shows them only while that box is ticked, and hiding them is not
// unticking them.
TEST_F(MainDialogTest, WindowOptionsShowOnlyWhileWindowsApplicationIsTicked) {
    h.app.tray.Setcursorarea1Click();
    EXPECT_FALSE(dlg.WindowOptionsVisible());  // Monitor 1, from the file
    // A window chosen earlier: ticking the mode opens no picker.
    h.app.state.TargetWindow = 0x2A0016;
    dlg.Label1 = "C:\\Apps\\editor.exe";
    dlg.RBClick(3);
    EXPECT_TRUE(dlg.WindowOptionsVisible());
    // Both are set straight on the dialog, so every later step can show that a mode click changes
    // only whether they are visible, never their values.
    dlg.FrontOnly = dlg.Inner = true;  // both boxes clicked
    struct Step {
        int box;
        bool visible;
    } steps[] = {{0, false}, {3, true}, {1, false}, {1, false}, {2, false}, {3, true}, {3, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.box);
        dlg.RBClick(step.box);
        EXPECT_EQ(dlg.WindowOptionsVisible(), step.visible);
        EXPECT_TRUE(dlg.FrontOnly);
        EXPECT_TRUE(dlg.Inner);
    }
    // A grab from the tray ticks "User defined " while the dialog is open: gone with it.
    h.grabWillReturn({40, 50, 440, 350});
    h.app.tray.SelectareaLock1Click();
    ASSERT_TRUE(dlg.RB[0]);
    EXPECT_FALSE(dlg.WindowOptionsVisible());
    EXPECT_TRUE(dlg.FrontOnly);
    EXPECT_TRUE(dlg.Inner);
}

// A grab is used up by one User defined apply. Applying Monitor 1 in between leaves it pending,
// the first chooseMode(0) takes 500, 500, 900, 900, and the second finds nothing pending and falls
// back to the area read at start-up, 10, 20, 300, 400.
TEST_F(MainDialogTest, UserDefinedApplyTakesPendingGrabOnceThenStartupArea) {
    // A grab from the tray while Monitor 1 is chosen afterwards: the grab stays pending.
    h.grabWillReturn({500, 500, 900, 900});
    h.app.tray.SelectareaLock1Click();
    ASSERT_TRUE(h.app.tray.LockKurzor);
    // The grab switched the lock on by itself, so this toggle switches it off before the modes are
    // changed.
    h.app.tray.LockKurzorClick();
    h.chooseMode(1);
    EXPECT_EQ(h.app.state.LockArea, kSmallPrimary);

    h.chooseMode(0);
    EXPECT_EQ(h.app.state.LockArea, (Rect{500, 500, 900, 900}));
    h.chooseMode(0);
    EXPECT_EQ(h.app.state.LockArea, (Rect{10, 20, 300, 400}));
    // The Selection line shows the file, which holds the grab.
    EXPECT_EQ(dlg.Label6, "Selection: 500, 500 ;  400 x 400");
}

// Activation measures all monitors: widths are added up and the greatest height is kept. In the
// last case that gives 1920 + 1280 = 3200 and 1548 - (-500) = 2048, so negative origins must be
// subtracted, not ignored.
TEST_F(MainDialogTest, ActivationShowsMonitorBoxesAndReleasesClip) {
    struct Case {
        std::vector<Rect> monitors;
        bool rb1, rb2;
        int32_t widthSum, tallest;
    } cases[] = {
        {{kSmallPrimary}, true, false, 1280, 1024},
        {{{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}}, true, true, 3200, 1080},
        {{{0, 0, 1920, 1080}, {-1280, -500, 0, 1548}}, true, true, 3200, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.monitors.size());
        h.desktop.monitorList = c.monitors;
        // Gives activation a clip to release; without it the check that none is left would prove
        // nothing.
        h.app.clip.apply(Rect{0, 0, 50, 50});
        dlg.RB = {false, false, true, false};
        h.app.tray.Setcursorarea1Click();
        EXPECT_EQ(dlg.rb1Visible, c.rb1);
        EXPECT_EQ(dlg.rb2Visible, c.rb2);
        // Hiding the second monitor's box does not untick it, so with one monitor the ticked mode
        // may be one the user cannot see.
        EXPECT_TRUE(dlg.RB[2]);
        EXPECT_EQ(h.app.state.MonitorWidthSum, c.widthSum);
        EXPECT_EQ(h.app.state.TallestMonitorHeight, c.tallest);
        EXPECT_FALSE(h.desktop.clip.has_value());
        EXPECT_TRUE(dlg.Timer1.enabled());
        dlg.CloseBox();
    }
}

// "Set area" writes the file and the Selection line at once, but LockArea waits: closing the
// dialog keeps Monitor 1's area, and only a User defined apply takes the grab over.
TEST_F(MainDialogTest, SetAreaStoresAtOnceAndAppliesAtTheNextUserDefinedOk) {
    h.app.tray.Setcursorarea1Click();
    h.grabWillReturn({40, 50, 440, 350});
    dlg.XiButton6Click();
    EXPECT_EQ(h.stored("Xy", "x1"), 40);
    EXPECT_EQ(h.stored("Xy", "x2"), 440);
    EXPECT_EQ(h.stored("Xy", "y1"), 50);
    EXPECT_EQ(h.stored("Xy", "y2"), 350);
    EXPECT_EQ(h.stored("Config", "start"), 1);
    EXPECT_EQ(dlg.Label6, "Selection: 40, 50 ;  400 x 300");
    EXPECT_TRUE(dlg.RB[1]);  // "Set area" does not choose User defined

    dlg.CloseBox();
    EXPECT_EQ(h.app.state.LockArea, kSmallPrimary);
    h.chooseMode(0);
    EXPECT_EQ(h.app.state.LockArea, (Rect{40, 50, 440, 350}));
}

// The whole file is compared as text, so a cancelled grab may not write even an unchanged value. A
// later User defined apply then uses the start-up area.
TEST_F(MainDialogTest, SetAreaCancelledStoresNothing) {
    h.app.tray.Setcursorarea1Click();
    const std::string file = h.readSettings();
    h.ui.onModal = [](WindowId) { return kModalCancel; };
    dlg.XiButton6Click();
    EXPECT_EQ(h.readSettings(), file);
    EXPECT_FALSE(h.app.state.GrabPending);
    EXPECT_EQ(dlg.Label6, "Selection: 10, 20 ;  290 x 380");
    dlg.RBClick(0);
    dlg.XiButton4Click();
    EXPECT_EQ(h.app.state.LockArea, (Rect{10, 20, 300, 400}));
}

TEST_F(MainDialogTest, SetAreaMovesDialogAsideAndCapturesTheActivationWidth) {
    h.desktop.monitorList = {{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}};
    h.app.tray.Setcursorarea1Click();
    h.ui.moveTo(WindowId::Main, {300, 200});
    // Separates the two sources of the capture size. The width is the sum from activation, 1280 +
    // 1920 = 3200, although only 1280 remain; the height is 1024, not the 1080 that was tallest at
    // activation.
    h.desktop.monitorList = {kSmallPrimary};  // changed after the activation
    std::optional<Point> placeDuringGrab;
    LockState atGrab;
    h.ui.onModal = [&](WindowId) {
        // Place and state are copied inside the modal call, because the dialog is back at 300, 200
        // by the time XiButton6Click returns.
        placeDuringGrab = h.ui.position(WindowId::Main);
        atGrab = h.app.state;
        return kModalCancel;
    };
    dlg.XiButton6Click();
    EXPECT_EQ(placeDuringGrab, (Point{300, -1500}));
    EXPECT_EQ(h.ui.position(WindowId::Main), (Point{300, 200}));
    EXPECT_EQ(atGrab.GrabCapture.width, 3200);
    EXPECT_EQ(atGrab.GrabCapture.height, 1024);
}

TEST(MainDialogSetArea, StartFollowsTheMonitorBoxes) {
    struct Case {
        int box;
        int32_t start;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Harness h;
        h.desktop.monitorList = {kSmallPrimary, kSmallSecond};
        h.start();
        h.app.tray.Setcursorarea1Click();
        h.app.main.RBClick(c.box);
        h.grabWillReturn({1, 2, 300, 400});
        h.app.main.XiButton6Click();
        EXPECT_EQ(h.stored("Config", "start"), c.start);
    }
}

// Each edge is cut to a signed 16-bit number on its own: 70000 - 65536 = 4464, 32800 - 65536 =
// -32736, and -32769 + 65536 = 32767. An edge can wrap alone, leaving right below left, as with
// 65535, which becomes -1. Keys not given take the monitor's edges, 1280 and 1024.
TEST(MainDialogArea, StartupAreaIsNarrowedTo16Bits) {
    struct Case {
        const char* xy;
        int16_t left, top, right, bottom;
        const char* label;  // from the file's full values
    } cases[] = {
        {"x2=70000\n", 0, 0, 4464, 1024, "Selection: 0, 0 ;  70000 x 1024"},
        {"x2=65535\n", 0, 0, -1, 1024, "Selection: 0, 0 ;  65535 x 1024"},
        {"x1=32768\nx2=32800\n", -32768, 0, -32736, 1024, "Selection: 32768, 0 ;  32 x 1024"},
        {"y1=-32769\ny2=100\n", 0, 32767, 1280, 100, "Selection: 0, -32769 ;  1280 x 32869"},
        {"y2=0x10000\n", 0, 0, 1280, 0, "Selection: 0, 0 ;  1280 x 65536"},
        {"x1=-1280\nx2=-10\n", -1280, 0, -10, 1024, "Selection: -1280, 0 ;  1270 x 1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xy);
        Harness h;
        h.writeSettings(std::string("[General]\nGoGo=0\n[Xy]\n") + c.xy);
        // GoGo=0 is needed so that start-up puts this area into LockArea as well.
        h.start();
        const auto& a = h.app.main.StartupArea;
        EXPECT_EQ(a.left, c.left);
        EXPECT_EQ(a.top, c.top);
        EXPECT_EQ(a.right, c.right);
        EXPECT_EQ(a.bottom, c.bottom);
        EXPECT_EQ(h.app.state.LockArea, (Rect{c.left, c.top, c.right, c.bottom}));
        EXPECT_EQ(h.app.state.GrabRect, (GrabRectangle{c.left, c.top, c.right, c.bottom}));
        // The line subtracts the uncut values, for instance 100 - (-32769) = 32869, so it may
        // differ from the area in force.
        EXPECT_EQ(h.app.main.Label6, c.label);
    }
}

// The size is the second corner minus the first, with its sign kept and no swapping of corners:
// 100 - 500 = -400. Both 0x10 and $20 are read as hexadecimal, 16 and 32; empty or unreadable
// values fall back to the monitor's edges.
TEST(MainDialogArea, SelectionLineFormat) {
    struct Case {
        const char* xy;
        const char* label;
    } cases[] = {
        {"", "Selection: 0, 0 ;  1280 x 1024"},
        {"x1=100\ny1=50\nx2=600\ny2=450\n", "Selection: 100, 50 ;  500 x 400"},
        {"x1=500\ny1=-20\nx2=100\ny2=300\n", "Selection: 500, -20 ;  -400 x 320"},
        {"x1=10\ny1=400\nx2=20\ny2=100\n", "Selection: 10, 400 ;  10 x -300"},
        {"x1=0x10\ny1=$20\n", "Selection: 16, 32 ;  1264 x 992"},
        {"x1=abc\ny1=\n", "Selection: 0, 0 ;  1280 x 1024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xy);
        Harness h;
        h.writeSettings(std::string("[Xy]\n") + c.xy);
        h.start();
        EXPECT_EQ(h.app.main.Label6, c.label);
    }
}

TEST_F(MainDialogTest, SelectionLineIsReadAgainAtActivation) {
    // Changes the file behind the dialog's back. The line then shows 5 - 10 = -5, which it could
    // not do from values kept since start-up.
    IniFile(h.fs, h.app.state.SettingsDir + kSettingsFileName).WriteInteger("Xy", "x2", 5);
    h.app.tray.Setcursorarea1Click();
    EXPECT_EQ(dlg.Label6, "Selection: 10, 20 ;  -5 x 380");
}

}  // namespace
}  // namespace zorvane::testing
