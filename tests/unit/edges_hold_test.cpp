// The monitor edges in the running tray form: the tick holds the pointer on a monitor whose ways
// out resist, raw motion pushes it across, everyone else's hold comes first, and with every
// edge free nothing runs, nothing is taken and nothing is written.
#include <gtest/gtest.h>

#include <filesystem>

#include "fakes.h"

namespace zorvane::testing {
namespace {

constexpr uint8_t kFreeKey = 'F';
// The first monitor's right side meets the second's left side along y 0..1024.
const char* const kBlockedIntoSecond = "[Edge1]\r\nFrom=0,0,1920,1080\r\nTo=1920,0,3200,1024\r\nIs=Blocked\r\n";
const char* const kStickyIntoSecond =
    "[Options]\r\nPush=120\r\n[Edge1]\r\nFrom=0,0,1920,1080\r\nTo=1920,0,3200,1024\r\nIs=Sticky\r\n";

struct Rig {
    Harness h;
    TrayForm& tray = h.app.tray;
    int64_t now = 10'000;
    std::vector<bool> rawSwitches;  // each change of the raw input registration

    Rig() {
        h.desktop.monitorList = {kPrimary, kSecond};
        h.writeHotkeys(kEverySlotFile);
        h.writeSettings("[Display]\r\nDisplayOptions=1\r\n");
        h.desktop.pointer = {900, 500};
        tray.RawInput.onChange = [this](bool on) { rawSwitches.push_back(on); };
    }
    std::string edgesPath() const { return h.settingsFolder() + "/Edges.ini"; }
    void start(const std::string& edges) {
        if (!edges.empty()) {
            std::filesystem::create_directories(h.settingsFolder());
            std::ofstream(edgesPath(), std::ios::binary) << edges;
        }
        h.start();
        h.tick();
    }
    // The user moves the mouse by (dx, dy): the system moves the pointer within the clip, and
    // while raw input is taken the view hands the motion on.
    void push(int32_t dx, int32_t dy = 0, int64_t afterMs = 10) {
        now += afterMs;
        h.desktop.movePointer(h.desktop.pointer.x + dx, h.desktop.pointer.y + dy);
        if (tray.RawInput.wanted()) tray.PointerMoved(PointerMotion{h.desktop.pointer, dx, dy, std::nullopt, now});
    }
    void press(int slot) { ASSERT_TRUE(h.hotkeys.press(kEverySlotKey[slot - 1])) << "slot " << slot; }
};

TEST(EdgesHold, EveryEdgeFreeRunsNothingTakesNothingWritesNothing) {
    Rig r;
    r.start("");
    EXPECT_FALSE(r.tray.Timer1.running());
    EXPECT_FALSE(r.tray.RawInput.wanted());
    EXPECT_TRUE(r.rawSwitches.empty());
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_FALSE(std::filesystem::exists(r.edgesPath()));
    // Edges set between monitors that are not attached change nothing either.
    Rig gone;
    gone.start("[Edge1]\r\nFrom=0,0,1280,1024\r\nTo=1280,0,2304,768\r\nIs=Blocked\r\n");
    EXPECT_FALSE(gone.tray.Timer1.running());
    EXPECT_FALSE(gone.h.desktop.clip);
}

TEST(EdgesHold, ABlockedEdgeHoldsThePointerOnItsMonitorAndTheOtherWayIsFree) {
    Rig r;
    r.start(kBlockedIntoSecond);
    EXPECT_TRUE(r.tray.Timer1.running());
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
    EXPECT_FALSE(r.tray.RawInput.wanted());  // far from the edge
    r.push(1100);                            // to the edge, and on
    EXPECT_EQ(r.h.desktop.pointer.x, 1919);
    r.h.tick();
    EXPECT_TRUE(r.tray.RawInput.wanted());
    for (int i = 0; i < 50; ++i) r.push(40);
    EXPECT_EQ(r.h.desktop.pointer.x, 1919);
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
    // Put on the second monitor (another way in): nothing holds it there, and it comes back.
    r.h.app.clip.release();
    r.h.desktop.movePointer(2500, 500);
    r.h.tick();
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_FALSE(r.tray.RawInput.wanted());
    r.h.desktop.movePointer(100, 500);
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
}

TEST(EdgesHold, AStickyEdgeHoldsAShortPushAndGivesWayToALongOne) {
    Rig r;
    r.start(kStickyIntoSecond);
    r.push(1100, 0);
    r.h.tick();
    ASSERT_TRUE(r.tray.RawInput.wanted());
    // The first report at the edge counts nothing of what brought it there.
    r.push(30, 0);
    for (int i = 0; i < 5; ++i) r.push(20);  // 100 pixels: held
    EXPECT_EQ(r.h.desktop.pointer.x, 1919);
    // A rest of half a second starts the push again.
    r.push(20, 0, 600);
    for (int i = 0; i < 5; ++i) r.push(20);
    EXPECT_EQ(r.h.desktop.pointer.x, 1919);
    r.push(20);  // 120 since the rest: across, at the same height, and free on the second monitor
    EXPECT_EQ(r.h.desktop.pointer, (Point{1920, 500}));
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_FALSE(r.tray.RawInput.wanted());
    r.h.tick();
    EXPECT_FALSE(r.h.desktop.clip);
}

TEST(EdgesHold, AFreeWayOutOfAHeldMonitorLetsThePointerThroughAtOnce) {
    // Three monitors in a row: the middle one's way right is blocked, its way left free.
    Rig r;
    const Rect left{-1280, 0, 0, 1024};
    r.h.desktop.monitorList = {kPrimary, kSecond, left};
    r.start(kBlockedIntoSecond);
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
    r.push(-1000);
    r.h.tick();
    ASSERT_EQ(r.h.desktop.pointer.x, 0);
    ASSERT_TRUE(r.tray.RawInput.wanted());
    r.push(-5);
    EXPECT_EQ(r.h.desktop.pointer, (Point{-1, 500}));
    EXPECT_FALSE(r.h.desktop.clip);
}

TEST(EdgesHold, EveryOtherHoldComesFirst) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> hold;
        std::optional<Rect> clip;
    } cases[] = {
        {"the monitor lock", [](Rig& r) { r.press(6); }, kPrimary},
        {"the pin", [](Rig& r) { r.press(5); }, Rect{900, 500, 901, 501}},
        {"the lock on the user defined area",
         [](Rig& r) {
             r.h.chooseMode(0);
             r.h.app.state.LockArea = Rect{100, 100, 700, 600};
             r.tray.LockKurzorClick();
         },
         Rect{100, 100, 700, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.start(kStickyIntoSecond);
        r.h.desktop.pointer = {900, 500};
        c.hold(r);
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, c.clip);
        EXPECT_FALSE(r.tray.RawInput.wanted());
    }
}

TEST(EdgesHold, AGamesClipIsLeftAloneAndNothingCrossesUnderIt) {
    Rig r;
    r.start(kStickyIntoSecond);
    r.push(1100);
    r.h.tick();
    ASSERT_TRUE(r.tray.RawInput.wanted());
    const Rect game{1500, 200, 1920, 800};
    r.h.desktop.clipByAnotherProgram(game);
    const int calls = r.h.desktop.clipCalls;
    for (int i = 0; i < 20; ++i) r.push(20);  // raw input still on until the tick
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, game);
    EXPECT_EQ(r.h.desktop.clipCalls, calls);
    EXPECT_EQ(r.h.desktop.pointer.x, 1919);
    EXPECT_FALSE(r.tray.RawInput.wanted());
    // The game lets go: the edges hold again.
    r.h.desktop.clip.reset();
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
}

