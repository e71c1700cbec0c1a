#pragma once
#include <windows.h>

namespace zorvane::win {

// Functions of newer Windows versions, looked up at run time so the exe starts anywhere;
// each is null where the system lacks it.
struct SystemFunctions {
    UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* SetProcessDpiAwarenessContext)(HANDLE) = nullptr;
    BOOL(WINAPI* QueryFullProcessImageNameW)(HANDLE, DWORD, LPWSTR, PDWORD) = nullptr;
    HRESULT(WINAPI* DwmGetWindowAttribute)(HWND, DWORD, PVOID, DWORD) = nullptr;
    HWINEVENTHOOK(WINAPI* SetWinEventHook)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD) = nullptr;
    BOOL(WINAPI* UnhookWinEvent)(HWINEVENTHOOK) = nullptr;
};
const SystemFunctions& System();

}  // namespace zorvane::win
