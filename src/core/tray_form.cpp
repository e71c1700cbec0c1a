#include "core/tray_form.h"

#include <string>
#include <vector>

#include "core/app.h"

namespace zorvane {

TrayForm::TrayForm(App& app) noexcept : app_(app), holder_(app.windows, app.desktop, app.rules) {}

void TrayForm::setTooltip(const std::string& text) {
    tooltip = text;
    shownTooltip_ = text;
    app_.ui.setTrayTooltip(text);
}

void TrayForm::ShowTooltip(const std::string& text) {
    if (text == shownTooltip_) return;
    shownTooltip_ = text;
    app_.ui.setTrayTooltip(text);
}

void TrayForm::FormCreate() {
    LockState& s = app_.state;
    s.AreaValid = true;
    s.SettingsDir = MakeSettingsDir(app_.desktop.localAppDataFolder(), app_.fs, s.DiagCode);
    app_.ui.processMessages();
    StartLoadSettings();
    app_.rules.open(s.SettingsDir + kProgramRulesFile);
    app_.edgeSettings.open(s.SettingsDir + kEdgesFile);
    app_.edges.setMonitors(app_.desktop.monitors());
    RulesChanged();
    s.EnforceLock = true;
    s.LockArea = Rect{0, 0, app_.desktop.primaryWidth(), app_.desktop.primaryHeight()};
    app_.ui.hide(WindowId::StartForm);
    DisplayClick();
}

void TrayForm::StartLoadSettings() {
    IniFile ini = app_.SettingsFile();
    int32_t load = ini.ReadInteger("Config", "load", 0);
    loadAtStartUp = load == 1;
    displayOptions = ini.ReadInteger("Display", "DisplayOptions", 0);
    if (ini.ReadInteger("Config", "Mark", 0) == 1) {
        SelectArea = true;
        app_.state.OverlayActive = true;
    }
    xBlur = ini.ReadBool("Config", "Blur", true);
    if (xBlur) SelectArea = false;
}

void TrayForm::DisplayClick() {
    iconEnabled = false;
    app_.ui.setTrayEnabled(false);
    if (displayOptions == 0) {
        // A refused write is reported and start-up goes on; the hint then comes back next time.
        app_.Guard([&] { ShowUnlockHint("Zorvane", {"OK"}, kModalYes); });
    }
    iconEnabled = true;
    app_.ui.setTrayEnabled(true);
}

int TrayForm::ShowUnlockHint(const std::string& caption, const std::vector<std::string>& captions, int buttonResult) {
    UnlockHintLayout layout;
    layout.caption = caption;
    layout.text = "To unlock, move the mouse cursor at the top left of the locked area\r and then click the button.";
    layout.buttonCaptions = captions;
    layout.buttonResult = buttonResult;
    layout.checkCaption = "Don't show me again.";
    UnlockHintAnswer answer = app_.ui.showUnlockHint(layout);
    if (answer.modalResult == kModalYes) {
        IniFile ini = app_.SettingsFile();
        ini.WriteInteger("Display", "DisplayOptions", answer.dontShowAgain ? 1 : 0);
        ini.UpdateFile();
    }
    return answer.modalResult;
}

bool TrayForm::FormCloseQuery() {
    const auto& rb = app_.main.RB;
    IniFile ini = app_.SettingsFile();
    ini.WriteInteger("Config", "load", loadAtStartUp ? 1 : 0);
    ini.WriteInteger("Config", "start", rb[2] ? 2 : rb[1] ? 1 : 0);
    ini.UpdateFile();
    return true;
}

void TrayForm::Close1Click() noexcept try {
    if (!app_.Guard([&] { FormCloseQuery(); })) return;
    // Nobody may be left with a trapped pointer once the utility is gone.
    Timer1.setEnabled(false);
    TargetEvents.stopWatching();
    exitRequested = true;
    RulesChanged();  // no rule may hold on either
    app_.clip.release();
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::SessionEnding() noexcept try {
    if (sessionEnding_) return;
    sessionEnding_ = true;
    try {
        FormCloseQuery();
    } catch (...) {
        // No error box: it would stand in the way of the session's end.
    }
    timerBeforeSessionEnd_ = Timer1.enabled();
    Timer1.setEnabled(false);
    RulesChanged();  // the rules rest until the ending is called off
    app_.clip.release();
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::SessionEnd(bool ended) noexcept try {
    if (ended) {
        SessionEnding();
        exitRequested = true;
        return;
    }
    if (!sessionEnding_) return;
    // Called off: the lock holds again from the next tick, and a later ending writes again. A pin
    // that has settled runs no tick: it holds again here.
    sessionEnding_ = false;
    Timer1.setEnabled(timerBeforeSessionEnd_);
    if (app_.state.PinActive) app_.clip.apply(PinRect());
    RulesChanged();
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::ctiClick() noexcept try {
    if (LockKurzor) LockKurzorClick();
    SelectareaLock1Click();
    if (SelectArea) app_.state.OverlayActive = true;
    RisiKvadrat();
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::popupAPopup() noexcept try {
    OurApps1Visible = app_.fs.exists(app_.CatalogueFilePath());
    Edges1Visible = app_.edgesForm.Available();
    LockKurzorShortCut = app_.hot.RegisteredText(1);
    SelectareaLock1ShortCut = app_.hot.RegisteredText(2);
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::Shortcuts1Click() noexcept try {
    // Already open (the menu stays reachable while it is): bring it forward, never nest it.
    if (app_.ui.isVisible(WindowId::Hot)) {
        app_.ui.bringToFront(WindowId::Hot);
        return;
    }
    app_.hot.modalResult = kModalNone;
    app_.ui.showModal(WindowId::Hot);
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::Hintaj() {
    std::string name = ModeName(app_.state.LockMode);
    if (name.empty()) return;
    setTooltip(name + (LockKurzor ? " [locked]" : " [Unlocked]"));
}

void TrayForm::SelectAreaClick() noexcept try {
    if (SelectArea) xBlur = false;
    app_.state.OverlayActive = SelectArea;
    IniFile ini = app_.SettingsFile();
    ini.WriteInteger("Config", "Mark", SelectArea ? 1 : 0);
    ini.UpdateFile();
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::xBlurClick() noexcept try {
    if (xBlur) SelectArea = false;
    IniFile ini = app_.SettingsFile();
    ini.WriteBool("Config", "Blur", xBlur);
    ini.UpdateFile();
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::AutoRunClick() noexcept try {
    AutoRun = !AutoRun;
    IniFile ini = app_.SettingsFile();
    ini.WriteInteger("Config", "autostart", AutoRun ? 1 : 0);
    ini.UpdateFile();
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::loadAtStartUpClick() noexcept try {
    if (loadAtStartUp) {
        loadAtStartUp = false;
        app_.registry.deleteRunValue(kRunValueName);
    } else {
        loadAtStartUp = true;
        // Quoted, so a path with blanks cannot be read as another program plus arguments.
        std::string quoted = "\"";
        quoted += app_.desktop.executablePath();
        quoted += '"';
        app_.registry.writeRunValue(kRunValueName, quoted);
    }
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::VisittheZorvanewebsite1Click() noexcept try {
    std::string address = app_.SettingsFile().ReadString("Links", "Website", app_.links.website);
    // The address comes from a file anyone can edit: open web addresses only, never a program.
    if (IsWebAddress(address)) app_.shell.openAddress(address);
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::MonitorDetails1Click() noexcept try {
    app_.ui.show(WindowId::Detail);
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::aBOUT1Click() noexcept try {
    if (app_.ui.isVisible(WindowId::About)) return;
    app_.about.modalResult = kModalNone;
    app_.ui.showModal(WindowId::About);
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::OurApps1Click() noexcept try {
    app_.ui.show(WindowId::OurApps);
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::Programs1Click() noexcept try {
    app_.programs.Show();
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::Edges1Click() noexcept try {
    app_.edgesForm.Show();
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::LockKurzorClick() noexcept try {
    LockState& s = app_.state;
    EndFreeMove();
    // The toggle ends the monitor lock as its own key does, whatever mode box is ticked.
    if (MonitorLock) {
        FreeFromMonitorLock();
        return;
    }
    std::optional<int> mode = app_.main.CurrentMode();
    if (!mode) {
        app_.ui.hide(WindowId::Close);
        LockKurzor = false;
        app_.clip.release();
        return;
    }
    if (LockKurzor) {
        app_.ui.hide(WindowId::Close);
        LockKurzor = false;
        app_.clip.release();
        setTooltip(ModeName(*mode) + " [Unlocked]");
    } else {
        setTooltip(ModeName(*mode) + " [Locked]");
        LockKurzor = true;
    }
    Timer1.setEnabled(LockKurzor);
    WatchTarget();
    if (!LockKurzor) {
        app_.clip.release();
        app_.ui.hide(WindowId::Trans);
        Hold();  // whoever comes next holds at once: a pin still on, a launched program, a rule
    } else {
        if (SelectArea) s.OverlayActive = true;
        try {
            RisiKvadrat();
        } catch (...) {
            s.DiagCode = kDiagOverlayAfterLock;
        }
    }
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::Setcursorarea1Click() noexcept try {
    if (MonitorLock) FreeFromMonitorLock();
    app_.state.OverlayActive = false;
    app_.ui.hide(WindowId::Trans);
    app_.main.Timer1.setEnabled(true);
    app_.clip.release();
    app_.state.EnforceLock = false;
    app_.ui.show(WindowId::Main);
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::LoseTarget() {
    LockKurzor = false;
    app_.main.Label1.clear();
    app_.main.RB[3] = false;
    app_.ui.refresh(WindowId::Main);
    setTooltip(kNoSelectionTooltip);
    Timer1.setEnabled(false);
    WatchTarget();
    app_.ui.processMessages();
}

// Moves are watched exactly while the lock holds the pointer in a window; every change of the
// lock, the mode or the target passes here or through the next tick.
void TrayForm::WatchTarget() {
    WindowHandle target = app_.state.TargetWindow;
    if (LockKurzor && app_.main.RB[3] && target && !MonitorLock) TargetEvents.watch(target);
    else TargetEvents.stopWatching();
}

std::optional<Rect> TrayForm::TargetRect(WindowHandle w) {
    if (!app_.main.Inner) return app_.desktop.windowRect(w);
    std::optional<Rect> client = app_.desktop.clientRect(w);
    if (!client || client->width() <= 0 || client->height() <= 0) return std::nullopt;
    return client;
}

void TrayForm::StartFreeMove(uint8_t virtualKey) {
    if (!virtualKey || (!LockKurzor && !app_.state.PinActive && ruleExe_.empty() && !edgesClip_))
        return;  // nothing holds it
    freeKey_ = virtualKey;
    app_.clip.release();
    Timer1.setInterval(kFreeMoveTickMs);
    Timer1.setEnabled(true);  // a pin alone runs no tick: this one watches the key
}

void TrayForm::EndFreeMove() {
    if (!freeKey_) return;
    freeKey_.reset();
    Timer1.setInterval(kSupervisionTickMs);
}

void TrayForm::EndMonitorLock() {
    if (!MonitorLock) return;
    MonitorLock.reset();
    // Whatever ended it, the tray says so and its unlock button goes; a route that locks
    // something else sets its own tooltip after this.
    app_.ui.hide(WindowId::Close);
    setTooltip(std::string(kCurrentMonitorName) + " [Unlocked]");
}

void TrayForm::FreeFromMonitorLock() {
    EndMonitorLock();
    LockKurzor = false;
    app_.clip.release();
    Timer1.setEnabled(false);
}

// Only re-applies the clip the tick would leave; a window gone or hidden, and everything
// else, stays the tick's to handle.
void TrayForm::TargetMoved(WindowHandle w) {
    WatchTarget();  // a report that outlived the lock ends the watch
    LockState& s = app_.state;
    if (w != s.TargetWindow || !LockKurzor || !s.EnforceLock || !app_.main.RB[3] || s.PinActive) return;
    if (MonitorLock || freeKey_) return;
    if (FollowsFront() && !TargetProgramInFront()) return;  // released while another program is in front
    Desktop& desk = app_.desktop;
    if (desk.inMoveSizeLoop(w)) return;  // being dragged: free until the user lets go
    std::optional<Rect> rect = TargetRect(w);
    if (rect && desk.isWindowVisible(w)) app_.clip.apply(*rect);
}

void TrayForm::Timer1Timer() noexcept try {
    LockState& s = app_.state;
    // "Settings" unlocks at the next tick, and the lock rests while its dialog is open.
    if (LockKurzor && !s.SettingsConfirmed) {
        LockKurzor = false;
        Hintaj();
        app_.ui.show(WindowId::Main);
    }
    if (app_.ui.isVisible(WindowId::Main)) s.EnforceLock = false;
    if (!LockKurzor) EndMonitorLock();
    Hold();
    // A pin alone, or the rules alone, need no tick of the lock's.
    if (!LockKurzor && !freeKey_) Timer1.setEnabled(false);
    WatchTarget();
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::Hold() { ApplyHold(DecideHold(GatherHold())); }

HoldInputs TrayForm::GatherHold() {
    HoldInputs in;
    in.lockTooltip = tooltip;
    in.freeMove = freeKey_ && app_.hotkeys.isKeyDown(*freeKey_);
    if (app_.state.PinActive) in.pin = PinRect();
    if (MonitorLock) {
        // Read afresh: a new resolution counts at once.
        std::optional<Rect> monitor = app_.desktop.monitorBounds(*MonitorLock);
        in.monitorLock = monitor ? LockInput{LockIs::Holding, monitor} : LockInput{LockIs::Lost, std::nullopt};
    } else if (LockKurzor) {
        in.lock = LockNow();
    }
    // With no rule on, a tick asks nothing of the window in front.
    if (RulesMayAct()) {
        PointerHolder::Front front = holder_.front();
        in.launched = std::move(front.launched);
        in.rule = std::move(front.rule);
    }
    // Under a game's clip the edges ask for nothing: it is never replaced.
    if (EdgesMayAct() && !app_.clip.foreign()) in.edges = app_.edges.wantedClip(app_.desktop.cursorPos(), false);
    return in;
}

// Each mode only finds its rectangle; the apply step holds it.
LockInput TrayForm::LockNow() {
    LockState& s = app_.state;
    Desktop& desk = app_.desktop;
    std::optional<int> mode = app_.main.CurrentMode();
    if (!s.EnforceLock || !mode) return LockInput{LockIs::Holding, std::nullopt};
    std::optional<Rect> rect;
    switch (*mode) {
        case 0: rect = s.LockArea; break;
        case 1: rect = app_.MonitorRect(0); break;
        // An unplugged second monitor leaves nothing to hold the pointer to: free meanwhile.
        case 2: rect = app_.MonitorRect(1); break;
        default:
            if (FollowsFront()) {
                rect = FrontRect();
                // Waiting for its program: a launched program or a rule may hold the one in front.
                if (!rect) return LockInput{LockIs::Waiting, std::nullopt};
            } else {
                rect = TargetRect(s.TargetWindow);
                app_.ui.processMessages();
                if (!rect || !desk.isWindowVisible(s.TargetWindow)) return LockInput{LockIs::Lost, std::nullopt};
            }
            // The user is dragging or sizing the window: chasing its old rectangle would pull it
            // back in steps. Free until the system's move loop ends; the next tick then holds
            // where it went.
            if (desk.inMoveSizeLoop(s.TargetWindow)) rect.reset();
            break;
    }
    return LockInput{LockIs::Holding, rect};
}

void TrayForm::ApplyHold(const HoldDecision& d) {
    if (d.endsMonitorLock) FreeFromMonitorLock();
    if (d.endsLock) LoseTarget();
    if (freeKey_ && !d.letOut) EndFreeMove();  // the key let go, or nothing left to let out
    if (d.letOut) {  // still out: everything stays as it is
        RawInput.want(false);
        return;
    }
    ruleExe_ = d.heldExe;
    edgesClip_ = d.who == Holder::Edges ? d.rect : std::nullopt;
    if (d.rect) {
        Point pointer = HoldClip(*d.rect);
        if (d.unlockButton) ShowUnlockButton(*d.unlockButton, pointer);
        else HideUnlockButton();
        RawInput.want(edgesClip_ && app_.edges.wantsRawInput(pointer));
    } else {
        // Freed only where the clip is Zorvane's; released once, not at every tick.
        if (app_.clip.held()) app_.clip.release();
        HideUnlockButton();
        RawInput.want(false);
    }
    ShowTooltip(d.tooltip);
}

void TrayForm::ShowUnlockButton(const Rect& r, Point pointer) {
    Point corner{r.left - 1, r.top - 1};
    if (!app_.main.rb4 || pointer.x >= corner.x + 20 || pointer.y >= corner.y + 20) {
        HideUnlockButton();
        return;
    }
    app_.ui.moveTo(WindowId::Close, corner);
    app_.ui.show(WindowId::Close);
    app_.ui.bringToFront(WindowId::Close);
    app_.clip.renew(r);  // showing a window may have let the system drop our clip
}

void TrayForm::HideUnlockButton() {
    if (app_.ui.isVisible(WindowId::Close)) app_.ui.hide(WindowId::Close);
}

bool TrayForm::RulesMayAct() const { return holder_.active() && !sessionEnding_ && !exitRequested; }

void TrayForm::RulesChanged() noexcept try {
    bool act = RulesMayAct();
    bool edges = EdgesMayAct();
    TargetEvents.watchFront(act);
    // With every edge free and no rule on, no tick runs and no raw input is taken.
    Timer1.keepRunning(act || edges);
    if (!act) EndRuleHold();
    if (!edges) EndEdgesHold();
    if (act || edges) Hold();
} catch (...) {
    app_.HandlerFailed();
}

bool TrayForm::EdgesMayAct() const {
    if (sessionEnding_ || exitRequested) return false;
    const MonitorEdges& edges = app_.edges;
    for (const EdgeWay& way : edges.ways())
        if (edges.rule(way) != EdgeRule::Free) return true;
    return false;
}

void TrayForm::DisplayChanged() noexcept try {
    std::vector<Rect> monitors = app_.desktop.monitors();
    if (monitors != app_.edges.monitors()) app_.edges.setMonitors(std::move(monitors));
    RulesChanged();
    if (app_.ui.isVisible(WindowId::Edges)) app_.ui.refresh(WindowId::Edges);  // its drawing and rows
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::EndEdgesHold() {
    RawInput.want(false);
    if (!edgesClip_) return;
    edgesClip_.reset();
    app_.clip.release();
}

std::optional<Rect> TrayForm::LockedMonitor() {
    if (!LockKurzor) return std::nullopt;
    if (MonitorLock) return app_.desktop.monitorBounds(*MonitorLock);
    std::optional<int> mode = app_.main.CurrentMode();
    if (mode == 1 || mode == 2) return app_.MonitorRect(*mode - 1);
    return std::nullopt;
}

void TrayForm::PointerToMonitor(int step) {
    std::optional<MonitorJump> jump =
        JumpToMonitor(app_.desktop.monitors(), app_.desktop.cursorPos(), step, LockedMonitor());
    if (!jump) return;
    EndFreeMove();
    app_.edges.forgetPush();
    if (jump->lock) {
        // The lock follows as the monitor lock on the new monitor, whichever way it held before;
        // the mode boxes stay as the user chose them.
        MonitorLock = app_.desktop.monitorDeviceAt(jump->to);
        LockKurzor = true;
        Timer1.setEnabled(true);
        app_.ui.hide(WindowId::Close);
        setTooltip("Monitor " + std::to_string(jump->monitor + 1) + " [Locked]");
    }
    app_.clip.release();
    app_.desktop.setCursorPos(jump->to);
    Hold();
}

void TrayForm::PointerMoved(const PointerMotion& motion) noexcept try {
    // Only the clip the edges asked for counts a push; under a game's or a lock's nothing crosses.
    const bool edgesHold = edgesClip_ && !freeKey_ && !app_.clip.foreign();
    std::optional<Crossing> crossing = app_.edges.moved(motion, edgesHold);
    Point pointer = motion.pointer;
    if (crossing) {
        app_.clip.release();
        app_.desktop.setCursorPos(crossing->to);
        edgesClip_ = crossing->clip;
        if (crossing->clip) app_.clip.apply(*crossing->clip);
        pointer = app_.desktop.cursorPos();
    }
    RawInput.want(edgesHold && edgesClip_ && app_.edges.wantsRawInput(pointer));
} catch (...) {
    app_.HandlerFailed();
}

void TrayForm::FrontChanged() {
    // While the lock's tick runs, it judges the window in front anyway (a waiting lock first
    // finds out whether its program came back); a report then changes nothing sooner.
    if (!Timer1.enabled()) Hold();
}

void TrayForm::EndRuleHold() {
    if (ruleExe_.empty()) return;
    ruleExe_.clear();
    app_.clip.release();
    HideUnlockButton();
    ShowTooltip(tooltip);
}

void TrayForm::LetRuleGo() {
    if (ruleExe_.empty()) return;
    holder_.letGo(ruleExe_);
    EndRuleHold();
}

void TrayForm::Launched(uint32_t process, RuleHold hold) {
    holder_.launched(process, hold);
    RulesChanged();
}

void TrayForm::LaunchEnded(uint32_t process) noexcept try {
    holder_.launchEnded(process);
    RulesChanged();
} catch (...) {
    app_.HandlerFailed();
}

Rect TrayForm::PinRect() const {
    const Point& p = app_.state.PinPoint;
    return Rect{p.x, p.y, p.x + 1, p.y + 1};
}

// Any other program, a release or the system itself may have reset the clip, so every tick
// checks it; but applying it again is the dearest thing a tick can do (under Wine a grab of the X
// pointer), so one that still holds, or a game's own stricter clip inside ours, is left alone.
Point TrayForm::HoldClip(const Rect& r) {
    Point pointer = app_.desktop.cursorPos();
    if (app_.clip.holds(r, pointer)) return pointer;
    app_.clip.apply(r);
    return app_.desktop.cursorPos();  // the clip has just moved it inside
}

bool TrayForm::FollowsFront() const { return app_.main.RB[3] && app_.main.FrontOnly; }

bool TrayForm::TargetProgramInFront() {
    WindowSystem& ws = app_.windows;
    WindowHandle front = ws.foregroundWindow();
    uint32_t process = ws.processId(app_.state.TargetWindow);
    return front && process && ws.processId(front) == process;
}

// The lock waits for its program: the window in front becomes the target when it is a visible
// window of the same executable. A path that cannot be read matches nothing.
bool TrayForm::AdoptFrontWindow() {
    WindowSystem& ws = app_.windows;
    WindowHandle front = ws.foregroundWindow();
    if (!front || !ws.isWindowVisible(front) || !SameExecutable(WindowExePath(ws, front), app_.main.Label1))
        return false;
    app_.state.TargetWindow = front;
    WatchTarget();
    return true;
}

std::optional<Rect> TrayForm::FrontRect() {
    LockState& s = app_.state;
    Desktop& desk = app_.desktop;
    std::optional<Rect> rect = TargetRect(s.TargetWindow);
    bool present = rect && desk.isWindowVisible(s.TargetWindow);
    if (!present) {
        // Closed, hidden or (held by its client area) minimised: the lock stays on and waits.
        if (!AdoptFrontWindow()) return std::nullopt;
        return TargetRect(s.TargetWindow);
    }
    if (!TargetProgramInFront()) return std::nullopt;
    return rect;
}

void TrayForm::RisiKvadrat() {
    LockState& s = app_.state;
    const auto& rb = app_.main.RB;
    if (!s.AreaValid) return;
    app_.trans.Size();
    if (!s.OverlayActive) app_.ui.hide(WindowId::Trans);
    if (rb[1] || rb[2] || rb[3]) app_.ui.hide(WindowId::Trans);
    if (!((SelectArea || xBlur) && !rb[1] && !rb[2] && !rb[3] && rb[0])) return;
    try {
        app_.ui.show(WindowId::Trans);
        OverlayDrawing d;
        d.bounds = app_.trans.bounds;
        d.frame = Rect{s.GrabRect.x1 - 2, s.GrabRect.y1 - 2, s.GrabRect.x2 + 1, s.GrabRect.y2 + 1};
        if (xBlur) {
            d.style = OverlayDrawing::Style::Blur;
            d.colorKey = kOverlayShapeKey;
        }
        if (SelectArea) {
            d.style = OverlayDrawing::Style::Mark;
            d.colorKey = kOverlayBackground;
        }
        d.alpha = 150;
        app_.trans.drawing = d;
        app_.ui.refresh(WindowId::Trans);
        s.OverlayActive = true;
    } catch (...) {
        s.DiagCode = kDiagOverlayDraw;
    }
}

void TrayForm::SelectareaLock1Click() noexcept try {
    LockState& s = app_.state;
    app_.desktop.sleep(1000);
    s.AreaValid = true;
    s.GrabCapture = {app_.SumOfMonitorWidths(), app_.desktop.primaryHeight()};
    app_.grab.modalResult = kModalNone;
    int result = app_.ui.showModal(WindowId::Grab);
    if (result != kModalOk) return;

    IniFile ini = app_.SettingsFile();
    ini.WriteInteger("Xy", "x1", s.GrabRect.x1);
    ini.WriteInteger("Xy", "x2", s.GrabRect.x2);
    ini.WriteInteger("Xy", "y1", s.GrabRect.y1);
    ini.WriteInteger("Xy", "y2", s.GrabRect.y2);
    ini.UpdateFile();

    app_.main.RB = {true, false, false, false};
    app_.ui.refresh(WindowId::Main);
    s.LockArea = Rect{s.GrabRect.x1, s.GrabRect.y1, s.GrabRect.x2, s.GrabRect.y2};
    if (s.LockArea.left + 10 > s.LockArea.right || s.LockArea.top + 10 > s.LockArea.bottom) s.AreaValid = false;
    if (!s.AreaValid) {
        app_.ui.messageBox("The selected area is too small.", "Zorvane");
        app_.ui.hide(WindowId::Trans);
        app_.ui.processMessages();
        return;
    }
    LockKurzorClick();
} catch (...) {
    app_.HandlerFailed();
}

}  // namespace zorvane
