#pragma once
#include <windows.h>

namespace zorvane::win {

// Functions of newer Windows versions, looked up at run time so the exe starts anywhere;
// each is null where the system lacks it.
struct SystemFunctions {
    UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* SetProcessDpiAwarenessContext)(HANDLE) = nullptr;
    BOOL(WINAPI* QueryFullProcessImageNameW)(HANDLE, DWORD, LPWSTR, PDWORD) = nullptr;
    HWINEVENTHOOK(WINAPI* SetWinEventHook)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD) = nullptr;
    BOOL(WINAPI* UnhookWinEvent)(HWINEVENTHOOK) = nullptr;
};
const SystemFunctions& System();

// A function of a DLL in the system folder, the DLL loaded at its first use. Only for DLLs that
// just a few rarely used commands need: a resident Zorvane that never runs them never maps them
// (the print dialog's DLL alone brings the whole print system in). Null if either is missing.
FARPROC SystemProc(const wchar_t* dll, const char* name);

template <typename F>
F SystemProc(const wchar_t* dll, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(SystemProc(dll, name)));
}

}  // namespace zorvane::win
