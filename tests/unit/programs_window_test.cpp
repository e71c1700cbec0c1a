// The Programs window: the rule list as the user edits it from the tray menu, by keyboard and by
// mouse, with every change in Programs.ini at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fakes.h"

namespace zorvane::testing {
namespace {

// Handles only have to differ within a test. 0x340, 0x350, 0x360 and kCalcFrame + 1 (0x331) are
// used directly further down, so a new constant must avoid those values too.
constexpr WindowHandle kQuarry = 0x310;
constexpr WindowHandle kSketch = 0x320;
constexpr WindowHandle kCalcFrame = 0x330;
// The tests compare these paths as exact strings, against the rows and against the bytes of the
// ini file, so a change of letter case or slashes here shows up in both.
const char* const kQuarryExe = "C:\\Games\\Quarry\\Quarry.exe";
const char* const kSketchExe = "C:\\Apps\\Sketchbook\\Sketchbook.exe";
const char* const kCalcExe = "C:\\Program Files\\WindowsApps\\Calc\\Calculator.exe";

// The card number that shows a window; -1 when it has none.
int CardOf(const PickerForm& p, WindowHandle w) {
    // A card counts only while it is visible, so a hidden card still carrying the handle gives -1.
    // The result is the card's own number, which is what PanelClick takes, not its position in the
    // vector.
    for (const WindowCard& c : p.cards)
        if (c.window == w && c.visible) return c.number;
    return -1;
}

// Each test gets a new Harness with Quarry and Sketchbook running, a started application and a
// change counter at zero. Nothing is in the rule list until the test adds it.
class ProgramsWindowTest : public ::testing::Test {
protected:
    Harness h;
    // A reference into h, so h has to stay declared above it: members are initialised in the order
    // of their declaration.
    ProgramsForm& form = h.app.programs;
    // Counts the calls of onRulesChanged. Adding programs during a test's set-up counts as well,
    // so the totals expected below include those additions.
    int changes = 0;

    void SetUp() override {
        h.windows.add(kQuarry, "Quarry").exePath = kQuarryExe;
        h.windows.add(kSketch, "Sketchbook").exePath = kSketchExe;
        h.start();
        // The capture copies the handler already in place before the assignment replaces it, and
        // the wrapper calls that copy after counting. Without holds() the application would no
        // longer hear of changes made in the window.
        form.onRulesChanged = [this, holds = form.onRulesChanged] {
            ++changes;
            holds();
        };
    }

    std::string rulesPath() const { return h.settingsFolder() + "/Programs.ini"; }
    bool fileThere() const { return std::filesystem::exists(rulesPath()); }
    // The expected texts spell out \r\n, so the comparison covers line endings as well as content.
    std::string file() const { return Harness::readFile(rulesPath()); }

