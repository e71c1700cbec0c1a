#include "remote_pipe.h"

#include <sddl.h>
#include <aclapi.h>

#include <utility>

#include "core/channel_peer.h"
#include "text.h"
#include "threads.h"
#include "tray_window.h"

namespace zorvane::win {
namespace {

constexpr uint8_t kTaken = 1;
constexpr int kConnectTries = 50;
constexpr DWORD kConnectPauseMs = 100;  // so up to 5 s for the running Zorvane to start serving
constexpr DWORD kPeerTimeoutMs = 2000;  // a peer that takes longer to read or answer is dropped

// A token's user or integrity label: a SID and room for it.
struct TokenSid {
    union {
        TOKEN_USER user;
        TOKEN_MANDATORY_LABEL label;
        BYTE bytes[sizeof(TOKEN_MANDATORY_LABEL) + SECURITY_MAX_SID_SIZE];
    };
    bool read = false;
    PSID sid() { return user.User.Sid; }  // both start with a SID_AND_ATTRIBUTES
};

TokenSid TokenSidOf(HANDLE process, TOKEN_INFORMATION_CLASS what) {
    TokenSid result;
    HANDLE raw = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &raw)) return result;
    UniqueKernelHandle token(raw);
    DWORD size = 0;
    result.read = GetTokenInformation(token.get(), what, result.bytes, sizeof result.bytes, &size);
    return result;
}

// The integrity level: the last part of the label's SID (low 0x1000, medium 0x2000, high 0x3000).
bool IntegrityOf(HANDLE process, DWORD& level) {
    TokenSid label = TokenSidOf(process, TokenIntegrityLevel);
    if (!label.read || !IsValidSid(label.sid())) return false;
    const UCHAR parts = *GetSidSubAuthorityCount(label.sid());
    if (parts == 0) return false;
    level = *GetSidSubAuthority(label.sid(), parts - 1);
    return true;
}

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return {};
    std::wstring result = text;
    LocalFree(text);
    return result;
}

}  // namespace

std::wstring UserSidText() {
    TokenSid user = TokenSidOf(GetCurrentProcess(), TokenUser);
    return user.read ? SidText(user.sid()) : std::wstring();
}

namespace {

// What the channel checks of a process.
ChannelPeer PeerFacts(HANDLE process) {
    ChannelPeer peer;
    DWORD session = 0, level = 0;
    if (process && ProcessIdToSessionId(GetProcessId(process), &session)) peer.session = session;
    if (TokenSid user = TokenSidOf(process, TokenUser); user.read) peer.user = Narrow(SidText(user.sid()));
    if (IntegrityOf(process, level)) peer.integrity = level;
    return peer;
}

}  // namespace

bool RunsAsThisUser(HANDLE process) {
    ChannelPeer theirs = PeerFacts(process), ours = PeerFacts(GetCurrentProcess());
    // A launched program is held whatever its level: only its user and session count.
    theirs.integrity = ours.integrity;
    return MayTalk(ours, theirs);
}

bool IsPeer(DWORD pid) {
    UniqueKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    return process && MayTalk(PeerFacts(GetCurrentProcess()), PeerFacts(process.get()));
}

OwnSecurity::OwnSecurity(bool labelled) {
    TokenSid user = TokenSidOf(GetCurrentProcess(), TokenUser);
    if (!user.read) return;
    const std::wstring sid = SidText(user.sid());
    if (sid.empty()) return;
    // Owned by this user (not the Administrators group an elevated token would give it), and
    // this user alone may use it.
    std::wstring text = L"O:" + sid + L"D:P(A;;GA;;;" + sid + L")";
    if (labelled) {
        TokenSid label = TokenSidOf(GetCurrentProcess(), TokenIntegrityLevel);
        if (!label.read) return;
        // No lower level may read it or write to it.
        text += L"S:(ML;;NWNR;;;" + SidText(label.sid()) + L")";
    }
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        descriptor = nullptr;
    attributes.lpSecurityDescriptor = descriptor;
}

OwnSecurity::~OwnSecurity() {
    if (descriptor) LocalFree(descriptor);
}

bool OwnedByThisUser(HANDLE object) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR read = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &read) != ERROR_SUCCESS)
        return false;
    TokenSid user = TokenSidOf(GetCurrentProcess(), TokenUser);
    const bool ours = owner && user.read && EqualSid(owner, user.sid());
    LocalFree(read);
    return ours;
}

