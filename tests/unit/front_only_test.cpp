// "Only while it is in front": the Windows application lock that lets the pointer go while
// another program is in front, takes it again when the target's program comes back, waits for
// the program when its window closes, and comes back armed at start-up.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

const char* const kRacerExe = "C:\\Games\\Racer\\racer.exe";
constexpr WindowHandle kTarget = 0x3A0;   // the chosen window
constexpr WindowHandle kOptions = 0x3B0;  // another window of the target's process
constexpr WindowHandle kBrowser = 0x3C0;  // another program
constexpr WindowHandle kTwin = 0x3D0;     // racer.exe, but from another folder
constexpr WindowHandle kCopy = 0x3E0;     // a second process of the same racer.exe
constexpr WindowHandle kNew = 0x3F0;      // a window opened later
const Rect kTargetRect{200, 150, 1000, 750};
const Rect kOptionsRect{300, 300, 600, 500};
const Rect kNewRect{50, 60, 850, 660};
const std::string kLocked = "Windows application [Locked]";

FakeTopWindow& AddWindow(Harness& h, WindowHandle w, uint32_t pid, std::string exe, Rect r) {
    FakeTopWindow& win = h.windows.add(w, "window " + std::to_string(w));
    win.pid = pid;
    win.exePath = std::move(exe);
    win.rect = r;
    return win;
}

void AddDesktop(Harness& h) {
    h.desktop.monitorList = {kPrimary};
    AddWindow(h, kTarget, 100, kRacerExe, kTargetRect);
    AddWindow(h, kOptions, 100, kRacerExe, kOptionsRect);
    AddWindow(h, kBrowser, 200, "C:\\Web\\browser.exe", {0, 0, 1920, 1040});
    AddWindow(h, kTwin, 300, "D:\\Old\\racer.exe", {100, 100, 500, 400});
    AddWindow(h, kCopy, 400, kRacerExe, {900, 500, 1500, 900});
}

// The user picks the target in "Settings", sets the option as asked, presses OK and locks
// from the menu; the target is in front.
void LockTo(Harness& h, WindowHandle target, bool frontOnly) {
    h.app.tray.Setcursorarea1Click();
    h.app.state.TargetWindow = target;  // what the picker leaves behind
    h.app.main.Label1 = h.windows.window(target).exePath;
    h.app.main.RBClick(3);
    h.app.main.FrontOnly = frontOnly;
    h.app.main.XiButton4Click();
    h.app.tray.LockKurzorClick();
    h.windows.foreground = target;
    h.desktop.pointer = {600, 400};
    h.tick();
}

// The pointer goes wherever the user moves it.
bool PointerFree(Harness& h) {
    h.desktop.movePointer(1900, 1050);
    bool free = h.desktop.pointer == Point{1900, 1050};
    h.desktop.movePointer(600, 400);
    return free;
}

class FrontOnlyTest : public ::testing::Test {
protected:
    Harness h;
    TrayForm& tray = h.app.tray;

    void SetUp() override {
        AddDesktop(h);
        h.start();
        LockTo(h, kTarget, true);
        ASSERT_EQ(h.desktop.clip, kTargetRect);
    }
    // The lock is on throughout, whatever the clip does.
    void expectStillLocked() {
        EXPECT_TRUE(tray.LockKurzor);
        EXPECT_TRUE(tray.Timer1.enabled());
        EXPECT_EQ(h.ui.trayTooltip, kLocked);
        EXPECT_TRUE(h.app.main.RB[3]);
        EXPECT_EQ(h.app.main.Label1, kRacerExe);
    }
};

