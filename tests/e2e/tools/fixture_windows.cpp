// fixture_windows.exe: another application's windows for the end-to-end tests of the window
// picker and the Windows application lock.
//
//   fixture_windows.exe [--commands FILE] [--announce-moves] [--announce-front]
//                       [--child-of HWND CLASS] WINDOW...
//   WINDOW = "x,y,width,height,title"   (the title may hold commas; it may be empty)
//
// Opens one top-level window per argument, in that order, at exactly that place and size.
// With --commands it reads FILE every 50 ms; each line is one command on the windows, numbered
// from 0 in argument order, and the file is deleted once its commands ran:
//   move N x y [width height]   hide N   show N   close N   minimize N   maximize N
//   front N                     the window comes to the front, as when the user switches to it
//   clip N l t r b              the window comes to the front and confines the pointer itself,
//                               again every 50 ms while it is in front, as a game does each frame
//   still N                     it stops confining it again (the clip in force stays)
//   unclip N                    it stops, comes to the front and sets the pointer free
//   hang                        the program stops pumping messages for good
//   quit
// With --announce-moves each window raises the location-change event itself whenever it moves
// or changes size, as Windows raises it for every window; Wine raises none for other programs.
// With --announce-front a window brought to the front by "front" raises the foreground event
// itself, as Windows does; Wine raises none.
// With --child-of the windows are child windows of class CLASS inside HWND (hex), another
// program's window, at those places in its client area: a Store app's core window inside the
// frame host's frame.
// Built twice: fixture_windows.exe carries an icon, fixture_windows_plain.exe none at all.
#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kClass[] = L"ZvFixtureWindow";
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT_PTR kClipTimer = 2;
RECT gameClip{};

std::vector<HWND> windows;
std::wstring commandFile;
bool announceMoves = false;
bool announceFront = false;

LRESULT CALLBACK Procedure(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_GETMINMAXINFO:
            // Any size the tests ask for, down to a sliver.
            reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = POINT{1, 1};
            return 0;
        case WM_CLOSE:
            DestroyWindow(h);
            return 0;
        case WM_TIMER:
            if (wp != kClipTimer) return DefWindowProcW(h, msg, wp, lp);
            // Under Wine a clip from a program whose window is not in front is not applied.
            if (GetForegroundWindow() == h) ClipCursor(&gameClip);
            return 0;
        case WM_WINDOWPOSCHANGED: {
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
            if (announceMoves && (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
                NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, h, OBJID_WINDOW, CHILDID_SELF);
            return DefWindowProcW(h, msg, wp, lp);
        }
        default:
            return DefWindowProcW(h, msg, wp, lp);
    }
}

HWND Nth(std::wistringstream& in) {
    size_t n = 0;
    in >> n;
    return n < windows.size() ? windows[n] : nullptr;
}

// The process's exit code: "quit N" sets it.
int exitCode = 0;

// Runs one line; false for "quit".
bool Run(const std::wstring& line) {
    std::wistringstream in(line);
    std::wstring verb;
    in >> verb;
    if (verb == L"hang") {
        for (;;) Sleep(INFINITE);
    }
    if (verb == L"cwd") {  // the working directory, into <commands>.cwd
        wchar_t dir[MAX_PATH] = L"";
        DWORD n = GetCurrentDirectoryW(MAX_PATH, dir);
        HANDLE f = CreateFileW((commandFile + L".cwd").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD put = 0;
        if (f != INVALID_HANDLE_VALUE) {
            WriteFile(f, dir, n * sizeof(wchar_t), &put, nullptr);
            CloseHandle(f);
        }
        return true;
    }
    if (verb == L"quit") {
        in >> exitCode;
        return false;
    }
    HWND h = Nth(in);
    if (!h) return true;
    if (verb == L"move") {
        int x = 0, y = 0, w = -1, hgt = -1;
        in >> x >> y;
        if (in >> w >> hgt) SetWindowPos(h, nullptr, x, y, w, hgt, SWP_NOZORDER | SWP_NOACTIVATE);
        else SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (verb == L"hide") {
        ShowWindow(h, SW_HIDE);
    } else if (verb == L"show") {
        ShowWindow(h, SW_SHOWNOACTIVATE);
    } else if (verb == L"close") {
        DestroyWindow(h);
    } else if (verb == L"minimize") {
        ShowWindow(h, SW_MINIMIZE);
    } else if (verb == L"maximize") {
        ShowWindow(h, SW_MAXIMIZE);
    } else if (verb == L"front") {
        SetForegroundWindow(h);
        if (announceFront) NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, h, OBJID_WINDOW, CHILDID_SELF);
    } else if (verb == L"clip") {
        in >> gameClip.left >> gameClip.top >> gameClip.right >> gameClip.bottom;
        SetForegroundWindow(h);
        ClipCursor(&gameClip);
        SetTimer(h, kClipTimer, 50, nullptr);
    } else if (verb == L"still") {
        KillTimer(h, kClipTimer);
    } else if (verb == L"unclip") {
        KillTimer(h, kClipTimer);
        SetForegroundWindow(h);
        ClipCursor(nullptr);
    }
    return true;
}

// The whole file, or nothing while the tests are still writing it (they rename it in place).
bool Poll() {
    HANDLE f = CreateFileW(commandFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return true;
    std::string bytes;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(f);
    DeleteFileW(commandFile.c_str());
    std::wstring text(bytes.begin(), bytes.end());  // ASCII commands
    std::wistringstream lines(text);
    std::wstring line;
    while (std::getline(lines, line))
        if (!Run(line)) return false;
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDPIAware();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClass;
    RegisterClassExW(&wc);
    HWND parent = nullptr;

    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--child-of") == 0 && i + 2 < argc) {
            parent = reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoull(argv[i + 1], nullptr, 16)));
            wc.lpszClassName = argv[i + 2];
            RegisterClassExW(&wc);
            i += 2;
            continue;
        }
        if (std::wcscmp(argv[i], L"--commands") == 0 && i + 1 < argc) {
            commandFile = argv[++i];
            continue;
        }
        if (std::wcscmp(argv[i], L"--announce-moves") == 0) {
            announceMoves = true;
            continue;
        }
        if (std::wcscmp(argv[i], L"--announce-front") == 0) {
            announceFront = true;
            continue;
        }
        std::wstring spec = argv[i];
        int v[4] = {};
        size_t at = 0;
        for (int& n : v) {
            size_t comma = spec.find(L',', at);
            if (comma == std::wstring::npos) return 2;
            n = std::wcstol(spec.substr(at, comma - at).c_str(), nullptr, 10);
            at = comma + 1;
        }
        DWORD style = parent ? WS_CHILD : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
        HWND h = CreateWindowExW(0, wc.lpszClassName, spec.substr(at).c_str(), style, v[0], v[1], v[2], v[3], parent,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!h) return 1;
        ShowWindow(h, SW_SHOWNOACTIVATE);
        windows.push_back(h);
    }
    if (!commandFile.empty() && !windows.empty()) SetTimer(windows.front(), kPollTimer, 50, nullptr);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.wParam == kPollTimer && !Poll()) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return exitCode;
}
