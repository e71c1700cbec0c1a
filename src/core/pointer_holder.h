#pragma once
// Who holds the pointer now: the pin, the manual lock, the monitor lock, a program started by
// --launch, or a program rule for the window in front. Each tick gathers what every source wants
// (HoldInputs), asks DecideHold once, and applies the one answer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry.h"
#include "core/platform.h"
#include "core/program_rules.h"
#include "core/window_list.h"

namespace zorvane {

// What the tooltip calls the lock on the monitor under the pointer.
inline constexpr const char* kCurrentMonitorName = "Current monitor";
// What the tray says once the Windows application lock lost its window.
inline constexpr const char* kNoSelectionTooltip = "No selection [Unlocked]";

enum class Holder { Nobody, Pin, MonitorLock, Lock, Launched, Rule, Edges };

// Where one of the tray's own locks stands at this tick.
enum class LockIs {
    Off,
    Holding,  // on: its rectangle holds, or none while the pointer is free for now
    Waiting,  // on, but "Only while it is in front" finds its program elsewhere
    Lost,     // on, but its window or its monitor is gone: it ends now
};

struct LockInput {
    LockIs state = LockIs::Off;
    // Holding: the rectangle; nothing while its window is dragged or its monitor unplugged.
    std::optional<Rect> rect;
};

// The hold a launched program or a rule has on the window in front.
struct FrontHold {
    WindowHandle window = 0;
    std::string exe;            // the program's executable: the hosted one for a Store app's frame
    std::optional<Rect> rect;   // nothing while the window is being dragged or sized
};

// Everything that may hold the pointer at this moment, each saying only what it wants.
struct HoldInputs {
    LockInput lock;          // the manual lock in its mode: menu, hotkeys, the grab, a command line
    LockInput monitorLock;   // slot 6; while on it stands in for the mode (Off, Holding or Lost)
    std::optional<Rect> pin;  // slot 5's one pixel
    bool freeMove = false;   // slot 7's key is down
    std::optional<FrontHold> launched;  // a program started by --launch is in front
    std::optional<FrontHold> rule;      // a rule (or "Any full-screen program") holds the window in front
    std::string lockTooltip;            // what the lock's own handlers last said
    // The monitor edges: the monitor under the pointer while a way out of it resists. Nothing
    // under another program's clip (a game's): the edges never take over from it.
    std::optional<Rect> edges;
};

// The one answer of a tick.
struct HoldDecision {
    Holder who = Holder::Nobody;
    std::optional<Rect> rect;  // the one rectangle held; nothing: no clip of Zorvane's
    // Slot 7's key is down while something holds: the pointer stays out, nothing else changes.
    bool letOut = false;
    // The rectangle at whose top-left corner the unlock button shows while the pointer is there;
    // nothing: the button hides.
    std::optional<Rect> unlockButton;
    std::string tooltip;
    std::string heldExe;         // who is Launched or Rule: the program held
    bool endsLock = false;       // the lock's window is gone: the lock ends, its choice with it
    bool endsMonitorLock = false;  // the monitor lock's monitor is gone
};

// Precedence: the pin (only the menu's toggle or a command line can switch the lock on under it,
// and its clip is the one that held), the monitor lock, the manual lock, a launched program, a
// rule, the monitor edges, nobody. A waiting or lost lock holds nothing, so what comes after it may.
HoldDecision DecideHold(const HoldInputs& in);

// "<file name> [Locked]": what the tray says while a rule or a launched program holds.
std::string RuleTooltip(std::string_view exePath);

// Finds the window in front and what a launched program or a rule wants of it.
class PointerHolder {
public:
    PointerHolder(WindowSystem& windows, Desktop& desktop, const ProgramRules& rules)
        : windows_(windows), desktop_(desktop), rules_(rules) {}

    // Rules have something to do: a rule is on, "Any full-screen program" is, or a launched
    // program runs.
    bool active() const;

    struct Front {
        std::optional<FrontHold> launched;
        std::optional<FrontHold> rule;
    };
    // The holds on the window in front now; nothing when that window is Zorvane's own or no held
    // program's, is minimised, hidden or gone, or its program was let go and has stayed in front
    // since.
    Front front();

    // The unlock button let the hold of `exe` go: it stays free until that program next comes
    // to the front.
    void letGo(const std::string& exe) { released_ = exe; }

    // A program started by --launch: its windows are held by `hold` while one is in front, as
    // a rule would hold them, until it ends. Nothing of it is stored.
    void launched(uint32_t process, RuleHold hold);
    void launchEnded(uint32_t process);

private:
    std::optional<Rect> rectFor(RuleHold how, WindowHandle front, const Rect& frame);
    std::string frontProgram(WindowHandle front);
    std::optional<Rect> monitorOf(const Rect& window);
    bool isShell(WindowHandle w);
    const std::string& ownExe();

    struct LaunchedProgram {
        uint32_t process = 0;
        RuleHold hold = RuleHold::Window;
    };

    WindowSystem& windows_;
    Desktop& desktop_;
    const ProgramRules& rules_;
    std::string ownExe_;  // Zorvane's own windows are never held by a rule
    std::string released_;
    std::vector<LaunchedProgram> launched_;
    // The program of the window in front, read once per window: reading it opens the process.
    WindowHandle cachedWindow_ = 0;
    uint32_t cachedProcess_ = 0;
    std::string cachedProgram_;
};

}  // namespace zorvane
