// The Shortcuts window's slots: loading the Hotkey file at start-up and on every activation,
// "OK" and "Cancel", the registrations the system keeps, and the tray menu's shortcut texts.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

constexpr TShortCut kCtrlAlt = kCtrlBit | kAltBit;
constexpr TShortCut kCtrlAltI = kCtrlAlt | 'I';

class HotkeySlotsTest : public ::testing::Test {
protected:
    Harness h;
    HotForm& hot = h.app.hot;

    std::array<TShortCut, kHotkeySlotCount> registeredKeys() const {
        std::array<TShortCut, kHotkeySlotCount> keys{};
        for (int i = 0; i < kHotkeySlotCount; ++i) keys[i] = hot.fisHotKey[i].Key();
        return keys;
    }
    // "Shortcuts" from the tray menu; `edit` is what the user does in the window.
    int openShortcuts(std::function<void(HotForm&)> edit) {
        h.ui.onShortcuts = std::move(edit);
        int shown = h.ui.shortcutsShown;
        h.app.tray.Shortcuts1Click();
        EXPECT_EQ(h.ui.shortcutsShown, shown + 1);
        return hot.modalResult;
    }
};

TEST_F(HotkeySlotsTest, NoFileGivesTheDefaultsAndOkWritesThem) {
    h.start();
    EXPECT_EQ(registeredKeys(), (std::array<TShortCut, kHotkeySlotCount>{kCtrlAltI, 0, 0, 0, 0}));
    EXPECT_EQ(hot.HotKey, registeredKeys());
    // Only slot 1 holds a combination; an empty slot is never registered.
    EXPECT_EQ(h.hotkeys.log, std::vector<std::string>{"+1:C049"});
    EXPECT_EQ(h.hotkeys.registered, (std::map<int, uint16_t>{{1, kCtrlAltI}}));
    EXPECT_FALSE(std::filesystem::exists(h.hotkeyPath()));

    EXPECT_EQ(openShortcuts([](HotForm& f) { f.xig1Click(); }), kModalOk);
    EXPECT_EQ(h.readHotkeys(),
              "[Options]\r\nHotKey1=Ctrl+Alt+I\r\nHotKey2=\r\nHotKey3=\r\nHotKey4=\r\nHotKey5=\r\n");
    EXPECT_EQ(h.hotkeys.log, std::vector<std::string>{"+1:C049"});
    EXPECT_TRUE(h.ui.errors.empty());
}

