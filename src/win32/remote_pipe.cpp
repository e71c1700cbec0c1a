#include "remote_pipe.h"

#include <memory>
#include <string>

#include <sddl.h>

#include "handles.h"
#include "tray_window.h"

namespace zorvane::win {
namespace {

constexpr uint8_t kTaken = 1;
constexpr int kConnectTries = 50;
constexpr DWORD kConnectPauseMs = 100;  // so up to 5 s in all

// A process's user, as its token says.
struct ProcessUser {
    union {
        TOKEN_USER user;
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    };
    bool read = false;
    PSID sid() { return user.User.Sid; }
};

ProcessUser TokenUserOf(HANDLE process) {
    ProcessUser user;
    HANDLE raw = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &raw)) return user;
    UniqueKernelHandle token(raw);
    DWORD size = 0;
    user.read = GetTokenInformation(token.get(), TokenUser, user.bytes, sizeof user.bytes, &size);
    return user;
}

}  // namespace

std::wstring UserSidText() {
    ProcessUser user = TokenUserOf(GetCurrentProcess());
    wchar_t* text = nullptr;
    if (!user.read || !ConvertSidToStringSidW(user.sid(), &text)) return {};
    std::wstring sid = text;
    LocalFree(text);
    return sid;
}

namespace {

// The pipe's name carries the session and the user, so each user's Zorvane in each session
// has its own.
std::wstring PipeName() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    // The digits by hand: std::to_wstring would bring the wide printf into the exe.
    std::wstring number;
    do number.insert(number.begin(), static_cast<wchar_t>(L'0' + session % 10));
    while (session /= 10);
    return L"\\\\.\\pipe\\Quesmyr.Zorvane." + number + L"." + UserSidText();
}

}  // namespace

bool RunsAsThisUser(DWORD pid) {
    DWORD session = 0, ownSession = 0;
    if (!ProcessIdToSessionId(pid, &session) || !ProcessIdToSessionId(GetCurrentProcessId(), &ownSession) ||
        session != ownSession)
        return false;
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return false;
    ProcessUser theirs = TokenUserOf(process.get()), ours = TokenUserOf(GetCurrentProcess());
    return theirs.read && ours.read && EqualSid(theirs.sid(), ours.sid());
}

namespace {

struct Server {
    HWND window;
    UINT message;
    std::wstring name;
};

DWORD WINAPI ServeThread(void* parameter) {
    const std::unique_ptr<Server> owned(static_cast<Server*>(parameter));
    const Server& server = *owned;
    // Only this user may open the pipe at all.
    ProcessUser user = TokenUserOf(GetCurrentProcess());
    if (!user.read) return 0;
    PSID sid = user.sid();
    union {
        ACL acl;
        BYTE bytes[sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE];
    } aclBytes;
    ACL* acl = &aclBytes.acl;
    SECURITY_DESCRIPTOR descriptor;
    if (!InitializeAcl(acl, sizeof aclBytes, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, GENERIC_READ | GENERIC_WRITE, sid) ||
        !InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE))
        return 0;
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    // The first instance only: a pipe of this name that another process made first is not ours
    // to serve beside.
    DWORD first = FILE_FLAG_FIRST_PIPE_INSTANCE;
    for (;;) {
        UniqueFile pipe(CreateNamedPipeW(server.name.c_str(), PIPE_ACCESS_DUPLEX | first,
                                               PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT |
                                                   PIPE_REJECT_REMOTE_CLIENTS,
                                               1, 16, kRemoteRecordSize, 0, &attributes));
        if (!pipe) return 0;
        first = 0;
        if (!ConnectNamedPipe(pipe.get(), nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) continue;
        uint8_t record[kRemoteRecordSize + 1];
        DWORD got = 0;
        ULONG client = 0;
        uint8_t answer = 0;
        // A longer message fails the read (ERROR_MORE_DATA) and so is refused whole.
        if (ReadFile(pipe.get(), record, sizeof record, &got, nullptr) &&
            GetNamedPipeClientProcessId(pipe.get(), &client) && RunsAsThisUser(client)) {
            if (std::optional<RemoteCommand> command = DecodeRemoteCommand(record, got)) {
                const WPARAM wp = static_cast<WPARAM>(command->verb) | static_cast<WPARAM>(command->hold) << 16;
                if (PostMessageW(server.window, server.message, wp, static_cast<LPARAM>(command->processId)))
                    answer = kTaken;
            }
        }
        DWORD put = 0;
        WriteFile(pipe.get(), &answer, 1, &put, nullptr);
        FlushFileBuffers(pipe.get());
        DisconnectNamedPipe(pipe.get());
    }
}

}  // namespace

void ServeRemoteCommands(HWND window) {
    auto* server = new Server{window, kRemoteMessage, PipeName()};
    UniqueKernelHandle thread(CreateThread(nullptr, 0, ServeThread, server, 0, nullptr));
    if (!thread) delete server;
}

RemoteCommand PostedCommand(WPARAM wp, LPARAM lp) {
    RemoteCommand command;
    command.verb = static_cast<RemoteVerb>(wp & 0xFFFF);
    command.hold = static_cast<RuleHold>(wp >> 16 & 0xFFFF);
    command.processId = static_cast<uint32_t>(lp);
    return command;
}

bool SendRemoteCommand(const RemoteCommand& command) {
    // With no Zorvane running there is nothing to wait for.
    const HWND running = FindWindowW(TrayWindow::kClassName, nullptr);
    if (!running) return false;
    // The running Zorvane starts its pipe when first asked; asked again, it keeps the one it has.
    PostMessageW(running, kRemoteMessage, 0, 0);
    const std::wstring name = PipeName();
    UniqueFile pipe;
    for (int tries = 0; !pipe && tries < kConnectTries; ++tries) {
        pipe.reset(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
        // Not served yet, or busy with another sender: try again shortly.
        if (!pipe) Sleep(kConnectPauseMs);
    }
    ULONG server = 0;
    if (!pipe || !GetNamedPipeServerProcessId(pipe.get(), &server) || !RunsAsThisUser(server)) return false;
    const auto record = EncodeRemoteCommand(command);
    DWORD put = 0, got = 0;
    uint8_t answer = 0;
    return WriteFile(pipe.get(), record.data(), static_cast<DWORD>(record.size()), &put, nullptr) &&
           put == record.size() && ReadFile(pipe.get(), &answer, 1, &got, nullptr) && got == 1 && answer == kTaken;
}

}  // namespace zorvane::win
