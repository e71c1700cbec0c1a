/*
 * Turns the system's top-level windows into a sorted table and judges which rows stay. Enumerate
 * appends one "key=handle, " entry to EnumText for each visible window; NaloziSort filters, splits
 * and sorts that text, then queries each handle again to fill its row. Reset comes before a new
 * enumeration, since entries and the count otherwise pile up, and AcceptRow needs the filled
 * table. The free functions supply text cutting, ordering and handle parsing, and find the program
 * behind a window, looking through the Store apps' frame host.
 */
#include "core/window_list.h"

#include <algorithm>
#include <limits>

namespace zorvane {
namespace {

// First-level weight of a byte; 0 for what the first level ignores. Punctuation keeps the
// ASCII order among itself, as the locale's word sort does, but + < = > come after it.
int Weight(unsigned char c) {
    static constexpr std::string_view kPunctuation = " !\"#$%&()*,./:;?@[\\]^_`{|}~";
    static constexpr std::string_view kMath = "+<=>";
    if (c == '-' || c == '\'' || c < 0x20 || c == 0x7F) return 0;
    if (auto p = kPunctuation.find(static_cast<char>(c)); p != std::string_view::npos)
        return 1 + static_cast<int>(p);
    if (auto p = kMath.find(static_cast<char>(c)); p != std::string_view::npos)
        return 40 + static_cast<int>(p);
    if (c >= '0' && c <= '9') return 50 + (c - '0');
    if (c >= 'a' && c <= 'z') return 60 + (c - 'a');
    if (c >= 'A' && c <= 'Z') return 60 + (c - 'A');
    // Only bytes of 0x80 and above get here, so they weigh 228 or more and sort after the letters,
    // which end at 85.
    return 100 + c;
}

std::string AsciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

std::string& WindowTable::cell(int column, int row) {
    // The row needs its own check because a bad one can still give a valid index: column 0, row
    // 501 would be cell 501, the handle of row 0.
    if (row < 0 || row >= kTableRows) throw UsageError("window table row");
    return cells_[static_cast<std::size_t>(column * kTableRows + row)];
}

const std::string& WindowTable::cell(int column, int row) const {
    if (row < 0 || row >= kTableRows) throw UsageError("window table row");
    return cells_[static_cast<std::size_t>(column * kTableRows + row)];
}

// NaloziSort relies on the range: the blank after each comma goes, while commas, '=' and the
// digits of the handles stay.
std::string KeyCharFilter(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if (b >= 0x29 && b <= 0x7D) out += c;
    }
    return out;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes have the form 10xxxxxx. The cut falls only in front of a lead byte,
        // so no character is split: two characters of "aéb" are three bytes.
        bool lead = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (lead) {
            if (seen == count) return std::string(text.substr(0, i));
            ++seen;
        }
    }
    return std::string(text);
}

// Entries carry their handle after '=', so equal keys are ordered by its digits one by one: "a=10"
// comes before "a=9".
int CompareEntries(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && Weight(static_cast<unsigned char>(a[i])) == 0) ++i;
        while (j < b.size() && Weight(static_cast<unsigned char>(b[j])) == 0) ++j;
        if (i == a.size() || j == b.size()) break;
        int wa = Weight(static_cast<unsigned char>(a[i]));
        int wb = Weight(static_cast<unsigned char>(b[j]));
        if (wa != wb) return wa < wb ? -1 : 1;
        ++i;
        ++j;
    }
    // At least one side is used up here, and ignored bytes were skipped on the other, so whatever
    // is left has weight and makes that entry the later one.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // Equal but for case or hyphens: byte order keeps the sort total and repeatable.
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string HandleToText(WindowHandle w) { return std::to_string(w); }

WindowHandle HandleFromText(std::string_view text) {
    if (text.empty()) return 0;
    constexpr WindowHandle kMax = std::numeric_limits<WindowHandle>::max();
    WindowHandle v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        auto d = static_cast<WindowHandle>(c - '0');
        // Tests before multiplying, as the product could wrap. For 64 bits, 1844674407370955161
        // may still take a 5, which gives the maximum, but not a 6.
        if (v > (kMax - d) / 10) return 0;
        v = v * 10 + d;
    }
    return v;
}