TEST(FrontOnlyTick, WhatIsInFrontDecidesTheClip) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> act;
        std::optional<Rect> clip;
        WindowHandle target;
    } cases[] = {
        {"target in front", [](Harness& x) { x.windows.foreground = kTarget; }, kTargetRect, kTarget},
        {"another program in front", [](Harness& x) { x.windows.foreground = kBrowser; }, std::nullopt, kTarget},
        {"another window of the target's process in front: the target's frame",
         [](Harness& x) { x.windows.foreground = kOptions; }, kTargetRect, kTarget},
        {"a second process of the same executable in front", [](Harness& x) { x.windows.foreground = kCopy; },
         std::nullopt, kTarget},
        {"nothing in front", [](Harness& x) { x.windows.foreground = 0; }, std::nullopt, kTarget},
        {"target closed, nothing new in front", [](Harness& x) { x.windows.destroy(kTarget); }, std::nullopt,
         kTarget},
        {"target closed, then a new window of the same executable in front",
         [](Harness& x) {
             x.windows.destroy(kTarget);
             x.tick();
             // Its path in another case of letters is the same file.
             AddWindow(x, kNew, 500, "c:\\games\\RACER\\Racer.EXE", kNewRect);
             x.windows.foreground = kNew;
         },
         kNewRect, kNew},
        {"target closed, then the window of racer.exe from another folder in front",
         [](Harness& x) {
             x.windows.destroy(kTarget);
             x.windows.foreground = kTwin;
         },
         std::nullopt, kTarget},
        {"target closed, then a new window whose path cannot be read in front",
         [](Harness& x) {
             x.windows.destroy(kTarget);
             AddWindow(x, kNew, 500, "", kNewRect);
             x.windows.foreground = kNew;
         },
         std::nullopt, kTarget},
        {"target closed, then a hidden window of the same executable in front",
         [](Harness& x) {
             x.windows.destroy(kTarget);
             AddWindow(x, kNew, 500, kRacerExe, kNewRect).visible = false;
             x.windows.foreground = kNew;
         },
         std::nullopt, kTarget},
        {"target hidden, then the program's other window in front",
         [](Harness& x) {
             x.windows.window(kTarget).visible = false;
             x.windows.foreground = kOptions;
         },
         kOptionsRect, kOptions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        AddDesktop(h);
        h.start();
        LockTo(h, kTarget, true);
        ASSERT_EQ(h.desktop.clip, kTargetRect);
        c.act(h);
        h.tick();
        EXPECT_EQ(h.desktop.clip, c.clip);
        EXPECT_EQ(h.app.state.TargetWindow, c.target);
        EXPECT_EQ(PointerFree(h), !c.clip.has_value());
        // The lock flag, its tooltip, the mode and the program stay as they were.
        EXPECT_TRUE(h.app.tray.LockKurzor);
        EXPECT_TRUE(h.app.tray.Timer1.enabled());
        EXPECT_EQ(h.ui.trayTooltip, kLocked);
        EXPECT_TRUE(h.app.main.RB[3]);
        EXPECT_EQ(h.app.main.Label1, kRacerExe);
    }
}

TEST_F(FrontOnlyTest, ReleasedAndHeldAgainAsTheUserSwitchesPrograms) {
    for (int round = 0; round < 2; ++round) {
        h.windows.foreground = kBrowser;
        h.tick();
        EXPECT_FALSE(h.desktop.clip.has_value());
        EXPECT_TRUE(PointerFree(h));
        h.windows.foreground = kTarget;
        h.tick();
        EXPECT_EQ(h.desktop.clip, kTargetRect);
        h.desktop.movePointer(1900, 1050);
        EXPECT_EQ(h.desktop.pointer, (Point{999, 749}));
        expectStillLocked();
    }
}

TEST_F(FrontOnlyTest, UnlockButtonFollowsTheClip) {
    h.desktop.pointer = {205, 155};  // in the target's top-left corner
    h.tick();
    ASSERT_TRUE(h.ui.isVisible(WindowId::Close));
    EXPECT_EQ(h.ui.positions[WindowId::Close], (Point{199, 149}));

    h.windows.foreground = kBrowser;
    h.tick();
    EXPECT_FALSE(h.ui.isVisible(WindowId::Close));
    h.tick();
    EXPECT_FALSE(h.ui.isVisible(WindowId::Close));
    EXPECT_FALSE(h.ui.isVisible(WindowId::Trans));

    h.windows.foreground = kTarget;
    h.desktop.pointer = {205, 155};
    h.tick();
    EXPECT_TRUE(h.ui.isVisible(WindowId::Close));
    // The button ends the lock as it ends any.
    h.app.close.SpeedButton1Click();
    EXPECT_FALSE(tray.LockKurzor);
    EXPECT_FALSE(h.desktop.clip.has_value());
}

