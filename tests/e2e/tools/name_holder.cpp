// name_holder.exe NAME [locked | owner SID | pipe]: another program that holds a named mutex before
// Zorvane starts, as a stray or hostile program may hold the name of Zorvane's instance object.
// "{user}" in NAME and SID stands for the string form of this user's SID, "{session}" in NAME for
// this session's number. With `pipe` it makes a named pipe of that name instead, takes every
// sender and never answers, as a program squatting on Zorvane's command pipe would. With `locked` the
// object grants no one any access (an empty DACL), as another user's object would look; with
// `owner SID` it is owned by SID and open to everyone, as another account's object made with a
// permissive DACL would be. Once it holds the name it shows a hidden window titled "name held";
// it runs until it is ended. Exit 1 when the name is taken or cannot be made, 2 on bad usage.
#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <sddl.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring UserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::wstring result;
    if (size && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        wchar_t* text = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
            result = text;
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return result;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    const bool locked = __argc == 3 && std::wcscmp(__wargv[2], L"locked") == 0;
    const bool owned = __argc == 4 && std::wcscmp(__wargv[2], L"owner") == 0;
    const bool pipe = __argc == 3 && std::wcscmp(__wargv[2], L"pipe") == 0;
    if (__argc != 2 && !locked && !owned && !pipe) return 2;
    const std::wstring user = UserSid();
    DWORD sessionId = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &sessionId);
    const std::wstring session = std::to_wstring(sessionId);
    auto withUser = [&](std::wstring text) {
        if (auto at = text.find(L"{user}"); at != std::wstring::npos) text.replace(at, 6, user);
        if (auto at = text.find(L"{session}"); at != std::wstring::npos) text.replace(at, 9, session);
        return text;
    };
    if (user.empty()) return 1;
    const std::wstring name = withUser(__wargv[1]);
    SECURITY_DESCRIPTOR descriptor;
    ACL emptyAcl;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, FALSE};
    PSECURITY_DESCRIPTOR ownedBy = nullptr;
    if (owned) {
        const std::wstring sddl = L"O:" + withUser(__wargv[3]) + L"D:(A;;GA;;;WD)";
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &ownedBy, nullptr))
            return 1;
        attributes.lpSecurityDescriptor = ownedBy;
    }
    if (locked) {
        if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
            !InitializeAcl(&emptyAcl, sizeof emptyAcl, ACL_REVISION) ||
            !SetSecurityDescriptorDacl(&descriptor, TRUE, &emptyAcl, FALSE))
            return 1;
        attributes.lpSecurityDescriptor = &descriptor;
    }
    if (pipe) {
        HANDLE p = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_WAIT,
                                    PIPE_UNLIMITED_INSTANCES, 16, 16, 0, nullptr);
        if (p == INVALID_HANDLE_VALUE) return 1;
        // Takes each sender and keeps it waiting for an answer that never comes.
        for (;;) {
            ConnectNamedPipe(p, nullptr);
            Sleep(60000);
            DisconnectNamedPipe(p);
        }
    }
    HANDLE mutex = CreateMutexW(&attributes, FALSE, name.c_str());
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 1;
    HWND w = CreateWindowExW(0, L"STATIC", L"name held", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!w) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    CloseHandle(mutex);
    return 0;
}
