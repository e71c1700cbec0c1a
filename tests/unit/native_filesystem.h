#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/filesystem.h"

namespace zorvane {

// Real files on the test host, for settings tests that must touch a real folder. Reads and
// replaces go through the same core steps as on Windows, over the host's own calls.
class NativeFileSystem : public FileSystem {
public:
    // When set, the system gives this many bytes of a file and then fails the next read.
    std::optional<std::size_t> readFailsAfter;

    std::optional<std::string> read(const std::string& path) override { return readAtMost(path, SIZE_MAX); }
    std::optional<std::string> readAtMost(const std::string& path, std::size_t limit) override;
    bool replace(const std::string& path, const std::string& content) override;
    bool exists(const std::string& path) override;
    bool directoryExists(const std::string& path) override;
    bool createDirectory(const std::string& path) override;
    std::string lastErrorText() override;

private:
    int lastError_ = 0;  // errno of the last refused replace
};

}  // namespace zorvane