TEST_F(FrontOnlyTest, ReportedMovesTouchTheClipOnlyWhileTheProgramIsInFront) {
    h.windows.foreground = kBrowser;
    h.tick();
    h.moveWindow(kTarget, {400, 300, 900, 700});
    EXPECT_FALSE(h.desktop.clip.has_value());

    h.windows.foreground = kOptions;
    h.moveWindow(kTarget, {410, 310, 910, 710});
    EXPECT_EQ(h.desktop.clip, (Rect{410, 310, 910, 710}));
}

TEST_F(FrontOnlyTest, ClosedTargetWaitsAndTheNewWindowIsFollowed) {
    h.windows.destroy(kTarget);
    h.windows.foreground = kBrowser;
    for (int i = 0; i < 8; ++i) h.tick();
    EXPECT_FALSE(h.desktop.clip.has_value());
    expectStillLocked();

    AddWindow(h, kNew, 500, kRacerExe, kNewRect);
    h.tick();  // opened behind the browser: not yet
    EXPECT_FALSE(h.desktop.clip.has_value());
    h.windows.foreground = kNew;
    h.tick();
    EXPECT_EQ(h.desktop.clip, kNewRect);
    EXPECT_EQ(h.watches.back(), kNew);  // its moves are the ones reported now
    h.moveWindow(kNew, {60, 70, 860, 670});
    EXPECT_EQ(h.desktop.clip, (Rect{60, 70, 860, 670}));

    // From now on the new window is the target: another program in front lets go again, and
    // the old process's remaining window no longer holds anything.
    h.windows.foreground = kOptions;
    h.tick();
    EXPECT_FALSE(h.desktop.clip.has_value());
    expectStillLocked();
}

