#pragma once
#include <string>

namespace zorvane::win {

// The path by which this process opens the file the system names `path`: in a 32-bit process
// on 64-bit Windows a System32 path goes through Sysnative, elsewhere it stays. Only for handing
// to the file system; paths are kept, shown and compared as the system reports them.
std::wstring PathToOpen(const std::string& path);

}  // namespace zorvane::win
