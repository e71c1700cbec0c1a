// hotkey_holder.exe MODIFIERS KEY LOG: another program that registers a system-wide hotkey
// (MOD_* flags and a virtual-key code, both decimal) before Zorvane starts, and appends a line
// to LOG each time the system hands it a press. Runs until it is ended.
#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <cwchar>

namespace {

const wchar_t* g_log = nullptr;

LRESULT CALLBACK procedure(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_HOTKEY) {
        HANDLE f = CreateFileW(g_log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (f != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(f, "pressed\n", 8, &written, nullptr);
            CloseHandle(f);
        }
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    if (__argc != 4) return 2;
    g_log = __wargv[3];
    WNDCLASSW wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = L"ZvHotkeyHolder";
    RegisterClassW(&wc);
    // A hidden top-level window: the tests find it once the hotkey is held.
    HWND w = CreateWindowExW(0, wc.lpszClassName, L"hotkey holder", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                             nullptr);
    UINT modifiers = static_cast<UINT>(std::wcstoul(__wargv[1], nullptr, 10));
    UINT key = static_cast<UINT>(std::wcstoul(__wargv[2], nullptr, 10));
    if (!w || !RegisterHotKey(w, 1, modifiers, key)) return 1;
    SetWindowTextW(w, L"hotkey held");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
