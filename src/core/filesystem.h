#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace zorvane {

// The few file operations the settings need. Paths are UTF-8 and use the Windows
// separator; the native implementation maps it for the test host.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The whole file as bytes, or nothing when it is missing, unreadable, or a read of it
    // failed on the way.
    virtual std::optional<std::string> read(const std::string& path) = 0;
    // The same, but nothing for a file larger than `limit` bytes, which is never taken in
    // whole: a file grown by accident or malice costs no memory. Here for files kept in memory
    // already; a real file system stops reading past the limit.
    virtual std::optional<std::string> readAtMost(const std::string& path, std::size_t limit) {
        std::optional<std::string> bytes = read(path);
        if (bytes && bytes->size() > limit) return std::nullopt;
        return bytes;
    }
    // Writes a new copy beside the file `path` leads to and moves it over that file, so a
    // failed write never leaves a torn file (ReplaceWhole). False when the system refuses.
    virtual bool replace(const std::string& path, const std::string& content) = 0;
    virtual bool exists(const std::string& path) = 0;
    virtual bool directoryExists(const std::string& path) = 0;
    // Creates one level; false when it fails.
    virtual bool createDirectory(const std::string& path) = 0;
    // The system's text for why the last refused step failed; empty when it gave none.
    virtual std::string lastErrorText() { return {}; }
};

}  // namespace zorvane
