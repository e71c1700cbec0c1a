// Zorvane: holds the mouse pointer inside one area of the screen.
#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "crash_guard.h"
#include "hotkeys_win.h"
#include "http_win.h"
#include "platform_win.h"
#include "printer_win.h"
#include "system_functions.h"
#include "tray_window.h"
#include "ui_win.h"
#include "window_system_win.h"

using namespace zorvane;

namespace {

constexpr wchar_t kInstanceMutex[] = L"Local\\Quesmyr.Zorvane.SingleInstance.";

// The user's SID as text; empty if the token will not tell.
std::wstring UserSid() {
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
    win::UniqueKernelHandle token(raw);
    DWORD size = 0;
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return {};
    std::vector<BYTE> user(size);
    if (!GetTokenInformation(token.get(), TokenUser, user.data(), size, &size)) return {};
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &text)) return {};
    std::wstring sid = text;
    LocalFree(text);
    return sid;
}

// Whether another copy of this user runs. The name carries the user's SID, so another user's
// object, or a stray one under a shared name, cannot keep Zorvane from starting; one of this
// name that we may not open (ERROR_ACCESS_DENIED) is not ours either. `mutex` holds the name
// while we run.
bool AnotherCopyRuns(win::UniqueKernelHandle& mutex) {
    const std::wstring name = kInstanceMutex + UserSid();
    HANDLE made = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    mutex.reset(made);
    return made && error == ERROR_ALREADY_EXISTS;
}

// A second copy hands over to the first and ends before it touches anything.
bool HandOverToRunningCopy() {
    HWND running = FindWindowW(win::TrayWindow::kClassName, nullptr);
    if (!running) return false;
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL.
    win::LimitDllSearchToSystemFolder();
    win::ReleasePointerOnFault();

    win::UniqueKernelHandle mutex;
    if (AnotherCopyRuns(mutex)) {
        HandOverToRunningCopy();
        return 0;
    }

    win::WinDesktop desktop;
    win::WinWindowSystem windows;
    win::WinFileSystem fs;
    win::WinRegistry registry;
    win::WinShell shell;
    win::WinHotkeys hotkeys;
    win::WinKeyNames keyNames;
    win::WinPrinter printer;
    win::WinClock clock;
    win::WinHttp http;
    App* appPointer = nullptr;
    win::WinUi ui(appPointer);
    App app(desktop, windows, ui, fs, registry, shell, Links{ZORVANE_WEBSITE, ZORVANE_CATALOGUE}, hotkeys, keyNames,
            printer, clock, http);
    appPointer = &app;
    // The views point into the model: declared after it, this takes them down first, however
    // the function ends.
    struct ViewsBeforeModel {
        win::WinUi& ui;
        ~ViewsBeforeModel() { ui.DestroyWindows(); }
    } viewsBeforeModel{ui};
    hotkeys.onHotKey = [&app](int slot) { app.Guard(app.hot, &HotForm::HotKeyMessage, slot); };

    app.CreateWindows();

    MSG msg;
    while (!app.tray.exitRequested && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (ui.dialog() && IsDialogMessageW(ui.dialog(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // However the loop ended, the pointer is free of our clip afterwards; a game's own stays.
    app.clip.release();
    return 0;
}
