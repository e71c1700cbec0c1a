// Zorvane: holds the mouse pointer inside one area of the screen.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "core/app.h"
#include "crash_guard.h"
#include "hotkeys_win.h"
#include "http_win.h"
#include "platform_win.h"
#include "printer_win.h"
#include "remote_pipe.h"
#include "system_functions.h"
#include "text.h"
#include "tray_window.h"
#include "ui_win.h"
#include "window_system_win.h"

using namespace zorvane;

namespace {

constexpr wchar_t kInstanceMutex[] = L"Local\\Quesmyr.Zorvane.SingleInstance.";

// Whether another copy of this user runs. The name carries the user's SID, so another user's
// object, or a stray one under a shared name, cannot keep Zorvane from starting; one of this
// name that we may not open (ERROR_ACCESS_DENIED) is not ours either. `mutex` holds the name
// while we run.
bool AnotherCopyRuns(win::UniqueKernelHandle& mutex) {
    const std::wstring name = kInstanceMutex + win::UserSidText();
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

// What a command line other than none does; nothing for the plain resident program.
std::optional<int> RunCommandLine(const CommandLine& line) {
    switch (line.action) {
        case CommandAction::None:
        case CommandAction::Launch: return std::nullopt;
        case CommandAction::Help:
            MessageBoxW(nullptr, win::Widen(kCommandUsage).c_str(), L"Zorvane", MB_OK | MB_ICONINFORMATION);
            return kExitDone;
        case CommandAction::Bad:
            MessageBoxW(nullptr, win::Widen(line.error + "\n\n" + kCommandUsage).c_str(), L"Zorvane",
                        MB_OK | MB_ICONWARNING);
            return kExitBadCommand;
        default: break;
    }
    // A verb for the running Zorvane: with none running, nothing starts.
    std::optional<RemoteCommand> command = RemoteCommandFor(line);
    return command && win::SendRemoteCommand(*command) ? kExitDone : kExitNoneRunning;
}

// Starts the program of a --launch line: the program's own folder as its working directory, its
// arguments passed on as they were written. A box says what failed.
bool StartProgram(const CommandLine& line, PROCESS_INFORMATION& started) {
    const std::wstring program = win::Widen(line.program);
    // Found where the system would look for it when started by name, and started by that path.
    wchar_t path[MAX_PATH];
    wchar_t* name = nullptr;
    const DWORD found = SearchPathW(nullptr, program.c_str(), L".exe", MAX_PATH, path, &name);
    DWORD error = ERROR_FILE_NOT_FOUND;
    if (found > 0 && found < MAX_PATH && name) {
        const std::wstring folder(path, name);
        std::wstring command = L"\"" + program + L"\"";
        if (!line.arguments.empty()) command += L" " + win::Widen(line.arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (CreateProcessW(path, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                           &started)) {
            CloseHandle(started.hThread);
            return true;
        }
        error = GetLastError();
    }
    wchar_t* reason = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   error, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
    const std::wstring text = L"Cannot start \"" + program + L"\".\n" + (reason ? reason : L"");
    LocalFree(reason);
    MessageBoxW(nullptr, text.c_str(), L"Zorvane", MB_OK | MB_ICONERROR);
    return false;
}

// The program's exit code, once it has ended.
int ExitCodeOf(HANDLE process) {
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    CloseHandle(process);
    return static_cast<int>(code);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Before anything can load a DLL.
    win::LimitDllSearchToSystemFolder();
    win::ReleasePointerOnFault();

    const CommandLine line = ParseCommandLine(win::Narrow(GetCommandLineW()));
    if (std::optional<int> done = RunCommandLine(line)) return *done;

    win::UniqueKernelHandle mutex;
    const bool another = AnotherCopyRuns(mutex);
    PROCESS_INFORMATION launched{};
    if (line.action == CommandAction::Launch) {
        if (!StartProgram(line, launched)) return kExitNoneRunning;
        // The Zorvane already running holds it; this process only waits for its end.
        if (another) {
            if (std::optional<RemoteCommand> hold = RemoteCommandFor(line, launched.dwProcessId))
                win::SendRemoteCommand(*hold);
            return ExitCodeOf(launched.hProcess);
        }
    } else if (another) {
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
    if (launched.hProcess) ui.tray()->WatchLaunched(launched.dwProcessId, line.hold, true);

    MSG msg;
    while (!app.tray.exitRequested && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (ui.dialog() && IsDialogMessageW(ui.dialog(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // However the loop ended, the pointer is free of our clip afterwards; a game's own stays.
    app.clip.release();
    if (!launched.hProcess) return 0;
    // A launcher sees the program's life: left early by Exit, Zorvane still waits for its end,
    // with its icon gone.
    ui.DestroyWindows();
    return ExitCodeOf(launched.hProcess);
}
