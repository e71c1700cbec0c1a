#include "window_events_win.h"

#include "window_system_win.h"

namespace zorvane::win {
namespace {

// The one hook owner of the process; out-of-context events arrive on its thread.
WindowEventHook* current = nullptr;

}  // namespace

WindowEventHook::WindowEventHook(App& app) noexcept : app_(app) {
    current = this;
    app_.tray.TargetEvents.onChange = [this](WindowHandle target) { Watch(target); };
    Watch(app_.tray.TargetEvents.watched());
    app_.tray.TargetEvents.onFrontChange = [this](bool on) { WatchFront(on); };
    WatchFront(app_.tray.TargetEvents.watchingFront());
}

WindowEventHook::~WindowEventHook() {
    app_.tray.TargetEvents.onChange = nullptr;
    app_.tray.TargetEvents.onFrontChange = nullptr;
    hook_.reset();
    frontHook_.reset();
    minimizeHook_.reset();
    current = nullptr;
}

void WindowEventHook::Watch(WindowHandle target) {
    hook_.reset();
    target_ = nullptr;
    const SystemFunctions& f = System();
    if (!target || !f.SetWinEventHook || !f.UnhookWinEvent) return;
    HWND window = ToHwnd(target);
    DWORD process = 0;
    // Process 0 would mean every program on the desktop.
    if (!GetWindowThreadProcessId(window, &process) || !process) return;
    // Only that program's reports: our own windows are left out already. (Wine 8 drops every
    // report of the named program when WINEVENT_SKIPOWNPROCESS is added.)
    hook_.reset(f.SetWinEventHook(EVENT_OBJECT_LOCATIONCHANGE, EVENT_OBJECT_LOCATIONCHANGE, nullptr, OnEvent, process,
                                  0, WINEVENT_OUTOFCONTEXT));
    if (hook_) target_ = window;
}

void WindowEventHook::WatchFront(bool on) {
    frontHook_.reset();
    minimizeHook_.reset();
    const SystemFunctions& f = System();
    if (!on || !f.SetWinEventHook || !f.UnhookWinEvent) return;
    // Every program's: two single events rather than the range between them, which would report
    // every click's mouse capture too. (Our own are left out when they arrive: Wine 8 drops
    // reports it should keep once WINEVENT_SKIPOWNPROCESS is given.)
    constexpr DWORD flags = WINEVENT_OUTOFCONTEXT;
    frontHook_.reset(f.SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, OnEvent, 0, 0, flags));
    minimizeHook_.reset(
        f.SetWinEventHook(EVENT_SYSTEM_MINIMIZESTART, EVENT_SYSTEM_MINIMIZESTART, nullptr, OnEvent, 0, 0, flags));
}

// Runs from this thread's message loop, like a window procedure: nothing may escape it.
void CALLBACK WindowEventHook::OnEvent(HWINEVENTHOOK hook, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    try {
        WindowEventHook* self = current;
        if (self && hook && (hook == self->frontHook_.get() || hook == self->minimizeHook_.get())) {
            // Our own windows coming forward (the unlock button) change nothing a rule holds.
            DWORD process = 0;
            if (hwnd && GetWindowThreadProcessId(hwnd, &process) && process != GetCurrentProcessId())
                self->app_.tray.FrontChanged();
            return;
        }
        // The program's other windows, its carets and controls report too.
        if (!self || hook != self->hook_.get() || hwnd != self->target_ || object != OBJID_WINDOW ||
            child != CHILDID_SELF)
            return;
        self->app_.tray.TargetMoved(FromHwnd(hwnd));
    } catch (...) {
    }
}

}  // namespace zorvane::win
