// The tray menu's own items: the overlay styles, auto-lock, start with Windows, the catalogue
// item, the website item and "Exit".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fakes.h"

namespace zorvane::testing {
namespace {

class TrayMenuTest : public ::testing::Test {
protected:
    Harness h;
    TrayForm& tray = h.app.tray;

    // A menu click as the view delivers it: straight to the handler, which ends what it throws.
    void click(void (TrayForm::*handler)() noexcept) { (tray.*handler)(); }
    // The auto-check items toggle their tick before the handler runs.
    void clickMark() {
        tray.SelectArea = !tray.SelectArea;
        click(&TrayForm::SelectAreaClick);
    }
    void clickBlur() {
        tray.xBlur = !tray.xBlur;
        click(&TrayForm::xBlurClick);
    }
    std::string settingsPathAsShown() const { return h.app.state.SettingsDir + kSettingsFileName; }
};

TEST_F(TrayMenuTest, MarkAndBlurExcludeEachOtherAndWriteOnlyTheirOwnKey) {
    h.start();
    ASSERT_TRUE(tray.xBlur);
    ASSERT_FALSE(tray.SelectArea);
    struct Step {
        const char* name;
        bool mark;  // which item is clicked
        bool markAfter, blurAfter, overlayActive;
        std::optional<int32_t> storedMark, storedBlur;
    } steps[] = {
        {"tick Mark", true, true, false, true, 1, std::nullopt},
        {"tick Blur", false, false, true, true, 1, 1},
        {"tick Mark again", true, true, false, true, 1, 1},
        {"untick Mark", true, false, false, false, 0, 1},
        {"tick Blur", false, false, true, false, 0, 1},
        {"untick Blur", false, false, false, false, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.mark ? clickMark() : clickBlur();
        EXPECT_EQ(tray.SelectArea, s.markAfter);
        EXPECT_EQ(tray.xBlur, s.blurAfter);
        EXPECT_EQ(h.app.state.OverlayActive, s.overlayActive);
        EXPECT_EQ(h.stored("Config", "Mark"), s.storedMark);
        EXPECT_EQ(h.stored("Config", "Blur"), s.storedBlur);
    }
    EXPECT_TRUE(h.ui.errors.empty());
}

TEST_F(TrayMenuTest, MarkTickedAloneComesBackAsBlurWhenBlurWasStored) {
    h.writeSettings("[Config]\nBlur=1\n");
    h.start();
    clickMark();
    ASSERT_TRUE(tray.SelectArea);
    ASSERT_FALSE(tray.xBlur);

    Harness next;
    next.writeSettings(h.readSettings());
    next.start();
    EXPECT_TRUE(next.app.tray.xBlur);
    EXPECT_FALSE(next.app.tray.SelectArea);
}

TEST_F(TrayMenuTest, StyleItemsDoNotRedrawTheOverlay) {
    h.writeSettings("[Xy]\nx1=100\ny1=100\nx2=500\ny2=400\n[General]\nGoGo=0\n[Config]\nautostart=1\n");
    h.start();
    ASSERT_TRUE(h.app.trans.drawing.has_value());
    ASSERT_EQ(h.app.trans.drawing->style, OverlayDrawing::Style::Blur);
    clickMark();
    EXPECT_EQ(h.app.trans.drawing->style, OverlayDrawing::Style::Blur);
    EXPECT_TRUE(h.ui.isVisible(WindowId::Trans));
}

TEST_F(TrayMenuTest, AutoRunTogglesAndWritesAutostart) {
    h.start();
    for (int expected : {1, 0, 1}) {
        SCOPED_TRACE(expected);
        click(&TrayForm::AutoRunClick);
        EXPECT_EQ(tray.AutoRun, expected == 1);
        EXPECT_EQ(h.stored("Config", "autostart"), expected);
    }
    Harness next;
    next.writeSettings(h.readSettings());
    next.start();
    EXPECT_TRUE(next.app.tray.AutoRun);
    EXPECT_TRUE(next.app.tray.LockKurzor);
}

TEST_F(TrayMenuTest, LoadAtStartupWritesRunValueAndTheFileOnlyAtExit) {
    h.desktop.exe = "C:\\Program Files (x86)\\Zorvane\\Zorvane.exe";
    h.start();
    const std::string before = h.readSettings();

    click(&TrayForm::loadAtStartUpClick);
    EXPECT_TRUE(tray.loadAtStartUp);
    EXPECT_EQ(h.registry.runValues, (std::map<std::string, std::string>{
                                        {"Quesmyr-Zorvane", "\"C:\\Program Files (x86)\\Zorvane\\Zorvane.exe\""}}));
    click(&TrayForm::loadAtStartUpClick);
    EXPECT_FALSE(tray.loadAtStartUp);
    EXPECT_TRUE(h.registry.runValues.empty());
    click(&TrayForm::loadAtStartUpClick);
    EXPECT_TRUE(h.registry.runValues.count("Quesmyr-Zorvane"));
    EXPECT_EQ(h.readSettings(), before);
    EXPECT_TRUE(h.ui.errors.empty());

    tray.Close1Click();
    EXPECT_EQ(h.stored("Config", "load"), 1);
    Harness next;
    next.writeSettings(h.readSettings());
    next.start();
    EXPECT_TRUE(next.app.tray.loadAtStartUp);
}

TEST_F(TrayMenuTest, RunKeyFailures) {
    h.start();
    // The key cannot be opened: nothing is written or shown, the tick has changed.
    h.registry.keyOpens = false;
    click(&TrayForm::loadAtStartUpClick);
    EXPECT_TRUE(tray.loadAtStartUp);
    EXPECT_TRUE(h.registry.runValues.empty());
    EXPECT_TRUE(h.ui.errors.empty());
    // Deleting a value that is not there is ignored.
    click(&TrayForm::loadAtStartUpClick);
    EXPECT_FALSE(tray.loadAtStartUp);
    EXPECT_TRUE(h.ui.errors.empty());

    // The write itself refused: the registry's error is shown.
    h.registry.keyOpens = true;
    h.registry.writeRefused = true;
    click(&TrayForm::loadAtStartUpClick);
    EXPECT_EQ(h.ui.errors, std::vector<std::string>{"Failed to set data for 'Quesmyr-Zorvane'"});
    EXPECT_TRUE(h.registry.runValues.empty());
}

TEST_F(TrayMenuTest, RefusedSettingsWriteShowsErrorBox) {
    h.start();
    h.fs.refuseWrites = true;
    const std::string before = h.readSettings();
    for (auto handler : {&TrayForm::SelectAreaClick, &TrayForm::xBlurClick, &TrayForm::AutoRunClick}) {
        h.ui.errors.clear();
        click(handler);
        EXPECT_EQ(h.ui.errors, std::vector<std::string>{"Unable to write to " + settingsPathAsShown()});
    }
    EXPECT_EQ(h.readSettings(), before);
}

TEST_F(TrayMenuTest, ExitWritesLoadAndStartForEachMode) {
    struct Case {
        const char* name;
        std::vector<Rect> monitors;
        const char* gogo;
        int32_t start;
    } cases[] = {
        {"User defined", {{0, 0, 1280, 1024}}, "0", 0},
        {"Monitor 1", {{0, 0, 1280, 1024}}, "1", 1},
        {"Monitor 2", {{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}}, "2", 2},
        {"Windows application (no box)", {{0, 0, 1280, 1024}}, "999", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.desktop.monitorList = c.monitors;
        h.writeSettings(std::string("[Config]\nload=1\nstart=7\nMark=0\n[General]\nGoGo=") + c.gogo + "\n");
        h.start();
        const std::string before = h.readSettings();
        h.app.tray.Close1Click();
        EXPECT_TRUE(h.app.tray.exitRequested);
        EXPECT_TRUE(h.ui.errors.empty());
        // Only the two exit keys change, in place.
        std::string expected = before;
        expected.replace(expected.find("start=7"), 7, "start=" + std::to_string(c.start));
        EXPECT_EQ(h.readSettings(), expected);
        EXPECT_EQ(h.stored("Config", "load"), 1);
    }
}

TEST_F(TrayMenuTest, ExitReleasesTheClipAndStopsTheTimer) {
    h.start();
    tray.LockKurzorClick();
    h.tick();
    ASSERT_TRUE(h.desktop.clip.has_value());
    tray.Close1Click();
    EXPECT_TRUE(tray.exitRequested);
    EXPECT_FALSE(h.desktop.clip.has_value());
    EXPECT_FALSE(tray.Timer1.enabled());
    EXPECT_EQ(h.stored("Config", "load"), 0);
    EXPECT_EQ(h.stored("Config", "start"), 1);
}

TEST_F(TrayMenuTest, RefusedExitWriteKeepsTheUtilityRunning) {
    h.start();
    tray.LockKurzorClick();
    h.tick();
    const std::string before = h.readSettings();
    h.fs.refuseWrites = true;

    tray.Close1Click();

    EXPECT_FALSE(tray.exitRequested);
    EXPECT_EQ(h.ui.errors, std::vector<std::string>{"Unable to write to " + settingsPathAsShown()});
    EXPECT_EQ(h.readSettings(), before);
    EXPECT_TRUE(tray.LockKurzor);
    EXPECT_TRUE(tray.Timer1.enabled());
    EXPECT_TRUE(h.desktop.clip.has_value());

    h.fs.refuseWrites = false;
    tray.Close1Click();
    EXPECT_TRUE(tray.exitRequested);
}

TEST(SessionEnd, WritesTheExitKeysOnceAndFreesThePointer) {
    enum Message { Asked, Ended, CalledOff };
    struct Case {
        const char* name;
        std::vector<Message> messages;
        bool refuseWrites;
        int exitWrites;
        bool exits;
    } cases[] = {
        {"asked, then ended", {Asked, Ended}, false, 1, true},
        {"ended without being asked", {Ended}, false, 1, true},
        {"asked twice", {Asked, Asked, Ended}, false, 1, true},
        {"called off, then asked and ended again", {Asked, CalledOff, Asked, Ended}, false, 2, true},
        {"called off", {Asked, CalledOff}, false, 1, false},
        {"the write refused", {Asked, Ended}, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.desktop.monitorList = {kPrimary, kSecond};
        h.writeSettings("[Config]\nload=0\nstart=7\n[General]\nGoGo=2\n");
        h.start();
        TrayForm& tray = h.app.tray;
        tray.loadAtStartUpClick();  // ticked in this run: only the exit write stores it
        tray.LockKurzorClick();
        h.tick();
        ASSERT_EQ(h.desktop.clip, kSecond);
        h.fs.writes = 0;
        h.fs.refuseWrites = c.refuseWrites;

        for (Message m : c.messages) {
            // As the tray window hands the messages on.
            if (m == Asked) tray.SessionEnding();
            else tray.SessionEnd(m == Ended);
        }
        EXPECT_EQ(h.fs.writes, 2 * c.exitWrites) << "load and start, one file write each";
        EXPECT_TRUE(h.ui.errors.empty()) << "nothing may stand in the way of the session's end";
        EXPECT_EQ(tray.exitRequested, c.exits);
        if (c.exitWrites > 0) {
            EXPECT_EQ(h.stored("Config", "load"), 1);
            EXPECT_EQ(h.stored("Config", "start"), 2);
        } else {
            EXPECT_EQ(h.stored("Config", "load"), 0);
        }
        if (c.exits) {
            EXPECT_FALSE(h.desktop.clip.has_value());
            EXPECT_FALSE(tray.Timer1.enabled());
            h.desktop.movePointer(100, 100);
            EXPECT_EQ(h.desktop.pointer, (Point{100, 100}));
        } else {
            // Called off: the lock holds again from the next tick.
            EXPECT_TRUE(tray.LockKurzor);
            EXPECT_TRUE(tray.Timer1.enabled());
            h.tick();
            EXPECT_EQ(h.desktop.clip, kSecond);
        }
    }
}

TEST_F(TrayMenuTest, CatalogueItemFollowsTheFile) {
    h.start();
    const std::string catalogue = h.settingsFolder() + "/oaps.dat";
    tray.popupAPopup();
    EXPECT_FALSE(tray.OurApps1Visible);
    std::ofstream(catalogue) << "entries";
    tray.popupAPopup();
    EXPECT_TRUE(tray.OurApps1Visible);
    std::filesystem::remove(catalogue);
    tray.popupAPopup();
    EXPECT_FALSE(tray.OurApps1Visible);
}

TEST_F(TrayMenuTest, WebsiteOpensOnlyWebAddresses) {
    struct Case {
        const char* settings;  // [Links] section, or nothing
        const char* opened;    // nullptr: nothing is opened
    } cases[] = {
        {"", "https://www.zorvane.example/"},
        {"[Links]\nCatalogue=https://c.example/\n", "https://www.zorvane.example/"},
        {"[Links]\nWebsite=https://mirror.example/zorvane\n", "https://mirror.example/zorvane"},
        {"[links]\nwebsite=  http://plain.example/ \n", "http://plain.example/"},
        {"[Links]\nWebsite=HTTPS://UPPER.EXAMPLE/\n", "HTTPS://UPPER.EXAMPLE/"},
        {"[Links]\nWebsite=C:\\Windows\\System32\\calc.exe\n", nullptr},
        {"[Links]\nWebsite=file:///C:/Windows/System32/calc.exe\n", nullptr},
        {"[Links]\nWebsite=javascript:alert(1)\n", nullptr},
        {"[Links]\nWebsite=ftp://files.example/\n", nullptr},
        {"[Links]\nWebsite=https://\n", nullptr},
        {"[Links]\nWebsite=\n", nullptr},
        {"[Links]\nWebsite=cmd /c https://x.example/\n", nullptr},
        // The reader drops the enclosing quotes; what is left holds a quote and blanks.
        {"[Links]\nWebsite=\"http://x/\"\" --flag \"\n", nullptr},
        {"[Links]\nWebsite=https://mirror.example/zorvane --new-window\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Harness h;
        if (*c.settings) h.writeSettings(c.settings);
        h.start();
        h.app.tray.VisittheZorvanewebsite1Click();
        if (c.opened) {
            EXPECT_EQ(h.shell.opened, std::vector<std::string>{c.opened});
        } else {
            EXPECT_TRUE(h.shell.opened.empty());
        }
    }
}

// The rule the website item and the catalogue's links both go by: the browser's command line
// gets one well-formed web address, or nothing is opened.
TEST(WebAddress, OnlyWellFormedHttpAndHttpsAddressesAreOpened) {
    // The longest address Windows' browsers and internet service take: 2,083 characters.
    const std::string kPrefix = "https://apps.example/";
    const std::string kLongest = kPrefix + std::string(2083 - kPrefix.size(), 'a');
    struct Case {
        const char* name;
        std::string address;
        bool web;    // opened by the website item and "MORE"
        bool https;  // fetched as the catalogue
    } cases[] = {
        {"plain", "https://www.zorvane.example/", true, true},
        {"http", "http://apps.example/horse", true, false},
        {"scheme in capitals, no path", "HTTPS://UPPER.EXAMPLE", true, true},
        {"query", "https://apps.example/pro?x=1&y=2;z=(3)", true, true},
        {"escapes", "https://apps.example/a%20b%2Fc", true, true},
        {"fragment", "https://apps.example/help#start-here", true, true},
        {"port", "http://localhost:8080/oapps.dat", true, false},
        {"IPv6 literal", "https://[2001:db8::1]:8443/oapps", true, true},
        {"@ in the path", "https://apps.example/~me/@home?to=a@b", true, true},
        {"longest address", kLongest, true, true},
        {"quote", "http://x/\" --flag ", false, false},
        {"blank", "https://apps.example/a b", false, false},
        {"tab", "https://apps.example/a\tb", false, false},
        {"line feed", "https://apps.example/\n", false, false},
        {"control character", "https://apps.example/\x7f", false, false},
        {"<", "https://apps.example/<script>", false, false},
        {"backslash", "https://apps.example\\other", false, false},
        {"^ ` { | }", "https://apps.example/a^b`c{d|e}", false, false},
        {"beyond ASCII", "https://b\xC3\xBC" "cher.example/", false, false},
        {"% without two hex digits", "https://apps.example/100%", false, false},
        {"% before other characters", "https://apps.example/%zz", false, false},
        {"file:", "file:///C:/Windows/System32/calc.exe", false, false},
        {"network share", "\\\\host\\share\\setup.exe", false, false},
        {"network share after the scheme", "https://\\\\host\\share", false, false},
        {"empty host", "https:///oapps.dat", false, false},
        {"nothing after the scheme", "https://", false, false},
        {"port without a host", "http://:80/", false, false},
        {"user without a host", "https://me@/", false, false},
        {"user before the host", "https://me@apps.example/~me/", false, false},
        {"user and password", "http://me:secret@apps.example/", false, false},
        // Reads as the bank to a person; goes to evil.example.
        {"host dressed as user", "https://bank.example@evil.example/", false, false},
        {"@ only", "https://@apps.example/", false, false},
        {"quote after the IPv6 literal", "https://[::1]\":443/", false, false},
        {"quote and blank before @", "https://a\" b@host/", false, false},
        {"one character too long", kLongest + "a", false, false},
        {"port not a number", "http://apps.example:8o/", false, false},
        {"IPv6 literal not closed", "https://[::1/", false, false},
        {"one slash", "https:/apps.example/", false, false},
        {"other scheme", "ftp://files.example/", false, false},
        {"no scheme", "www.zorvane.example", false, false},
        {"empty", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
        EXPECT_EQ(IsHttpsAddress(c.address), c.https) << c.address;
    }
}

}  // namespace
}  // namespace zorvane::testing
