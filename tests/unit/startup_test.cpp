// Start-up: the settings folder, the menu options read from the Settings file, the defaults
// of a first start, and the first-use hint.
#include <gtest/gtest.h>

#include <filesystem>

#include "fakes.h"

namespace zorvane::testing {
namespace {

TEST(StartupReads, MenuOptionsFromSettingsFile) {
    struct Case {
        const char* file;
        bool mark, blur, overlayActive, load;
        int hintShown;
    } cases[] = {
        {"[Config]\nMark=1\nBlur=1\n", false, true, true, false, 1},
        {"[Config]\nMark=1\nBlur=0\n", true, false, true, false, 1},
        {"[Config]\nMark=1\n", false, true, true, false, 1},  // Blur defaults to ticked
        {"[Config]\nMark=2\nBlur=0\n", false, false, false, false, 1},
        {"[Config]\nBlur=false\n", false, true, false, false, 1},
        {"[Config]\nBlur=0\n", false, false, false, false, 1},
        {"[CONFIG]\nmark=1\nBLUR=0\nLoad=1\n", true, false, true, true, 1},
        {"[Config]\nload=1\n", false, true, false, true, 1},
        {"[Config]\nload=5\n", false, true, false, false, 1},
        {"[Display]\nDisplayOptions=0\n", false, true, false, false, 1},
        {"[Display]\nDisplayOptions=1\n", false, true, false, false, 0},
        {"[Display]\nDisplayOptions=2\n", false, true, false, false, 0},
        {"[Display]\nDisplayOptions=-1\n", false, true, false, false, 0},
        {"[Display]\nDisplayOptions=yes\n", false, true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Harness h;
        h.writeSettings(c.file);
        h.start();
        EXPECT_EQ(h.app.tray.SelectArea, c.mark);
        EXPECT_EQ(h.app.tray.xBlur, c.blur);
        EXPECT_EQ(h.app.state.OverlayActive, c.overlayActive);
        EXPECT_EQ(h.app.tray.loadAtStartUp, c.load);
        EXPECT_EQ(h.ui.hintShown, c.hintShown);
    }
}

TEST(StartupReads, FirstStartWithoutSettingsFile) {
    Harness h;
    h.desktop.monitorList = {Rect{0, 0, 1920, 1080}, Rect{1920, 0, 3200, 1024}};
    h.ui.hintAnswer = {kModalCancel, false};
    h.start();

    EXPECT_TRUE(std::filesystem::is_directory(h.settingsFolder()));
    EXPECT_EQ(h.app.state.SettingsDir, h.folder.path() + "\\Zorvane\\");
    EXPECT_EQ(h.app.main.RB, (std::array<bool, 4>{false, true, false, false}));
    EXPECT_TRUE(h.app.main.rb4);
    EXPECT_EQ(h.ui.hintShown, 1);
    EXPECT_EQ(h.app.state.LockArea, (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(h.app.state.GrabRect, (GrabRectangle{0, 0, 1920, 1080}));
    EXPECT_FALSE(h.app.tray.LockKurzor);
    EXPECT_FALSE(h.app.tray.Timer1.enabled());
    EXPECT_FALSE(h.app.tray.SelectArea);
    EXPECT_TRUE(h.app.tray.xBlur);
    EXPECT_FALSE(h.app.tray.loadAtStartUp);
    EXPECT_FALSE(h.app.tray.AutoRun);
    EXPECT_EQ(h.app.state.LockMode, 1);
    EXPECT_TRUE(h.app.state.SettingsConfirmed);
    EXPECT_TRUE(h.app.state.EnforceLock);
    EXPECT_EQ(h.ui.trayTooltip, "Monitor 1 [Unlocked]");
    EXPECT_FALSE(h.desktop.clip.has_value());
    EXPECT_TRUE(h.ui.errors.empty());
    // The close that ends the dialog's creation is the only writer; the hint was dismissed.
    EXPECT_EQ(h.readSettings(), "[General]\r\nUnlock=1\r\nGoGo=1\r\n");
    for (WindowId w : kCreationOrder) EXPECT_TRUE(h.ui.created(w));
    EXPECT_TRUE(h.ui.visibleWindows.empty());
}

TEST(StartupReads, PrimaryScreenIsTheMonitorAtOrigin) {
    // The monitor enumerated first is not the primary one: the default area is the primary.
    Harness h;
    h.desktop.monitorList = {Rect{-1280, 0, 0, 1024}, Rect{0, 0, 1920, 1080}};
    h.writeSettings("[General]\nGoGo=0\n");
    h.start();
    EXPECT_EQ(h.app.state.LockArea, (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(h.app.main.Label6, "Selection: 0, 0 ;  1920 x 1080");
}

// The whole app on a settings folder kept in memory (paths the test host must not touch).
struct InMemoryApp {
    MemoryFileSystem fs;
    FakeDesktop desktop;
    FakeUi ui;
    FakeRegistry registry;
    FakeShell shell;
    FakeWindowSystem windows;
    FakeHotkeys hotkeys;
    FakeKeyNames keyNames;
    FakePrinter printer;
    FakeClock clock;
    FakeHttp http;
    App app{desktop, windows, ui, fs, registry, shell, Links{}, hotkeys, keyNames, printer, clock, http};

    explicit InMemoryApp(const std::string& appData) {
        desktop.appData = appData;
        ui.app = &app;
    }
};

TEST(StartupReads, SettingsFolderUnderEmptyBase) {
    // The shell could not name the folder: the settings go to "\Zorvane\" on the current drive.
    InMemoryApp rig("");
    rig.app.CreateWindows();
    EXPECT_EQ(rig.app.state.SettingsDir, "\\Zorvane\\");
    EXPECT_TRUE(rig.fs.folders.count("\\Zorvane"));
    EXPECT_EQ(rig.app.state.DiagCode, 0);
    ASSERT_TRUE(rig.fs.files.count("\\Zorvane\\Zorvane.cfg"));
    EXPECT_NE(rig.fs.files["\\Zorvane\\Zorvane.cfg"].find("GoGo=1"), std::string::npos);
}

TEST(StartupReads, SettingsFolderFromBase) {
    struct Case {
        const char* base;
        bool exists;
        bool refuse;
        const char* dir;
        int32_t diag;
    } cases[] = {
        {"C:\\Users\\u\\AppData\\Local", false, false, "C:\\Users\\u\\AppData\\Local\\Zorvane\\", 0},
        {"C:\\Users\\u\\AppData\\Local\\", false, false, "C:\\Users\\u\\AppData\\Local\\Zorvane\\", 0},
        {"D:\\", false, false, "D:\\Zorvane\\", 0},
        {"", false, false, "\\Zorvane\\", 0},
        {"C:\\L", true, true, "C:\\L\\Zorvane\\", 0},  // already there: nothing is created
        {"C:\\L", false, true, "C:\\L\\Zorvane\\", kDiagSettingsFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        MemoryFileSystem fs;
        std::string folder = std::string(c.dir).substr(0, std::string(c.dir).size() - 1);
        if (c.exists) fs.folders.insert(folder);
        fs.refuseFolders = c.refuse;
        int32_t diag = 0;
        EXPECT_EQ(MakeSettingsDir(c.base, fs, diag), c.dir);
        EXPECT_EQ(diag, c.diag);
        EXPECT_EQ(fs.directoryExists(folder), c.diag == 0);
    }
}

TEST(StartupReads, UncreatableFolderStartsWithDefaultsAndReportsWrites) {
    InMemoryApp rig("C:\\Local");
    rig.fs.refuseFolders = true;
    App& app = rig.app;
    FakeUi& ui = rig.ui;
    app.CreateWindows();
    EXPECT_EQ(app.state.DiagCode, kDiagSettingsFolder);
    for (WindowId w : kCreationOrder) EXPECT_TRUE(ui.created(w));
    EXPECT_TRUE(app.main.RB[1]);
    EXPECT_TRUE(app.state.SettingsConfirmed);
    EXPECT_TRUE(app.tray.iconEnabled);
    ASSERT_FALSE(ui.errors.empty());
    for (const std::string& e : ui.errors) EXPECT_EQ(e, "Unable to write to C:\\Local\\Zorvane\\Zorvane.cfg");
    EXPECT_TRUE(rig.fs.files.empty());
}

TEST(UnlockHint, AnswerDecidesWhatIsWrittenAndTheNextStart) {
    struct Case {
        const char* name;
        UnlockHintAnswer answer;
        std::optional<int32_t> stored;
        int shownNextTime;
    } cases[] = {
        {"OK with the box ticked", {kModalYes, true}, 1, 0},
        {"OK with the box unticked", {kModalYes, false}, 0, 1},
        {"closed through the title bar", {kModalCancel, false}, std::nullopt, 1},
        {"closed with the box ticked", {kModalCancel, true}, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.ui.hintAnswer = c.answer;
        h.start();
        EXPECT_EQ(h.ui.hintShown, 1);
        EXPECT_EQ(h.stored("Display", "DisplayOptions"), c.stored);

        Harness next;
        next.writeSettings(h.readSettings());
        next.start();
        EXPECT_EQ(next.ui.hintShown, c.shownNextTime);
    }
}

TEST(UnlockHint, TrayIconIgnoresMouseWhileHintIsOpen) {
    Harness h;
    h.ui.hintAnswer = {kModalYes, true};
    h.start();
    EXPECT_FALSE(h.ui.trayEnabledDuringHint);
    EXPECT_TRUE(h.ui.trayEnabled);
    EXPECT_TRUE(h.app.tray.iconEnabled);
    // The only button must report the result that stores the choice.
    EXPECT_EQ(h.ui.lastHint.buttonResult, kModalYes);
    EXPECT_EQ(h.ui.lastHint.buttonCaptions, std::vector<std::string>{"OK"});
}

TEST(UnlockHint, ShownBeforeAnyOtherWindowExists) {
    // A hint answered while the dialog already existed would mean the creation order broke.
    struct RecordingUi : FakeUi {
        std::set<WindowId> atHint;
        UnlockHintAnswer showUnlockHint(const UnlockHintLayout& layout) override {
            atHint = createdWindows;
            return FakeUi::showUnlockHint(layout);
        }
    };
    TempFolder folder;
    FakeDesktop desktop;
    desktop.appData = folder.path();
    RecordingUi ui;
    RefusableFileSystem fs;
    FakeRegistry registry;
    FakeShell shell;
    FakeWindowSystem windows;
    FakeHotkeys hotkeys;
    FakeKeyNames keyNames;
    FakePrinter printer;
    FakeClock clock;
    FakeHttp http;
    App app{desktop, windows, ui, fs, registry, shell, Links{}, hotkeys, keyNames, printer, clock, http};
    ui.app = &app;
    app.CreateWindows();
    EXPECT_EQ(ui.atHint, std::set<WindowId>{WindowId::StartForm});
}

TEST(UnlockHint, RefusedWriteIsReportedAndStartupGoesOn) {
    Harness h;
    h.writeSettings("[General]\nGoGo=0\n");
    h.fs.refuseWrites = true;
    h.ui.hintAnswer = {kModalYes, true};
    h.start();
    ASSERT_FALSE(h.ui.errors.empty());
    EXPECT_EQ(h.ui.errors.front(), "Unable to write to " + h.app.state.SettingsDir + "Zorvane.cfg");
    EXPECT_TRUE(h.ui.trayEnabled);
    EXPECT_TRUE(h.app.main.RB[0]);
    EXPECT_EQ(h.readSettings(), "[General]\nGoGo=0\n");

    h.fs.refuseWrites = false;
    Harness next;
    next.writeSettings(h.readSettings());
    next.start();
    EXPECT_EQ(next.ui.hintShown, 1);
}

}  // namespace
}  // namespace zorvane::testing
