// Programs held by themselves: a rule holds while a window of its program is in front, lets go
// when another program comes forward or the window is minimised or closed, and gives way to the
// manual lock and the pin while they are on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fakes.h"

namespace zorvane::testing {
namespace {

const char* const kQuarryExe = "C:\\Games\\Quarry\\Quarry.exe";
const char* const kSketchExe = "C:\\Apps\\Sketchbook\\Sketch.exe";
const char* const kBrowserExe = "C:\\Web\\browser.exe";
const char* const kFrameHostExe = "C:\\Windows\\System32\\ApplicationFrameHost.exe";
const char* const kCalcExe = "C:\\Program Files\\WindowsApps\\Calc\\Calc.exe";
const char* const kNotesExe = "C:\\Program Files\\WindowsApps\\Notes\\Notes.exe";

constexpr WindowHandle kQuarry = 0x100, kSketch = 0x200, kBrowser = 0x300, kOptions = 0x400;
constexpr WindowHandle kCalcFrame = 0x500, kCalcCore = 0x510, kNotesFrame = 0x600, kNotesCore = 0x610;
const Rect kQuarryRect{100, 100, 900, 700};
// Mostly on the second monitor, partly on the first.
const Rect kSketchRect{1800, 100, 2800, 900};
const Rect kFrameRect{300, 200, 1100, 800};

const char* const kTwoRules =
    "[Options]\r\nAnyFullScreen=0\r\n"
    "[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\nHold=Inner\r\nOn=1\r\n"
    "[Program2]\r\nExe=C:\\Apps\\Sketchbook\\Sketch.exe\r\nHold=Monitor\r\nOn=1\r\n";

struct Rig {
    Harness h;
    TrayForm& tray = h.app.tray;

