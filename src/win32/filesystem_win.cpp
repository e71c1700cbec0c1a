#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/whole_file.h"
#include "handles.h"
#include "platform_win.h"
#include "text.h"

namespace zorvane::win {
namespace {

StepResult Succeeded() { return StepResult{StepResult::Done, 0}; }

// The error is taken at once, before any other call can replace it.
StepResult LastCallFailed(StepResult::Kind kind = StepResult::Failed) {
    return StepResult{kind, static_cast<uint32_t>(GetLastError())};
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// "\\?\C:\x" -> "C:\x", "\\?\UNC\server\share" -> "\\server\share": the form the rest of the
// program uses, and the one that keeps a file name with ".tmp" added valid.
std::wstring WithoutLongPrefix(std::wstring path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\" + path.substr(7);
    if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
    return path;
}

class WinReplaceSteps final : public ReplaceSteps {
public:
    std::string finalPath(const std::string& path) override {
        std::wstring file = Widen(path);
        DWORD attributes = GetFileAttributesW(file.c_str());
        // Only a link needs following; any other path is kept as the user's settings name it.
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
        UniqueFile link(CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!link) return path;
        std::wstring target(32768, L'\0');
        DWORD n = GetFinalPathNameByHandleW(link.get(), target.data(), static_cast<DWORD>(target.size()),
                                            FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0 || n >= target.size()) return path;
        target.resize(n);
        return Narrow(WithoutLongPrefix(target));
    }

    StepResult createWith(const std::string& name, const std::string& content) override {
        std::wstring file = Widen(name);
        UniqueFile out(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out) {
            StepResult failed = LastCallFailed();
            // A folder of that name may answer "access denied" rather than "exists".
            if (failed.error == ERROR_FILE_EXISTS || failed.error == ERROR_ALREADY_EXISTS || Exists(file))
                failed.kind = StepResult::NameTaken;
            return failed;
        }
        StepResult result = Succeeded();
        // In pieces a single call can take, whatever the size type.
        constexpr std::size_t kPiece = 1 << 20;
        for (std::size_t at = 0; at < content.size() && result.kind == StepResult::Done;) {
            DWORD piece = static_cast<DWORD>(std::min(kPiece, content.size() - at)), put = 0;
            if (!WriteFile(out.get(), content.data() + at, piece, &put, nullptr)) result = LastCallFailed();
            else if (put == 0) result = StepResult{StepResult::Failed, ERROR_HANDLE_DISK_FULL};
            at += put;
        }
        if (result.kind == StepResult::Done && !FlushFileBuffers(out.get())) result = LastCallFailed();
        out.reset();
        if (result.kind != StepResult::Done) DeleteFileW(file.c_str());
        return result;
    }

    StepResult moveOver(const std::string& from, const std::string& to) override {
        if (MoveFileExW(Widen(from).c_str(), Widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return Succeeded();
        StepResult failed = LastCallFailed();
        // A program that has either file open (a scanner looking at the new copy, an indexer
        // reading the old one) makes the move fail with one of these until it lets go.
        if (failed.error == ERROR_SHARING_VIOLATION || failed.error == ERROR_ACCESS_DENIED)
            failed.kind = StepResult::Busy;
        return failed;
    }

    void remove(const std::string& name) override { DeleteFileW(Widen(name).c_str()); }

    void pause(int milliseconds) override { Sleep(static_cast<DWORD>(milliseconds)); }
};

}  // namespace

std::optional<std::string> WinFileSystem::read(const std::string& path) { return readAtMost(path, SIZE_MAX); }

std::optional<std::string> WinFileSystem::readAtMost(const std::string& path, std::size_t limit) {
    UniqueFile file(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    return ReadWhole([&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, static_cast<DWORD>(size), &got, nullptr)) return std::nullopt;
        return got;
    }, limit);
}

bool WinFileSystem::replace(const std::string& path, const std::string& content) {
    WinReplaceSteps steps;
    ReplaceResult result = ReplaceWhole(steps, path, content);
    if (!result.replaced) lastError_ = result.error;
    return result.replaced;
}

std::string WinFileSystem::lastErrorText() {
    wchar_t* text = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, lastError_, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text ? text : L"", n);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    return Narrow(message);
}

bool WinFileSystem::exists(const std::string& path) { return Exists(Widen(path)); }

bool WinFileSystem::directoryExists(const std::string& path) {
    DWORD a = GetFileAttributesW(Widen(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool WinFileSystem::createDirectory(const std::string& path) {
    return CreateDirectoryW(Widen(path).c_str(), nullptr) != FALSE;
}

}  // namespace zorvane::win
