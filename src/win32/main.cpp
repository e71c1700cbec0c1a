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
constexpr int kWindowTries = 50;
constexpr DWORD kWindowPauseMs = 100;  // so up to 5 s for a copy just started to show its window

// The tray window of this user's Zorvane already running, or none, and then this one runs. The
// instance name carries the user's SID; `mutex` holds it while we run. A name that exists counts
// only when this user owns it: another account's object (one we may not open, or owned by
// someone else) or a stray one never keeps Zorvane from starting, nor does one of ours that no
// Zorvane window of this user answers for.
HWND RunningCopy(win::UniqueKernelHandle& mutex) {
    const std::wstring name = kInstanceMutex + win::UserSidText();
    win::OwnSecurity security(false);
    HANDLE made = CreateMutexW(security ? &security.attributes : nullptr, FALSE, name.c_str());
    const DWORD error = GetLastError();
    mutex.reset(made);
    if (made && error != ERROR_ALREADY_EXISTS) return nullptr;  // the name is ours now
    // Ours: a copy that has just taken the name shows its window a moment later. Taken by
    // another: a copy of ours that started beside it still counts.
    const bool ours = made && win::OwnedByThisUser(made);
    for (int tries = 1;; ++tries) {
        if (HWND running = win::FindRunningZorvane(true)) return running;
        if (!ours || tries == kWindowTries) return nullptr;
        Sleep(kWindowPauseMs);
    }
}

// A second copy hands over to the first and ends before it touches anything.
void HandOverTo(HWND running) {
    if (IsIconic(running)) ShowWindow(running, SW_RESTORE);
    SetForegroundWindow(running);
}

// Started from a console (a command prompt, a script), Zorvane says what it has to say there,
// where a script does not wait on a box that no one may see.
bool FromConsole() {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) return true;
    // Already attached: Wine hands a console program's console to the programs it starts.
    return GetLastError() == ERROR_ACCESS_DENIED;
}

void Print(const std::string& text, DWORD stream) {
    HANDLE out = GetStdHandle(stream);
    win::UniqueFile console;
    if (!out || out == INVALID_HANDLE_VALUE) {
        console.reset(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  0, nullptr));
        out = console.get();
    }
    std::string lines;
    for (char c : text + "\n") lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    DWORD mode = 0, put = 0;
    if (GetConsoleMode(out, &mode)) {
        const std::wstring wide = win::Widen(lines);
        WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &put, nullptr);
    } else {
        WriteFile(out, lines.data(), static_cast<DWORD>(lines.size()), &put, nullptr);
    }
}

// On the console Zorvane was started from, or in a box.
void Say(const std::string& text, UINT icon) {
    if (FromConsole()) Print(text, icon == MB_ICONINFORMATION ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    else MessageBoxW(nullptr, win::Widen(text).c_str(), L"Zorvane", MB_OK | icon);
}

// What a command line other than none does; nothing for the plain resident program.
std::optional<int> RunCommandLine(const CommandLine& line) {
    switch (line.action) {
        case CommandAction::None:
        case CommandAction::Launch: return std::nullopt;
        case CommandAction::Help: Say(kCommandUsage, MB_ICONINFORMATION); break;
        case CommandAction::Bad: Say(line.error + "\n\n" + kCommandUsage, MB_ICONWARNING); break;
        default: {
            // A verb for the running Zorvane: with none running, nothing starts.
            std::optional<RemoteCommand> command = RemoteCommandFor(line);
            return ExitCodeFor(line.action, command && win::SendRemoteCommand(*command));
        }
    }
    return ExitCodeFor(line.action, false);
}

std::wstring GrowingCall(DWORD (*call)(const wchar_t*, DWORD, wchar_t*), const wchar_t* of) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = call(of, static_cast<DWORD>(text.size()), text.data());
        if (n == 0) return {};
        if (n < text.size()) return text.substr(0, n);
        text.resize(n);  // the length it needs, with room for the terminator
    }
}