    Rig() {
        h.desktop.monitorList = {kPrimary, kSecond};
        h.writeHotkeys(kEverySlotFile);
        h.writeSettings("[Display]\r\nDisplayOptions=1\r\n");
        add(kQuarry, 10, kQuarryExe, kQuarryRect);
        add(kSketch, 20, kSketchExe, kSketchRect);
        add(kBrowser, 30, kBrowserExe, {0, 0, 1920, 1040});
        add(kOptions, 10, kQuarryExe, {300, 300, 600, 500});  // another window of Quarry
        h.desktop.pointer = {500, 500};
    }
    FakeTopWindow& add(WindowHandle w, uint32_t pid, std::string exe, Rect r) {
        FakeTopWindow& win = h.windows.add(w, "window " + std::to_string(w));
        win.pid = pid;
        win.exePath = std::move(exe);
        win.rect = r;
        return win;
    }
    // A Store app: a frame of the frame host holding the app's core window.
    void addStoreApp(WindowHandle frame, WindowHandle core, uint32_t pid, std::string exe) {
        add(frame, 70, kFrameHostExe, kFrameRect).className = "ApplicationFrameWindow";
        h.windows.addChild(frame, frame + 1, kCoreWindowClass).pid = 70;  // the frame's own
        FakeTopWindow& app = h.windows.addChild(frame, core, kCoreWindowClass);
        app.pid = pid;
        app.exePath = std::move(exe);
        app.rect = kFrameRect;
    }
    std::string rulesPath() const { return h.settingsFolder() + "/Programs.ini"; }
    void writeRules(const std::string& text) {
        std::filesystem::create_directories(h.settingsFolder());
        std::ofstream(rulesPath(), std::ios::binary) << text;
    }
    void start(const std::string& rules) {
        if (!rules.empty()) writeRules(rules);
        h.start();
    }
    // The user brings a window to the front; the system does not report it (the tick finds it).
    void front(WindowHandle w) {
        h.windows.foreground = w;
        h.tick();
    }
    void press(int slot) { ASSERT_TRUE(h.hotkeys.press(kEverySlotKey[slot - 1])) << "slot " << slot; }
    bool pointerFree() {
        Point before = h.desktop.pointer;
        h.desktop.movePointer(3100, 1000);
        bool free = h.desktop.pointer == Point{3100, 1000};
        h.desktop.movePointer(before.x, before.y);
        return free;
    }
};

TEST(ProgramHold, TheProgramInFrontIsHeldByItsRuleUntilAnotherComesForward) {
    Rig r;
    r.start(kTwoRules);
    r.front(kQuarry);
    EXPECT_EQ(r.h.desktop.clip, ClientOf(kQuarryRect));
    EXPECT_EQ(r.h.ui.trayTooltip, "Quarry.exe [Locked]");
    // Another window of the same program keeps the hold, on that window.
    r.front(kOptions);
    EXPECT_EQ(r.h.desktop.clip, ClientOf(Rect{300, 300, 600, 500}));
    // Two listed programs in turn: the hold switches at once.
    r.front(kSketch);
    EXPECT_EQ(r.h.desktop.clip, kSecond);
    EXPECT_EQ(r.h.ui.trayTooltip, "Sketch.exe [Locked]");
    r.front(kQuarry);
    EXPECT_EQ(r.h.desktop.clip, ClientOf(kQuarryRect));
    // An unlisted program: free, and the tooltip is what it was.
    r.front(kBrowser);
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_TRUE(r.pointerFree());
    EXPECT_EQ(r.h.ui.trayTooltip, r.tray.tooltip);
    EXPECT_TRUE(r.tray.RuleHolder().empty());
}

TEST(ProgramHold, EachHoldKindHoldsItsRectangle) {
    struct Case {
        const char* hold;
        Rect window;
        std::optional<Rect> held;
    } cases[] = {
        {"Window", kQuarryRect, kQuarryRect},
        {"Inner", kQuarryRect, ClientOf(kQuarryRect)},
        {"Monitor", kQuarryRect, kPrimary},
        {"Monitor", kSketchRect, kSecond},                   // most of it is on the second
        {"Monitor", Rect{1000, 100, 2100, 900}, kPrimary},   // most of it is on the first
        {"monitor", Rect{1900, 500, 2100, 700}, kSecond},    // the stored name's case is not read
        {"Monitor", Rect{1820, 100, 2020, 600}, kPrimary},   // split evenly: the first monitor
        {"Monitor", Rect{-900, 100, -100, 700}, std::nullopt},  // on no monitor: nothing to hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hold) + " " + std::to_string(c.window.left));
        Rig r;
        r.h.windows.window(kQuarry).rect = c.window;
        r.start(std::string("[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\nHold=") + c.hold + "\r\n");
        r.front(kQuarry);
        EXPECT_EQ(r.h.desktop.clip, c.held);
    }
}

TEST(ProgramHold, MatchingTakesTheFullPathWithoutCaseAndAStoreFrameByItsApp) {
    struct Case {
        const char* name;
        const char* ruleExe;
        WindowHandle front;
        bool held;
    } cases[] = {
        {"same path", kQuarryExe, kQuarry, true},
        {"letter case", "c:\\GAMES\\quarry\\QUARRY.EXE", kQuarry, true},
        {"same name in another folder", "D:\\Old\\Quarry.exe", kQuarry, false},
        {"file name only", "Quarry.exe", kQuarry, false},
        {"Store app by its own path", kCalcExe, kCalcFrame, true},
        {"another Store app", kCalcExe, kNotesFrame, false},
        {"the frame host holds no Store app", kFrameHostExe, kCalcFrame, false},
        {"a rule that is off", nullptr, kQuarry, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.addStoreApp(kCalcFrame, kCalcCore, 80, kCalcExe);
        r.addStoreApp(kNotesFrame, kNotesCore, 90, kNotesExe);
        std::string exe = c.ruleExe ? c.ruleExe : kQuarryExe;
        r.start("[Program1]\r\nExe=" + exe + "\r\nHold=Window\r\nOn=" + (c.ruleExe ? "1" : "0") + "\r\n");
        r.front(c.front);
        EXPECT_EQ(r.h.desktop.clip.has_value(), c.held);
        if (c.held) {
            EXPECT_EQ(r.h.desktop.clip, r.h.windows.window(c.front).rect);
        }
    }
}

// Whatever the hold: a window held by its frame keeps its rectangle when minimised, and is let go
// all the same.
TEST(ProgramHold, MinimisedClosedOrHiddenLetsGo) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> act;
    } cases[] = {
        {"minimised, still in front", [](Rig& r) { r.h.windows.window(kQuarry).show = ShowState::Minimized; }},
        {"minimised, nothing in front",
         [](Rig& r) {
             r.h.windows.window(kQuarry).show = ShowState::Minimized;
             r.h.windows.foreground = 0;
         }},
        {"closed", [](Rig& r) { r.h.windows.destroy(kQuarry); }},
        {"hidden", [](Rig& r) { r.h.windows.window(kQuarry).visible = false; }},
    };
    for (const char* hold : {"Inner", "Window", "Monitor"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(hold) + ", " + c.name);
            Rig r;
            r.start(std::string("[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\nHold=") + hold + "\r\n");
            r.front(kQuarry);
            ASSERT_TRUE(r.h.desktop.clip.has_value());
            c.act(r);
            r.h.tick();
            EXPECT_FALSE(r.h.desktop.clip);
            EXPECT_TRUE(r.tray.RuleHolder().empty());
            EXPECT_EQ(r.h.ui.trayTooltip, r.tray.tooltip);
        }
    }
}