    // "Add running program", then a click on the window's card in the picker.
    bool addRunning(WindowHandle w) {
        // Has to be set before AddRunningClick, which shows the picker and runs this handler. It
        // stays in place for later showings, so a test that wants another outcome must replace it.
        // A failed ASSERT_GE leaves only the lambda; addRunning itself carries on.
        h.ui.onPicker = [w](PickerForm& p) {
            int card = CardOf(p, w);
            ASSERT_GE(card, 0);
            p.PanelClick(card);
        };
        return form.AddRunningClick();
    }
    bool addFile(const std::string& path) {
        // The choice stays set after the call, so a test of Cancel has to reset it first.
        h.ui.chosenFile = path;
        return form.AddFileClick();
    }
    // The paths in row order, for tests where the hold and the on state do not matter.
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (const ProgramRow& r : form.Rows()) out.push_back(r.path);
        return out;
    }
};

TEST_F(ProgramsWindowTest, TheTrayItemOpensTheWindowOnceAndNothingIsWrittenUntilAChange) {
    // The window exists from the start and is merely hidden, so created() is already true before
    // the tray item is clicked.
    EXPECT_TRUE(h.ui.created(WindowId::Programs));
    h.app.tray.Programs1Click();
    EXPECT_TRUE(h.ui.isVisible(WindowId::Programs));
    h.app.tray.Programs1Click();  // open already: brought forward, still one window
    EXPECT_TRUE(h.ui.isVisible(WindowId::Programs));
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_FALSE(form.RuleSelected());
    // -1 is the drop-down's value when no rule is selected.
    EXPECT_EQ(form.HoldIndex(), -1);

    form.CloseClick();
    EXPECT_FALSE(h.ui.isVisible(WindowId::Programs));
    EXPECT_FALSE(fileThere()) << "looking is not opting in";
    EXPECT_EQ(changes, 0);
}

TEST_F(ProgramsWindowTest, ARunningProgramBecomesARuleHoldingItsInsideAndOn) {
    h.app.tray.Programs1Click();
    ASSERT_TRUE(addRunning(kQuarry));
    EXPECT_EQ(h.ui.pickerShown, 1);
    // A new rule starts with the inner hold and switched on, without any further click.
    ASSERT_EQ(form.Rows(), (std::vector<ProgramRow>{
                               {"Quarry.exe", kQuarryExe, "Window without title bar and borders", true}}));
    EXPECT_EQ(form.Selected, 0u);
    // The drop-down's order is 0 for Window, 1 for Inner and 2 for Monitor, so a new rule shows 1.
    EXPECT_EQ(form.HoldIndex(), 1);
    EXPECT_EQ(changes, 1);
    // The first change writes the whole file: the [Options] section appears with its value 0
    // although only a program was added.
    EXPECT_EQ(file(), std::string("[Options]\r\nAnyFullScreen=0\r\n[Program1]\r\nExe=") + kQuarryExe +
                          "\r\nHold=Inner\r\nOn=1\r\n");

    // Each showing lists the windows afresh: a program started since has its card.
    h.windows.add(0x340, "Later").exePath = "C:\\Apps\\later.exe";
    ASSERT_TRUE(addRunning(0x340));
    EXPECT_EQ(paths(), (std::vector<std::string>{kQuarryExe, "C:\\Apps\\later.exe"}));
    // The added program becomes the selected row, here the second one, at index 1.
    EXPECT_EQ(form.Selected, 1u);
}

TEST_F(ProgramsWindowTest, ClosingThePickerWithoutAPickAddsNothing) {
    ASSERT_TRUE(addRunning(kQuarry));
    // An earlier pick does not count for the next showing.
    form.Select(std::nullopt);
    h.ui.onPicker = [](PickerForm& p) { p.FormKeyPress(kEscKey); };
    form.AddRunningClick();
    // Two showings prove that the picker did open again, so the unchanged list comes from Escape
    // and not from a click that did nothing.
    EXPECT_EQ(h.ui.pickerShown, 2);
    EXPECT_EQ(paths(), std::vector<std::string>{kQuarryExe});
    EXPECT_FALSE(form.RuleSelected());
    EXPECT_EQ(changes, 1);
    // Nor does it change what the lock-area dialog chose.
    EXPECT_EQ(h.app.state.TargetWindow, 0u);
}

TEST_F(ProgramsWindowTest, APickForTheListIsNotTheLockAreaDialogsChoice) {
    ASSERT_TRUE(addRunning(kQuarry));
    // "Select application" in the lock-area dialog shows the same list; closed without a pick,
    // the dialog has no window.
    h.ui.onPicker = [](PickerForm& p) { p.FormKeyPress(kEscKey); };
    // This opens the same picker from the main window. The earlier pick of Quarry must not leak
    // into it, so TargetWindow stays 0 and the label stays empty.
    h.app.main.XiButton5Click();
    EXPECT_EQ(h.ui.pickerShown, 2);
    EXPECT_EQ(h.app.state.TargetWindow, 0u);
    EXPECT_EQ(h.app.main.Label1, "");
}

TEST_F(ProgramsWindowTest, AStoreAppsFrameAddsTheHostedProgram) {
    // A store app's top window belongs to ApplicationFrameHost.exe, which hosts many apps, and the
    // app's own process owns a child window inside it. A rule on the frame's path would fit every
    // such app, so the rule must take the path of the child.
    FakeTopWindow& frame = h.windows.add(kCalcFrame, "Calculator");
    frame.pid = 500;
    frame.exePath = "C:\\Windows\\System32\\ApplicationFrameHost.exe";
    FakeTopWindow& core = h.windows.addChild(kCalcFrame, kCalcFrame + 1, kCoreWindowClass);
    core.pid = 700;
    core.exePath = kCalcExe;
    ASSERT_TRUE(addRunning(kCalcFrame));
    EXPECT_EQ(paths(), std::vector<std::string>{kCalcExe});
    EXPECT_EQ(form.Rows()[0].fileName, "Calculator.exe");
}

TEST_F(ProgramsWindowTest, AddFileTakesTheChosenExecutableAndCancelAddsNothing) {
    // An empty optional stands for Cancel in the file dialog.
    h.ui.chosenFile.reset();
    form.AddFileClick();
    EXPECT_EQ(h.ui.fileDialogsShown, 1);
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_FALSE(fileThere());

    ASSERT_TRUE(addFile(kSketchExe));
    EXPECT_EQ(paths(), std::vector<std::string>{kSketchExe});
    EXPECT_EQ(form.Rows()[0].fileName, "Sketchbook.exe");
    EXPECT_EQ(changes, 1);
}

TEST_F(ProgramsWindowTest, AProgramListedAlreadyIsSelectedNotAddedTwice) {
    ASSERT_TRUE(addFile(kQuarryExe));
    ASSERT_TRUE(addFile(kSketchExe));
    ASSERT_EQ(form.Selected, 1u);
    // Taken after both additions, so any rewrite that alters the file in the cases below shows up
    // as a difference.
    const std::string before = file();
    struct Case {
        const char* name;
        std::function<bool()> act;
    } cases[] = {
        {"same file chosen", [&] { return addFile(kQuarryExe); }},
        {"letter case differs", [&] { return addFile("c:\\GAMES\\quarry\\QUARRY.EXE"); }},
        {"its window picked", [&] { return addRunning(kQuarry); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from row 1, so finding row 0 selected afterwards can only be the work
        // of the action.
        form.Select(1);
        // The result is true although no row was added: a program that is already listed counts as
        // success, with no error and no change reported.
        EXPECT_TRUE(c.act());
        EXPECT_EQ(paths(), (std::vector<std::string>{kQuarryExe, kSketchExe}));
        EXPECT_EQ(form.Selected, 0u);
        EXPECT_EQ(file(), before);
        EXPECT_EQ(changes, 2);
        EXPECT_TRUE(h.ui.errors.empty());
    }
}

TEST_F(ProgramsWindowTest, AWindowWhoseProgramCannotBeReadIsRefusedWithAMessage) {
    // An empty path is how the fake presents a window whose program cannot be read.
    h.windows.add(0x350, "Guarded").exePath = "";
    // True does not mean that a rule was added. This refusal ends in a message and still returns
    // true, whereas a refused write returns false.
    EXPECT_TRUE(addRunning(0x350));
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_EQ(h.ui.errors, std::vector<std::string>{"This program cannot be added"});
    EXPECT_FALSE(fileThere());
    EXPECT_EQ(changes, 0);
}

TEST_F(ProgramsWindowTest, HoldChoicesInTheirOrderAndStored) {
    ASSERT_TRUE(addFile(kQuarryExe));
    // The changes column is a running total. Adding the program made it 1, so the first real
    // choice brings it to 2, and steps that change nothing repeat the number before them.
    struct Step {
        int choice;
        const char* shown;
        const char* stored;
        int changes;  // so far
    } steps[] = {
        {0, "Window", "Hold=Window", 2},
        {2, "Its monitor", "Hold=Monitor", 3},
        {2, "Its monitor", "Hold=Monitor", 3},  // the same choice again changes nothing
        {1, "Window without title bar and borders", "Hold=Inner", 4},
        {3, "Window without title bar and borders", "Hold=Inner", 4},   // no such choice
        {-1, "Window without title bar and borders", "Hold=Inner", 4},  // the drop-down cleared
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.choice);
        form.HoldChange(s.choice);
        EXPECT_EQ(form.Rows()[0].holds, s.shown);
        // Searching for the bare Hold line is enough because the file has a single rule; with two,
        // a match could come from the other one.
        EXPECT_NE(file().find(s.stored), std::string::npos) << file();
        EXPECT_EQ(changes, s.changes);
    }
    // Without a selected rule the drop-down acts on nothing.
    form.Select(std::nullopt);
    EXPECT_EQ(form.HoldIndex(), -1);
    // Choice 0 is valid and differs from the stored one, so the unchanged row shows that the
    // missing selection is what stops it.
    form.HoldChange(0);
    EXPECT_EQ(form.Rows()[0].holds, "Window without title bar and borders");
    EXPECT_EQ(changes, 4);
}

TEST_F(ProgramsWindowTest, KeyboardSpaceTurnsTheSelectedRuleOffAndOnDeleteRemovesIt) {
    // The count runs through the whole test: three additions make 3, two presses of Space make 5
    // and three deletions make 8.
    for (const char* exe : {kQuarryExe, kSketchExe, "C:\\Apps\\third.exe"}) ASSERT_TRUE(addFile(exe));
    form.Select(1);
    form.ListKeyDown(kListKeySpace);
    EXPECT_FALSE(form.Rows()[1].on);
    EXPECT_TRUE(form.Rows()[0].on);
    // The second row is stored as [Program2] with all its lines, so switching a rule off keeps its
    // path and hold for later.
    EXPECT_NE(file().find("[Program2]\r\nExe=C:\\Apps\\Sketchbook\\Sketchbook.exe\r\nHold=Inner\r\nOn=0"),
              std::string::npos);
    // The rule stays in the list while off, but match() no longer returns it.
    EXPECT_FALSE(h.app.rules.match(kSketchExe).has_value()) << "an off rule holds nothing";
    form.ListKeyDown(kListKeySpace);
    EXPECT_TRUE(form.Rows()[1].on);
    EXPECT_EQ(changes, 5);

    form.ListKeyDown('A');  // other keys are the list's own
    EXPECT_EQ(changes, 5);

    // Delete: the row after it takes its place and the selection; at the end, the one before.
    form.ListKeyDown(kListKeyDelete);
    EXPECT_EQ(paths(), (std::vector<std::string>{kQuarryExe, "C:\\Apps\\third.exe"}));
    // Row 1 was Sketchbook and is now third.exe, which moved up from 2. The next Delete removes
    // that last row, so the selection falls back to 0.
    EXPECT_EQ(form.Selected, 1u);
    form.ListKeyDown(kListKeyDelete);
    EXPECT_EQ(paths(), std::vector<std::string>{kQuarryExe});
    EXPECT_EQ(form.Selected, 0u);
    form.ListKeyDown(kListKeyDelete);
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_FALSE(form.RuleSelected());
    EXPECT_EQ(changes, 8);
    // Nothing selected: the keys do nothing.
    form.ListKeyDown(kListKeyDelete);
    form.ListKeyDown(kListKeySpace);
    EXPECT_EQ(changes, 8);
    // With the last rule gone the file is not deleted; it keeps the [Options] section and has no
    // program sections.
    EXPECT_EQ(file(), "[Options]\r\nAnyFullScreen=0\r\n");
}

TEST_F(ProgramsWindowTest, AChangeHereHoldsOrFreesTheProgramInFrontAtOnce) {
    // Quarry is in front before its rule exists. Nothing but the form is driven from here on, so
    // each change of the clip comes from the edit itself and not from a switch of windows.
    h.windows.foreground = kQuarry;
    // The inner hold is the client area, so the expected clip is worked out from the window's
    // rectangle rather than written as numbers.
    const Rect inside = ClientOf(h.windows.window(kQuarry).rect);
    ASSERT_TRUE(addFile(kQuarryExe));
    EXPECT_EQ(h.desktop.clip, inside);
    form.ToggleOn(0);
    EXPECT_FALSE(h.desktop.clip);
    form.ToggleOn(0);
    EXPECT_EQ(h.desktop.clip, inside);
    // Removes Quarry's rule because that row is still selected. The rule was on at that moment, so
    // its removal has to free the pointer.
    form.RemoveClick();
    EXPECT_FALSE(h.desktop.clip);
}

TEST_F(ProgramsWindowTest, MouseClickOnARowsOnCellAndRemoveButton) {
    ASSERT_TRUE(addFile(kQuarryExe));
    ASSERT_TRUE(addFile(kSketchExe));
    // Adding Sketchbook left row 1 selected, so the selection of row 0 below comes from this
    // click.
    form.ToggleOn(0);
    EXPECT_FALSE(form.Rows()[0].on);
    EXPECT_EQ(form.Selected, 0u) << "the clicked row is the selected one";
    form.ToggleOn(7);  // below the last row
    EXPECT_EQ(changes, 3);
    // Quarry goes and Sketchbook stays, which also shows that the click below the last row left
    // row 0 selected.
    form.RemoveClick();
    EXPECT_EQ(paths(), std::vector<std::string>{kSketchExe});
}

TEST_F(ProgramsWindowTest, SelectionStaysInsideTheList) {
    ASSERT_TRUE(addFile(kQuarryExe));
    ASSERT_TRUE(addFile(kSketchExe));
    // Each row outside the list follows one inside it, so an empty selection proves that Select
    // cleared it. With two rules, 2 is the first bad index. SIZE_MAX would wrap to 0 in a check
    // that adds one before comparing.
    struct Case {
        std::optional<std::size_t> row, selected;
    } cases[] = {{0, 0}, {1, 1}, {2, std::nullopt}, {0, 0}, {5, std::nullopt}, {1, 1}, {SIZE_MAX, std::nullopt}};
    for (const Case& c : cases) {
        form.Select(c.row);
        // The message dereferences the row, so every case must have one; a case with nullopt could
        // not use this line.
        EXPECT_EQ(form.Selected, c.selected) << *c.row;
        EXPECT_EQ(form.HoldIndex(), c.selected ? 1 : -1);
    }
    form.RemoveClick();  // nothing selected: nothing removed
    EXPECT_EQ(paths(), (std::vector<std::string>{kQuarryExe, kSketchExe}));
    form.ListKeyDown(kListKeyDelete);
    EXPECT_EQ(paths(), (std::vector<std::string>{kQuarryExe, kSketchExe}));
    form.Select(1);
    form.ListKeyDown(kListKeyDelete);
    ASSERT_EQ(paths(), std::vector<std::string>{kQuarryExe});
    // One rule is left, so 5 is outside the list and clears the selection; 0 then selects the
    // remaining rule.
    form.Select(5);
    EXPECT_FALSE(form.RuleSelected());
    form.Select(0);
    EXPECT_EQ(form.HoldIndex(), 1);
    // The menu item while the window is open only brings it forward, as it was left.
    form.Show();
    // The first Show opened the window. With the selection cleared, the second finds it open and
    // must not select a row by itself.
    form.Select(std::nullopt);
    form.Show();
    EXPECT_FALSE(form.RuleSelected());
    // Shown again later, a list with rules comes up with one selected for the keyboard.
    form.CloseClick();
    form.Show();
    EXPECT_EQ(form.Selected, 0u);
}

// Whichever row is removed, the row that takes its place is selected; after the last, the one
// before it.
TEST_F(ProgramsWindowTest, RemovingARowSelectsTheRowInItsPlace) {
    const std::vector<std::string> all = {kQuarryExe, kSketchExe, "C:\\Apps\\third.exe"};
    // Removing row 1 of three moves third.exe from 2 to 1, so 1 stays selected. Removing row 2
    // leaves nothing at 2, so the selection steps back to 1.
    struct Case {
        std::size_t removed;
        std::size_t selected;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        // The cases share one Harness, so each has to start from an empty list. Deleting the file
        // and loading again drops the rules left by the case before.
        std::filesystem::remove(rulesPath());
        h.app.rules.load();
        for (const std::string& exe : all) ASSERT_TRUE(addFile(exe));
        // The additions leave the last row selected, so the row to remove has to be chosen
        // explicitly.
        form.Select(c.removed);
        form.RemoveClick();
        std::vector<std::string> left = all;
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(c.removed));
        EXPECT_EQ(paths(), left);
        EXPECT_EQ(form.Selected, c.selected);
        EXPECT_EQ(form.Rows()[*form.Selected].path, left[c.selected]);
    }
}

// A rule written to the file by hand while the window is open: shown when the window is next
// brought forward, kept by the next change made in it, and that change reaches the row chosen.
TEST_F(ProgramsWindowTest, AHandEditShowsAndSurvivesTheNextChange) {
    ASSERT_TRUE(addFile(kQuarryExe));
    ASSERT_TRUE(addFile(kSketchExe));
    h.app.tray.Programs1Click();
    form.Select(1);
    // Read after the window is open and the row chosen, so the sums below count only what follows
    // the edits by hand.
    const int before = changes;
    // The rule has no On line. It is written back further down with On=1, so a missing On reads as
    // on.
    const std::string hand = "[Program7]\r\nExe=C:\\Apps\\hand.exe\r\nHold=Window\r\n";
    {
        std::string text = file();
        // Inserted ahead of [Program1], the rule comes first in the list in spite of its number 7:
        // rows follow the order of the file.
        text.insert(text.find("[Program1]"), hand);
        std::ofstream(rulesPath(), std::ios::binary) << text;
    }
    // Space on the row shown as Sketchbook's: that rule, one further down now.
    form.ListKeyDown(kListKeySpace);
    // Sketchbook was row 1 when chosen and is row 2 once the file is read again. Acting on the old
    // index would have switched off Quarry, which now stands at 1.
    EXPECT_EQ(paths(), (std::vector<std::string>{"C:\\Apps\\hand.exe", kQuarryExe, kSketchExe}));
    EXPECT_EQ(form.Selected, 2u);
    EXPECT_FALSE(form.Rows()[2].on);
    EXPECT_TRUE(form.Rows()[1].on);
    // Picking up the hand edit and switching the rule off count together as one change.
    EXPECT_EQ(changes, before + 1);
    EXPECT_NE(file().find("Exe=C:\\Apps\\hand.exe\r\nHold=Window\r\nOn=1\r\n"), std::string::npos);

    // Removed by hand, then the menu item: the window shows the file as it is.
    std::ofstream(rulesPath(), std::ios::binary) << "[Program1]\r\nExe=" << kSketchExe << "\r\nOn=0\r\n";
    h.app.tray.Programs1Click();
    EXPECT_EQ(paths(), std::vector<std::string>{kSketchExe});
    EXPECT_FALSE(form.RuleSelected()) << "the row selected is gone";
    // A file found different when the window is brought forward counts as a change too, although
    // nothing was clicked in the list.
    EXPECT_EQ(changes, before + 2);
    h.app.tray.Programs1Click();
    EXPECT_EQ(changes, before + 2) << "an unchanged file is no change";
}

// A Programs.ini too large to be a settings file: Zorvane starts and runs without rules, the
// file is never replaced, and each change tried shows the usual error once.
TEST(ProgramsWindowFile, AnOversizedFileIsKeptAndEachChangeShowsTheErrorOnce) {
    // Uses its own Harness instead of the fixture because the file has to be in place before
    // start().
    Harness h;
    std::filesystem::create_directories(h.settingsFolder());
    // The padding alone is as long as the limit, so the rule text in front pushes the file over
    // it. That rule names Quarry, which is in front, so a file read in spite of its size would
    // show up as a row and a clip.
    const std::string big = std::string("[Program1]\r\nExe=") + kQuarryExe + "\r\n" +
                            std::string(kMaxIniDocumentBytes, ';') + "\r\n";
    const std::string path = h.settingsFolder() + "/Programs.ini";
    std::ofstream(path, std::ios::binary) << big;
    h.windows.add(kQuarry, "Quarry").exePath = kQuarryExe;
    h.windows.foreground = kQuarry;
    h.start();
    EXPECT_TRUE(h.app.programs.Rows().empty());
    EXPECT_FALSE(h.desktop.clip) << "no rule holds";
    EXPECT_TRUE(h.ui.errors.empty()) << "nothing is shown until a change is tried";
    h.app.tray.Programs1Click();
    // Two rounds, with the errors cleared in between, show that each attempt reports once and that
    // the first failure does not silence the second.
    for (int click = 0; click < 2; ++click) {
        h.ui.errors.clear();
        h.ui.chosenFile = kSketchExe;
        EXPECT_FALSE(h.app.programs.AddFileClick());
        EXPECT_EQ(h.ui.errors, std::vector<std::string>{"Unable to write to " + h.app.state.SettingsDir + "Programs.ini"});
    }
    EXPECT_TRUE(h.app.programs.Rows().empty());
    // The whole content is compared, so neither a shortened nor a rewritten file would pass.
    EXPECT_EQ(Harness::readFile(path), big);
}

TEST_F(ProgramsWindowTest, AnyFullScreenProgramIsStoredAndReadBack) {
    form.AnyFullScreenClick(true);
    EXPECT_TRUE(form.AnyFullScreen());
    EXPECT_EQ(file(), "[Options]\r\nAnyFullScreen=1\r\n");
    // Setting the value it already has is not a change, so the count stays at 1.
    form.AnyFullScreenClick(true);
    EXPECT_EQ(changes, 1);

    // A second application reads the stored value from its own settings folder. The copy has to be
    // made before start() for the value to be there when it starts.
    Harness next;
    std::filesystem::create_directories(next.settingsFolder());
    std::filesystem::copy_file(rulesPath(), next.settingsFolder() + "/Programs.ini");
    next.start();
    EXPECT_TRUE(next.app.programs.AnyFullScreen());
    form.AnyFullScreenClick(false);
    EXPECT_EQ(file(), "[Options]\r\nAnyFullScreen=0\r\n");
    EXPECT_EQ(changes, 2);
}

TEST_F(ProgramsWindowTest, ARefusedWriteShowsTheErrorAndLeavesTheListAsItWas) {
    ASSERT_TRUE(addFile(kQuarryExe));
    ASSERT_TRUE(addFile(kSketchExe));
    form.Select(0);
    const std::string before = file();
    const std::vector<ProgramRow> rows = form.Rows();
    const std::string error = "Unable to write to " + h.app.state.SettingsDir + "Programs.ini";
    // Set only after both programs are stored, so the list, the file and the count of 2 are the
    // state that each refused action must leave behind.
    h.fs.refuseWrites = true;
    // Each action would change something if the write went through: row 0 is on, the hold is 1 and
    // not 2, and the full-screen option is off. A case that asked for the present state would
    // prove nothing.
    struct Case {
        const char* name;
        std::function<bool()> act;
    } cases[] = {
        {"add running", [&] { return addRunning(0x360); }},
        {"add file", [&] { return addFile("C:\\Apps\\new.exe"); }},
        {"remove", [&] { return form.RemoveClick(); }},
        {"Delete", [&] { return form.ListKeyDown(kListKeyDelete); }},
        {"Space", [&] { return form.ListKeyDown(kListKeySpace); }},
        {"on cell", [&] { return form.ToggleOn(1); }},
        {"hold", [&] { return form.HoldChange(2); }},
        {"any full screen", [&] { return form.AnyFullScreenClick(true); }},
    };
    h.windows.add(0x360, "New").exePath = "C:\\Apps\\running.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.ui.errors.clear();
        EXPECT_FALSE(c.act());
        EXPECT_EQ(h.ui.errors, std::vector<std::string>{error});
        EXPECT_EQ(form.Rows(), rows);
        // The click on row 1's on cell is among the cases, so a refused change does not move the
        // selection either.
        EXPECT_EQ(form.Selected, 0u);
        EXPECT_FALSE(form.AnyFullScreen());
        EXPECT_EQ(file(), before);
        EXPECT_EQ(changes, 2);
    }
    h.fs.refuseWrites = false;
    // The same action succeeds once writes work again, and it removes Quarry because row 0 stayed
    // selected through all the failures.
    EXPECT_TRUE(form.RemoveClick());
    EXPECT_EQ(paths(), std::vector<std::string>{kSketchExe});
}

TEST_F(ProgramsWindowTest, WithoutAListenerChangesAreStillWritten) {
    // Calling an empty std::function throws, so the form has to test the handler before it reports
    // a change.
    form.onRulesChanged = nullptr;
    EXPECT_TRUE(addFile(kQuarryExe));
    EXPECT_EQ(paths(), std::vector<std::string>{kQuarryExe});
}

TEST(ProgramFileName, TheLastPartOfThePath) {
    // The name starts after the last separator of either kind: in the mixed path that is the slash
    // before game.exe, not the backslash. Without a separator the whole text is the name, and a
    // path ending in one gives an empty name.
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Games\\Quarry\\Quarry.exe", "Quarry.exe"},
        {"\\\\server\\share\\tool.exe", "tool.exe"},
        {"C:/Games/mixed\\slashes/game.exe", "game.exe"},
        {"plain.exe", "plain.exe"},
        {"C:\\folder\\", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgramFileName(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace zorvane::testing
