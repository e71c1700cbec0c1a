#include "core/native_path.h"

#include <string_view>

namespace zorvane {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char Folded(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return IsSeparator(c) ? '\\' : c;
}

// How long the start of `path` that names `folder` is, or 0 when it names another: the folder
// must end there or be followed by a separator.
std::size_t FolderPrefix(std::string_view path, std::string_view folder) {
    if (folder.empty() || path.size() < folder.size()) return 0;
    for (std::size_t i = 0; i < folder.size(); ++i)
        if (Folded(path[i]) != Folded(folder[i])) return 0;
    if (path.size() > folder.size() && !IsSeparator(path[folder.size()])) return 0;
    return folder.size();
}

}  // namespace

std::string SysnativePath(const std::string& path, const std::string& windowsFolder) {
    std::string_view windows = windowsFolder;
    while (!windows.empty() && IsSeparator(windows.back())) windows.remove_suffix(1);
    if (windows.empty()) return path;
    std::string system32 = std::string(windows) + "\\System32";
    std::size_t n = FolderPrefix(path, system32);
    if (n == 0) return path;
    return path.substr(0, windows.size()) + "\\Sysnative" + path.substr(n);
}

}  // namespace zorvane