TEST(ProgramHold, AnyFullScreenProgramIsHeldOnItsMonitor) {
    struct Case {
        const char* name;
        bool option;
        Rect window;
        const char* className;
        bool held;
    } cases[] = {
        {"covers the second monitor", true, kSecond, "Game", true},
        {"covers more than its monitor", true, Rect{-8, -8, 1928, 1088}, "Game", true},
        {"a maximised window above the taskbar", true, Rect{1920, 0, 3200, 984}, "Game", false},
        {"the desktop", true, kPrimary, "Progman", false},
        {"the taskbar's own", true, kPrimary, "Shell_TrayWnd", false},
        {"the desktop's worker window", true, kSecond, "WorkerW", false},
        {"option off", false, kSecond, "Game", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        FakeTopWindow& w = r.add(0x700, 40, "C:\\Games\\Blaze\\blaze.exe", c.window);
        w.className = c.className;
        r.start(std::string("[Options]\r\nAnyFullScreen=") + (c.option ? "1" : "0") + "\r\n");
        r.front(0x700);
        EXPECT_EQ(r.h.desktop.clip.has_value(), c.held);
        if (c.held) {
            EXPECT_EQ(r.h.desktop.clip, c.window.left < 1920 ? kPrimary : kSecond);
            EXPECT_EQ(r.h.ui.trayTooltip, "blaze.exe [Locked]");
        }
    }
}

TEST(ProgramHold, ARuleComesBeforeAnyFullScreenAndZorvaneItselfIsNeverHeld) {
    Rig r;
    r.h.windows.window(kQuarry).rect = kPrimary;  // full screen, with a rule of its own
    r.add(0x800, 50, r.h.desktop.exe, kSecond);   // a full-screen window of ours
    r.start("[Options]\r\nAnyFullScreen=1\r\n[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\nHold=Inner\r\n");
    r.front(kQuarry);
    EXPECT_EQ(r.h.desktop.clip, ClientOf(kPrimary));
    r.front(0x800);
    EXPECT_FALSE(r.h.desktop.clip);
}

// The manual lock and the pin come first while on; the rule holds again once they end.
TEST(ProgramHold, TheManualLockAndThePinTakePrecedence) {
    Rig r;
    r.start(kTwoRules);
    r.front(kSketch);
    ASSERT_EQ(r.h.desktop.clip, kSecond);

    r.h.chooseMode(1);  // "Monitor 1" from Settings, then the menu's lock
    r.tray.LockKurzorClick();
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
    EXPECT_EQ(r.h.ui.trayTooltip, "Monitor 1 [Locked]");
    r.front(kQuarry);  // a listed program in front changes nothing while the lock is on
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
    r.press(4);  // unlock
    EXPECT_EQ(r.h.ui.trayTooltip, "Monitor 1 [ Unlock ]");
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, ClientOf(kQuarryRect));
    EXPECT_EQ(r.h.ui.trayTooltip, "Quarry.exe [Locked]");

    r.h.desktop.pointer = {400, 300};
    r.press(5);  // pin
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, (Rect{400, 300, 401, 301}));
    EXPECT_EQ(r.h.ui.trayTooltip, "Monitor 1 [ Unlock ]");
    r.press(5);  // unpin
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, ClientOf(kQuarryRect));

    r.press(6);  // the monitor lock
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
    r.press(6);
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, ClientOf(kQuarryRect));
}

