#include "window_events_win.h"

#include "window_system_win.h"

namespace zorvane::win {
namespace {

// The one hook owner of the process; out-of-context events arrive on its thread.
WindowEventHook* current = nullptr;

}  // namespace

WindowEventHook::WindowEventHook(App& app) : app_(app) {
    current = this;
    app_.tray.TargetEvents.onChange = [this](WindowHandle target) { Watch(target); };
    Watch(app_.tray.TargetEvents.watched());
}

WindowEventHook::~WindowEventHook() {
    app_.tray.TargetEvents.onChange = nullptr;
    hook_.reset();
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

// Runs from this thread's message loop, like a window procedure: nothing may escape it.
void CALLBACK WindowEventHook::OnEvent(HWINEVENTHOOK hook, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    try {
        WindowEventHook* self = current;
        // The program's other windows, its carets and controls report too.
        if (!self || hook != self->hook_.get() || hwnd != self->target_ || object != OBJID_WINDOW ||
            child != CHILDID_SELF)
            return;
        self->app_.tray.TargetMoved(FromHwnd(hwnd));
    } catch (...) {
    }
}

}  // namespace zorvane::win
