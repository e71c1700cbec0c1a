// "Select application" in the lock-area dialog: the picker opened from the dialog, the chosen
// window as the target of the Windows application mode, and the picker's buttons as the
// application wires them.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

// Tests how the lock-area dialog gets its target window from the picker. A test installs a
// callback in `h.ui.onPicker` that plays the user, then clicks in the dialog; the callback runs
// while the picker is up, so its effects are in place when the click returns. The checks then
// follow the chosen handle into `TargetWindow`, its program path into `Label1` and `Image100`,
// and, where locking matters, the window's rectangle into the desktop clip after a tick.
// `pickerShown` counts the showings, which tells whether a click on the mode box asked again. The
// last test covers the size of the highlight window.
constexpr WindowHandle kEditor = 0x2A0;
constexpr WindowHandle kMail = 0x1F4;
const char* const kEditorExe = "C:\\Apps\\editor.exe";
const char* const kMailExe = "C:\\Mail\\mail.exe";

// The card number that shows a window; -1 when it has no shown card.
int CardOf(const PickerForm& p, WindowHandle w) {
    // A hidden card counts as absent, so a caller cannot act on a card the user would not see.
    for (const WindowCard& c : p.cards)
        if (c.window == w && c.visible) return c.number;
    return -1;
}

class SelectApplicationTest : public ::testing::Test {
protected:
    Harness h;
    MainForm& dlg = h.app.main;
    LockState& s = h.app.state;

    void SetUp() override {
        h.desktop.monitorList = {Rect{0, 0, 1920, 1080}};
        FakeTopWindow& editor = h.windows.add(kEditor, "Editor - notes.txt");
        editor.exePath = kEditorExe;
        editor.rect = {200, 150, 1000, 750};
        h.windows.add(kMail, "Mail").exePath = kMailExe;
        h.start();
    }

    // The user opens Settings and clicks "Windows application"; in the picker they do `act`.
    void chooseWindowsMode(std::function<void(PickerForm&)> act) {
        // The callback has to be installed before the clicks, because `RBClick(3)` may show the
        // picker within the call. It stays installed, so a later showing repeats the same act
        // unless the test replaces it.
        h.ui.onPicker = std::move(act);
        h.app.tray.Setcursorarea1Click();
        dlg.RBClick(3);
    }
    static std::function<void(PickerForm&)> Pick(WindowHandle w) {
        return [w](PickerForm& p) {
            // The assertion returns from this lambda only: with no card for the window nothing is
            // clicked, and the test body carries on to its own checks.
            int n = CardOf(p, w);
            ASSERT_GE(n, 0);
            p.PanelClick(n);
        };
    }
    static void Escape(PickerForm& p) { p.FormKeyPress(kEscKey); }
};

TEST_F(SelectApplicationTest, PickedWindowBecomesTheTargetWithItsPath) {
    // Kept so that the checks after the pick can show the mode in force is still the old one; the
    // pick moves only the dialog's box until `XiButton4Click`.
    int32_t lockMode = s.LockMode;
    chooseWindowsMode(Pick(kEditor));

    EXPECT_EQ(h.ui.pickerShown, 1);
    EXPECT_FALSE(h.ui.isVisible(WindowId::SelectWindow));
    // The picker is centred on the 1920 by 1080 monitor: the centre (960, 540) less 372 and 243
    // puts its corner at (588, 297).
    EXPECT_EQ(h.ui.positions[WindowId::SelectWindow], (Point{960 - 372, 540 - 243}));
    EXPECT_EQ(s.TargetWindow, kEditor);
    EXPECT_EQ(dlg.Label1, kEditorExe);
    EXPECT_EQ(dlg.Image100, kEditorExe);
    // Choosing a window is not confirming the mode.
    EXPECT_TRUE(dlg.RB[3]);
    EXPECT_EQ(s.LockMode, lockMode);
    EXPECT_FALSE(s.SettingsConfirmed);

    // With an application chosen the box no longer opens the picker.
    dlg.RBClick(3);
    EXPECT_EQ(h.ui.pickerShown, 1);

    dlg.XiButton4Click();
    h.app.tray.LockKurzorClick();
    // The pointer is placed inside the editor's rectangle, 200 to 1000 across and 150 to 750 down,
    // before the tick that applies the clip.
    h.desktop.pointer = {600, 400};
    h.tick();
    EXPECT_EQ(h.desktop.clip, (Rect{200, 150, 1000, 750}));
}