TEST(ProgramHold, MoveFreelyLetsARuleGoWhileTheKeyIsDown) {
    Rig r;
    r.start(kTwoRules);
    r.front(kQuarry);
    r.h.hotkeys.keysDown.insert('F');
    r.press(7);
    r.h.tick();
    EXPECT_TRUE(r.pointerFree());
    EXPECT_EQ(r.h.ui.trayTooltip, "Quarry.exe [Locked]");  // the hold itself stays
    EXPECT_LT(r.tray.Timer1.interval(), kSupervisionTickMs);
    r.h.hotkeys.keysDown.erase('F');
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, ClientOf(kQuarryRect));
    EXPECT_EQ(r.tray.Timer1.interval(), kSupervisionTickMs);
    EXPECT_FALSE(r.tray.Timer1.enabled());  // only the rules keep it running again
    EXPECT_TRUE(r.tray.Timer1.running());
}

TEST(ProgramHold, TheUnlockButtonLetsTheProgramGoUntilItNextComesForward) {
    Rig r;
    r.start(kTwoRules);
    r.front(kQuarry);
    Rect held = ClientOf(kQuarryRect);
    r.h.desktop.movePointer(held.left, held.top);  // the locked area's top-left corner
    r.h.tick();
    ASSERT_TRUE(r.h.ui.isVisible(WindowId::Close));
    EXPECT_EQ(r.h.ui.position(WindowId::Close), (Point{held.left - 1, held.top - 1}));
    r.h.app.close.SpeedButton1Click();
    EXPECT_FALSE(r.h.ui.isVisible(WindowId::Close));
    EXPECT_FALSE(r.tray.LockKurzor);  // the manual lock was not switched on by it
    r.h.tick();
    r.h.tick();
    EXPECT_TRUE(r.pointerFree());
    EXPECT_EQ(r.h.ui.trayTooltip, r.tray.tooltip);
    r.front(kBrowser);
    r.front(kQuarry);
    EXPECT_EQ(r.h.desktop.clip, held);
}

TEST(ProgramHold, AGamesOwnClipAndADraggedWindowAreLeftAlone) {
    Rig r;
    r.start(kTwoRules);
    r.front(kQuarry);
    Rect game{300, 300, 500, 500};
    r.h.desktop.clipByAnotherProgram(game);
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, game);
    r.front(kBrowser);  // let go: the game's clip is not ours to clear
    EXPECT_EQ(r.h.desktop.clip, game);

    r.h.desktop.releaseClip();
    r.front(kQuarry);
    r.h.desktop.dragged.insert(kQuarry);
    r.h.tick();
    EXPECT_TRUE(r.pointerFree());
    Rect moved{400, 200, 1200, 800};
    r.h.windows.window(kQuarry).rect = moved;
    r.h.desktop.dragged.clear();
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, ClientOf(moved));
}

