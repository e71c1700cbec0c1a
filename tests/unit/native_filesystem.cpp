#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "native_filesystem.h"

namespace zorvane {
namespace {

// Settings paths use the Windows separator; the test host needs '/'.
std::string HostPath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

std::optional<std::string> NativeFileSystem::read(const std::string& path) {
    std::ifstream in(HostPath(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool NativeFileSystem::replace(const std::string& path, const std::string& content) {
    std::string target = HostPath(path);
    std::string temp = target + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << content;
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool NativeFileSystem::exists(const std::string& path) {
    struct stat st;
    return ::stat(HostPath(path).c_str(), &st) == 0;
}

bool NativeFileSystem::directoryExists(const std::string& path) {
    struct stat st;
    return ::stat(HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool NativeFileSystem::createDirectory(const std::string& path) {
    return ::mkdir(HostPath(path).c_str(), 0755) == 0;
}

}  // namespace zorvane
