// The pointer clip is shared: a game's own stricter clip inside Zorvane's area is left alone, an
// unlock clears only Zorvane's clip, and a window the user drags is not chased.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

const Rect kArea{100, 100, 700, 500};
const Rect kGame{200, 200, 400, 400};  // a game's clip inside the area
constexpr WindowHandle kTarget = 0x7700;
const Rect kWindow{200, 150, 1000, 750};

struct Rig {
    Harness h;
    TrayForm& tray = h.app.tray;

    Rig() {
        h.writeHotkeys(kEverySlotFile);
        h.desktop.monitorList = {kPrimary, kSecond};
        h.writeSettings("[Xy]\nx1=100\ny1=100\nx2=700\ny2=500\n");
        h.start();
        h.desktop.pointer = {300, 300};  // away from the unlock button's corner
    }
    void press(int slot) { ASSERT_TRUE(h.hotkeys.press(kEverySlotKey[slot - 1])) << "slot " << slot; }
    void lockArea() {
        h.chooseMode(0);
        tray.LockKurzorClick();
        h.tick();
        ASSERT_EQ(h.desktop.clip, kArea);
    }
    void lockWindow(bool inner) {
        h.desktop.windows[kTarget] = FakeWindow{kWindow, true};
        h.app.state.TargetWindow = kTarget;
        h.app.main.Label1 = "C:\\Games\\game.exe";
        h.app.main.Inner = inner;
        h.chooseMode(3);
        tray.LockKurzorClick();
        h.desktop.pointer = {600, 400};
        h.tick();
    }
};

TEST(SharedClip, AGamesStricterClipInsideTheAreaIsLeftAloneAndAnythingElseIsHeldAgain) {
    Rig r;
    r.lockArea();
    int calls = r.h.desktop.clipCalls;
    r.h.desktop.clipByAnotherProgram(kGame);
    for (int i = 0; i < 8; ++i) r.h.tick();
    EXPECT_EQ(r.h.desktop.clip, kGame);
    EXPECT_EQ(r.h.desktop.clipCalls, calls);

    struct Case {
        const char* name;
        std::optional<Rect> other;  // nothing: the clip was cleared
    } heldAgain[] = {
        {"reaching outside the area", Rect{50, 50, 400, 400}},
        {"the whole screen", Rect{0, 0, 3200, 1080}},
        {"elsewhere", Rect{900, 600, 1000, 700}},
        {"cleared", std::nullopt},
    };
    for (const Case& c : heldAgain) {
        SCOPED_TRACE(c.name);
        if (c.other) r.h.desktop.clipByAnotherProgram(*c.other);
        else r.h.desktop.clip.reset();
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, kArea);
    }
}

// Applying a clip again is the dearest thing a tick does: one that holds is left alone, on any
// monitor (the system cuts a clip to the whole desktop, not to the primary monitor).
TEST(SharedClip, AClipThatHoldsIsNotAppliedAgainOnAnyMonitor) {
    for (int box : {0, 1, 2}) {
        SCOPED_TRACE(box);
        Rig r;
        r.h.chooseMode(box);
        r.h.desktop.pointer = box == 2 ? Point{2500, 500} : Point{300, 300};
        r.tray.LockKurzorClick();
        r.h.tick();
        const int calls = r.h.desktop.clipCalls;
        for (int i = 0; i < 5; ++i) r.h.tick();
        EXPECT_EQ(r.h.desktop.clipCalls, calls);
        EXPECT_EQ(r.h.desktop.clip, box == 0 ? kArea : box == 1 ? kPrimary : kSecond);
    }
}

TEST(SharedClip, AChangeOfZorvanesOwnLockAppliesItsRectangleOverAGamesClip) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> change;
        Rect held;
    } cases[] = {
        {"a new area",
         [](Rig& r) {
             r.h.grabWillReturn({150, 150, 650, 450});
             r.tray.ctiClick();  // "Select area and Lock"
             r.h.tick();
         },
         Rect{150, 150, 650, 450}},
        {"another mode", [](Rig& r) { r.h.chooseMode(1); r.press(3); r.h.tick(); }, kPrimary},
        {"a pin", [](Rig& r) { r.press(5); }, Rect{300, 300, 301, 301}},
        {"the monitor under the pointer", [](Rig& r) { r.press(6); r.h.tick(); }, kPrimary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.lockArea();
        r.h.desktop.clipByAnotherProgram(kGame);
        r.h.tick();
        ASSERT_EQ(r.h.desktop.clip, kGame);
        c.change(r);
        EXPECT_EQ(r.h.desktop.clip, c.held);
    }
}

// Every way Zorvane lets go clears the clip only when it is Zorvane's own, or there is none.
TEST(SharedClip, UnlockingLeavesAnotherProgramsClipInForce) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> lock;
        std::function<void(Rig&)> unlock;
    } cases[] = {
        {"the menu's toggle", [](Rig& r) { r.lockArea(); }, [](Rig& r) { r.tray.LockKurzorClick(); }},
        {"slot 4", [](Rig& r) { r.lockArea(); }, [](Rig& r) { r.press(4); }},
        {"Exit", [](Rig& r) { r.lockArea(); }, [](Rig& r) { r.tray.Close1Click(); }},
        {"the end of the session", [](Rig& r) { r.lockArea(); }, [](Rig& r) { r.tray.SessionEnd(true); }},
        {"Settings", [](Rig& r) { r.lockArea(); }, [](Rig& r) { r.tray.Setcursorarea1Click(); }},
        {"slot 6 again",
         [](Rig& r) {
             r.press(6);
             r.h.tick();
         },
         [](Rig& r) { r.press(6); }},
        {"slot 7",
         [](Rig& r) { r.lockArea(); },
         [](Rig& r) {
             r.h.hotkeys.keysDown.insert('F');
             r.press(7);
             r.h.tick();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Rig r;  // a game's clip in force
            c.lock(r);
            r.h.desktop.clipByAnotherProgram(kGame);
            r.h.tick();
            c.unlock(r);
            EXPECT_EQ(r.h.desktop.clip, kGame);
        }
        {
            Rig r;  // Zorvane's own: freed
            c.lock(r);
            c.unlock(r);
            EXPECT_FALSE(r.h.desktop.clip.has_value());
        }
    }
}

TEST(WindowDrag, TheWindowBeingDraggedIsNotChasedAndIsHeldWhereItWasLetGo) {
    for (bool inner : {false, true}) {
        SCOPED_TRACE(inner ? "inside" : "frame");
        Rig r;
        r.lockWindow(inner);
        const Rect held = inner ? ClientOf(kWindow) : kWindow;
        ASSERT_EQ(r.h.desktop.clip, held);

        r.h.desktop.dragged.insert(kTarget);
        r.h.tick();
        EXPECT_FALSE(r.h.desktop.clip.has_value());  // free while it is dragged
        // Reports of the move while it is dragged do not hold it either.
        const Rect moved{50, 0, 850, 600};
        r.h.moveWindow(kTarget, moved);
        EXPECT_FALSE(r.h.desktop.clip.has_value());
        r.h.tick();
        EXPECT_FALSE(r.h.desktop.clip.has_value());
        EXPECT_TRUE(r.tray.LockKurzor);

        r.h.desktop.dragged.clear();  // let go
        r.h.tick();
        EXPECT_EQ(r.h.desktop.clip, inner ? ClientOf(moved) : moved);
        EXPECT_EQ(r.h.app.state.TargetWindow, kTarget);
    }
}

}  // namespace
}  // namespace zorvane::testing