TEST(ProgramHold, AWaitingFrontOnlyLockLetsARuleHoldMeanwhile) {
    Rig r;
    r.start("[Program1]\r\nExe=C:\\Apps\\Sketchbook\\Sketch.exe\r\nHold=Window\r\n");
    r.h.app.tray.Setcursorarea1Click();
    r.h.app.state.TargetWindow = kQuarry;
    r.h.app.main.Label1 = kQuarryExe;
    r.h.app.main.RBClick(3);
    r.h.app.main.FrontOnly = true;
    r.h.app.main.XiButton4Click();
    r.tray.LockKurzorClick();
    r.front(kQuarry);
    EXPECT_EQ(r.h.desktop.clip, kQuarryRect);
    r.front(kSketch);
    EXPECT_EQ(r.h.desktop.clip, kSketchRect);
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clipCalls, 2);  // held, not released and applied again at every tick
    EXPECT_EQ(r.h.ui.trayTooltip, "Sketch.exe [Locked]");
    r.front(kQuarry);
    EXPECT_EQ(r.h.desktop.clip, kQuarryRect);
    EXPECT_EQ(r.h.ui.trayTooltip, "Windows application [Locked]");
    r.front(kBrowser);
    EXPECT_FALSE(r.h.desktop.clip);
}

TEST(ProgramHold, AReportedFrontChangeIsJudgedAtOnce) {
    Rig r;
    r.start(kTwoRules);
    EXPECT_EQ(r.h.frontWatches, std::vector<bool>{true});
    r.h.windows.foreground = kSketch;
    r.tray.FrontChanged();  // what the view does on the system's report, before any tick
    EXPECT_EQ(r.h.desktop.clip, kSecond);
    r.h.windows.foreground = kBrowser;
    r.tray.FrontChanged();
    EXPECT_FALSE(r.h.desktop.clip);
}

TEST(ProgramHold, ChangesOfTheListAreJudgedAtOnce) {
    Rig r;
    r.start("");
    r.h.windows.foreground = kQuarry;
    r.h.tick();
    EXPECT_FALSE(r.h.desktop.clip);
    r.h.app.rules.add(kQuarryExe);
    r.tray.RulesChanged();
    EXPECT_EQ(r.h.desktop.clip, ClientOf(kQuarryRect));
    EXPECT_TRUE(r.tray.Timer1.running());
    r.h.app.rules.setOn(0, false);
    r.tray.RulesChanged();
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_EQ(r.h.ui.trayTooltip, r.tray.tooltip);
    EXPECT_FALSE(r.tray.Timer1.running());
    EXPECT_EQ(r.h.frontWatches, (std::vector<bool>{true, false}));
}

TEST(ProgramHold, WithNoRuleNothingChanges) {
    for (const char* file : {"", "[Options]\r\nAnyFullScreen=0\r\n[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\nOn=0\r\n"}) {
        SCOPED_TRACE(file);
        Rig r;
        r.start(file);
        r.front(kQuarry);
        EXPECT_FALSE(r.tray.Timer1.running());
        EXPECT_TRUE(r.h.frontWatches.empty());
        EXPECT_FALSE(r.h.desktop.clip);
        EXPECT_EQ(r.h.desktop.clipCalls, 0);
        EXPECT_EQ(r.h.ui.trayTooltip, "Monitor 1 [Unlocked]");  // as every start without rules shows
        EXPECT_EQ(std::filesystem::exists(r.rulesPath()), *file != '\0');  // no file made
        // The manual lock's ticks ask nothing of the window in front.
        r.h.chooseMode(1);
        r.tray.LockKurzorClick();
        std::vector<std::string> journal;
        r.h.windows.journal = &journal;
        r.h.tick();
        EXPECT_TRUE(journal.empty());
        EXPECT_EQ(r.h.desktop.clip, kPrimary);
    }
}

TEST(ProgramHold, ASessionEndLetsGoAndOneCalledOffHoldsAgain) {
    Rig r;
    r.start(kTwoRules);
    r.front(kQuarry);
    r.tray.SessionEnding();
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_FALSE(r.tray.Timer1.running());
    r.tray.SessionEnd(false);
    EXPECT_EQ(r.h.desktop.clip, ClientOf(kQuarryRect));
    r.tray.Close1Click();
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_FALSE(r.tray.Timer1.running());
}

