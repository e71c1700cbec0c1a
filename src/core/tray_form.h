#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/monitor_edges.h"
#include "core/platform.h"
#include "core/pointer_holder.h"

namespace zorvane {

class App;

inline constexpr int kSupervisionTickMs = 125;
// While "Move freely while held" lets the pointer out, the tick only looks at the key: it runs this
// often then, so the pointer is held again soon after the key is let go.
inline constexpr int kFreeMoveTickMs = 25;

// The hidden tray form: tray icon, menu, supervision timer.
class TrayForm {
public:
    explicit TrayForm(App& app) noexcept;

    // Menu item ticks.
    bool LockKurzor = false;   // the lock flag
    bool SelectArea = false;   // "Mark Selected area"
    bool xBlur = false;        // "Blur Unselected area"
    bool AutoRun = false;      // "Auto Lock cursor on Start application"
    bool loadAtStartUp = false;
    bool OurApps1Visible = false;
    bool Edges1Visible = false;  // "Monitor edges": two or more monitors
    // The registered shortcuts of slots 1 and 2, shown at the right of their items.
    std::string LockKurzorShortCut, SelectareaLock1ShortCut;
    std::string tooltip;
    bool iconEnabled = true;
    int32_t displayOptions = 0;
    bool exitRequested = false;  // "Exit" went through: end the message loop
    Timer Timer1{kSupervisionTickMs};
    // Moves of the target window, watched while the lock holds the pointer in it.
    WindowEvents TargetEvents;
    // The lock on the monitor the pointer was on (its device name), which stands in for the
    // mode's rectangle while it lasts; it ends with the lock.
    std::optional<std::string> MonitorLock;
    // The mouse's raw motion, wanted while the edges hold the pointer near a way out.
    RawMouse RawInput;

    void FormCreate();
    void StartLoadSettings();
    void DisplayClick();
    int ShowUnlockHint(const std::string& caption, const std::vector<std::string>& captions, int buttonResult);
    // "Exit": writes the exit keys; false when the close must not go on.
    bool FormCloseQuery();
    void Close1Click() noexcept;
    // Windows ends the session (asks, then tells): the exit keys are written and the pointer set
    // free, once; a refused write is dropped, as nothing may hold the session's end up.
    void SessionEnding() noexcept;
    // Told how it went: an ended session ends the utility, one called off leaves it as it was.
    void SessionEnd(bool ended) noexcept;

    void ctiClick() noexcept;
    void popupAPopup() noexcept;
    void Hintaj();
    void SelectAreaClick() noexcept;  // after the menu toggled the tick
    void xBlurClick() noexcept;       // after the menu toggled the tick
    void AutoRunClick() noexcept;
    void loadAtStartUpClick() noexcept;
    void VisittheZorvanewebsite1Click() noexcept;
    void MonitorDetails1Click() noexcept;
    void aBOUT1Click() noexcept;
    void Shortcuts1Click() noexcept;
    void OurApps1Click() noexcept;
    void Programs1Click() noexcept;
    void Edges1Click() noexcept;

    void LockKurzorClick() noexcept;
    void Setcursorarea1Click() noexcept;
    void SelectareaLock1Click() noexcept;
    void Timer1Timer() noexcept;
    // The system reported that `w` moved: the clip catches up with the target at once.
    void TargetMoved(WindowHandle w);
    // Watches the target exactly while the lock holds the pointer in it; for whatever switches
    // the lock or the mode outside the handlers here (the next tick would do it otherwise).
    void WatchTarget();
    void RisiKvadrat();
    // "Only while it is in front" holds in the Windows application mode.
    bool FollowsFront() const;
    // The tick's rectangle under that option: the target's frame while a window of its process
    // is in front, nothing while another program is. A target that went away is replaced by
    // the next window of its executable that comes to the front.
    std::optional<Rect> FrontRect();

    // The tooltip of the manual lock; shown unless a program rule holds the pointer.
    void setTooltip(const std::string& text);
    // What the tray shows now.
    const std::string& shownTooltip() const { return shownTooltip_; }

    // The Programs list or "Any full-screen program" changed: the hold is judged again at once,
    // and the tick and the watch of the window in front run exactly while a rule may act.
    void RulesChanged() noexcept;
    // The system reported another window in front (or one minimised).
    void FrontChanged();
    // A program rule holds the pointer now: the executable it holds for; empty when none does.
    const std::string& RuleHolder() const { return ruleExe_; }
    // The unlock button while a rule holds: free until that program next comes to the front.
    void LetRuleGo();
    // The monitors changed (or were read at start-up): the edges take them at once.
    void DisplayChanged() noexcept;
    // Some way between monitors is sticky or blocked and the utility is not ending.
    bool EdgesMayAct() const;
    // "Pointer to next monitor" (+1) or "previous" (-1): the pointer jumps to the same relative
    // point of that monitor, through any edge; a lock on a monitor moves with it.
    void PointerToMonitor(int step);
    // The mouse moved while raw input was taken: a push across an edge may cross it.
    void PointerMoved(const PointerMotion& motion) noexcept;
    // A program started by --launch (here or by another Zorvane of this user) runs, or ended.
    void Launched(uint32_t process, RuleHold hold);
    void LaunchEnded(uint32_t process) noexcept;

    // The monitor lock ends (when one is on): the tooltip says so and its unlock button goes.
    void EndMonitorLock();
    // The monitor lock ends and the pointer is free: its key again, or its monitor gone.
    void FreeFromMonitorLock();
    // A moment's freedom: while a lock or a pin holds, the pointer is let out for as long as the
    // key is held down; the tick holds it again once the key is up. The lock itself, its tick
    // in the menu, the tooltip and the windows stay as they are.
    void StartFreeMove(uint8_t virtualKey);
    void EndFreeMove();
    bool MovingFreely() const { return freeKey_.has_value(); }
    // The rectangle the Windows application lock holds: the target's frame, or its client area
    // under "Without title bar and borders"; nothing for a window that is gone or has no client
    // area to hold (minimised).
    std::optional<Rect> TargetRect(WindowHandle w);

private:
    // Gathers what each source wants now, asks who holds, and applies that one answer.
    void Hold();
    HoldInputs GatherHold();
    LockInput LockNow();
    void ApplyHold(const HoldDecision& d);
    // A rule's hold ends with nothing after it: the rules rest, or its program was let go.
    void EndRuleHold();
    void ShowTooltip(const std::string& text);
    // Shows the unlock button when the pointer is in the top-left corner of `r` (display option).
    void ShowUnlockButton(const Rect& r, Point pointer);
    void HideUnlockButton();
    bool RulesMayAct() const;
    // The monitor the lock holds now (a monitor mode or the monitor lock); nothing otherwise.
    std::optional<Rect> LockedMonitor();
    // The clip of the edges ends: released when it is ours, raw input off.
    void EndEdgesHold();
    std::optional<uint8_t> freeKey_;
    std::optional<Rect> edgesClip_;  // the monitor the edges hold the pointer on; nothing when they do not
    void LoseTarget();
    // Applies the tick's clip unless the system still holds the one applied last, or another
    // program's stricter clip inside it; returns where the pointer is then.
    Point HoldClip(const Rect& r);
    Rect PinRect() const;
    bool TargetProgramInFront();
    bool AdoptFrontWindow();
    App& app_;
    PointerHolder holder_;
    std::string shownTooltip_;
    std::string ruleExe_;        // the program a rule holds the pointer for; empty when none
    bool sessionEnding_ = false;
    bool timerBeforeSessionEnd_ = false;
};

}  // namespace zorvane