std::string WindowExePath(WindowSystem& ws, WindowHandle w) {
    if (w == 0) return {};
    try {
        if (!ws.isWindow(w)) return {};
        return ws.executablePath(w);
    } catch (...) {
        return {};
    }
}

bool IsFrameHost(std::string_view exePath) {
    std::size_t slash = exePath.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? exePath : exePath.substr(slash + 1);
    return SameExecutable(name, kFrameHostExecutable);
}

namespace {

// The core window of another process inside a frame; 0 when there is none.
WindowHandle HostedCoreWindow(WindowSystem& ws, WindowHandle frame) {
    try {
        uint32_t frameProcess = ws.processId(frame);
        for (WindowHandle child : ws.childWindows(frame)) {
            // The frame holds a core window of its own as well: only another process's is the app.
            if (ws.className(child) != kCoreWindowClass) continue;
            // Process id 0 is what a failed lookup gives, so such a child is passed over rather
            // than taken for the app.
            uint32_t process = ws.processId(child);
            if (process != 0 && process != frameProcess) return child;
        }
    } catch (...) {
        // A frame that cannot be looked into stands for itself.
    }
    return 0;
}

}  // namespace

WindowHandle ProgramWindow(WindowSystem& ws, WindowHandle w) {
    // A handle of 0 or an unreadable path gives an empty path, which is no frame host, so `w`
    // comes back unchanged.
    if (!IsFrameHost(WindowExePath(ws, w))) return w;
    WindowHandle hosted = HostedCoreWindow(ws, w);
    return hosted != 0 ? hosted : w;
}

std::string ProgramPath(WindowSystem& ws, WindowHandle w) {
    std::string own = WindowExePath(ws, w);
    if (!IsFrameHost(own)) return own;
    if (WindowHandle hosted = HostedCoreWindow(ws, w))
        if (std::string path = WindowExePath(ws, hosted); !path.empty()) return path;
    return own;
}

uint32_t ProgramProcess(WindowSystem& ws, WindowHandle w) {
    try {
        WindowHandle program = ProgramWindow(ws, w);
        return program != 0 && ws.isWindow(program) ? ws.processId(program) : 0;
    } catch (...) {
        return 0;
    }
}

bool SameExecutable(std::string_view a, std::string_view b) {
    // Checking `a` alone is enough: an empty `b` cannot equal a non-empty `a`.
    return !a.empty() && AsciiLower(a) == AsciiLower(b);
}

// A size that was never taken stays 0 by 0, counts as 1 by 1 and falls under rule 1. The order
// matters: rule 4 would also match the titles of rules 2 and 3.
int RejectionRule(const std::string& title, const std::string& className, CaptureSize size) {
    int32_t w = size.width == 0 ? 1 : size.width;
    int32_t h = size.height == 0 ? 1 : size.height;
    if (w < 20 || h < 20) return 1;
    if (title == "Zorvane") return 2;
    if (title == "Quesmyr-Zorvane") return 3;
    if (AsciiLower(title).find("zorvane") != std::string::npos) return 4;
    if (title == "Plivora - Display") return 5;
    if (title == "Start") return 6;
    if (title == "StartForm") return 7;
    if (title == "Preview-105202") return 8;
    // ReadTitle puts kEmptyText in place of a missing title, so this matches a taskbar window
    // without one.
    if (title == kEmptyText && className == "Shell_TrayWnd") return 9;
    return 0;
}

std::string WindowList::ReadClass(WindowHandle w) {
    std::string s = FirstCharacters(ws_.className(w), kTitleChars);
    return s.empty() ? kEmptyText : s;
}

std::string WindowList::ReadTitle(WindowHandle w) {
    std::string s = FirstCharacters(ws_.windowTitle(w), kTitleChars);
    return s.empty() ? kEmptyText : s;
}

void WindowList::Reset() {
    table = WindowTable();
    EnumText.clear();
    WindowCount = 0;
}