// A program started by --launch is held as the launch asked while a window of that process is
// in front, before a rule for its file, and let go for good when it ends. Nothing is stored.
TEST(ProgramHold, ALaunchedProgramIsHeldByItsOwnHoldUntilItEnds) {
    Rig r;
    r.add(0x700, 11, kQuarryExe, Rect{1000, 600, 1400, 900});  // another copy of Quarry, not launched
    r.start("[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\nHold=Inner\r\nOn=0\r\n");
    r.front(kQuarry);
    ASSERT_FALSE(r.h.desktop.clip);
    ASSERT_FALSE(r.tray.Timer1.enabled());
    auto rulesFile = [&] {
        std::ifstream in(r.rulesPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string stored = rulesFile();

    r.tray.Launched(10, RuleHold::Window);
    EXPECT_EQ(r.h.desktop.clip, kQuarryRect);  // judged at once
    EXPECT_EQ(r.h.ui.trayTooltip, "Quarry.exe [Locked]");
    r.front(kOptions);  // another window of the same process
    EXPECT_EQ(r.h.desktop.clip, (Rect{300, 300, 600, 500}));
    r.front(0x700);
    EXPECT_FALSE(r.h.desktop.clip);
    r.front(kBrowser);
    EXPECT_FALSE(r.h.desktop.clip);
    r.front(kQuarry);
    EXPECT_EQ(r.h.desktop.clip, kQuarryRect);

    r.tray.LaunchEnded(10);
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_EQ(r.h.ui.trayTooltip, r.tray.tooltip);
    r.front(kOptions);
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_FALSE(r.tray.Timer1.enabled());  // nothing left to watch: no tick
    EXPECT_EQ(rulesFile(), stored);
}

// A Store app's frame comes to the front before its app's core window is inside it: held once it
// is, at the next look.
TEST(ProgramHold, AStoreFrameIsHeldOnceItsAppsWindowArrives) {
    Rig r;
    r.add(kCalcFrame, 70, kFrameHostExe, kFrameRect).className = "ApplicationFrameWindow";
    r.h.windows.addChild(kCalcFrame, kCalcFrame + 1, kCoreWindowClass).pid = 70;  // the frame's own
    r.start(std::string("[Program1]\r\nExe=") + kCalcExe + "\r\nHold=Window\r\n");
    r.front(kCalcFrame);
    r.h.tick();
    EXPECT_FALSE(r.h.desktop.clip);
    FakeTopWindow& app = r.h.windows.addChild(kCalcFrame, kCalcCore, kCoreWindowClass);
    app.pid = 80;
    app.exePath = kCalcExe;
    app.rect = kFrameRect;
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, kFrameRect);
    EXPECT_EQ(r.h.ui.trayTooltip, "Calc.exe [Locked]");
}

// The hold a launch asked for is the one held, of each kind, whatever a rule for the same file
// says.
TEST(ProgramHold, ALaunchedProgramIsHeldAsItsLaunchAskedWhateverARuleSays) {
    struct Case {
        RuleHold launched;
        const char* rule;  // the hold of an active rule for the same file; nothing: no rule
        Rect held;
    } cases[] = {
        {RuleHold::Window, nullptr, kQuarryRect},
        {RuleHold::Inner, nullptr, ClientOf(kQuarryRect)},
        {RuleHold::Monitor, nullptr, kPrimary},
        {RuleHold::Window, "Inner", kQuarryRect},
        {RuleHold::Inner, "Monitor", ClientOf(kQuarryRect)},
        {RuleHold::Monitor, "Window", kPrimary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.launched) << " " << (c.rule ? c.rule : "no rule"));
        Rig r;
        r.start(c.rule ? std::string("[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\nHold=") + c.rule + "\r\n"
                       : "");
        r.front(kQuarry);
        r.tray.Launched(10, c.launched);
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, c.held);
        EXPECT_EQ(r.h.ui.trayTooltip, "Quarry.exe [Locked]");
    }
}

}  // namespace
}  // namespace zorvane::testing
