#pragma once
// The picker's raw material: the visible top-level windows, their order, the table the
// cards are built from, and whether a built card stays in the list.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/geometry.h"
#include "core/platform.h"

namespace zorvane {

// Failure numbers recorded in DiagCode by the window list.
inline constexpr int32_t kDiagCaptureSize = 102;
inline constexpr int32_t kDiagEnumeration = 103;

// An icon the view can draw; 0 is none. Opaque to the core.
using IconHandle = uint64_t;

// The show command of a window's placement, reduced to what the state line tells.
enum class ShowState { Normal, Maximized, Minimized };

// The window system's queries the picker needs. Any query may throw on an unexpected
// failure; the callers record it in DiagCode and go on.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // Every top-level window, in the order the system enumerates them.
    virtual std::vector<WindowHandle> topLevelWindows() = 0;
    // UTF-8; empty when the window has none. Either may be longer than the list keeps.
    virtual std::string className(WindowHandle w) = 0;
    virtual std::string windowTitle(WindowHandle w) = 0;
    virtual bool isWindowVisible(WindowHandle w) = 0;
    virtual uint32_t processId(WindowHandle w) = 0;
    // False for a handle that names no window.
    virtual bool isWindow(WindowHandle w) = 0;
    // Outer rectangle in screen pixels; nothing when the system cannot give it.
    virtual std::optional<Rect> windowRect(WindowHandle w) = 0;
    virtual ShowState showState(WindowHandle w) = 0;
    // Full path of the executable of the window's process; empty when access is refused.
    virtual std::string executablePath(WindowHandle w) = 0;
    // The window the user works in now; 0 when none is.
    virtual WindowHandle foregroundWindow() = 0;
    // Whether the system offers window printing; without it no capture size can be taken.
    virtual bool offersWindowPrinting() = 0;
    // The window's own large icon, or 0. Must not hang on a window that does not answer.
    virtual IconHandle largeIcon(WindowHandle w) = 0;
    // The first icon of an executable file; 0 when it holds none or is no executable.
    virtual IconHandle executableIcon(const std::string& path) = 0;
    // The window's own child windows (not theirs), in the system's order. The queries above
    // answer for them as for top-level windows.
    virtual std::vector<WindowHandle> childWindows(WindowHandle w) = 0;
};

inline constexpr int kTableRows = 501;
inline constexpr int kTitleChars = 254;  // as much as the system's 255-character buffer held
inline constexpr int kKeyChars = 20;
inline constexpr const char* kEmptyText = "Empty";

// Class, handle, process id and title of each listed window in sorted order: four columns
// of kTableRows strings. A row stays empty when its window went away before the sort.
class WindowTable {
public:
    WindowTable() : cells_(4 * kTableRows) {}

    // Row access is bounds-checked: nothing is ever read or written past the table.
    std::string& className(int row) { return cell(0, row); }
    std::string& handle(int row) { return cell(1, row); }  // unsigned decimal
    std::string& process(int row) { return cell(2, row); }
    std::string& title(int row) { return cell(3, row); }
    const std::string& className(int row) const { return cell(0, row); }
    const std::string& handle(int row) const { return cell(1, row); }
    const std::string& process(int row) const { return cell(2, row); }
    const std::string& title(int row) const { return cell(3, row); }
    bool rowEmpty(int row) const { return handle(row).empty(); }

    const std::vector<std::string>& cells() const { return cells_; }

private:
    std::string& cell(int column, int row);
    const std::string& cell(int column, int row) const;
    std::vector<std::string> cells_;
};

// Keeps the bytes ')' (0x29) to '}' (0x7D) and drops every other. Every byte of a UTF-8
// multi-byte character is 0x80 or above, so non-ASCII characters drop out whole.
std::string KeyCharFilter(std::string_view text);

// The first `count` characters of UTF-8 text; a character is a lead byte with the
// continuation bytes after it.
std::string FirstCharacters(std::string_view text, std::size_t count);

// Orders two sort entries as the user's locale would, case ignored: blanks and
// punctuation before the math signs + < = >, those before digits, digits (one by one,
// not by value) before letters; a hyphen only counts when nothing else differs.
// Negative, 0 or positive.
int CompareEntries(std::string_view a, std::string_view b);

// Unsigned decimal of the full handle.
std::string HandleToText(WindowHandle w);
// The exact value of an all-digit text; 0 for empty text, any other character (a sign
// included) or a value beyond 64 bits.
WindowHandle HandleFromText(std::string_view text);

// Full path of the executable that owns the window; empty on any failure.
std::string WindowExePath(WindowSystem& ws, WindowHandle w);

// A Store app's windows are frames of one host process, so all Store apps would look like
// one program: a frame's program is the process of the core window it hosts.
inline constexpr const char* kFrameHostExecutable = "ApplicationFrameHost.exe";
inline constexpr const char* kCoreWindowClass = "Windows.UI.Core.CoreWindow";

// Whether the path's file name is the Store apps' frame host, letter case ignored.
bool IsFrameHost(std::string_view exePath);
// The window whose process is the program the user sees in `w`: the core window of another
// process inside a Store app's frame; `w` itself for any other window, and for a frame whose
// core window is gone.
WindowHandle ProgramWindow(WindowSystem& ws, WindowHandle w);
// Full path of the executable of that program; the window's own when the hosted program's
// cannot be read; empty on any failure.
std::string ProgramPath(WindowSystem& ws, WindowHandle w);
// Process id of that program; 0 on any failure.
uint32_t ProgramProcess(WindowSystem& ws, WindowHandle w);

// Both paths name the same executable: equal but for the case of letters, as Windows compares
// file names. A path that could not be read (empty) names nothing.
bool SameExecutable(std::string_view a, std::string_view b);

struct CaptureSize {
    int32_t width = 0, height = 0;
};

// Which of the nine rejection rules a window falls under, tested in order; 0 when it stays.
// A width or height of 0 counts as 1.
int RejectionRule(const std::string& title, const std::string& className, CaptureSize size);

// Enumeration, sort pass and acceptance over one WindowSystem.
class WindowList {
public:
    WindowList(WindowSystem& ws, std::function<void()> processMessages, int32_t& diagCode)
        : ws_(ws), processMessages_(std::move(processMessages)), diagCode_(diagCode) {}

    std::string EnumText;
    int WindowCount = 0;  // every visible window counted, even past the table
    WindowTable table;

    // Fresh table, empty EnumText, WindowCount 0.
    void Reset();
    // Runs CollectWindow over the system's top-level windows until one asks to stop.
    void Enumerate();
    // Counts a visible window into EnumText; false (and DiagCode 103) when a query failed.
    bool CollectWindow(WindowHandle w);
    // Sorts EnumText and fills the first kTableRows rows of the table.
    void NaloziSort();
    // Rows the sort pass filled or left empty: WindowCount, at most the table.
    int RowCount() const;

    // The capture size of a row's window; DiagCode 102 when taking it failed.
    CaptureSize RowCaptureSize(int row);
    // The acceptance test of a row: the rule that rejects it, or 0. Lets pending
    // messages run before and after the capture size is taken.
    int AcceptRow(int row);

private:
    std::string ReadClass(WindowHandle w);
    std::string ReadTitle(WindowHandle w);
    void Pump() {
        if (processMessages_) processMessages_();
    }

    WindowSystem& ws_;
    std::function<void()> processMessages_;
    int32_t& diagCode_;
};

}  // namespace zorvane
