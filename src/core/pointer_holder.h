#pragma once
// Who holds the pointer now: the manual lock, the pin, or a program rule for the window in
// front. The tray asks here at every tick and at every change of the window in front.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry.h"
#include "core/platform.h"
#include "core/program_rules.h"
#include "core/window_list.h"

namespace zorvane {

enum class Holder { Nobody, Lock, Pin, Rule };

// What the tray's own locks are doing at this moment.
struct OwnLocks {
    bool lock = false;       // the manual lock: menu lock items, hotkeys, the grab, the monitor key
    bool lockWaits = false;  // on, but "Only while it is in front" holds nothing: its program is elsewhere
    bool pin = false;
    bool freeMove = false;   // "Move freely while held" is down
};

// A rule's hold on the window in front.
struct RuleHoldNow {
    WindowHandle window = 0;
    std::string exe;            // the program's executable: the hosted one for a Store app's frame
    std::optional<Rect> rect;   // nothing while the window is being dragged or sized
};

struct Hold {
    Holder who = Holder::Nobody;
    bool free = false;  // slot 7 lets the pointer out of the holder's rectangle meanwhile
    std::optional<RuleHoldNow> rule;  // who == Rule
};

class PointerHolder {
public:
    PointerHolder(WindowSystem& windows, Desktop& desktop, const ProgramRules& rules)
        : windows_(windows), desktop_(desktop), rules_(rules) {}

    // Rules have something to do: a rule is on, "Any full-screen program" is, or a launched
    // program runs.
    bool active() const;

    // Precedence: the manual lock and the pin while on; otherwise a rule whose program is in
    // front. The window in front is looked at only when rules may act.
    Hold decide(const OwnLocks& own);

    // The hold a rule (or "Any full-screen program") has on the window in front now; nothing
    // when that window is no listed program's, is minimised, hidden or gone, or its program was
    // let go and has stayed in front since.
    std::optional<RuleHoldNow> frontHold();

    // The unlock button let the hold of `exe` go: it stays free until that program next comes
    // to the front.
    void letGo(const std::string& exe) { released_ = exe; }

    // A program started by --launch: its windows are held by `hold` while one is in front, as
    // a rule would hold them, until it ends. Nothing of it is stored.
    void launched(uint32_t process, RuleHold hold);
    void launchEnded(uint32_t process);

private:
    std::string frontProgram(WindowHandle front);
    std::optional<Rect> monitorOf(const Rect& window);
    bool isShell(WindowHandle w);
    const std::string& ownExe();

    WindowSystem& windows_;
    Desktop& desktop_;
    const ProgramRules& rules_;
    std::string ownExe_;  // Zorvane's own windows are never held by a rule
    std::string released_;
    // Each launched program's process id, its hold in the bits above (a list of plain numbers
    // like the window lists, which costs the exe no code of its own).
    std::vector<uint64_t> launched_;
    // The program of the window in front, read once per window: reading it opens the process.
    WindowHandle cachedWindow_ = 0;
    uint32_t cachedProcess_ = 0;
    std::string cachedProgram_;
};

// "<file name> [Locked]": what the tray says while a rule holds.
std::string RuleTooltip(std::string_view exePath);

}  // namespace zorvane
