#pragma once
// Every system function Zorvane looks up at run time rather than through an import library, one
// table for each DLL. The exe imports only DLLs that Windows always takes from its own folder;
// every other DLL is loaded here from the system folder by full path, at the first use of its
// table, and kept to the end. A function newer than Windows 7 is looked up, so the exe starts
// anywhere and falls back where one is missing. Each field is null where the system lacks it.
//
// The tables are made at their first use, without a lock: call them on the UI thread only. A
// worker thread is handed what it needs (threads.h).
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <wininet.h>
#include <winver.h>

namespace zorvane::win {

// user32 and kernel32: functions of newer Windows versions, and ones some systems lack (the
// WOW64 ones on 32-bit Windows).
struct SystemFunctions {
    UINT(WINAPI* GetDpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI* SetProcessDpiAwarenessContext)(HANDLE) = nullptr;
    BOOL(WINAPI* QueryFullProcessImageNameW)(HANDLE, DWORD, LPWSTR, PDWORD) = nullptr;
    HWINEVENTHOOK(WINAPI* SetWinEventHook)(DWORD, DWORD, HMODULE, WINEVENTPROC, DWORD, DWORD, DWORD) = nullptr;
    BOOL(WINAPI* UnhookWinEvent)(HWINEVENTHOOK) = nullptr;
    BOOL(WINAPI* ChangeWindowMessageFilterEx)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT) = nullptr;  // Windows 7
    BOOL(WINAPI* PrintWindow)(HWND, HDC, UINT) = nullptr;  // only asked whether the system has it
    BOOL(WINAPI* IsWow64Process)(HANDLE, PBOOL) = nullptr;
    BOOL(WINAPI* Wow64DisableWow64FsRedirection)(PVOID*) = nullptr;
    BOOL(WINAPI* Wow64RevertWow64FsRedirection)(PVOID) = nullptr;
};
const SystemFunctions& System();

// wininet.dll: the catalogue download. Null unless the system has every one of them.
struct WininetFunctions {
    decltype(&::InternetOpenW) InternetOpenW = nullptr;
    decltype(&::InternetCrackUrlW) InternetCrackUrlW = nullptr;
    decltype(&::InternetConnectW) InternetConnectW = nullptr;
    decltype(&::HttpOpenRequestW) HttpOpenRequestW = nullptr;
    decltype(&::HttpSendRequestW) HttpSendRequestW = nullptr;
    decltype(&::HttpQueryInfoW) HttpQueryInfoW = nullptr;
    decltype(&::InternetQueryOptionW) InternetQueryOptionW = nullptr;
    decltype(&::InternetSetOptionW) InternetSetOptionW = nullptr;
    decltype(&::InternetQueryDataAvailable) InternetQueryDataAvailable = nullptr;
    decltype(&::InternetReadFile) InternetReadFile = nullptr;
    decltype(&::InternetCloseHandle) InternetCloseHandle = nullptr;
};
const WininetFunctions* Wininet();

// version.dll: a program's file version. Null unless the system has every one of them.
struct VersionFunctions {
    decltype(&::GetFileVersionInfoSizeW) GetFileVersionInfoSizeW = nullptr;
    decltype(&::GetFileVersionInfoW) GetFileVersionInfoW = nullptr;
    decltype(&::VerQueryValueW) VerQueryValueW = nullptr;
};
const VersionFunctions* Version();

// dwmapi.dll: the frame a window shows, without its invisible resize borders (Windows Vista on).
struct DwmapiFunctions {
    HRESULT(WINAPI* DwmGetWindowAttribute)(HWND, DWORD, PVOID, DWORD) = nullptr;
};
const DwmapiFunctions& Dwmapi();

// psapi.dll: a process's file where QueryFullProcessImageNameW is missing.
struct PsapiFunctions {
    DWORD(WINAPI* GetModuleFileNameExW)(HANDLE, HMODULE, LPWSTR, DWORD) = nullptr;
};
const PsapiFunctions& Psapi();

// ole32.dll: the apartment the shell's calls want.
struct Ole32Functions {
    HRESULT(WINAPI* CoInitializeEx)(LPVOID, DWORD) = nullptr;
    void(WINAPI* CoUninitialize)() = nullptr;
};
const Ole32Functions& Ole32();

// comdlg32.dll: the open-file and print-setup dialogs. The dialogs' themed controls bring
// msimg32 in through a delayed import, which Wine (and a Windows 7 without its loader update)
// looks for beside the exe first: the system's copy is loaded with this table, so that it is
// the one they get.
struct Comdlg32Functions {
    decltype(&::GetOpenFileNameW) GetOpenFileNameW = nullptr;
    decltype(&::PrintDlgW) PrintDlgW = nullptr;
};
const Comdlg32Functions& Comdlg32();

// comctl32.dll, by name rather than by path: the manifest sends the name to the version-6
// controls, which live outside the system folder.
struct Comctl32Functions {
    decltype(&::InitCommonControlsEx) InitCommonControlsEx = nullptr;
    decltype(&::ImageList_Create) ImageList_Create = nullptr;
    decltype(&::ImageList_ReplaceIcon) ImageList_ReplaceIcon = nullptr;
    decltype(&::ImageList_Remove) ImageList_Remove = nullptr;
    decltype(&::ImageList_Destroy) ImageList_Destroy = nullptr;
};
const Comctl32Functions& Comctl32();

// Limits where this process looks for DLLs to the system folder: neither the exe's folder (a
// Downloads folder often holds stray DLLs) nor the working folder, for the DLLs that system DLLs
// load later as well. Called first thing at start-up.
void LimitDllSearchToSystemFolder();

}  // namespace zorvane::win