TEST_F(FrontOnlyTest, AnExplicitUnlockEndsTheWait) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> unlock;
    } cases[] = {
        {"menu", [](Harness& x) { x.app.tray.LockKurzorClick(); }},
        {"unlock hotkey", [](Harness& x) { x.app.hot.fisHotKey4HotKey(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness x;
        AddDesktop(x);
        x.start();
        LockTo(x, kTarget, true);
        x.windows.destroy(kTarget);
        x.tick();
        ASSERT_TRUE(x.app.tray.LockKurzor);

        c.unlock(x);
        EXPECT_FALSE(x.app.tray.LockKurzor);
        EXPECT_FALSE(x.app.tray.Timer1.enabled());
        AddWindow(x, kNew, 500, kRacerExe, kNewRect);
        x.windows.foreground = kNew;
        for (int i = 0; i < 4; ++i) x.tick();
        EXPECT_FALSE(x.desktop.clip.has_value());
        EXPECT_NE(x.app.state.TargetWindow, kNew);

        // Locked again, the mode is still armed for the program.
        x.app.tray.LockKurzorClick();
        x.tick();
        EXPECT_EQ(x.desktop.clip, kNewRect);
        EXPECT_EQ(x.app.state.TargetWindow, kNew);
    }
}

TEST_F(FrontOnlyTest, PinWhileWaitingHolds) {
    h.windows.destroy(kTarget);
    h.tick();
    h.desktop.pointer = {700, 500};
    h.app.hot.fisHotKey5HotKey();
    h.tick();
    EXPECT_EQ(h.desktop.clip, (Rect{700, 500, 701, 501}));
    EXPECT_FALSE(tray.LockKurzor);
}

TEST(FrontOnlyOff, TheLockHoldsWhateverIsInFrontAndEndsWithItsWindow) {
    Harness h;
    AddDesktop(h);
    h.start();
    LockTo(h, kTarget, false);
    h.windows.foreground = kBrowser;
    h.tick();
    EXPECT_EQ(h.desktop.clip, kTargetRect);
    h.windows.destroy(kTarget);
    AddWindow(h, kNew, 500, kRacerExe, kNewRect);
    h.windows.foreground = kNew;
    h.tick();
    EXPECT_FALSE(h.app.tray.LockKurzor);
    EXPECT_FALSE(h.app.main.RB[3]);
    EXPECT_EQ(h.app.main.Label1, "");
    EXPECT_EQ(h.ui.trayTooltip, "No selection [Unlocked]");
    EXPECT_FALSE(h.desktop.clip.has_value());
}

// -- Stored at "OK" ----------------------------------------------------------------------------

TEST(FrontOnlyStore, OkWritesTheOptionAndTheProgram) {
    Harness h;
    AddDesktop(h);
    h.start();
    LockTo(h, kTarget, true);
    EXPECT_EQ(h.stored("App", "FrontOnly"), 1);
    IniFile ini(h.fs, h.app.state.SettingsDir + kSettingsFileName);
    EXPECT_EQ(ini.ReadString("App", "Exe", ""), kRacerExe);

    // Unticked later: written off, the program kept.
    h.app.tray.Setcursorarea1Click();
    h.app.main.FrontOnly = false;
    h.app.main.XiButton4Click();
    EXPECT_EQ(h.stored("App", "FrontOnly"), 0);
    EXPECT_EQ(ini.ReadString("App", "Exe", ""), kRacerExe);
}

TEST(FrontOnlyStore, LeftOffWritesNoNewKey) {
    Harness h;
    AddDesktop(h);
    h.start();
    LockTo(h, kTarget, false);
    h.app.tray.Setcursorarea1Click();
    h.app.main.XiButton4Click();
    EXPECT_EQ(h.readSettings().find("[App]"), std::string::npos);
    h.app.tray.Setcursorarea1Click();
    h.app.main.CloseBox();
    EXPECT_EQ(h.readSettings().find("[App]"), std::string::npos);
}

// The boxes act from their click on, so whichever way the dialog closes the next start finds
// them as they were in force.
TEST(FrontOnlyStore, CloseBoxStoresWhatIsInForceForTheNextStart) {
    Harness first;
    AddDesktop(first);
    first.start();
    first.app.tray.AutoRunClick();  // so that the next start comes back armed
    first.app.tray.Setcursorarea1Click();
    first.app.state.TargetWindow = kTarget;  // what the picker leaves behind
    first.app.main.Label1 = kRacerExe;
    first.app.main.RBClick(3);
    first.app.main.FrontOnly = first.app.main.Inner = true;
    first.app.main.CloseBox();
    EXPECT_EQ(first.stored("App", "FrontOnly"), 1);
    EXPECT_EQ(first.stored("App", "Inner"), 1);
    EXPECT_EQ(IniFile(first.fs, first.settingsPath()).ReadString("App", "Exe", ""), kRacerExe);

    // Started again over the same settings folder: armed for the program, and holding the inside
    // of its window only while it is in front.
    auto restart = [&first](Harness& next) {
        next.desktop.appData = first.folder.path();
        AddDesktop(next);
        next.windows.foreground = kBrowser;
        next.start();
    };
    Harness next;
    restart(next);
    EXPECT_TRUE(next.app.main.FrontOnly);
    EXPECT_TRUE(next.app.main.Inner);
    EXPECT_TRUE(next.app.tray.LockKurzor);
    next.tick();
    EXPECT_FALSE(next.desktop.clip.has_value());
    next.windows.foreground = kTarget;
    next.tick();
    EXPECT_EQ(next.desktop.clip, ClientOf(kTargetRect));

    // Both unticked, the close box again: stored off, and the start after that has neither.
    next.app.tray.Setcursorarea1Click();
    next.app.main.FrontOnly = next.app.main.Inner = false;
    next.app.main.CloseBox();
    EXPECT_EQ(next.stored("App", "FrontOnly"), 0);
    EXPECT_EQ(next.stored("App", "Inner"), 0);
    Harness third;
    restart(third);
    EXPECT_FALSE(third.app.main.FrontOnly);
    EXPECT_FALSE(third.app.main.Inner);
    EXPECT_FALSE(third.app.tray.LockKurzor);
}

TEST(FrontOnlyStore, RefusedWriteShowsTheErrorAndLeavesTheDialogOpen) {
    Harness h;
    AddDesktop(h);
    h.start();
    h.app.tray.Setcursorarea1Click();
    h.app.main.FrontOnly = true;
    h.fs.refuseWrites = true;
    h.app.main.XiButton4Click();
    EXPECT_EQ(h.ui.errors, std::vector<std::string>{"Unable to write to " + h.app.state.SettingsDir + "Zorvane.cfg"});
    EXPECT_TRUE(h.ui.isVisible(WindowId::Main));
    EXPECT_FALSE(h.app.state.SettingsConfirmed);
}

// The program's path is kept only where a read gives it back whole; a path too long for that
// leaves no program at all, not an older one.
TEST(FrontOnlyStore, ProgramPathIsKeptOnlyWhenItReadsBackWhole) {
    auto pathOf = [](std::size_t length) {
        std::string path = "C:\\Games\\";
        path += std::string(length - path.size() - 4, 'r') + ".exe";
        return path;
    };
    struct Case {
        const char* name;
        std::string path;
        bool kept;
    } cases[] = {
        {"usual path", kRacerExe, true},
        {"one byte short of the read's length", pathOf(kMaxWholeValueLength), true},
        {"the read's full length", pathOf(kMaxValueLength), false},
        {"longer than a read takes", pathOf(3000), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.writeSettings("[App]\nFrontOnly=1\nExe=C:\\Old\\old.exe\n");
        h.start();
        h.app.tray.Setcursorarea1Click();
        h.app.main.Label1 = c.path;
        h.app.main.RBClick(3);
        h.app.main.FrontOnly = true;
        h.app.main.XiButton4Click();
        IniFile ini(h.fs, h.app.state.SettingsDir + kSettingsFileName);
        EXPECT_EQ(h.stored("App", "FrontOnly"), 1);
        EXPECT_EQ(ini.ReadString("App", "Exe", "x"), c.kept ? c.path : "");
        // The session goes on with the program it has.
        EXPECT_EQ(h.app.main.Label1, c.path);
    }
}

// -- Start-up -----------------------------------------------------------------------------------

const std::string kArmed = "[General]\nGoGo=999\n[Config]\nautostart=1\n[App]\nFrontOnly=1\nExe=" +
                           std::string(kRacerExe) + "\n";

TEST(FrontOnlyStartUp, ArmedForTheProgramAndHeldOnceItIsInFront) {
    Harness h;
    h.desktop.monitorList = {kPrimary};
    AddWindow(h, kBrowser, 200, "C:\\Web\\browser.exe", {0, 0, 1920, 1040});
    AddWindow(h, kTwin, 300, "D:\\Old\\racer.exe", {100, 100, 500, 400});
    h.windows.foreground = kBrowser;
    h.writeSettings(kArmed);
    h.start();

    EXPECT_TRUE(h.app.tray.LockKurzor);
    EXPECT_TRUE(h.app.tray.Timer1.enabled());
    EXPECT_EQ(h.app.main.RB, (std::array<bool, 4>{false, false, false, true}));
    EXPECT_TRUE(h.app.main.FrontOnly);
    EXPECT_EQ(h.app.main.Label1, kRacerExe);
    EXPECT_EQ(h.app.main.Image100, kRacerExe);  // the dialog shows the program's icon too
    EXPECT_TRUE(h.app.main.WindowOptionsVisible());
    EXPECT_EQ(h.app.state.LockMode, 3);
    EXPECT_EQ(h.ui.trayTooltip, "Windows application [locked]");
    EXPECT_EQ(h.stored("General", "GoGo"), 999);
    for (int i = 0; i < 4; ++i) h.tick();
    EXPECT_FALSE(h.desktop.clip.has_value());
    h.windows.foreground = kTwin;
    h.tick();
    EXPECT_FALSE(h.desktop.clip.has_value());

    AddWindow(h, kNew, 500, kRacerExe, kNewRect);
    h.windows.foreground = kNew;
    h.tick();
    EXPECT_EQ(h.desktop.clip, kNewRect);
    EXPECT_EQ(h.app.state.TargetWindow, kNew);
}

TEST(FrontOnlyStartUp, ProgramAlreadyInFrontIsHeldAtTheFirstTick) {
    Harness h;
    h.desktop.monitorList = {kPrimary};
    AddWindow(h, kTarget, 100, kRacerExe, kTargetRect);
    h.windows.foreground = kTarget;
    h.writeSettings(kArmed);
    h.start();
    h.tick();
    EXPECT_EQ(h.desktop.clip, kTargetRect);
}

// A path the file may hold cut arms nothing, so no window is taken for it, not even one whose
// program's path is exactly what the read gives.
TEST(FrontOnlyStartUp, PathThatMayHaveBeenCutIsNeverMatched) {
    struct Case {
        const char* name;
        std::size_t length;
    } cases[] = {{"the read's full length", kMaxValueLength}, {"longer than a read takes", 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string stored = "C:\\Games\\" + std::string(c.length - 13, 'r') + ".exe";
        Harness h;
        h.desktop.monitorList = {kPrimary};
        h.writeSettings("[General]\nGoGo=999\n[Config]\nautostart=1\n[App]\nFrontOnly=1\nExe=" + stored + "\n");
        IniFile ini(h.fs, h.settingsPath());
        AddWindow(h, kTarget, 100, ini.ReadString("App", "Exe", ""), kTargetRect);
        h.windows.foreground = kTarget;
        h.start();
        h.tick();
        EXPECT_FALSE(h.app.tray.LockKurzor);
        EXPECT_FALSE(h.app.main.RB[3]);
        EXPECT_EQ(h.app.main.Label1, "");
        EXPECT_FALSE(h.desktop.clip.has_value());
        EXPECT_NE(h.app.state.TargetWindow, kTarget);
    }
}

// The file's lines as they stand (each with its own end), and whether each lies in the section
// with this header.
std::vector<std::pair<std::string, bool>> LinesBySection(const std::string& text, const std::string& header) {
    std::vector<std::pair<std::string, bool>> lines;
    bool inside = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        if (line.starts_with("[")) inside = line.starts_with(header);
        lines.emplace_back(std::move(line), inside);
        at = end;
    }
    return lines;
}

// The file's text with one section's lines taken out.
std::string WithoutSection(const std::string& text, const std::string& header) {
    std::string out;
    for (const auto& [line, inside] : LinesBySection(text, header))
        if (!inside) out += line;
    return out;
}

// One section's lines, each ended by "\n" whatever ended it in the file.
std::string SectionLines(const std::string& text, const std::string& header) {
    std::string out;
    for (auto [line, inside] : LinesBySection(text, header)) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (inside) out += line + "\n";
    }
    return out;
}

// Whatever does not arm starts exactly as the same settings without the option would.
TEST(FrontOnlyStartUp, OtherwiseStartsAsWithoutTheOption) {
    struct Case {
        const char* name;
        std::string settings, app;
    } cases[] = {
        {"no autostart", "[General]\nGoGo=999\n", "FrontOnly=1\nExe=C:\\Games\\Racer\\racer.exe\n"},
        {"option off", "[General]\nGoGo=999\n[Config]\nautostart=1\n", "FrontOnly=0\nExe=C:\\Games\\Racer\\racer.exe\n"},
        {"option unreadable", "[General]\nGoGo=999\n[Config]\nautostart=1\n", "FrontOnly=yes\nExe=C:\\x.exe\n"},
        {"option missing", "[General]\nGoGo=999\n[Config]\nautostart=1\n", "Exe=C:\\Games\\Racer\\racer.exe\n"},
        {"no program stored", "[General]\nGoGo=999\n[Config]\nautostart=1\n", "FrontOnly=1\n"},
        {"empty program", "[General]\nGoGo=999\n[Config]\nautostart=1\n", "FrontOnly=1\nExe=\n"},
        {"another mode stored", "[General]\nGoGo=1\n[Config]\nautostart=1\n", "FrontOnly=1\nExe=C:\\x.exe\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness with, without;
        with.writeSettings(c.settings + "[App]\n" + c.app);
        without.writeSettings(c.settings);
        with.start();
        without.start();
        EXPECT_EQ(with.app.main.RB, without.app.main.RB);
        EXPECT_EQ(with.app.tray.LockKurzor, without.app.tray.LockKurzor);
        EXPECT_EQ(with.app.tray.Timer1.enabled(), without.app.tray.Timer1.enabled());
        EXPECT_EQ(with.ui.trayTooltip, without.ui.trayTooltip);
        EXPECT_EQ(with.app.main.Label1, "");
        EXPECT_EQ(with.app.state.LockMode, without.app.state.LockMode);
        // The file only differs by the section the test added, which start-up leaves as it was.
        EXPECT_EQ(WithoutSection(with.readSettings(), "[App]"), without.readSettings());
        EXPECT_EQ(SectionLines(with.readSettings(), "[App]"), "[App]\n" + c.app);
    }
}

}  // namespace
}  // namespace zorvane::testing
