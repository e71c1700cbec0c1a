#pragma once
#include <windows.h>
#include <shtypes.h>

#include <string>

namespace zorvane::win {

// The path by which this process opens the file the system names `path`: in a 32-bit process
// on 64-bit Windows a System32 path goes through Sysnative, elsewhere it stays. Only for handing
// to the file system; paths are kept, shown and compared as the system reports them.
std::wstring PathToOpen(const std::string& path);

// The shell's item for the file the system names `path`, to hand to the shell (which is 64-bit
// on 64-bit Windows); null when there is no such file. Free it with ILFree.
PIDLIST_ABSOLUTE ItemListToShow(const std::string& path);

}  // namespace zorvane::win
