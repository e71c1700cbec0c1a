#include "core/overlay_form.h"

#include "core/app.h"

namespace zorvane {

void TransForm::Size() {
    // The overlay may not exist yet while start-up runs an auto-lock.
    if (!app_.ui.created(WindowId::Trans)) throw UsageError("overlay not created");
    bounds = Rect{0, 0, app_.SumOfMonitorWidths(), app_.TallestMonitor()};
}

void TransForm::FormCreate() {
    Size();
    if (app_.tray.LockKurzor) app_.tray.RisiKvadrat();
}

void CloseForm::SpeedButton1Click() noexcept try {
    TrayForm& tray = app_.tray;
    // Shown for a program rule's hold, it lets that program go; the lock stays as it is.
    if (!tray.RuleHolder().empty()) {
        tray.LetRuleGo();
        app_.ui.hide(WindowId::Close);
        return;
    }
    // An unlock button never locks: a click that arrives after its lock ended changes nothing.
    if (tray.LockKurzor || tray.MonitorLock) tray.LockKurzorClick();
    app_.state.OverlayActive = false;
    tray.RisiKvadrat();
    app_.ui.hide(WindowId::Trans);
    app_.ui.hide(WindowId::Close);
} catch (...) {
    app_.HandlerFailed();
}

}  // namespace zorvane
