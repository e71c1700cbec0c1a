// file_holder.exe FILE RELEASE [DELAY]: another program that keeps FILE open for a while, as a
// virus scanner or an indexer does: it reads and lets others read and write, but not delete or
// replace. Once it holds the file it names its hidden window "file held". It lets go DELAY
// milliseconds (default 0) after the file RELEASE appears, or after two minutes, and ends.
#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdlib>
#include <cwchar>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    if (__argc != 3 && __argc != 4) return 2;
    DWORD delay = __argc == 4 ? static_cast<DWORD>(std::wcstoul(__wargv[3], nullptr, 10)) : 0;
    HANDLE file = CreateFileW(__wargv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    HWND w = CreateWindowExW(0, L"STATIC", L"file held", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    for (int waited = 0; waited < 120000; waited += 10) {
        if (GetFileAttributesW(__wargv[2]) != INVALID_FILE_ATTRIBUTES) {
            Sleep(delay);
            break;
        }
        Sleep(10);
    }
    CloseHandle(file);
    if (w) DestroyWindow(w);
    return 0;
}