TEST(EdgesHold, TheFreeMoveKeyLetsThePointerThroughAnyEdge) {
    Rig r;
    r.start(kBlockedIntoSecond);
    r.h.hotkeys.keysDown.insert(kFreeKey);
    r.press(7);
    EXPECT_FALSE(r.h.desktop.clip);
    r.push(1500);
    EXPECT_EQ(r.h.desktop.pointer.x, 2400);
    r.h.tick();
    EXPECT_FALSE(r.h.desktop.clip);
    // Back on the first monitor, key up: held there again.
    r.h.desktop.movePointer(800, 500);
    r.h.hotkeys.keysDown.erase(kFreeKey);
    r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
}

TEST(EdgesHold, ADisplayChangeCountsAtOnceAndExitLeavesThePointerFree) {
    Rig r;
    r.start(kBlockedIntoSecond);
    ASSERT_EQ(r.h.desktop.clip, kPrimary);
    // The second monitor unplugged: its edge is kept but does nothing.
    r.h.desktop.monitorList = {kPrimary};
    r.tray.DisplayChanged();
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_FALSE(r.tray.Timer1.running());
    r.h.desktop.monitorList = {kPrimary, kSecond};
    r.tray.DisplayChanged();
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
    EXPECT_TRUE(r.tray.Timer1.running());
    r.tray.Close1Click();
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_FALSE(r.tray.Timer1.running());
}

