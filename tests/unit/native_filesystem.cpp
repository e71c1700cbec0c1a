/*
 * Gives the tests real file access through POSIX calls. Reads go through ReadWhole, which pulls
 * chunks from a callback around read(), and replacements go through ReplaceWhole, which drives the
 * steps object defined here. Each call converts its own path just before the system sees it, so
 * callers keep passing backslashes.
 */
#include "native_filesystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

#include "core/whole_file.h"

namespace zorvane {
namespace {

// Settings paths use the Windows separator; the test host needs '/'.
std::string HostPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Reads errno at once, so call it before close() or unlink() can overwrite the value.
StepResult Failed(StepResult::Kind kind = StepResult::Failed) { return StepResult{kind, static_cast<uint32_t>(errno)}; }

class HostReplaceSteps final : public ReplaceSteps {
public:
    // Resolves a link so that the rename replaces the target and leaves the link in place. A
    // dangling link cannot be resolved and comes back unchanged.
    std::string finalPath(const std::string& path) override {
        std::error_code error;
        std::string host = HostPath(path);
        if (!std::filesystem::is_symlink(host, error)) return path;
        std::filesystem::path target = std::filesystem::canonical(host, error);
        return error ? path : target.string();
    }

    StepResult createWith(const std::string& name, const std::string& content) override {
        std::string host = HostPath(name);
        // O_EXCL makes an existing name fail with EEXIST, reported as NameTaken, instead of
        // overwriting that file.
        int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return Failed(errno == EEXIST ? StepResult::NameTaken : StepResult::Failed);
        StepResult result{StepResult::Done, 0};
        // write() may take only part: if 4 of 10 bytes go out, the next round starts at byte 4.
        // Empty content skips the loop and leaves an empty file.
        for (std::size_t at = 0; at < content.size() && result.kind == StepResult::Done;) {
            ssize_t put = ::write(fd, content.data() + at, content.size() - at);
            if (put < 0) result = Failed();
            else at += static_cast<std::size_t>(put);
        }
        ::close(fd);
        if (result.kind != StepResult::Done) ::unlink(host.c_str());
        return result;
    }

    StepResult moveOver(const std::string& from, const std::string& to) override {
        if (std::rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0) return StepResult{StepResult::Done, 0};
        return Failed(errno == EBUSY ? StepResult::Busy : StepResult::Failed);
    }

    void remove(const std::string& name) override { ::unlink(HostPath(name).c_str()); }

    void pause(int milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

}  // namespace

std::optional<std::string> NativeFileSystem::readAtMost(const std::string& path, std::size_t limit) {
    int fd = ::open(HostPath(path).c_str(), O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::size_t given = 0;
    std::optional<std::string> content = ReadWhole([&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
        // With readFailsAfter at 10 and a buffer of 8, full reads give 8 bytes, then 2, then a
        // failure.
        if (readFailsAfter) {
            if (given >= *readFailsAfter) return std::nullopt;
            size = std::min(size, *readFailsAfter - given);
        }
        ssize_t got = ::read(fd, buffer, size);
        if (got < 0) return std::nullopt;
        given += static_cast<std::size_t>(got);
        return static_cast<std::size_t>(got);
    }, limit);
    ::close(fd);
    return content;
}

bool NativeFileSystem::replace(const std::string& path, const std::string& content) {
    HostReplaceSteps steps;
    ReplaceResult result = ReplaceWhole(steps, path, content);
    // A later success does not clear the stored error.
    if (!result.replaced) lastError_ = static_cast<int>(result.error);
    return result.replaced;
}

std::string NativeFileSystem::lastErrorText() { return lastError_ ? std::strerror(lastError_) : ""; }

bool NativeFileSystem::exists(const std::string& path) {
    struct stat st;
    // lstat() does not follow links, so a dangling link still counts as existing.
    return ::lstat(HostPath(path).c_str(), &st) == 0;
}

bool NativeFileSystem::directoryExists(const std::string& path) {
    struct stat st;
    return ::stat(HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NativeFileSystem::createDirectory(const std::string& path) {
    // Makes one level only, and returns false if the name already exists.
    return ::mkdir(HostPath(path).c_str(), 0755) == 0;
}

}  // namespace zorvane
