// The System32 path a 32-bit Zorvane on 64-bit Windows has to take through Sysnative.
#include <gtest/gtest.h>

#include "core/native_path.h"

namespace zorvane::testing {
namespace {

// Runs a table of paths and Windows folders through SysnativePath and compares the whole returned
// string. A path changes where the Windows folder, matched without regard to letter case, is
// followed by a complete System32 component. That component and the separator before it become
// \Sysnative, while the text on both sides stays as written, so C:/Windows/System32/x.exe gives
// C:/Windows\Sysnative/x.exe. An empty path or an empty Windows folder leaves the path as it is.
TEST(SysnativePath, OnlyTheSystemFolderAndBelowGoThroughSysnative) {
    struct Case {
        const char* path;
        // May end in a backslash and may differ from the path in letter case; the empty folder in
        // the last row matches nothing.
        const char* windows;
        const char* expected;
    } cases[] = {
        {"C:\\Windows\\System32\\notepad.exe", "C:\\Windows", "C:\\Windows\\Sysnative\\notepad.exe"},
        {"C:\\Windows\\System32\\drivers\\etc\\hosts", "C:\\Windows", "C:\\Windows\\Sysnative\\drivers\\etc\\hosts"},
        {"C:\\Windows\\System32", "C:\\Windows", "C:\\Windows\\Sysnative"},
        // Letter case as the system or the user wrote it; the rest of the path as it stands.
        {"c:\\WINDOWS\\system32\\Tool.EXE", "C:\\Windows", "c:\\WINDOWS\\Sysnative\\Tool.EXE"},
        {"C:\\Windows\\System32\\x.exe", "c:\\windows\\", "C:\\Windows\\Sysnative\\x.exe"},
        {"C:/Windows/System32/x.exe", "C:\\Windows", "C:/Windows\\Sysnative/x.exe"},
        {"D:\\WinNT\\System32\\x.exe", "D:\\WinNT", "D:\\WinNT\\Sysnative\\x.exe"},
        // Everything else stays.
        {"C:\\Windows\\SysWOW64\\notepad.exe", "C:\\Windows", "C:\\Windows\\SysWOW64\\notepad.exe"},
        {"C:\\Windows\\Sysnative\\notepad.exe", "C:\\Windows", "C:\\Windows\\Sysnative\\notepad.exe"},
        {"C:\\Windows\\System32x\\a.exe", "C:\\Windows", "C:\\Windows\\System32x\\a.exe"},
        {"C:\\Windows\\System\\a.exe", "C:\\Windows", "C:\\Windows\\System\\a.exe"},
        {"C:\\Windows\\notepad.exe", "C:\\Windows", "C:\\Windows\\notepad.exe"},
        {"C:\\Windows2\\System32\\a.exe", "C:\\Windows", "C:\\Windows2\\System32\\a.exe"},
        {"D:\\Windows\\System32\\a.exe", "C:\\Windows", "D:\\Windows\\System32\\a.exe"},
        {"C:\\Games\\Windows\\System32\\a.exe", "C:\\Windows", "C:\\Games\\Windows\\System32\\a.exe"},
        {"C:\\Program Files\\Racer\\racer.exe", "C:\\Windows", "C:\\Program Files\\Racer\\racer.exe"},
        {"", "C:\\Windows", ""},
        {"C:\\Windows\\System32\\a.exe", "", "C:\\Windows\\System32\\a.exe"},
    };
    for (const Case& c : cases) {
        // The trace names both inputs, since the same path can change or stay depending on the
        // folder.
        SCOPED_TRACE(std::string(c.path) + " with " + c.windows);
        EXPECT_EQ(SysnativePath(c.path, c.windows), c.expected);
    }
}

}  // namespace
}  // namespace zorvane::testing