// Slots 8 and 9, given Ctrl+Alt+N and Ctrl+Alt+B: the pointer to the next or previous monitor.
struct JumpRig : Rig {
    static constexpr TShortCut kNext = kCtrlAltKeys | 'N', kPrevious = kCtrlAltKeys | 'B';
    const Rect third{-1280, 0, 0, 1024};
    JumpRig() {
        h.desktop.monitorList = {kPrimary, kSecond, third};
        h.writeHotkeys("[Options]\r\nHotKey1=Ctrl+Alt+I\r\nHotKey6=Ctrl+Alt+M\r\nHotKey8=Ctrl+Alt+N\r\n"
                       "HotKey9=Ctrl+Alt+B\r\n");
    }
    void jump(TShortCut key) { ASSERT_TRUE(h.hotkeys.press(key)); }
};

TEST(EdgesHold, TheNextAndPreviousMonitorKeysWrapRoundAndGoThroughAnyEdge) {
    JumpRig r;
    r.start(kBlockedIntoSecond);
    r.h.desktop.pointer = {960, 540};
    r.h.tick();
    ASSERT_EQ(r.h.desktop.clip, kPrimary);
    r.jump(JumpRig::kNext);  // through the blocked edge, to the same relative point
    EXPECT_EQ(r.h.desktop.pointer, (Point{2560, 512}));
    EXPECT_FALSE(r.h.desktop.clip);
    r.jump(JumpRig::kNext);
    EXPECT_EQ(r.h.desktop.pointer, (Point{-640, 512}));
    r.jump(JumpRig::kNext);  // round to the first, held there again
    EXPECT_EQ(r.h.desktop.pointer, (Point{960, 540}));
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
    r.jump(JumpRig::kPrevious);
    EXPECT_EQ(r.h.desktop.pointer, (Point{-640, 512}));
    // Nothing locked: the tray says nothing new.
    EXPECT_EQ(r.h.ui.trayTooltip.find("[Locked]"), std::string::npos);
}

TEST(EdgesHold, ALockOnAMonitorMovesWithTheJump) {
    for (bool monitorMode : {false, true}) {
        SCOPED_TRACE(monitorMode ? "the Monitor 1 mode" : "the monitor-under-the-pointer key");
        JumpRig r;
        r.start("");
        r.h.desktop.pointer = {960, 540};
        if (monitorMode) {
            r.h.chooseMode(1);
            r.tray.LockKurzorClick();
        } else {
            r.jump(kCtrlAltKeys | 'M');
        }
        r.h.tick();
        ASSERT_EQ(r.h.desktop.clip, kPrimary);
        r.jump(JumpRig::kNext);
        EXPECT_EQ(r.h.desktop.pointer, (Point{2560, 512}));
        EXPECT_EQ(r.h.desktop.clip, kSecond);
        EXPECT_EQ(r.h.ui.trayTooltip, "Monitor 2 [Locked]");
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, kSecond);
        r.jump(JumpRig::kPrevious);
        EXPECT_EQ(r.h.desktop.clip, kPrimary);
        EXPECT_EQ(r.h.ui.trayTooltip, "Monitor 1 [Locked]");
        // The lock's own key still ends it.
        r.jump(kCtrlAltKeys | 'I');
        r.h.tick();
        EXPECT_FALSE(r.h.desktop.clip);
    }
}

TEST(EdgesHold, ALockOnAnAreaStaysWhereItIsAndHoldsThePointerBack) {
    JumpRig r;
    r.start("");
    r.h.desktop.pointer = {400, 300};
    r.h.chooseMode(0);
    r.h.app.state.LockArea = Rect{100, 100, 700, 600};
    r.tray.LockKurzorClick();
    r.h.tick();
    r.jump(JumpRig::kNext);
    EXPECT_EQ(r.h.desktop.clip, (Rect{100, 100, 700, 600}));
    EXPECT_TRUE((Rect{100, 100, 700, 600}).contains(r.h.desktop.pointer.x, r.h.desktop.pointer.y));
}

}  // namespace
}  // namespace zorvane::testing