// A path as the file functions take it at any length.
std::wstring AnyLength(const std::wstring& full) {
    if (full.size() < MAX_PATH || full.starts_with(L"\\\\")) return full;
    return L"\\\\?\\" + full;
}

// A path short enough to start a process with: its short form when it is too long.
std::wstring Startable(const std::wstring& full) {
    if (full.size() < MAX_PATH) return full;
    const std::wstring shorter = GrowingCall(
        [](const wchar_t* file, DWORD size, wchar_t* into) { return GetShortPathNameW(file, into, size); },
        AnyLength(full).c_str());
    if (shorter.empty()) return full;
    return shorter.starts_with(L"\\\\?\\") ? shorter.substr(4) : shorter;
}

// The program a --launch line names, found where a command prompt would look (never in
// Zorvane's own folder), as a full path; empty when it is nowhere.
std::wstring FindProgram(const std::string& name) {
    const std::wstring here = GrowingCall(
        [](const wchar_t*, DWORD size, wchar_t* into) { return GetCurrentDirectoryW(size, into); }, nullptr);
    const std::wstring path = GrowingCall(
        [](const wchar_t* variable, DWORD size, wchar_t* into) { return GetEnvironmentVariableW(variable, into, size); },
        L"PATH");
    const bool searchHere = NeedCurrentDirectoryForExePathW(win::Widen(name).c_str());
    for (const std::string& candidate : ProgramCandidates(name, win::Narrow(here), searchHere, win::Narrow(path))) {
        const std::wstring full = GrowingCall(
            [](const wchar_t* file, DWORD size, wchar_t* into) { return GetFullPathNameW(file, size, into, nullptr); },
            win::Widen(candidate).c_str());
        const DWORD attributes = full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(AnyLength(full).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return full;
    }
    return {};
}

// Starts the program of a --launch line: the program's own folder as its working directory, its
// arguments passed on as they were written. Says what failed.
bool StartProgram(const CommandLine& line, PROCESS_INFORMATION& started) {
    const std::wstring program = win::Widen(line.program);
    const std::wstring path = FindProgram(line.program);
    DWORD error = ERROR_FILE_NOT_FOUND;
    if (!path.empty()) {
        // Process creation takes neither a program nor a working folder of MAX_PATH or more:
        // those go by their short names.
        const std::wstring file = Startable(path);
        const std::wstring folder = Startable(path.substr(0, path.find_last_of(L'\\') + 1));
        std::wstring command = L"\"" + program + L"\"";
        if (!line.arguments.empty()) command += L" " + win::Widen(line.arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (CreateProcessW(file.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           folder.size() < MAX_PATH ? folder.c_str() : nullptr, &startup, &started)) {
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
    Say(win::Narrow(text), MB_ICONERROR);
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
    const HWND running = RunningCopy(mutex);
    PROCESS_INFORMATION launched{};
    if (line.action == CommandAction::Launch) {
        if (!StartProgram(line, launched)) return ExitCodeFor(line.action, false);
        // The Zorvane already running holds it; this process only waits for its end, holding
        // nothing that would keep the next Zorvane from starting.
        if (running) {
            mutex.reset();
            if (std::optional<RemoteCommand> hold = RemoteCommandFor(line, launched.dwProcessId))
                win::SendRemoteCommand(*hold);
            return ExitCodeOf(launched.hProcess);
        }
    } else if (running) {
        HandOverTo(running);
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
    hotkeys.onHotKey = [&app](int slot) { app.hot.HotKeyMessage(slot); };

    app.CreateWindows();
    if (launched.hProcess) {
        HANDLE watched = nullptr;
        DuplicateHandle(GetCurrentProcess(), launched.hProcess, GetCurrentProcess(), &watched, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        ui.tray()->WatchLaunched(win::UniqueKernelHandle(watched), line.hold, true);
    }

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
    // with its icon, its pipe and its instance name gone, so the next Zorvane starts and serves.
    ui.DestroyWindows();
    mutex.reset();
    return ExitCodeOf(launched.hProcess);
}