HWND FindRunningZorvane(bool answering) {
    // The class name is anyone's to use: the window's process must be a peer.
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, TrayWindow::kClassName, nullptr));) {
        DWORD pid = 0;
        GetWindowThreadProcessId(w, &pid);
        if (pid == GetCurrentProcessId() || !IsPeer(pid)) continue;
        DWORD_PTR ignored = 0;
        if (!answering || SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kPeerTimeoutMs, &ignored))
            return w;
    }
    return nullptr;
}

bool CommandInbox::Post(Letter letter) {
    AcquireSRWLockExclusive(&lock_);
    letters_.push_back(std::move(letter));
    ReleaseSRWLockExclusive(&lock_);
    return Wake();
}

void CommandInbox::Ended(DWORD process) {
    AcquireSRWLockExclusive(&lock_);
    ended_.push_back(process);
    ReleaseSRWLockExclusive(&lock_);
    Wake();
}

std::vector<CommandInbox::Letter> CommandInbox::TakeLetters() {
    AcquireSRWLockExclusive(&lock_);
    std::vector<Letter> taken = std::move(letters_);
    letters_.clear();
    ReleaseSRWLockExclusive(&lock_);
    return taken;
}

std::vector<DWORD> CommandInbox::TakeEnded() {
    AcquireSRWLockExclusive(&lock_);
    std::vector<DWORD> taken = std::move(ended_);
    ended_.clear();
    ReleaseSRWLockExclusive(&lock_);
    return taken;
}

bool CommandInbox::Wake() { return PostMessageW(window_, kInboxMessage, 0, 0); }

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

// One overlapped call on `file`, started as `started` says: its bytes once it completes;
// cancelled after `timeoutMs`, or once `stop` is set.
bool Complete(HANDLE file, OVERLAPPED& call, BOOL started, DWORD timeoutMs, HANDLE stop, DWORD& bytes) {
    if (!started && GetLastError() != ERROR_IO_PENDING) return false;
    const HANDLE events[] = {call.hEvent, stop};
    if (WaitForMultipleObjects(stop ? 2 : 1, events, FALSE, timeoutMs) != WAIT_OBJECT_0) {
        CancelIo(file);
        GetOverlappedResult(file, &call, &bytes, TRUE);  // the call lets go of `call` first
        return false;
    }
    return GetOverlappedResult(file, &call, &bytes, FALSE);
}

struct Overlapped {
    UniqueKernelHandle event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    OVERLAPPED call{};
    OVERLAPPED& fresh() {
        call = OVERLAPPED{};
        call.hEvent = event.get();
        return call;
    }
};

bool ReadWithin(HANDLE file, Overlapped& o, void* into, DWORD size, DWORD& got, HANDLE stop = nullptr) {
    OVERLAPPED& call = o.fresh();
    return Complete(file, call, ReadFile(file, into, size, nullptr, &call), kPeerTimeoutMs, stop, got);
}

bool WriteWithin(HANDLE file, Overlapped& o, const void* data, DWORD size, HANDLE stop = nullptr) {
    OVERLAPPED& call = o.fresh();
    DWORD put = 0;
    return Complete(file, call, WriteFile(file, data, size, nullptr, &call), kPeerTimeoutMs, stop, put) && put == size;
}

}  // namespace

