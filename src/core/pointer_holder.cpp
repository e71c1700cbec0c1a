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

bool PointerHolder::active() const {
    if (rules_.anyFullScreen() || !launched_.empty()) return true;
    for (const ProgramRule& rule : rules_.rules())
        if (rule.On) return true;
    return false;
}

void PointerHolder::launched(uint32_t process, RuleHold hold) {
    launchEnded(process);
    launched_.emplace_back(uint64_t{process} | uint64_t(hold) << 32);
}

void PointerHolder::launchEnded(uint32_t process) {
    std::erase_if(launched_, [&](uint64_t l) { return static_cast<uint32_t>(l) == process; });
}

Hold PointerHolder::decide(const OwnLocks& own) {
    Hold hold;
    if (own.lock && !own.lockWaits) hold.who = Holder::Lock;
    else if (own.pin) hold.who = Holder::Pin;
    else if (active() && (hold.rule = frontHold())) hold.who = Holder::Rule;
    hold.free = own.freeMove && hold.who != Holder::Nobody;
    return hold;
}

// The queries are the platform's, which throw nothing: a window that went away meanwhile just
// answers nothing, and the next tick judges afresh.
std::optional<RuleHoldNow> PointerHolder::frontHold() {
    WindowHandle front = windows_.foregroundWindow();
    if (!front) return std::nullopt;
    std::string program = frontProgram(front);
    // Our own windows (the unlock button, a dialog) neither hold nor end a let-go.
    if (program.empty() || SameExecutable(program, ownExe())) return std::nullopt;
    if (!released_.empty()) {
        if (SameExecutable(program, released_)) return std::nullopt;
        released_.clear();
    }
    if (!desktop_.isWindowVisible(front) || windows_.showState(front) == ShowState::Minimized) return std::nullopt;
    std::optional<Rect> frame = desktop_.windowRect(front);
    if (!frame) return std::nullopt;

    RuleHoldNow hold{front, program, std::nullopt};
    // A launched program is held as it was asked, whatever the list says of its file.
    std::optional<RuleHold> how;
    for (uint64_t l : launched_)
        if (static_cast<uint32_t>(l) == windows_.processId(front)) how = static_cast<RuleHold>(l >> 32);
    if (!how)
        if (std::optional<ProgramRule> rule = rules_.match(program)) how = rule->Hold;
    if (how) {
        switch (*how) {
            case RuleHold::Window: hold.rect = frame; break;
            case RuleHold::Inner: {
                std::optional<Rect> client = desktop_.clientRect(front);
                if (!client || client->width() <= 0 || client->height() <= 0) return std::nullopt;
                hold.rect = client;
                break;
            }
            case RuleHold::Monitor:
                hold.rect = monitorOf(*frame);
                if (!hold.rect) return std::nullopt;
                break;
        }
    } else {
        if (!rules_.anyFullScreen() || isShell(front)) return std::nullopt;
        std::optional<Rect> monitor = monitorOf(*frame);
        if (!monitor || Intersection(*frame, *monitor) != *monitor) return std::nullopt;
        hold.rect = monitor;
    }
    // Being dragged or sized: free until the user lets go, then held where it went.
    if (desktop_.inMoveSizeLoop(front)) hold.rect.reset();
    return hold;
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

// The monitor holding most of the window; nothing for a window on none.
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
