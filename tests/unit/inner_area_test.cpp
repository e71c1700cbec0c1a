// "Without title bar and borders": the Windows application lock that holds the window's client
// area instead of its frame, wherever the frame would be followed; stored as [App] Inner.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

const char* const kGameExe = "C:\\Games\\Quarry\\quarry.exe";
constexpr WindowHandle kGame = 0x4A0;
constexpr WindowHandle kOther = 0x4B0;  // another program
constexpr WindowHandle kNext = 0x4C0;   // the game's next window, opened later
const Rect kGameFrame{200, 150, 1000, 750};

struct Rig {
    Harness h;
    TrayForm& tray = h.app.tray;

    explicit Rig(bool inner, bool frontOnly = false) {
        h.desktop.monitorList = {kPrimary};
        AddWindow(kGame, 100, kGameExe, kGameFrame);
        AddWindow(kOther, 200, "C:\\Web\\browser.exe", {0, 0, 1920, 1040});
        h.start();
        // Chosen in "Settings", the boxes set, OK, then locked from the menu with the game in front.
        tray.Setcursorarea1Click();
        h.app.state.TargetWindow = kGame;
        h.app.main.Label1 = kGameExe;
        h.app.main.RBClick(3);
        h.app.main.FrontOnly = frontOnly;
        h.app.main.Inner = inner;
        h.app.main.XiButton4Click();
        tray.LockKurzorClick();
        h.windows.foreground = kGame;
        h.desktop.pointer = {600, 400};
        h.tick();
    }
    FakeTopWindow& AddWindow(WindowHandle w, uint32_t pid, std::string exe, Rect r) {
        FakeTopWindow& win = h.windows.add(w, "window " + std::to_string(w));
        win.pid = pid;
        win.exePath = std::move(exe);
        win.rect = r;
        return win;
    }
};

TEST(InnerArea, TheTickHoldsTheClientAreaAsTheWindowChanges) {
    struct Case {
        const char* name;
        bool inner, frontOnly;
        std::function<void(Rig&)> act;
        std::optional<Rect> clip;
        bool locked;
    } cases[] = {
        {"frame", false, false, [](Rig&) {}, kGameFrame, true},
        {"client area", true, false, [](Rig&) {}, ClientOf(kGameFrame), true},
        {"moved", true, false, [](Rig& r) { r.h.windows.window(kGame).rect = {40, 30, 840, 630}; },
         ClientOf({40, 30, 840, 630}), true},
        {"resized", true, false, [](Rig& r) { r.h.windows.window(kGame).rect = {200, 150, 1400, 1000}; },
         ClientOf({200, 150, 1400, 1000}), true},
        // No client area to hold: as when the window is gone, the lock goes off.
        {"minimised", true, false, [](Rig& r) { r.h.windows.window(kGame).show = ShowState::Minimized; },
         std::nullopt, false},
        {"client area shrunk to nothing", true, false,
         [](Rig& r) { r.h.windows.window(kGame).rect = {200, 150, 216, 189}; }, std::nullopt, false},
        // Rolled up to its title bar: a client area with width but no height is not held as a line.
        {"client area shrunk to its title bar", true, false,
         [](Rig& r) { r.h.windows.window(kGame).rect = {200, 150, 1000, 189}; }, std::nullopt, false},
        // Held by its frame, a minimised window is followed as before.
        {"minimised, frame", false, false, [](Rig& r) { r.h.windows.window(kGame).show = ShowState::Minimized; },
         kGameFrame, true},
        {"client area, in front only, another program in front", true, true,
         [](Rig& r) { r.h.windows.foreground = kOther; }, std::nullopt, true},
        {"client area, in front only, back in front", true, true,
         [](Rig& r) {
             r.h.windows.foreground = kOther;
             r.h.tick();
             r.h.windows.foreground = kGame;
         },
         ClientOf(kGameFrame), true},
        // Minimised while only held in front: the lock waits for the game's next window.
        {"client area, in front only, minimised, then a new window of the game", true, true,
         [](Rig& r) {
             r.h.windows.window(kGame).show = ShowState::Minimized;
             r.h.tick();
             r.AddWindow(kNext, 300, kGameExe, {100, 100, 900, 700});
             r.h.windows.foreground = kNext;
         },
         ClientOf({100, 100, 900, 700}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(c.inner, c.frontOnly);
        c.act(r);
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, c.clip);
        EXPECT_EQ(r.tray.LockKurzor, c.locked);
        if (!c.locked) {
            EXPECT_EQ(r.h.ui.trayTooltip, "No selection [Unlocked]");
        }
    }
}

TEST(InnerArea, ReportedMovesAndTheUnlockButtonFollowTheClientArea) {
    Rig r(true);
    const Rect moved{400, 300, 1200, 900};
    r.h.moveWindow(kGame, moved);
    EXPECT_EQ(r.h.desktop.clip, ClientOf(moved));  // at once, before any tick
    Rect client = ClientOf(moved);
    r.h.desktop.movePointer(client.left + 3, client.top + 3);
    r.h.tick();
    ASSERT_TRUE(r.h.ui.isVisible(WindowId::Close));
    EXPECT_EQ(r.h.ui.positions[WindowId::Close], (Point{client.left - 1, client.top - 1}));
}

TEST(InnerArea, StoredOnlyOnceTickedAndReadAtStartUp) {
    {
        Rig r(false);
        EXPECT_EQ(r.h.readSettings().find("Inner"), std::string::npos);
    }
    Rig r(true, true);
    EXPECT_EQ(r.h.stored("App", "Inner"), 1);
    // The next start comes back armed for the game and holds the client area of the window of it
    // that comes to the front.
    std::string file = r.h.readSettings();
    Harness next;
    next.desktop.monitorList = {kPrimary};
    next.writeSettings(file + "[Config]\nautostart=1\n");
    next.start();
    EXPECT_TRUE(next.app.main.Inner);
    FakeTopWindow& win = next.windows.add(kNext, "quarry");
    win.exePath = kGameExe;
    win.rect = {10, 20, 810, 620};
    next.windows.foreground = kNext;
    next.tick();
    EXPECT_EQ(next.desktop.clip, ClientOf({10, 20, 810, 620}));

    // Unticked again: stored as 0, and the lock, still on, holds the frame.
    r.tray.Setcursorarea1Click();
    r.h.app.main.Inner = false;
    r.h.app.main.XiButton4Click();
    EXPECT_EQ(r.h.stored("App", "Inner"), 0);
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, kGameFrame);
}

}  // namespace
}  // namespace zorvane::testing