struct RemoteServer::Shared {
    CommandInbox& inbox;
    UniqueFile pipe;
    UniqueKernelHandle stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

namespace {

// Waits for a sender: false once told to stop.
bool AwaitSender(HANDLE pipe, Overlapped& o, HANDLE stop) {
    for (;;) {
        OVERLAPPED& call = o.fresh();
        if (ConnectNamedPipe(pipe, &call) || GetLastError() == ERROR_PIPE_CONNECTED) return true;
        DWORD ignored = 0;
        if (Complete(pipe, call, FALSE, INFINITE, stop, ignored)) return true;
        if (WaitForSingleObject(stop, 0) == WAIT_OBJECT_0) return false;
        DisconnectNamedPipe(pipe);  // a sender that left at once: wait for the next
    }
}

// What one sender asked, if it is a peer and its record decodes: a Hold's program is opened
// here, while the sender, waiting for our answer, still holds it, so its id names that program.
bool Receive(const RemoteServer::Shared& server, HANDLE pipe, Overlapped& o) {
    uint8_t record[kRemoteRecordSize + 1];
    DWORD got = 0;
    ULONG client = 0;
    // A longer message fails the read (ERROR_MORE_DATA) and so is refused whole.
    if (!ReadWithin(pipe, o, record, sizeof record, got, server.stop.get()) ||
        !GetNamedPipeClientProcessId(pipe, &client) || !IsPeer(client))
        return false;
    std::optional<RemoteCommand> command = DecodeRemoteCommand(record, got);
    if (!command) return false;
    CommandInbox::Letter letter{*command, {}};
    if (command->verb == RemoteVerb::Hold) {
        letter.process.reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, command->processId));
        if (!RunsAsThisUser(letter.process.get())) return false;
    }
    return server.inbox.Post(std::move(letter));
}

}  // namespace

// On the pipe's thread (threads.h): touches nothing but its own `Shared`, the inbox's lock and
// the system.
void ServePipe(const RemoteServer::Shared& server) {
    const HANDLE pipe = server.pipe.get();
    Overlapped o;
    if (!o.event) return;
    while (AwaitSender(pipe, o, server.stop.get())) {
        const uint8_t answer = Receive(server, pipe, o) ? kTaken : 0;
        // The answer, then the sender's leaving (a read that ends when it closes), each for a
        // while at most: a sender that never reads keeps no one else waiting for long.
        if (WriteWithin(pipe, o, &answer, 1, server.stop.get())) {
            uint8_t more = 0;
            DWORD got = 0;
            ReadWithin(pipe, o, &more, 1, got, server.stop.get());
        }
        DisconnectNamedPipe(pipe);
    }
}

RemoteServer::RemoteServer(CommandInbox& inbox) : shared_(new Shared{inbox, {}}) {
    OwnSecurity security(true);
    if (!security || !shared_->stop) return;
    // The first instance only: a pipe of this name that another process made first is not ours
    // to serve beside. Made at start and kept for our whole life, so the name is never free
    // for another; a sender that comes before the thread is waiting finds it connected.
    shared_->pipe.reset(CreateNamedPipeW(PipeName().c_str(),
                                         PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                                         PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                                         1, 16, kRemoteRecordSize, 0, &security.attributes));
}

void RemoteServer::Serve() {
    if (!thread_ && shared_->pipe) thread_ = StartPipeServerThread(*shared_);
}

RemoteServer::~RemoteServer() {
    if (!thread_) return;
    SetEvent(shared_->stop.get());
    // Every wait of the thread ends on `stop` or within its time-out; should it still not have
    // ended, what it reads is left to it.
    if (WaitForSingleObject(thread_.get(), 2 * kPeerTimeoutMs) != WAIT_OBJECT_0) (void)shared_.release();
}

bool SendRemoteCommand(const RemoteCommand& command) {
    // With no Zorvane of ours running there is nothing to wait for.
    const HWND running = FindRunningZorvane(false);
    if (!running) return false;
    // The running Zorvane starts its pipe when first asked; asked again, it keeps the one it has.
    PostMessageW(running, kStartPipeMessage, 0, 0);
    const std::wstring name = PipeName();
    UniqueFile pipe;
    for (int tries = 0; !pipe && tries < kConnectTries; ++tries) {
        pipe.reset(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr));
        // Not served yet, or busy with another sender: try again shortly.
        if (!pipe) Sleep(kConnectPauseMs);
    }
    // Whoever serves the name: the pipe must be this user's own and its server a peer.
    ULONG server = 0;
    if (!pipe || !OwnedByThisUser(pipe.get()) || !GetNamedPipeServerProcessId(pipe.get(), &server) || !IsPeer(server))
        return false;
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(pipe.get(), &mode, nullptr, nullptr);
    const auto record = EncodeRemoteCommand(command);
    Overlapped o;
    uint8_t answer = 0;
    DWORD got = 0;
    return o.event && WriteWithin(pipe.get(), o, record.data(), static_cast<DWORD>(record.size())) &&
           ReadWithin(pipe.get(), o, &answer, 1, got) && got == 1 && answer == kTaken;
}

}  // namespace zorvane::win
