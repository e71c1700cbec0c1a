// The window picker: building the cards, picking, and the highlight and open-folder buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_windows.h"

namespace zorvane::testing {
namespace {

// Drives the picker dialog against fake windows and a fake host that records closes, refreshes,
// sleeps and opened folders. FormActivate reads the windows, sorts them into table rows and builds
// cards numbered by row; clicks on a card then store the picked window and close the dialog, or go
// to the highlight or the folder opener. A finished list is kept for later showings, so tests with
// several cases mostly make a new PickerRig for each. Failures inside the picker end up as a code
// in the rig's diag, which stays 0 otherwise.
class PickerTest : public ::testing::Test {
protected:
    PickerRig rig;
    // These references are bound to members of rig, so rig must stay declared above them: members
    // are initialised in order of declaration.
    FakeWindowSystem& ws = rig.ws;
    FakePickerHost& host = rig.host;
    PickerForm& picker = rig.picker;
    HighlightForm& highlight = rig.highlight;
};

// Sorting ignores letter case: alpha, Beta, Notes gives windows 12, 13, 11. A byte order would put
// alpha last.
TEST_F(PickerTest, BuildsOneCardPerWindowInSortedOrder) {
    ws.add(11, "Notes").exePath = "C:\\Apps\\notes.exe";
    ws.add(12, "alpha");
    ws.add(13, "Beta");
    picker.PickedWindow = 99;  // left from an earlier run of the dialog
    picker.WindowPicked = true;
    picker.FormActivate();

    EXPECT_EQ(rig.shownWindows(), (std::vector<WindowHandle>{12, 13, 11}));
    EXPECT_EQ(picker.CardCount, 3);
    // With no row dropped, position and card number agree; tests further down separate the two.
    for (int n = 0; n < 3; ++n) EXPECT_EQ(picker.cards[static_cast<std::size_t>(n)].number, n);
    const WindowCard* notes = picker.card(2);
    ASSERT_NE(notes, nullptr);
    // The card shows the title in capitals, while the tooltip keeps the spelling of the window.
    EXPECT_EQ(notes->title, "NOTES");
    EXPECT_EQ(notes->tooltip, "Notes");
    EXPECT_EQ(notes->path, "C:\\Apps\\notes.exe");
    EXPECT_EQ(notes->icon, 1011u);
    EXPECT_FALSE(picker.ListBuildPending);
    EXPECT_TRUE(picker.ListAreaVisible);
    EXPECT_TRUE(picker.BottomBarVisible);
    EXPECT_EQ(host.toFront, 1);
    EXPECT_GE(host.refreshes, 1);
    // Building a list clears the result set above, so a pick from an earlier run cannot pass for a
    // new one.
    EXPECT_EQ(picker.PickedWindow, 0u);
    EXPECT_FALSE(picker.WindowPicked);
    EXPECT_EQ(rig.diag, 0);
}

// The left edge is half the monitor width less 372, the top half its height less 243. A frame of 6
// by 29 moves the corner another 3 and 15 pixels out. For the monitor at 1920 to 3200 the width is
// 1280, so left is 640 - 375 = 265, without adding 1920. On the 640 pixel monitor left becomes -55
// and is not clamped.
TEST(PickerPlacement, CentresOnTheFirstMonitorWithoutItsOrigin) {
    struct Case {
        const char* name;
        Rect monitor;
        Extent frame;
        Point expected;
    } cases[] = {
        {"client size only", {0, 0, 1920, 1080}, {0, 0}, {960 - 372, 540 - 243}},
        {"with frame", {0, 0, 1920, 1080}, {6, 29}, {960 - 375, 540 - 258}},
        {"first monitor off the origin", {1920, 0, 3200, 1024}, {6, 29}, {640 - 375, 512 - 258}},
        {"monitor smaller than the picker", {0, 0, 640, 480}, {6, 29}, {320 - 375, 240 - 258}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built by hand because the frame size goes in through the picker's constructor and
        // differs per row.
        FakeWindowSystem ws;
        FakePickerHost host;
        int32_t diag = 0;
        HighlightForm highlight(host);
        PickerForm picker(ws, host, highlight, diag, c.frame);
        picker.FormCreate();
        // Set after FormCreate, so the expected position shows that the monitor is read when the
        // picker is activated.
        host.monitor = c.monitor;
        ws.add(1, "Alpha");
        picker.FormActivate();
        EXPECT_EQ(picker.position, c.expected);
        EXPECT_EQ(host.placements, (std::vector<Point>{c.expected}));
    }
}

// Coordinates appear for normal and maximised windows, as left, top, right, bottom and with
// negative values kept. A minimised window shows the bare word, without its -32000 coordinates.
// Capitals are made for a to z alone: the two UTF-8 bytes of the accented letter must come through
// unchanged.
TEST_F(PickerTest, StateLineAndTitleOfACard) {
    struct Case {
        const char* name;
        const char* title;
        ShowState show;
        Rect rect;
        const char* shownTitle;
        const char* state;
    } cases[] = {
        {"normal", "Notes", ShowState::Normal, {100, 50, 900, 650}, "NOTES", "Normal ( 100, 50, 900, 650 )"},
        {"maximised off the screen", "Editor", ShowState::Maximized, {-8, -8, 1928, 1048}, "EDITOR",
         "Maximized ( -8, -8, 1928, 1048 )"},
        {"minimised", "Mail", ShowState::Minimized, {-32000, -32000, -31840, -31972}, "MAIL", "Minimized"},
        {"no title", "", ShowState::Normal, {0, 0, 300, 200}, "EMPTY", "Normal ( 0, 0, 300, 200 )"},
        {"only a to z change", "dr. \xC3\xA9mile [x_y]", ShowState::Normal, {1, 2, 303, 204},
         "DR. \xC3\xA9MILE [X_Y]", "Normal ( 1, 2, 303, 204 )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerRig r;
        FakeTopWindow& w = r.ws.add(5, c.title);
        w.show = c.show;
        w.rect = c.rect;
        r.picker.FormActivate();
        ASSERT_EQ(r.picker.cards.size(), 1u);
        const WindowCard& card = r.picker.cards[0];
        EXPECT_EQ(card.title, c.shownTitle);
        // An empty title gets a placeholder, in capitals on the card and as Empty in the tooltip.
        EXPECT_EQ(card.tooltip, *c.title ? c.title : "Empty");
        EXPECT_EQ(card.state, c.state);
    }
}

// The window's own large icon comes first, then the first icon of its executable. With neither,
// the card is still built and keeps its row and path but is not visible. A refused path alone does
// not hide a card, as the second row shows.
TEST_F(PickerTest, ACardIsShownOnlyWithAnIcon) {
    struct Case {
        const char* name;
        IconHandle own;
        std::string exePath;
        bool shown;
        IconHandle icon;
        bool fromExecutable;
    } cases[] = {
        {"own large icon", 77, "C:\\Apps\\app.exe", true, 77, false},
        {"own icon, access refused", 77, "", true, 77, false},
        {"executable's first icon", 0, "C:\\Apps\\app.exe", true, 9001, true},
        {"access refused, no own icon", 0, "", false, 0, false},
        {"executable without icons", 0, "C:\\Apps\\plain.exe", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerRig r;
        FakeTopWindow& w = r.ws.add(5, "Notes");
        w.largeIcon = c.own;
        w.exePath = c.exePath;
        // Sorts after Notes, so card 0 is the window under test and the count of visible cards has
        // a fixed part of 1.
        r.ws.add(6, "Other");
        // What the shell answers for a name that is no executable.
        r.ws.exeIcons[""] = 1;
        r.picker.FormActivate();
        const WindowCard* card = r.picker.card(0);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->visible, c.shown);
        EXPECT_EQ(card->icon, c.icon);
        EXPECT_EQ(card->iconFromExecutable, c.fromExecutable);
        EXPECT_EQ(card->path, c.exePath);
        EXPECT_EQ(r.picker.VisibleCards(), c.shown ? 2 : 1);
        // A hidden card cannot be picked.
        r.picker.PanelClick(0);
        EXPECT_EQ(r.picker.WindowPicked, c.shown);
    }
}

// Rejected here are a title containing zorvane, the two shell windows and a window 19 pixels wide.
// Their cards go after they have been counted, so CardCount stays 6 while two cards are shown.
// Charlie keeps row 2 although Beta's card above it is gone, and card numbers must be used as
// rows, not as positions in the list.
TEST_F(PickerTest, RejectedCardsGoAndTheOthersKeepTheirRows) {
    ws.add(1, "Charlie");
    ws.add(2, "Beta zorvane notes");
    ws.add(3, "Alpha");
    // Without a title it sorts as Empty, which places it between Delta and Program Manager.
    ws.add(4, "").className = "Shell_TrayWnd";
    ws.add(5, "Program Manager").className = "Progman";
    ws.add(6, "Delta").rect = {0, 0, 19, 300};
    picker.FormActivate();

    // Rows: Alpha, Beta zorvane notes, Charlie, Delta, Empty, Program Manager.
    EXPECT_EQ(picker.CardCount, 6);
    EXPECT_EQ(rig.shownWindows(), (std::vector<WindowHandle>{3, 1}));
    ASSERT_NE(picker.card(2), nullptr);
    EXPECT_EQ(picker.card(2)->window, 1u);
    EXPECT_EQ(picker.card(1), nullptr);
    EXPECT_EQ(picker.card(3), nullptr);
    picker.PanelClick(2);
    EXPECT_EQ(picker.PickedWindow, 1u);
}

TEST_F(PickerTest, AcceptedCardsHandBackTheirWindowFromEveryPart) {
    // Cut to 32 bits this would be 0x10, so the comparison below fails if the handle is narrowed
    // anywhere on the way.
    const WindowHandle high = 0x100000010ULL;  // beyond 32 bits
    ws.add(3, "Alpha");
    ws.add(high, "Bravo");
    struct Case {
        const char* name;
        void (*click)(PickerForm&, int);
    } cases[] = {
        {"body", [](PickerForm& p, int n) { p.PanelClick(n); }},
        {"icon", [](PickerForm& p, int n) { p.ImageClick(n); }},
        {"title", [](PickerForm& p, int n) { p.LabelClick(n, CardPart::Title); }},
        {"path", [](PickerForm& p, int n) { p.LabelClick(n, CardPart::Path); }},
        {"state line", [](PickerForm& p, int n) { p.LabelClick(n, CardPart::State); }},
    };
    picker.FormActivate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cards are built once for all rows, so the result and the recorded closes are cleared
        // by hand; otherwise a part that does nothing would pass on the click before it.
        picker.PickedWindow = 0;
        picker.WindowPicked = false;
        host.closes.clear();
        c.click(picker, 1);
        EXPECT_EQ(picker.PickedWindow, high);
        EXPECT_TRUE(picker.WindowPicked);
        // Exactly one close, with the result that stands for a pick.
        EXPECT_EQ(host.closes, (std::vector<int>{kModalOk}));
    }
}

// The highlight and open-folder buttons sit on the card, but pressing them must not count as a
// click on the card itself.
TEST_F(PickerTest, CardButtonsLeaveThePickerOpenAndTheResultAlone) {
    ws.add(3, "Alpha");
    picker.FormActivate();
    picker.FokusOknoClick(0);
    picker.MinimizeOknoClick(0);
    EXPECT_TRUE(host.closes.empty());
    EXPECT_FALSE(picker.WindowPicked);
    EXPECT_EQ(picker.PickedWindow, 0u);
}

// A second showing does not clear the pick, and none of the three ways out does either. The Close
// button ends with kModalOk just as a pick does, so the modal result alone does not tell them
// apart; WindowPicked and PickedWindow hold the outcome.
TEST_F(PickerTest, ClosingWithoutAPickKeepsTheEarlierPick) {
    struct Case {
        const char* name;
        void (*close)(PickerForm&);
        int result;
    } cases[] = {
        {"Esc", [](PickerForm& p) { p.FormKeyPress(27); }, kModalCancel},
        {"Close button", [](PickerForm& p) { p.XiButton1Click(); }, kModalOk},
        {"close box", [](PickerForm& p) { p.CloseBox(); }, kModalCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerRig r;
        r.ws.add(3, "Alpha");
        r.ws.add(4, "Bravo");
        r.picker.FormActivate();
        r.picker.PanelClick(1);
        // Drops the close made by the pick, so that the check below sees the second showing alone.
        r.host.closes.clear();

        r.picker.FormActivate();  // shown again
        // A key other than Esc must not close the dialog.
        r.picker.FormKeyPress('x');
        EXPECT_TRUE(r.host.closes.empty());
        c.close(r.picker);
        EXPECT_EQ(r.host.closes, (std::vector<int>{c.result}));
        EXPECT_TRUE(r.picker.WindowPicked);
        EXPECT_EQ(r.picker.PickedWindow, 4u);
    }
}

// Once a list has been built, activation leaves it alone: the destroyed window 4 keeps its card,
// the new window 5 gets none, and the dialog is not brought to the front again.
TEST_F(PickerTest, LaterShowingsKeepTheFirstBuildsCards) {
    ws.add(3, "Alpha");
    ws.add(4, "Bravo");
    picker.FormActivate();
    picker.PanelClick(0);

    ws.destroy(4);
    ws.add(5, "Aardvark");
    picker.FormActivate();
    EXPECT_EQ(rig.shownWindows(), (std::vector<WindowHandle>{3, 4}));
    EXPECT_EQ(host.toFront, 1);
    // Not reset: the result stays until a list is built.
    EXPECT_TRUE(picker.WindowPicked);
    EXPECT_EQ(picker.PickedWindow, 3u);
}

// An empty result does not count as a finished build. ListBuildPending stays set, so the next
// activation enumerates again, and the bottom bar stays hidden until there are cards.
TEST_F(PickerTest, NoVisibleWindowLeavesTheListEmptyAndBuildsAgainNextTime) {
    ws.add(3, "Hidden").visible = false;
    picker.FormActivate();
    EXPECT_TRUE(picker.cards.empty());
    EXPECT_TRUE(picker.ListBuildPending);
    EXPECT_FALSE(picker.BottomBarVisible);
    // ListBuildPending is still set, but no build is running, so Esc closes at once instead of
    // waiting as it does during a build.
    picker.FormKeyPress(27);
    EXPECT_EQ(host.closes, (std::vector<int>{kModalCancel}));

    ws.window(3).visible = true;
    picker.FormActivate();
    EXPECT_EQ(rig.shownWindows(), (std::vector<WindowHandle>{3}));
    EXPECT_FALSE(picker.ListBuildPending);
    EXPECT_TRUE(picker.BottomBarVisible);
}

// A failure is treated like an empty list, plus the diagnostic code: the window present gets no
// card, and the build stays pending for another try.
TEST_F(PickerTest, AFailedEnumerationListsNothing) {
    ws.add(3, "Alpha");
    ws.failEnumeration = true;
    picker.FormActivate();
    EXPECT_EQ(rig.diag, kDiagEnumeration);
    EXPECT_TRUE(picker.cards.empty());
    EXPECT_TRUE(picker.ListBuildPending);
}

// Bravo is visible when the windows are enumerated and hidden when its card is due. Its row is
// emptied and skipped, without an error, while the rows below do not move up. Card number and
// position in the card list differ from there on: Charlie is the second card but has number 2, and
// everything done by number must reach Charlie's window.
TEST_F(PickerTest, AnEmptiedRowIsSkippedAndFollowingCardsKeepTheirOwnRows) {
    ws.add(1, "Alpha").rect = {10, 10, 110, 110};
    FakeTopWindow& bravo = ws.add(2, "Bravo");
    bravo.hideAfterVisibilityQueries = 1;  // hidden right after the enumeration saw it
    ws.add(3, "Charlie").rect = {30, 30, 330, 330};
    FakeTopWindow& delta = ws.add(4, "Delta");
    delta.exePath = "C:\\Apps\\delta.exe";
    picker.FormActivate();

    // Counts what the enumeration found, so the emptied row is still included; CardCount below
    // leaves it out.
    EXPECT_EQ(picker.list.WindowCount, 4);
    EXPECT_TRUE(picker.list.table.rowEmpty(1));
    EXPECT_EQ(picker.card(1), nullptr);
    EXPECT_EQ(picker.CardCount, 3);
    EXPECT_EQ(rig.diag, 0);
    ASSERT_NE(picker.card(2), nullptr);
    EXPECT_EQ(picker.card(2)->window, 3u);
    EXPECT_EQ(picker.card(2)->title, "CHARLIE");
    EXPECT_EQ(picker.card(3)->window, 4u);
    EXPECT_EQ(picker.card(3)->path, "C:\\Apps\\delta.exe");

    // The buttons of a following card act on that card's own window.
    picker.FocusWindow(2);
    EXPECT_EQ(highlight.HighlightRect, (Rect{30, 30, 330, 330}));
    picker.MinimizeOknoClick(3);
    EXPECT_EQ(host.openedFolders, (std::vector<std::string>{"C:\\Apps\\delta.exe"}));
    picker.LabelClick(3, CardPart::Title);
    EXPECT_EQ(picker.PickedWindow, 4u);
}

// Unlike a window that has gone, one whose rectangle cannot be read sets a diagnostic code. The
// build goes on all the same: Charlie gets its card in row 2, and Bravo is not counted.
TEST_F(PickerTest, AFailedCardBuildCountsNothingAndMovesNothing) {
    ws.add(1, "Alpha");
    ws.add(2, "Bravo").failRect = true;
    ws.add(3, "Charlie");
    picker.FormActivate();
    EXPECT_EQ(rig.diag, kDiagCardBuild);
    EXPECT_EQ(picker.CardCount, 2);
    EXPECT_EQ(picker.card(1), nullptr);
    ASSERT_NE(picker.card(2), nullptr);
    EXPECT_EQ(picker.card(2)->window, 3u);
}

// WindowCount keeps the full 600 while the cards stop at the table's last row. The surplus windows
// are dropped without a diagnostic, and the build counts as finished.
TEST_F(PickerTest, MoreWindowsThanTheTableHoldsBuildOnlyItsRows) {
    ws.addNumbered(600);
    picker.FormActivate();
    EXPECT_EQ(picker.list.WindowCount, 600);
    EXPECT_EQ(picker.CardCount, kTableRows);
    ASSERT_EQ(picker.cards.size(), static_cast<std::size_t>(kTableRows));
    EXPECT_EQ(picker.cards.back().number, kTableRows - 1);
    EXPECT_EQ(picker.cards.back().window, 501u);
    EXPECT_EQ(rig.diag, 0);
    EXPECT_FALSE(picker.ListBuildPending);
}

// Each visible card takes 70 pixels and the list shows 414, so the furthest position is cards * 70
// - 414, or 0 if that is negative. Six cards give 420 - 414 = 6, less than one step of 8. Ten give
// 286, where 40 steps, or 320 pixels, have to stop.
TEST(PickerWheel, MovesEightPixelsWithinTheScrollRange) {
    struct Case {
        const char* name;
        int cards;
        int hiddenCards;  // without any icon
        int down, up;
        int32_t position;
    } cases[] = {
        {"five cards fit", 5, 0, 3, 0, 0},
        {"a sixth card scrolls six pixels", 6, 0, 1, 0, 6},
        {"ten cards", 10, 0, 3, 0, 24},
        {"down and up", 10, 0, 3, 1, 16},
        {"up at the top", 10, 0, 0, 2, 0},
        {"down to the end", 10, 0, 40, 0, 10 * 70 - 414},
        {"hidden cards take no room", 6, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerRig r;
        for (int i = 0; i < c.cards; ++i) {
            FakeTopWindow& w = r.ws.add(static_cast<WindowHandle>(i + 1), "Window " + std::to_string(i));
            // Neither its own icon nor an executable to take one from, so the card is hidden. Five
            // visible cards take 350 pixels and fit, which leaves nothing to scroll.
            if (i < c.hiddenCards) {
                w.largeIcon = 0;
                w.exePath = "";
            }
        }
        r.picker.FormActivate();
        for (int i = 0; i < c.down; ++i) r.picker.FormMouseWheelDown();
        for (int i = 0; i < c.up; ++i) r.picker.FormMouseWheelUp();
        EXPECT_EQ(r.picker.ScrollPos, c.position);
    }
}

// Dragging obeys the same limits as the wheel: with ten cards 5000 becomes 286 and -30 becomes 0.
// Bar and wheel share ScrollPos, so a step up from 100 lands on 92.
TEST(PickerScrollBar, DraggedPositionStaysWithinTheRange) {
    struct Case {
        const char* name;
        int cards;
        int32_t to;
        int32_t position;
    } cases[] = {
        {"inside the range", 10, 100, 100},
        {"past the end", 10, 5000, 10 * 70 - 414},
        {"above the top", 10, -30, 0},
        {"everything fits", 4, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerRig r;
        for (int i = 0; i < c.cards; ++i) r.ws.add(static_cast<WindowHandle>(i + 1), "Window " + std::to_string(i));
        r.picker.FormActivate();
        int refreshes = r.host.refreshes;
        r.picker.ScrollTo(c.to);
        EXPECT_EQ(r.picker.ScrollPos, c.position);
        // One refresh per call, also in the row where the position stays at 0.
        EXPECT_EQ(r.host.refreshes, refreshes + 1);
        // The wheel goes on from where the bar left the list.
        r.picker.FormMouseWheelUp();
        EXPECT_EQ(r.picker.ScrollPos, std::max(0, c.position - kWheelStep));
    }
}

// Building lets the host handle messages, so clicks, keys and even another activation can arrive
// halfway through. While the build runs, a second FormActivate must not start over and a click
// must not pick from an unfinished list. Esc is remembered and acted on at the end.
TEST_F(PickerTest, MessagesDuringTheBuildCannotPickRebuildOrCloseEarly) {
    for (int i = 0; i < 4; ++i) ws.add(static_cast<WindowHandle>(i + 1), "Window " + std::to_string(i));
    int during = 0;
    host.onPump = [&] {
        // Messages can still be handled after the build; acting on them would press keys and pick
        // cards in a finished list, which is allowed and would spoil the checks.
        if (!picker.ListBuildPending) return;  // the build is over
        ++during;
        picker.FormActivate();
        picker.PanelClick(0);
        picker.FormKeyPress(27);
        EXPECT_TRUE(host.closes.empty());
    };
    picker.FormActivate();
    // Proves that messages really were handled during the build; without that, the other checks
    // would show nothing.
    EXPECT_GT(during, 0);
    EXPECT_EQ(picker.CardCount, 4);
    EXPECT_EQ(host.toFront, 1);
    EXPECT_FALSE(picker.WindowPicked);
    // The Esc pressed during the build closes the picker once it is over.
    EXPECT_EQ(host.closes, (std::vector<int>{kModalCancel}));
}

// Adds one journal shared by the window system and the host, so that the order of calls across
// both can be compared.
class HighlightTest : public PickerTest {
protected:
    std::vector<std::string> journal;

    // The journal is attached after the list is built, so it holds the highlight's calls and none
    // of those made for the cards.
    void build() {
        picker.FormActivate();
        host.journal = &journal;
        ws.journal = &journal;
    }
};

// The order matters: the desktop is captured before the frame appears, so the frame is not in its
// own picture. Visibility is asked before the rectangle is read, and the frame is shown, held for
// 1000 milliseconds and hidden. HighlightReady is set again at the end, which lets the next
// highlight start.
TEST_F(HighlightTest, FramesTheWindowForOneSecond) {
    ws.add(7, "Alpha").rect = {100, 50, 900, 650};
    build();
    picker.FokusOknoClick(0);

    EXPECT_EQ(highlight.frame, (Rect{100, 50, 900, 650}));
    EXPECT_EQ(host.sleeps, (std::vector<int>{1000}));
    EXPECT_FALSE(highlight.visible);
    EXPECT_TRUE(highlight.HighlightReady);
    EXPECT_EQ(rig.diag, 0);
    // The picture is taken before anything is checked.
    EXPECT_EQ(journal, (std::vector<std::string>{"capture", "visible? 7", "rect 7", "show", "sleep 1000", "hide"}));
}

// The corner moves to 1, 1 when left and top are both 1 or less; right and bottom are kept. One
// side off the screen is not enough, so -8, 100 stays, and 2, 1 lies just outside the rule.
TEST_F(HighlightTest, AMaximisedWindowIsFramedFromOneOne) {
    struct Case {
        Rect rect, frame;
    } cases[] = {
        {{-8, -8, 1928, 1048}, {1, 1, 1928, 1048}},
        {{0, 1, 800, 600}, {1, 1, 800, 600}},
        {{1, 1, 800, 600}, {1, 1, 800, 600}},
        {{-8, 100, 500, 600}, {-8, 100, 500, 600}},  // only one side off: both stay
        {{100, -8, 500, 600}, {100, -8, 500, 600}},
        {{2, 1, 800, 600}, {2, 1, 800, 600}},
        {{1, 2, 800, 600}, {1, 2, 800, 600}},
        {{-1930, -8, -8, 1040}, {1, 1, -8, 1040}},  // right and bottom as they are
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rect.left) + "," + std::to_string(c.rect.top));
        PickerRig r;
        r.ws.add(7, "Alpha").rect = c.rect;
        r.picker.FormActivate();
        r.picker.FocusWindow(0);
        EXPECT_EQ(r.highlight.HighlightRect, c.frame);
        EXPECT_EQ(r.highlight.frame, c.frame);
    }
}

// Visibility is checked anew on the click, not taken from the card. The capture has already
// happened by then, hence one picture but no frame and no sleep. This is an ordinary outcome: the
// highlight is ready again and no diagnostic is set.
TEST_F(HighlightTest, AWindowNoLongerShownGetsNoFrameButTheDesktopIsCaptured) {
    struct Case {
        const char* name;
        bool destroy;
    } cases[] = {{"closed", true}, {"hidden", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerRig r;
        r.ws.add(7, "Alpha");
        r.picker.FormActivate();
        if (c.destroy) r.ws.destroy(7);
        else r.ws.window(7).visible = false;
        r.picker.FocusWindow(0);
        EXPECT_EQ(r.highlight.pictures, 1);
        EXPECT_EQ(r.host.highlightShows, 0);
        EXPECT_FALSE(r.highlight.frame);
        EXPECT_TRUE(r.host.sleeps.empty());
        EXPECT_TRUE(r.highlight.HighlightReady);
        EXPECT_EQ(r.diag, 0);
    }
}

// Messages are handled while a highlight runs, so a second click can start inside the first. Each
// nested click takes its own picture and then stops, because HighlightReady is not set; Alpha's
// rectangle and its single frame stay untouched. The flag, not the frame's visibility, decides
// this, so clicks before the frame appears or after it is hidden are turned away too.
TEST_F(HighlightTest, ASecondClickDuringAHighlightShowsNoFrame) {
    ws.add(7, "Alpha").rect = {100, 100, 400, 400};
    ws.add(8, "Bravo").rect = {500, 500, 900, 900};
    build();
    int nested = 0, whileHiddenButNotReady = 0;
    bool inside = false;
    host.onPump = [&] {
        // The nested click may let messages through itself; the flag keeps it from starting yet
        // another click.
        if (inside || highlight.HighlightReady) return;
        inside = true;
        ++nested;
        if (!highlight.visible) ++whileHiddenButNotReady;
        picker.FokusOknoClick(1);
        inside = false;
    };
    picker.FokusOknoClick(0);

    EXPECT_GE(nested, 3);
    EXPECT_GE(whileHiddenButNotReady, 1);  // after the first frame was hidden
    EXPECT_EQ(host.highlightShows, 1);
    EXPECT_EQ(host.sleeps, (std::vector<int>{1000}));
    EXPECT_EQ(highlight.HighlightRect, (Rect{100, 100, 400, 400}));
    // One picture for the first click and one for each nested click.
    EXPECT_EQ(highlight.pictures, 1 + nested);
    EXPECT_TRUE(highlight.HighlightReady);

    // Once the first is over, the next click frames its window.
    host.onPump = nullptr;
    picker.FokusOknoClick(1);
    EXPECT_EQ(host.highlightShows, 2);
    EXPECT_EQ(highlight.frame, (Rect{500, 500, 900, 900}));
}

// A rectangle that cannot be read leaves HighlightReady unset, so later clicks show no frame, even
// on the intact window 8. Clicking the highlight window sets the flag again, and the same click on
// card 1 then works.
TEST_F(HighlightTest, AFailureKeepsHighlightsOffUntilTheHighlightWindowCloses) {
    ws.add(7, "Alpha");
    ws.add(8, "Bravo");
    picker.FormActivate();
    // Set after the list is built; earlier, it would make the card build fail and there would be
    // no card 0 to click.
    ws.window(7).failRect = true;

    picker.FocusWindow(0);
    EXPECT_EQ(rig.diag, kDiagHighlight);
    EXPECT_FALSE(highlight.HighlightReady);
    picker.FocusWindow(1);
    EXPECT_EQ(host.highlightShows, 0);

    highlight.imagegrabClick();
    EXPECT_TRUE(highlight.HighlightReady);
    picker.FocusWindow(1);
    EXPECT_EQ(host.highlightShows, 1);
}

// The window disappears between the click and the frame. In contrast to a rectangle that fails on
// a living window, this ends quietly: no frame, no diagnostic, and the highlight is ready again.
TEST_F(HighlightTest, AWindowClosedWhileTheHighlightStartsIsNotAFailure) {
    ws.add(7, "Alpha");
    build();
    host.onPump = [&] {
        // While HighlightReady is unset a highlight is under way, so the window goes during its
        // start and not before the click.
        if (!highlight.HighlightReady) ws.destroy(7);
    };
    picker.FocusWindow(0);
    EXPECT_EQ(host.highlightShows, 0);
    EXPECT_TRUE(highlight.HighlightReady);
    EXPECT_EQ(rig.diag, 0);
}

// A refused path or a closed window opens nothing and sets no diagnostic. The closed window's card
// was built with a path, so the button must not rely on that path alone. A throwing shell call is
// caught and becomes kDiagOpenFolder, and the dialog stays open in all four rows.
TEST_F(PickerTest, OpenFolderSelectsTheExecutable) {
    struct Case {
        const char* name;
        std::string exePath;
        bool destroyed;
        bool shellThrows;
        std::vector<std::string> opened;
        int32_t diag;
    } cases[] = {
        {"found", "C:\\Apps\\app.exe", false, false, {"C:\\Apps\\app.exe"}, 0},
        {"access refused", "", false, false, {}, 0},
        {"window closed", "C:\\Apps\\app.exe", true, false, {}, 0},
        {"shell fails", "C:\\Apps\\app.exe", false, true, {}, kDiagOpenFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickerRig r;
        r.ws.add(7, "Alpha").exePath = c.exePath;
        r.picker.FormActivate();
        if (c.destroyed) r.ws.destroy(7);
        r.host.folderThrows = c.shellThrows;
        r.picker.MinimizeOknoClick(0);
        EXPECT_EQ(r.host.openedFolders, c.opened);
        EXPECT_EQ(r.diag, c.diag);
        EXPECT_TRUE(r.host.closes.empty());
    }
}

// A Store app's card shows the app, not the frame host every Store app shares.
TEST_F(PickerTest, AStoreAppsCardShowsItsOwnProgram) {
    const std::string frameHost = "C:\\Windows\\System32\\ApplicationFrameHost.exe";
    const std::string calculator = "C:\\Program Files\\WindowsApps\\Calc\\Calculator.exe";
    auto frame = [&](WindowHandle h, const char* title) {
        FakeTopWindow& w = ws.add(h, title);
        w.pid = 500;
        w.exePath = frameHost;
    };
    frame(10, "Calculator");
    // This child has the window class looked for but belongs to the frame's own process, 500. It
    // comes before the app's child, so taking the first match without comparing processes would
    // give the wrong program.
    ws.addChild(10, 11, kCoreWindowClass).pid = 500;
    // The app itself: the same class, but process 700. Its path and its executable's icon replace
    // those of the frame on the card.
    FakeTopWindow& core = ws.addChild(10, 12, kCoreWindowClass);
    core.pid = 700;
    core.exePath = calculator;
    frame(20, "Photos");  // its app has left the frame
    ws.add(30, "Notes").exePath = "C:\\Apps\\notes.exe";
    ws.exeIcons[calculator] = 9100;
    // Gives the frame host an icon of its own, so that a card wrongly using it would show 9200.
    ws.exeIcons[frameHost] = 9200;
    picker.FormActivate();

    EXPECT_EQ(rig.shownWindows(), (std::vector<WindowHandle>{10, 30, 20}));
    const WindowCard* calc = picker.card(0);
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(calc->path, calculator);
    EXPECT_EQ(calc->icon, 9100u);
    EXPECT_TRUE(calc->iconFromExecutable);
    const WindowCard* photos = picker.card(2);
    ASSERT_NE(photos, nullptr);
    // With no child from another process there is nothing better to show, so the card falls back
    // to the frame host.
    EXPECT_EQ(photos->path, frameHost);
    EXPECT_EQ(photos->icon, 1020u);  // the frame's own, as for any window
    const WindowCard* notes = picker.card(1);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->path, "C:\\Apps\\notes.exe");
    EXPECT_EQ(notes->icon, 1030u);

    picker.MinimizeOknoClick(0);
    // Opening the folder follows the same path as the card, so it leads to the app and not to the
    // frame host.
    EXPECT_EQ(host.openedFolders, (std::vector<std::string>{calculator}));
    // The pick is still the frame: it is the window on screen.
    picker.PanelClick(0);
    EXPECT_EQ(picker.PickedWindow, 10u);
}

}  // namespace
}  // namespace zorvane::testing
