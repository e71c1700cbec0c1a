// footprint_reference.exe: the least a pointer-confining tray program can do, as the yardstick
// for Zorvane's own cost. A tray icon, a 125 ms timer that re-applies a clip, nothing else.
//   footprint_reference.exe LEFT TOP RIGHT BOTTOM
#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <cwctype>

namespace {

// Screen coordinates, 800 by 600 unless ReadClip replaces them before the window and its timer
// exist; each tick reads them afterwards.
RECT g_clip{100, 100, 900, 700};
constexpr UINT_PTR kTimer = 1;
constexpr UINT kTrayMessage = WM_APP + 1;

LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_TIMER:
            // The clip is one setting shared by the whole desktop, so another program can replace
            // it; setting it again on each tick restores it.
            ClipCursor(&g_clip);
            return 0;
        case WM_DESTROY:
            ClipCursor(nullptr);
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void ReadClip() {
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // The program's own name counts as the first argument, so four edges make five; with any other
    // count the default rectangle stays.
    if (argv && argc == 5) {
        LONG v[4];
        for (int i = 0; i < 4; ++i) v[i] = static_cast<LONG>(std::wcstol(argv[i + 1], nullptr, 10));
        g_clip = RECT{v[0], v[1], v[2], v[3]};
    }
    // The array and its strings are one block, so a single call frees both.
    LocalFree(argv);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    ReadClip();
    WNDCLASSW wc{};
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.lpszClassName = L"FootprintReference";
    RegisterClassW(&wc);
    // Never shown and without size: it exists to receive the timer's messages and own the tray
    // icon.
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"Footprint reference", WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, instance, nullptr);
    NOTIFYICONDATAW icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = hwnd;
    icon.uID = 1;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = kTrayMessage;
    icon.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    lstrcpynW(icon.szTip, L"Footprint reference", ARRAYSIZE(icon.szTip));
    Shell_NotifyIconW(NIM_ADD, &icon);
    SetTimer(hwnd, kTimer, 125, nullptr);
    MSG msg;
    // Above zero, because WM_QUIT gives 0 and an error gives -1, which a plain truth test would
    // take for a message.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    Shell_NotifyIconW(NIM_DELETE, &icon);
    return 0;
}