TEST_F(SelectApplicationTest, NeverPickedStopsAndTheNextClickAsksAgain) {
    struct Case {
        const char* name;
        std::function<void(PickerForm&)> act;
    } cases[] = {
        {"Esc", Escape},
        {"Close button", [](PickerForm& p) { p.XiButton1Click(); }},
        {"close box", [](PickerForm& p) { p.CloseBox(); }},
        {"highlight, then Esc",
         [](PickerForm& p) {
             // Highlighting a card is not a pick, so the Esc that follows must leave the target at
             // zero.
             p.FokusOknoClick(CardOf(p, kMail));
             p.FormKeyPress(kEscKey);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new harness for each case starts `pickerShown` at zero, so the 2 expected at the end
        // means this case's two clicks both opened the picker.
        Harness fresh;
        fresh.windows.add(kMail, "Mail").exePath = kMailExe;
        fresh.start();
        fresh.ui.onPicker = c.act;
        fresh.app.tray.Setcursorarea1Click();
        fresh.app.main.RBClick(3);
        EXPECT_EQ(fresh.app.state.TargetWindow, 0u);
        EXPECT_EQ(fresh.app.main.Label1, "");
        EXPECT_EQ(fresh.app.main.Image100, "");
        EXPECT_TRUE(fresh.app.main.RB[3]);
        fresh.app.main.RBClick(3);
        EXPECT_EQ(fresh.ui.pickerShown, 2);
    }
}

// A showing closed without a pick keeps the handle but not the old path text: the path is looked
// up again from the handle. With the program moved, the label changes to the D: path; with access
// refused or the window gone it becomes empty, while `TargetWindow` still holds the editor.
TEST_F(SelectApplicationTest, ClosedWithoutAPickKeepsTheTargetAndReadsItsPathAgain) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> meanwhile;
        const char* path;
    } cases[] = {
        {"same program", [](Harness&) {}, kEditorExe},
        {"program moved", [](Harness& x) { x.windows.window(kEditor).exePath = "D:\\New\\editor.exe"; },
         "D:\\New\\editor.exe"},
        {"access now refused", [](Harness& x) { x.windows.window(kEditor).exePath = ""; }, ""},
        {"window closed", [](Harness& x) { x.windows.destroy(kEditor); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness x;
        x.windows.add(kEditor, "Editor").exePath = kEditorExe;
        x.windows.add(kMail, "Mail").exePath = kMailExe;
        x.start();
        x.ui.onPicker = Pick(kEditor);
        // `XiButton5Click` opens the picker even when a target with a path is already chosen,
        // which a click on the mode box would not do.
        x.app.main.XiButton5Click();
        ASSERT_EQ(x.app.state.TargetWindow, kEditor);

        c.meanwhile(x);
        x.ui.onPicker = Escape;
        x.app.main.XiButton5Click();
        EXPECT_EQ(x.ui.pickerShown, 2);
        EXPECT_EQ(x.app.state.TargetWindow, kEditor);
        EXPECT_EQ(x.app.main.Label1, c.path);
        EXPECT_EQ(x.app.main.Image100, c.path);
    }
}

TEST_F(SelectApplicationTest, TargetFromAnEarlierRunSurvivesAFreshListWithoutAPick) {
    // The list is built at this showing, which clears the picker's result.
    s.TargetWindow = kMail;
    h.ui.onPicker = Escape;
    dlg.XiButton5Click();
    // No pick was made, so the cleared result must not overwrite the target; the label is filled
    // from the handle that was already there.
    EXPECT_FALSE(h.app.picker.WindowPicked);
    EXPECT_EQ(s.TargetWindow, kMail);
    EXPECT_EQ(dlg.Label1, kMailExe);
}

TEST_F(SelectApplicationTest, SecondPickReplacesTheTarget) {
    chooseWindowsMode(Pick(kEditor));
    h.ui.onPicker = Pick(kMail);
    dlg.XiButton5Click();
    EXPECT_EQ(s.TargetWindow, kMail);
    EXPECT_EQ(dlg.Label1, kMailExe);
    EXPECT_EQ(h.ui.pickerShown, 2);
    // The second showing listed the cards of the first build.
    EXPECT_FALSE(h.app.picker.ListBuildPending);
}

TEST_F(SelectApplicationTest, WindowWithoutAReadablePathIsPickedButAskedForAgain) {
    // Its own icon gives it a card even though its process refuses access.
    FakeTopWindow& guarded = h.windows.add(0x300, "Guarded");
    // An empty path stands for a process that cannot be read. The handle still becomes the target,
    // but the label stays empty, and the next click on the box opens the picker despite the
    // target.
    guarded.exePath = "";
    chooseWindowsMode(Pick(0x300));
    EXPECT_EQ(s.TargetWindow, 0x300u);
    EXPECT_EQ(dlg.Label1, "");
    dlg.RBClick(3);
    EXPECT_EQ(h.ui.pickerShown, 2);
}

TEST_F(SelectApplicationTest, LostTargetMakesTheBoxOpenThePickerAgain) {
    chooseWindowsMode(Pick(kEditor));
    dlg.XiButton4Click();
    h.app.tray.LockKurzorClick();
    h.tick();
    ASSERT_EQ(h.desktop.clip, (Rect{200, 150, 1000, 750}));

    h.windows.destroy(kEditor);
    // This tick notices that the window is gone: it turns the lock off, frees the clip and empties
    // the label. The empty label is what lets the next click on the box show the picker a second
    // time.
    h.tick();
    EXPECT_FALSE(h.app.tray.LockKurzor);
    EXPECT_EQ(dlg.Label1, "");
    EXPECT_FALSE(h.desktop.clip.has_value());

    chooseWindowsMode(Pick(kMail));
    EXPECT_EQ(h.ui.pickerShown, 2);
    EXPECT_EQ(s.TargetWindow, kMail);
    EXPECT_EQ(dlg.Label1, kMailExe);
}

TEST_F(SelectApplicationTest, DialogActivatedWhilePickerShowsClosesItWithoutAPick) {
    // Both locals start at the opposite of what is expected, so the test fails if the callback
    // never runs.
    int closedWith = kModalNone;
    bool stillShown = true;
    chooseWindowsMode([&](PickerForm&) {
        dlg.FormActivate();
        closedWith = h.app.pickerHost.modalResult;
        stillShown = h.ui.isVisible(WindowId::SelectWindow);
    });
    EXPECT_EQ(closedWith, kModalCancel);
    EXPECT_FALSE(stillShown);
    EXPECT_EQ(s.TargetWindow, 0u);
    EXPECT_EQ(dlg.Label1, "");
}

TEST_F(SelectApplicationTest, CardButtonsActWithoutClosingThePicker) {
    std::optional<Rect> framed;
    int modalDuring = -1;
    bool highlightShownDuring = false;
    // The highlight is hidden again by the end, so its visibility has to be sampled while messages
    // are being processed.
    h.ui.onProcessMessages = [&] {
        if (h.ui.isVisible(WindowId::RisiOkno)) highlightShownDuring = true;
    };
    chooseWindowsMode([&](PickerForm& p) {
        int editor = CardOf(p, kEditor);
        p.FokusOknoClick(editor);
        framed = h.app.highlight.frame;
        // On the mail card this button hands the program's path to the shell to open its folder;
        // the picker stays open, as the modal result read next shows.
        p.MinimizeOknoClick(CardOf(p, kMail));
        modalDuring = h.app.pickerHost.modalResult;
        p.PanelClick(editor);
    });
    EXPECT_EQ(modalDuring, kModalNone);
    EXPECT_EQ(h.ui.desktopPictures, 1);
    EXPECT_TRUE(highlightShownDuring);
    EXPECT_FALSE(h.ui.isVisible(WindowId::RisiOkno));
    EXPECT_EQ(h.desktop.sleptMs, kHighlightMs);
    EXPECT_EQ(framed, (Rect{200, 150, 1000, 750}));
    EXPECT_TRUE(h.app.highlight.HighlightReady);
    EXPECT_EQ(h.shell.openedFolders, (std::vector<std::string>{kMailExe}));
    EXPECT_EQ(s.TargetWindow, kEditor);
}

// The bounds keep the full extent of all monitors but start at (0, 0). With a second monitor on
// the left, x runs from -1280 to 1920, giving a width of 3200; with one above, y runs from -900 to
// 1024, giving a height of 1924.
TEST(HighlightWindow, CoversTheVirtualScreenFromTheOrigin) {
    struct Case {
        const char* name;
        std::vector<Rect> monitors;
        Rect bounds;
    } cases[] = {
        {"one monitor", {{0, 0, 1280, 1024}}, {0, 0, 1280, 1024}},
        {"second to the right, shorter", {{0, 0, 1280, 1024}, {1280, 0, 2304, 768}}, {0, 0, 2304, 1024}},
        {"second to the left", {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}}, {0, 0, 3200, 1080}},
        {"second above", {{0, 0, 1280, 1024}, {0, -900, 1600, 0}}, {0, 0, 1600, 1924}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.desktop.monitorList = c.monitors;
        h.start();
        EXPECT_EQ(h.app.highlight.bounds, c.bounds);
        EXPECT_FALSE(h.app.highlight.visible);
    }
}

}  // namespace
}  // namespace zorvane::testing
