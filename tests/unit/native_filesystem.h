#pragma once
#include "core/filesystem.h"

namespace zorvane {

// Real files on the test host, for settings tests that must touch a real folder.
class NativeFileSystem : public FileSystem {
public:
    std::optional<std::string> read(const std::string& path) override;
    bool replace(const std::string& path, const std::string& content) override;
    bool exists(const std::string& path) override;
    bool directoryExists(const std::string& path) override;
    bool createDirectory(const std::string& path) override;
};

}  // namespace zorvane
