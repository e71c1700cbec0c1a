#pragma once
#include <string>

namespace zorvane {

// The path by which a 32-bit process on 64-bit Windows reaches the file the system names
// `path`. The system redirects such a process from "<windows>\System32" to "SysWOW64", so a
// 64-bit program there has no file for it; "<windows>\Sysnative" is the real folder. Only that
// folder and what lies below it change; the folder names match in any letter case, with "\" or
// "/" between them. `windowsFolder` is the system's Windows folder ("C:\Windows").
std::string SysnativePath(const std::string& path, const std::string& windowsFolder);

}  // namespace zorvane
