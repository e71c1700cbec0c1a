// Who holds the pointer: one answer from what every source wants at this tick, in the order pin,
// monitor lock, manual lock, launched program, rule, nobody.
#include <gtest/gtest.h>

#include "core/pointer_holder.h"

namespace zorvane {
namespace {

// Each source gets a rectangle of its own, so the rect a row expects also shows which source
// supplied it. The fields run left, top, right, bottom.
const Rect kArea{100, 100, 700, 500};
const Rect kMonitor{0, 0, 1920, 1080};
// Right and bottom are exclusive, so a pin at pixel (400, 300) is this one-pixel rectangle, 400 to
// 401 by 300 to 301.
const Rect kPin{400, 300, 401, 301};
const Rect kRuleRect{200, 150, 1000, 750};
const Rect kLaunchedRect{50, 60, 850, 660};
const Rect kEdgeMonitor{1920, 0, 3200, 1024};
// The test hands this text in as the lock's own tooltip. It differs from what a launched program
// or a rule shows, so a row can tell text passed through from text the decision wrote itself.
const char* const kLockTip = "User defined [Locked]";

// Holding without a rectangle is a lock whose window is being dragged: the pointer is free, but
// the lock keeps its rank and nothing below it takes over.
LockInput Holding(std::optional<Rect> r) { return LockInput{LockIs::Holding, r}; }
// Waiting leaves the lock on and lets lower sources hold meanwhile, while Lost ends the lock. Both
// come without a rectangle, so only the state tells them apart.
const LockInput kWaiting{LockIs::Waiting, std::nullopt};
const LockInput kLost{LockIs::Lost, std::nullopt};
// The tooltip shows only the last part of the path, here "Quarry.exe [Locked]". Passing nullopt
// stands for a rule whose window is being dragged.
FrontHold Rule(std::optional<Rect> r = kRuleRect) { return FrontHold{0x10, "C:\\Games\\Quarry\\Quarry.exe", r}; }
FrontHold Launched() { return FrontHold{0x20, "C:\\Apps\\Sketch.exe", kLaunchedRect}; }

// What each source wants, said one at a time.
struct Given {
    HoldInputs in;
    // Each setter returns the object itself so calls can be chained. In the table the chain ends
    // in a reference to a temporary, which is copied into the row before the temporary goes away.
    Given& lock(LockInput l) { in.lock = l; return *this; }
    Given& monitorLock(LockInput l) { in.monitorLock = l; return *this; }
    Given& pin() { in.pin = kPin; return *this; }
    Given& freeMove() { in.freeMove = true; return *this; }
    Given& launched() { in.launched = Launched(); return *this; }
    Given& rule(std::optional<Rect> r = kRuleRect) { in.rule = Rule(r); return *this; }
    Given& edges() { in.edges = kEdgeMonitor; return *this; }
};

// Each row sets the wanted sources and the whole decision expected from them, so a change in rank
// shows up in more than one field. Rows with two sources on fix the order between that pair.
TEST(HoldDecision, EveryRowOfWhoHolds) {
    struct Row {
        const char* name;
        Given given;
        Holder who;
        // No rectangle means the pointer is free. That happens with Nobody, but also with Lock or
        // Rule while the window is dragged.
        std::optional<Rect> rect;
        // Kept apart from `rect` because the pin and the edges confine the pointer without
        // offering a button. For the other holders both are the same rectangle.
        std::optional<Rect> button;
        std::string tooltip;
        // These default to false, so a row spells them out only when something ends or the pointer
        // is let out.
        bool endsLock = false, endsMonitorLock = false, letOut = false;
    } rows[] = {
        {"nothing on", Given(), Holder::Nobody, std::nullopt, std::nullopt, kLockTip},
        {"the lock", Given().lock(Holding(kArea)), Holder::Lock, kArea, kArea, kLockTip},
        {"the lock, its window dragged: free, and nobody else takes over",
         Given().lock(Holding(std::nullopt)).rule(), Holder::Lock, std::nullopt, std::nullopt, kLockTip},
        {"the lock waits for its program: nobody", Given().lock(kWaiting), Holder::Nobody, std::nullopt, std::nullopt,
         kLockTip},
        {"the lock waits, a rule holds the program in front meanwhile", Given().lock(kWaiting).rule(),
         Holder::Rule, kRuleRect, kRuleRect, "Quarry.exe [Locked]"},
        {"the lock lost its window: it ends", Given().lock(kLost), Holder::Nobody, std::nullopt, std::nullopt,
         kNoSelectionTooltip, true},
        {"the lock lost its window under a pin: the pin still holds", Given().lock(kLost).pin(), Holder::Pin,
         kPin, std::nullopt, kNoSelectionTooltip, true},
        {"the lock lost its window, a rule holds at once", Given().lock(kLost).rule(), Holder::Rule, kRuleRect,
         kRuleRect, "Quarry.exe [Locked]", true},
        {"the pin alone", Given().pin(), Holder::Pin, kPin, std::nullopt, kLockTip},
        {"lock and pin both on: the pin's one clip, no button", Given().lock(Holding(kArea)).pin(), Holder::Pin,
         kPin, std::nullopt, kLockTip},
        {"the pin over a waiting lock", Given().lock(kWaiting).pin(), Holder::Pin, kPin, std::nullopt, kLockTip},
        {"the monitor lock", Given().monitorLock(Holding(kMonitor)), Holder::MonitorLock, kMonitor, kMonitor, kLockTip},
        {"the monitor lock's monitor gone", Given().monitorLock(kLost), Holder::Nobody, std::nullopt, std::nullopt,
         "Current monitor [Unlocked]", false, true},
        {"the monitor lock's monitor gone, a rule holds at once", Given().monitorLock(kLost).rule(),
         Holder::Rule, kRuleRect, kRuleRect, "Quarry.exe [Locked]", false, true},
        {"the lock before a rule", Given().lock(Holding(kArea)).rule(), Holder::Lock, kArea, kArea, kLockTip},
        {"the pin before a rule", Given().pin().rule(), Holder::Pin, kPin, std::nullopt, kLockTip},
        {"a launched program before a rule", Given().launched().rule(), Holder::Launched,
         kLaunchedRect, kLaunchedRect, "Sketch.exe [Locked]"},
        {"a rule alone", Given().rule(), Holder::Rule, kRuleRect, kRuleRect, "Quarry.exe [Locked]"},
        {"a rule's window dragged: free, no button", Given().rule(std::nullopt), Holder::Rule, std::nullopt,
         std::nullopt, "Quarry.exe [Locked]"},
        // Slot 7's key: out while anything would hold, nothing else changes meanwhile.
        {"free move over the lock", Given().lock(Holding(kArea)).freeMove(), Holder::Lock, kArea, kArea, kLockTip,
         false, false, true},
        {"free move over a waiting lock", Given().lock(kWaiting).freeMove(), Holder::Nobody, std::nullopt,
         std::nullopt, kLockTip, false, false, true},
        {"free move over a lost lock: judged once the key is up", Given().lock(kLost).freeMove(), Holder::Nobody,
         std::nullopt, std::nullopt, kLockTip, false, false, true},
        {"free move over a rule", Given().freeMove().rule(), Holder::Rule, kRuleRect, kRuleRect,
         kLockTip, false, false, true},
        {"free move with nothing on: nothing to let out", Given().freeMove(), Holder::Nobody, std::nullopt,
         std::nullopt, kLockTip},
        // The monitor edges rank last of all, and show neither a button nor a word in the tray.
        {"the edges alone", Given().edges(), Holder::Edges, kEdgeMonitor, std::nullopt, kLockTip},
        {"the lock before the edges", Given().lock(Holding(kArea)).edges(), Holder::Lock, kArea, kArea, kLockTip},
        {"the lock's window dragged: free, the edges wait", Given().lock(Holding(std::nullopt)).edges(),
         Holder::Lock, std::nullopt, std::nullopt, kLockTip},
        {"the pin before the edges", Given().pin().edges(), Holder::Pin, kPin, std::nullopt, kLockTip},
        {"the monitor lock before the edges", Given().monitorLock(Holding(kMonitor)).edges(), Holder::MonitorLock,
         kMonitor, kMonitor, kLockTip},
        {"a launched program before the edges", Given().launched().edges(), Holder::Launched, kLaunchedRect,
         kLaunchedRect, "Sketch.exe [Locked]"},
        {"a rule before the edges", Given().rule().edges(), Holder::Rule, kRuleRect, kRuleRect,
         "Quarry.exe [Locked]"},
        {"a rule's window dragged: the edges wait too", Given().rule(std::nullopt).edges(), Holder::Rule,
         std::nullopt, std::nullopt, "Quarry.exe [Locked]"},
        {"the lock waits for its program: the edges hold meanwhile", Given().lock(kWaiting).edges(), Holder::Edges,
         kEdgeMonitor, std::nullopt, kLockTip},
        {"free move through the edges", Given().edges().freeMove(), Holder::Edges, kEdgeMonitor, std::nullopt,
         kLockTip, false, false, true},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Set here for all rows alike, which is why the rows are not const. Rows expecting
        // kLockTip then check that this very text comes through.
        r.given.in.lockTooltip = kLockTip;
        HoldDecision d = DecideHold(r.given.in);
        EXPECT_EQ(d.who, r.who);
        EXPECT_EQ(d.rect, r.rect);
        EXPECT_EQ(d.unlockButton, r.button);
        EXPECT_EQ(d.tooltip, r.tooltip);
        // Ending is reported apart from who holds: a lock that lost its window under a pin gives
        // Holder::Pin and endsLock together. Under free move a lost lock is not reported as ended.
        EXPECT_EQ(d.endsLock, r.endsLock);
        EXPECT_EQ(d.endsMonitorLock, r.endsMonitorLock);
        // While the pointer is let out, `who` and `rect` still name the holder. Over a waiting
        // lock it is true with Nobody holding, and with nothing on it stays false.
        EXPECT_EQ(d.letOut, r.letOut);
        // Only a launched program or a rule holds on behalf of a program, so only they name one.
        // Under free move a rule still does, although the tooltip is then the lock's.
        bool program = r.who == Holder::Launched || r.who == Holder::Rule;
        EXPECT_EQ(d.heldExe.empty(), !program);
    }
}

}  // namespace
}  // namespace zorvane