TEST_F(HotkeySlotsTest, StoredValuesReadAsTheFileHoldsThem) {
    struct Case {
        const char* file;
        std::array<TShortCut, kHotkeySlotCount> keys;
    } cases[] = {
        // An empty value is no shortcut, for slot 1 too; the default is for a missing key.
        {"[Options]\r\nHotKey1=\r\n", {0, 0, 0, 0, 0}},
        {"[options]\r\nhotkey2=ctrl+alt+s\r\nHOTKEY5=^P\r\n", {kCtrlAltI, kCtrlAlt | 'S', 0, 0, kCtrlBit | 'P'}},
        {"[Options]\r\nHotKey1=Ctrl+Foo\r\nHotKey3=None\r\nHotKey4=Alt+F4\r\n", {0, 0, 0, kAltBit | 115, 0}},
        {"[Other]\r\nHotKey1=\r\n", {kCtrlAltI, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Harness run;
        run.writeHotkeys(c.file);
        run.start();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(run.app.hot.fisHotKey[i].Key(), c.keys[i]) << "slot " << i + 1;
            EXPECT_EQ(run.app.hot.fisHotKey[i].registered(), c.keys[i] != 0) << "slot " << i + 1;
            EXPECT_EQ(run.app.hot.HotKey[i], c.keys[i]);
        }
    }
}

TEST_F(HotkeySlotsTest, SlotOneClearedStaysEmptyAfterTheNextStart) {
    h.start();
    openShortcuts([](HotForm& f) {
        f.HotKey[0] = 0;
        f.xig1Click();
    });
    EXPECT_FALSE(hot.fisHotKey[0].registered());
    EXPECT_TRUE(h.hotkeys.registered.empty());

    Harness next;
    next.writeHotkeys(h.readHotkeys());
    next.start();
    EXPECT_EQ(next.app.hot.fisHotKey[0].Key(), 0);
    EXPECT_TRUE(next.hotkeys.log.empty());
    EXPECT_FALSE(next.hotkeys.press(kCtrlAltI));
}

TEST_F(HotkeySlotsTest, OkReRegistersOnlyTheChangedSlotsInSlotOrder) {
    h.writeHotkeys("[Options]\r\nHotKey1=Ctrl+Alt+I\r\nHotKey3=Ctrl+Alt+L\r\nHotKey4=Ctrl+Alt+U\r\n");
    h.start();
    h.hotkeys.log.clear();
    openShortcuts([](HotForm& f) {
        f.HotKey[4] = kCtrlAlt | 'P';  // edited bottom row first: the order applied is the slots'
        f.HotKey[2] = kCtrlAlt | 'K';
        f.HotKey[3] = kCtrlAlt | 'U';  // set to what it already holds
        f.xig1Click();
    });
    EXPECT_EQ(h.hotkeys.log, (std::vector<std::string>{"-3", "+3:C04B", "+5:C050"}));
    EXPECT_EQ(registeredKeys(), (std::array<TShortCut, kHotkeySlotCount>{kCtrlAltI, 0, kCtrlAlt | 'K', kCtrlAlt | 'U', kCtrlAlt | 'P'}));
    EXPECT_EQ(h.readHotkeys(), "[Options]\r\nHotKey1=Ctrl+Alt+I\r\nHotKey3=Ctrl+Alt+K\r\nHotKey4=Ctrl+Alt+U\r\n"
                               "HotKey2=\r\nHotKey5=Ctrl+Alt+P\r\n");
    EXPECT_TRUE(h.hotkeys.press(kCtrlAlt | 'P'));
    EXPECT_TRUE(h.app.state.PinActive);
    EXPECT_FALSE(h.hotkeys.press(kCtrlAlt | 'L'));  // the old combination is free again
}

// A slip onto a bare typing key would take that key from every program: it is never registered.
TEST_F(HotkeySlotsTest, BareTypingKeyIsRefusedAtOkAndOnLoad) {
    struct Case {
        TShortCut entered;
        bool taken;
    } cases[] = {
        {'A', false},
        {kShiftBit | 'A', false},
        {'7', false},
        {kShiftBit | 32, false},  // Space
        {13, false},              // Enter
        {9, false},               // Tab
        {27, false},              // Esc
        {8, false},               // Backspace
        {0xBA, false},            // a punctuation key
        {0xC0, false},            // the ` key
        {0xE2, false},            // the key beside left Shift on many keyboards
        {kCtrlBit | 'A', true},
        {kAltBit | kShiftBit | 'A', true},
        {115, true},              // F4
        {kShiftBit | 116, true},  // Shift+F5
        {19, true},               // Pause
        {145, true},              // Scroll Lock
        {107, true},              // keypad +
        {101, true},              // keypad 5
        {36, true},               // Home
        {0xB3, true},             // play/pause
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        Harness run;
        run.writeHotkeys("[Options]\r\nHotKey5=Ctrl+Alt+P\r\n");
        run.start();
        run.ui.onShortcuts = [&](HotForm& f) {
            f.HotKey[4] = c.entered;
            f.xig1Click();
        };
        run.app.tray.Shortcuts1Click();
        TShortCut want = c.taken ? c.entered : kCtrlAlt | 'P';
        EXPECT_EQ(run.app.hot.fisHotKey[4].Key(), want);
        EXPECT_EQ(run.hotkeys.registered[5], want);
        EXPECT_EQ(run.app.hot.HotKey[4], want);  // the entry shows what the slot kept
        EXPECT_NE(run.readHotkeys().find("HotKey5=" + ShortCutToText(want, run.keyNames) + "\r\n"),
                  std::string::npos);
    }
    // A file edited by hand: the slot reads as none.
    Harness run;
    run.writeHotkeys("[Options]\r\nHotKey1=a\r\nHotKey2=Shift+Space\r\nHotKey3=F9\r\n");
    run.start();
    EXPECT_EQ(run.hotkeys.registered, (std::map<int, uint16_t>{{3, 120}}));
    EXPECT_EQ(run.app.hot.HotKey, (std::array<TShortCut, kHotkeySlotCount>{0, 0, 120, 0, 0}));
}

// Slots 6 and 7 came later: a file without them reads them as none, and OK writes them only once
// one holds a combination or the file has them already.
TEST_F(HotkeySlotsTest, LaterSlotsAreNoneUntilUsedAndWrittenOnlyThen) {
    h.writeHotkeys("[Options]\r\nHotKey1=Ctrl+Alt+I\r\n");
    h.start();
    EXPECT_EQ(hot.fisHotKey[5].Key(), 0);
    EXPECT_EQ(hot.fisHotKey[6].Key(), 0);
    openShortcuts([](HotForm& f) { f.xig1Click(); });
    const std::string five = "[Options]\r\nHotKey1=Ctrl+Alt+I\r\nHotKey2=\r\nHotKey3=\r\nHotKey4=\r\nHotKey5=\r\n";
    EXPECT_EQ(h.readHotkeys(), five);

    openShortcuts([](HotForm& f) {
        f.HotKey[5] = kCtrlAlt | 'M';
        f.HotKey[6] = 'F';  // a bare letter: refused as for every slot
        f.xig1Click();
    });
    EXPECT_EQ(h.hotkeys.registered, (std::map<int, uint16_t>{{1, kCtrlAltI}, {6, kCtrlAlt | 'M'}}));
    EXPECT_EQ(h.readHotkeys(), five + "HotKey6=Ctrl+Alt+M\r\n");

    // Cleared again, the key stays in the file, empty; a new start reads both as none.
    openShortcuts([](HotForm& f) {
        f.HotKey[5] = 0;
        f.xig1Click();
    });
    EXPECT_EQ(h.readHotkeys(), five + "HotKey6=\r\n");
    Harness next;
    next.writeHotkeys(h.readHotkeys());
    next.start();
    EXPECT_EQ(next.hotkeys.registered, (std::map<int, uint16_t>{{1, kCtrlAltI}}));
}

TEST_F(HotkeySlotsTest, CancelKeepsTheRegistrationsAndTheNextActivationReloads) {
    h.start();
    h.hotkeys.log.clear();
    EXPECT_EQ(openShortcuts([](HotForm& f) {
                  f.HotKey[0] = kCtrlAlt | 'J';
                  f.HotKey[1] = kCtrlAlt | 'S';
                  f.XiButton4Click();
              }),
              kModalCancel);
    EXPECT_EQ(registeredKeys(), (std::array<TShortCut, kHotkeySlotCount>{kCtrlAltI, 0, 0, 0, 0}));
    EXPECT_TRUE(h.hotkeys.log.empty());
    EXPECT_FALSE(std::filesystem::exists(h.hotkeyPath()));

    // The file changed meanwhile: the window opens with what it holds, and applies it.
    h.writeHotkeys("[Options]\r\nHotKey2=Ctrl+Alt+G\r\n");
    std::array<TShortCut, kHotkeySlotCount> shown{};
    openShortcuts([&](HotForm& f) { shown = f.HotKey; });
    EXPECT_EQ(shown, (std::array<TShortCut, kHotkeySlotCount>{kCtrlAltI, kCtrlAlt | 'G', 0, 0, 0}));
    EXPECT_EQ(h.hotkeys.log, std::vector<std::string>{"+2:C047"});
    EXPECT_EQ(hot.modalResult, kModalCancel);  // closed through its close box
}

TEST_F(HotkeySlotsTest, TwoSlotsWithOneShortcutAndOneHeldByAnotherProgram) {
    h.hotkeys.heldElsewhere = {kCtrlAlt | 'P'};
    h.writeHotkeys("[Options]\r\nHotKey1=Ctrl+Alt+I\r\nHotKey3=Ctrl+Alt+I\r\nHotKey5=Ctrl+Alt+P\r\n");
    h.start();
    EXPECT_TRUE(hot.fisHotKey[0].registered());
    EXPECT_FALSE(hot.fisHotKey[2].registered());
    EXPECT_FALSE(hot.fisHotKey[4].registered());
    EXPECT_TRUE(h.ui.errors.empty());
    EXPECT_TRUE(h.ui.messages.empty());

    // The slot that registered first acts: the toggle's tooltip, not the lock action's.
    EXPECT_TRUE(h.hotkeys.press(kCtrlAltI));
    EXPECT_EQ(h.ui.trayTooltip, "Monitor 1 [Locked]");
    EXPECT_FALSE(h.hotkeys.press(kCtrlAlt | 'P'));
    EXPECT_FALSE(h.app.state.PinActive);
    // A message for a slot whose registration was refused does nothing either.
    hot.HotKeyMessage(5);
    EXPECT_FALSE(h.app.state.PinActive);

    // The silent slots keep, show and save their shortcuts.
    std::array<TShortCut, kHotkeySlotCount> shown{};
    openShortcuts([&](HotForm& f) {
        shown = f.HotKey;
        f.xig1Click();
    });
    EXPECT_EQ(shown, (std::array<TShortCut, kHotkeySlotCount>{kCtrlAltI, 0, kCtrlAltI, 0, kCtrlAlt | 'P'}));
    EXPECT_EQ(h.readHotkeys(), "[Options]\r\nHotKey1=Ctrl+Alt+I\r\nHotKey3=Ctrl+Alt+I\r\nHotKey5=Ctrl+Alt+P\r\n"
                               "HotKey2=\r\nHotKey4=\r\n");
}

TEST_F(HotkeySlotsTest, UnwritableFileIsReportedAfterTheNewShortcutsAreRegistered) {
    h.start();
    h.fs.refuseWrites = true;
    EXPECT_EQ(openShortcuts([](HotForm& f) {
                  f.HotKey[4] = kCtrlAlt | 'P';
                  f.xig1Click();
              }),
              kModalOk);
    EXPECT_EQ(h.ui.errors, std::vector<std::string>{"Unable to write to " + h.app.state.SettingsDir + "Zorvane.set"});
    EXPECT_TRUE(hot.fisHotKey[4].registered());

    // Nothing was stored: the next activation goes back to the file.
    h.fs.refuseWrites = false;
    openShortcuts([](HotForm&) {});
    EXPECT_FALSE(hot.fisHotKey[4].registered());
    EXPECT_EQ(hot.fisHotKey[4].Key(), 0);
}

// A layout name with a line break cannot be stored: that slot's line is left as it was, the
// others are written, and no line of the name reaches the file.
TEST_F(HotkeySlotsTest, ShortcutTextTheFileCannotHoldIsNotWritten) {
    h.keyNames.names[200] = "Odd\r\n[Other]\r\nHotKey3=Alt+F4";
    h.writeHotkeys("[Options]\r\nHotKey2=Ctrl+Alt+S\r\n");
    h.start();
    EXPECT_EQ(openShortcuts([](HotForm& f) {
                  f.HotKey[1] = kCtrlAlt | 200;
                  f.HotKey[4] = kCtrlAlt | 'P';
                  f.xig1Click();
              }),
              kModalOk);
    EXPECT_TRUE(h.ui.errors.empty());
    EXPECT_EQ(h.readHotkeys(), "[Options]\r\nHotKey2=Ctrl+Alt+S\r\nHotKey1=Ctrl+Alt+I\r\nHotKey3=\r\nHotKey4=\r\n"
                               "HotKey5=Ctrl+Alt+P\r\n");
    // The next activation goes back to the file.
    openShortcuts([](HotForm&) {});
    EXPECT_EQ(registeredKeys(), (std::array<TShortCut, kHotkeySlotCount>{kCtrlAltI, kCtrlAlt | 'S', 0, 0, kCtrlAlt | 'P'}));
}

TEST_F(HotkeySlotsTest, MenuShowsTheRegisteredShortcutsOfSlotsOneAndTwo) {
    h.start();
    h.app.tray.popupAPopup();
    EXPECT_EQ(h.app.tray.LockKurzorShortCut, "Ctrl+Alt+I");
    EXPECT_EQ(h.app.tray.SelectareaLock1ShortCut, "");

    openShortcuts([](HotForm& f) {
        f.HotKey[0] = 0;
        f.HotKey[1] = kShiftBit | kCtrlBit | 112;
        f.xig1Click();
    });
    h.app.tray.popupAPopup();
    EXPECT_EQ(h.app.tray.LockKurzorShortCut, "");
    EXPECT_EQ(h.app.tray.SelectareaLock1ShortCut, "Shift+Ctrl+F1");

    // Unconfirmed edits are not what the menu shows.
    openShortcuts([&](HotForm& f) {
        f.HotKey[0] = kCtrlAlt | 'Q';
        h.app.tray.popupAPopup();
        f.XiButton4Click();
    });
    EXPECT_EQ(h.app.tray.LockKurzorShortCut, "");
}

TEST_F(HotkeySlotsTest, ShortcutsFromTheMenuWhileOpenIsNotNested) {
    h.start();
    openShortcuts([&](HotForm& f) {
        h.app.tray.Shortcuts1Click();
        f.xig1Click();
    });
    EXPECT_EQ(h.ui.shortcutsShown, 1);
    EXPECT_EQ(hot.modalResult, kModalOk);
}

TEST(HotkeyRelease, AllSlotsReleasedWhenTheAppEnds) {
    std::vector<std::string> journal;
    {
        Harness h;
        h.hotkeys.journal = &journal;
        h.writeHotkeys("[Options]\nHotKey2=Ctrl+Alt+S\nHotKey5=^P\n");
        h.start();
        ASSERT_EQ(h.hotkeys.registered.size(), 3u);
        journal.clear();
    }
    std::sort(journal.begin(), journal.end());
    EXPECT_EQ(journal, (std::vector<std::string>{"-1", "-2", "-5"}));
}

}  // namespace
}  // namespace zorvane::testing
