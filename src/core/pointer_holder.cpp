#include "core/pointer_holder.h"

namespace zorvane {

namespace {

// The desktop and the shell's taskbars cover a monitor too, but are never a program to hold.
constexpr const char* kShellClasses[] = {"Progman", "WorkerW", "Shell_TrayWnd", "Shell_SecondaryTrayWnd", "#32769"};

}  // namespace

std::string RuleTooltip(std::string_view exePath) {
    std::size_t slash = exePath.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? exePath : exePath.substr(slash + 1);
    return std::string(name) + " [Locked]";
}

HoldDecision DecideHold(const HoldInputs& in) {
    HoldDecision d;
    d.endsMonitorLock = in.monitorLock.state == LockIs::Lost;
    d.endsLock = in.lock.state == LockIs::Lost;
    if (d.endsMonitorLock) d.tooltip = std::string(kCurrentMonitorName) + " [Unlocked]";
    else if (d.endsLock) d.tooltip = kNoSelectionTooltip;
    else d.tooltip = in.lockTooltip;

    const FrontHold* program = nullptr;
    if (in.pin) {
        d.who = Holder::Pin;
        d.rect = in.pin;
    } else if (in.monitorLock.state == LockIs::Holding) {
        d.who = Holder::MonitorLock;
        d.rect = d.unlockButton = in.monitorLock.rect;
    } else if (in.lock.state == LockIs::Holding) {
        d.who = Holder::Lock;
        d.rect = d.unlockButton = in.lock.rect;
    } else if (in.launched) {
        d.who = Holder::Launched;
        program = &*in.launched;
    } else if (in.rule) {
        d.who = Holder::Rule;
        program = &*in.rule;
    } else if (in.edges) {
        // No unlock button and no word in the tray: the edges are a setting, not a lock.
        d.who = Holder::Edges;
        d.rect = in.edges;
    }
    if (program) {
        d.rect = d.unlockButton = program->rect;
        d.heldExe = program->exe;
        d.tooltip = RuleTooltip(program->exe);
    }

    // A moment's freedom lasts while anything would hold the pointer or a lock is on, waiting or
    // lost; meanwhile nothing of the lock ends: it is judged once the key is up.
    bool anyOn = d.who != Holder::Nobody || in.lock.state != LockIs::Off || in.monitorLock.state != LockIs::Off;
    if (in.freeMove && anyOn) {
        d.letOut = true;
        d.endsLock = d.endsMonitorLock = false;
        d.tooltip = in.lockTooltip;
    }
    return d;
}

bool PointerHolder::active() const {
    if (rules_.anyFullScreen() || !launched_.empty()) return true;
    for (const ProgramRule& rule : rules_.rules())
        if (rule.On) return true;
    return false;
}

void PointerHolder::launched(uint32_t process, RuleHold hold) {
    launchEnded(process);
    launched_.push_back(LaunchedProgram{process, hold});
}

void PointerHolder::launchEnded(uint32_t process) {
    std::erase_if(launched_, [&](const LaunchedProgram& l) { return l.process == process; });
}

// The queries are the platform's, which throw nothing: a window that went away meanwhile just
// answers nothing, and the next tick judges afresh.
PointerHolder::Front PointerHolder::front() {
    Front holds;
    WindowHandle front = windows_.foregroundWindow();
    if (!front) return holds;
    std::string program = frontProgram(front);
    // Our own windows (the unlock button, a dialog) neither hold nor end a let-go; any other
    // program does, one whose path cannot be read too.
    if (SameExecutable(program, ownExe())) return holds;
    if (!released_.empty()) {
        if (SameExecutable(program, released_)) return holds;
        released_.clear();
    }
    if (program.empty()) return holds;
    if (!desktop_.isWindowVisible(front) || windows_.showState(front) == ShowState::Minimized) return holds;
    std::optional<Rect> frame = desktop_.windowRect(front);
    if (!frame) return holds;
    // Being dragged or sized: free until the user lets go, then held where it went.
    const bool dragged = desktop_.inMoveSizeLoop(front);
    auto hold = [&](std::optional<Rect> rect) {
        return FrontHold{front, program, dragged ? std::nullopt : rect};
    };

    // A launched program is held as it was asked, whatever the list says of its file.
    const uint32_t process = windows_.processId(front);
    for (const LaunchedProgram& l : launched_) {
        if (l.process != process) continue;
        if (std::optional<Rect> rect = rectFor(l.hold, front, *frame)) holds.launched = hold(rect);
        return holds;
    }
    if (std::optional<ProgramRule> rule = rules_.match(program)) {
        if (std::optional<Rect> rect = rectFor(rule->Hold, front, *frame)) holds.rule = hold(rect);
    } else if (rules_.anyFullScreen() && !isShell(front)) {
        std::optional<Rect> monitor = monitorOf(*frame);
        if (monitor && Intersection(*frame, *monitor) == *monitor) holds.rule = hold(monitor);
    }
    return holds;
}

// Nothing for a window that has nothing of that kind to hold: no client area, or on no monitor.
std::optional<Rect> PointerHolder::rectFor(RuleHold how, WindowHandle front, const Rect& frame) {
    switch (how) {
        case RuleHold::Window: return frame;
        case RuleHold::Inner: {
            std::optional<Rect> client = desktop_.clientRect(front);
            if (!client || client->width() <= 0 || client->height() <= 0) return std::nullopt;
            return client;
        }
        case RuleHold::Monitor: return monitorOf(frame);
    }
    return std::nullopt;
}

std::string PointerHolder::frontProgram(WindowHandle front) {
    uint32_t process = windows_.processId(front);
    if (front == cachedWindow_ && process == cachedProcess_) return cachedProgram_;
    std::string program = ProgramPath(windows_, front);
    // A Store app's frame shows its core window a moment after it opens: read it again then.
    if (program.empty() || IsFrameHost(program)) {
        cachedWindow_ = 0;
        return program;
    }
    cachedWindow_ = front;
    cachedProcess_ = process;
    cachedProgram_ = program;
    return program;
}

// The monitor holding most of the window, the first of those sharing it evenly; nothing for a
// window on none.
std::optional<Rect> PointerHolder::monitorOf(const Rect& window) {
    std::optional<Rect> best;
    int64_t bestArea = 0;
    for (const Rect& monitor : desktop_.monitors()) {
        Rect common = Intersection(window, monitor);
        int64_t area = int64_t{common.width()} * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = monitor;
        }
    }
    return best;
}

bool PointerHolder::isShell(WindowHandle w) {
    std::string name = windows_.className(w);
    for (const char* shell : kShellClasses)
        if (name == shell) return true;
    return false;
}

const std::string& PointerHolder::ownExe() {
    if (ownExe_.empty()) ownExe_ = desktop_.executablePath();
    return ownExe_;
}

}  // namespace zorvane