void WindowList::Enumerate() {
    std::vector<WindowHandle> all;
    try {
        all = ws_.topLevelWindows();
    } catch (...) {
        // EnumText and WindowCount keep what they held; the failure shows only in the diagnostic
        // code.
        diagCode_ = kDiagEnumeration;
        return;
    }
    for (WindowHandle w : all)
        if (!CollectWindow(w)) break;
}

bool WindowList::CollectWindow(WindowHandle w) {
    try {
        ReadClass(w);
        std::string title = ReadTitle(w);
        if (!ws_.isWindowVisible(w)) return true;
        // The separators of EnumText must not occur inside a key.
        std::string key = FirstCharacters(title, kKeyChars);
        std::erase(key, ',');
        std::erase(key, '=');
        // Title "Notes, a=b" with handle 42 adds "Notes ab=42, ", which the filter in NaloziSort
        // later turns into "Notesab=42,".
        EnumText += key + "=" + HandleToText(w) + ", ";
        ++WindowCount;
        return true;
    } catch (...) {
        diagCode_ = kDiagEnumeration;
        return false;
    }
}

int WindowList::RowCount() const { return std::min(WindowCount, kTableRows); }

void WindowList::NaloziSort() {
    std::string text = KeyCharFilter(EnumText);
    std::vector<std::string> entries;
    // With no visible window the text is empty, and pop_back on an empty string is undefined.
    if (!text.empty()) {
        text.pop_back();  // the comma after the last entry
        std::size_t start = 0;
        for (;;) {
            std::size_t comma = text.find(',', start);
            // For the last entry `comma` is npos; substr cuts the oversized count down to the end
            // of the text.
            entries.push_back(text.substr(start, comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // Insertion keeps equal entries in their order; a few hundred windows at most, and the
    // library's stable sort would bring its whole merge machinery into the exe.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        for (std::size_t j = i; j > 0 && CompareEntries(entries[j], entries[j - 1]) < 0; --j)
            std::swap(entries[j], entries[j - 1]);
    }

    // Windows past the table are counted but never listed.
    int rows = std::min(static_cast<int>(entries.size()), kTableRows);
    for (int i = 0; i < rows; ++i) {
        const std::string& entry = entries[static_cast<std::size_t>(i)];
        std::size_t eq = entry.find('=');
        WindowHandle w = eq == std::string::npos ? 0 : HandleFromText(std::string_view(entry).substr(eq + 1));
        // Skipping does not move later entries up: row i belongs to sorted entry i, so the row
        // stays empty and RowCount still covers it.
        if (w == 0) continue;
        try {
            // Asked again because the window may have closed or hidden since it was enumerated.
            if (!ws_.isWindowVisible(w)) continue;
            uint32_t pid = ws_.processId(w);
            std::string cls = ReadClass(w);
            // Read anew because the entry holds only a shortened, filtered key, not the title to
            // show.
            std::string title = ReadTitle(w);
            // Written only once every query answered, so a row is either whole or empty.
            table.className(i) = std::move(cls);
            table.handle(i) = HandleToText(w);
            table.process(i) = std::to_string(int64_t{pid});
            table.title(i) = std::move(title);
        } catch (...) {
            // A window that cannot be read any more is treated like one that went away.
        }
    }
}

CaptureSize WindowList::RowCaptureSize(int row) {
    CaptureSize size;
    // The desktop's window keeps size 0 by 0, so AcceptRow rejects it under rule 1.
    if (table.title(row) == "Program Manager") return size;
    try {
        WindowHandle w = HandleFromText(table.handle(row));
        if (ws_.offersWindowPrinting()) {
            if (std::optional<Rect> r = ws_.windowRect(w)) size = {r->width(), r->height()};
        }
    } catch (...) {
        // The size stays 0 by 0, so a failed query also ends in rejection by rule 1.
        diagCode_ = kDiagCaptureSize;
    }
    return size;
}

int WindowList::AcceptRow(int row) {
    Pump();
    CaptureSize size = RowCaptureSize(row);
    Pump();
    // Title and class are read after both pumps, so a change that a handler makes to the table
    // counts here, while the size is the one taken between them.
    return RejectionRule(table.title(row), table.className(row), size);
}

}  // namespace zorvane
