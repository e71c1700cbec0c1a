// probe.exe: reads window and pointer state of the Wine desktop it runs in, for the end-to-end
// tests (and, as another program would, changes the clip). One result per line on stdout; exit 0
// on success, 1 when the thing asked for is absent, 2 on bad usage. `find` and `findall` answer
// "none" with no lines and exit 0, so that any other exit (a probe that could not start or
// crashed) can never read as "no such window".
#ifndef UNICODE
#define UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

// Quoted so that titles with spaces stay one field; escapes keep one window on one line.
std::string quoted(const std::wstring& w) {
    std::string out = "\"";
    for (char c : utf8(w)) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

constexpr char kEnd[] = "probe: end";

// Written as raw bytes: the console code page must not touch the UTF-8.
void emit(const std::string& line) {
    std::string s = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), s.data(), static_cast<DWORD>(s.size()), &written,
              nullptr);
}

std::string hexHandle(HWND h) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lx", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(h)));
    return buf;
}

std::string rectText(const RECT& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%ld %ld %ld %ld", r.left, r.top, r.right, r.bottom);
    return buf;
}

std::wstring className(HWND h) {
    wchar_t buf[256] = {};
    GetClassNameW(h, buf, 256);
    return buf;
}

// Reads the caption the server keeps, so a busy or hung target cannot block the probe.
std::wstring captionText(HWND h) {
    wchar_t buf[1024] = {};
    InternalGetWindowText(h, buf, 1024);
    return buf;
}

// Controls of another process keep their live text only behind WM_GETTEXT.
std::wstring controlText(HWND h) {
    DWORD_PTR len = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &len))
        return captionText(h);
    std::wstring buf(len + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, len + 1, reinterpret_cast<LPARAM>(buf.data()),
                             SMTO_ABORTIFHUNG, 1000, &got))
        return captionText(h);
    buf.resize(got);
    return buf;
}

RECT windowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

struct Filter {
    std::wstring cls, title;  // empty = any
    bool visibleOnly = true;
    bool matches(HWND h) const {
        if (visibleOnly && !IsWindowVisible(h)) return false;
        if (!cls.empty() && className(h) != cls) return false;
        if (!title.empty() && captionText(h) != title) return false;
        return true;
    }
};

// Callbacks are named functions: 32-bit Windows wants stdcall, which lambdas do not convert to.
BOOL CALLBACK collect(HWND h, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
    return TRUE;
}

BOOL CALLBACK collectMonitor(HMONITOR, HDC, LPRECT r, LPARAM p) {
    reinterpret_cast<std::vector<RECT>*>(p)->push_back(*r);
    return TRUE;
}

std::vector<HWND> topLevel(const Filter& f) {
    std::vector<HWND> all, out;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&all));
    for (HWND h : all)
        if (f.matches(h)) out.push_back(h);
    return out;
}

std::string windowLine(HWND h) {
    return hexHandle(h) + " " + rectText(windowRect(h)) + " " + utf8(className(h)) + " " +
           quoted(captionText(h));
}

// Hidden windows were asked for too: say which ones are visible.
std::string flaggedLine(HWND h, const Filter& f) {
    if (f.visibleOnly) return windowLine(h);
    return windowLine(h) + (IsWindowVisible(h) ? " 1" : " 0");
}

std::wstring anyOr(const wchar_t* arg) { return std::wcscmp(arg, L"-") == 0 ? L"" : arg; }

HWND parseHandle(const wchar_t* s) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(s, nullptr, 16)));
}

// The state a user sees in a control, where the class has one: check state, selection, position.
std::string controlState(HWND h) {
    const std::wstring cls = className(h);
    auto ask = [h](UINT msg) -> std::string {
        DWORD_PTR v = 0;
        if (!SendMessageTimeoutW(h, msg, 0, 0, SMTO_ABORTIFHUNG, 1000, &v)) return "-";
        return std::to_string(static_cast<long>(v));
    };
    if (_wcsicmp(cls.c_str(), L"Button") == 0) return ask(BM_GETCHECK);
    // A control of its own class that tells the dialog manager it is a button (a check box
    // drawn by the application) is asked the same way.
    DWORD_PTR code = 0;
    if (SendMessageTimeoutW(h, WM_GETDLGCODE, 0, 0, SMTO_ABORTIFHUNG, 1000, &code) && (code & DLGC_BUTTON))
        return ask(BM_GETCHECK);
    if (_wcsicmp(cls.c_str(), L"ComboBox") == 0) return ask(CB_GETCURSEL);
    if (_wcsicmp(cls.c_str(), L"ListBox") == 0) return ask(LB_GETCURSEL);
    if (_wcsicmp(cls.c_str(), TRACKBAR_CLASSW) == 0) return ask(TBM_GETPOS);
    if (_wcsicmp(cls.c_str(), HOTKEY_CLASSW) == 0) return ask(HKM_GETHOTKEY);  // key | HOTKEYF_* << 8
    return "-";
}

int cmdClip() {
    RECT r{};
    if (!GetClipCursor(&r)) return 1;
    emit(rectText(r));
    return 0;
}

// Sets the clip as any other program may, and prints the clip the system then reports.
int cmdClipTo(int argc, wchar_t** argv) {
    RECT r{};
    const RECT* to = nullptr;
    if (argc == 6) {
        r = RECT{_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5])};
        to = &r;
    } else if (argc != 3 || std::wcscmp(argv[2], L"none") != 0) {
        return 2;
    }
    // The first call in a new process also sets up Wine's display driver for it, which takes
    // tens of milliseconds after the clip has changed: long enough for a program that holds the
    // clip to take it back before the answer is read. The second call is quick.
    BOOL done = ClipCursor(to) && ClipCursor(to);
    return done ? cmdClip() : 1;
}

int cmdCursor() {
    POINT p{};
    if (!GetCursorPos(&p)) return 1;
    emit(std::to_string(p.x) + " " + std::to_string(p.y));
    return 0;
}

int cmdMonitors() {
    std::vector<RECT> rects;
    EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&rects));
    for (const RECT& r : rects) emit(rectText(r));
    return rects.empty() ? 1 : 0;
}

// The number of windows listed.
std::size_t cmdFind(const Filter& f) {
    auto found = topLevel(f);
    for (HWND h : found) emit(flaggedLine(h, f));
    return found.size();
}

int cmdWait(const Filter& f, DWORD timeoutMs, bool gone) {
    const DWORD start = GetTickCount();
    for (;;) {
        auto found = topLevel(f);
        if (gone ? found.empty() : !found.empty()) {
            for (HWND h : found) emit(flaggedLine(h, f));
            return 0;
        }
        if (GetTickCount() - start >= timeoutMs) {
            // Left behind on a timeout in the `gone` case, so the failure shows what stayed.
            if (gone)
                for (HWND h : found) emit(flaggedLine(h, f));
            return 1;
        }
        Sleep(50);
    }
}

// Waits until a matching top-level window has a visible child control with this text.
int cmdWaitChild(const Filter& f, const std::wstring& text, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        for (HWND top : topLevel(f)) {
            std::vector<HWND> kids;
            EnumChildWindows(top, collect, reinterpret_cast<LPARAM>(&kids));
            for (HWND h : kids) {
                if (IsWindowVisible(h) && controlText(h) == text) {
                    emit(windowLine(top));
                    return 0;
                }
            }
        }
        if (GetTickCount() - start >= timeoutMs) return 1;
        Sleep(20);
    }
}

int cmdChildren(HWND parent) {
    if (!IsWindow(parent)) return 1;
    std::vector<HWND> kids;
    EnumChildWindows(parent, collect, reinterpret_cast<LPARAM>(&kids));
    for (HWND h : kids) {
        emit(hexHandle(h) + " " + rectText(windowRect(h)) + " " + utf8(className(h)) + " " +
             quoted(controlText(h)) + " " + (IsWindowVisible(h) ? "1" : "0") + " " +
             (IsWindowEnabled(h) ? "1" : "0") + " " +
             std::to_string(GetDlgCtrlID(h)) + " " + controlState(h));
    }
    return 0;
}

// The rows of a list-view of another process, one line each: whether it is selected, its
// rectangle and the rectangle of its last column's cell (screen pixels), then its columns' texts.
// The list's messages carry pointers, so their blocks live in the list's own process.
int cmdListView(HWND list) {
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return 1;
    constexpr SIZE_T kText = 1024;
    auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + kText * sizeof(wchar_t),
                                                     MEM_COMMIT, PAGE_READWRITE));
    if (!remote) {
        CloseHandle(process);
        return 1;
    }
    auto* remoteText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    auto rectOf = [&](int row, int column) {
        RECT r{};
        r.top = column;
        r.left = LVIR_BOUNDS;
        WriteProcessMemory(process, remote, &r, sizeof r, nullptr);
        SendMessageW(list, column ? LVM_GETSUBITEMRECT : LVM_GETITEMRECT, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(process, remote, &r, sizeof r, nullptr);
        MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    for (int row = 0; row < rows; ++row) {
        bool selected = SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED;
        std::string line = std::string(selected ? "1" : "0") + " " + rectText(rectOf(row, 0)) + " " +
                           rectText(rectOf(row, columns - 1));
        for (int column = 0; column < columns; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = remoteText;
            item.cchTextMax = static_cast<int>(kText);
            WriteProcessMemory(process, remote, &item, sizeof item, nullptr);
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
            std::wstring text(kText, L'\0');
            ReadProcessMemory(process, remoteText, text.data(), kText * sizeof(wchar_t), nullptr);
            text.resize(std::wcslen(text.c_str()));
            line += " " + quoted(text);
        }
        emit(line);
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return 0;
}

int cmdLayered(HWND h) {
    if (!IsWindow(h)) return 1;
    const LONG ex = GetWindowLongW(h, GWL_EXSTYLE);
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    char buf[96];
    if (GetLayeredWindowAttributes(h, &key, &alpha, &flags))
        std::snprintf(buf, sizeof buf, "%lx %06lx %u %lu", static_cast<unsigned long>(ex),
                      static_cast<unsigned long>(key), static_cast<unsigned>(alpha),
                      static_cast<unsigned long>(flags));
    else  // not layered, or layered through UpdateLayeredWindow
        std::snprintf(buf, sizeof buf, "%lx - - -", static_cast<unsigned long>(ex));
    emit(buf);
    return 0;
}

int cmdForeground() {
    HWND h = GetForegroundWindow();
    if (!h) return 1;
    emit(windowLine(h));
    return 0;
}

// The text a window holds behind WM_GETTEXT: for a tooltip window, the tip it shows.
// The client area of a window in screen pixels: left top right bottom.
int cmdClient(HWND h) {
    RECT r;
    if (!IsWindow(h) || !GetClientRect(h, &r)) return 1;
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(h, nullptr, corners, 2);
    emit(std::to_string(corners[0].x) + " " + std::to_string(corners[0].y) + " " + std::to_string(corners[1].x) + " " +
         std::to_string(corners[1].y));
    return 0;
}

int cmdEnabled(HWND h) {
    if (!IsWindow(h)) return 1;
    emit(IsWindowEnabled(h) ? "1" : "0");
    return 0;
}

// Asks a window to close, as its close box would.
int cmdClose(HWND h) {
    if (!IsWindow(h)) return 1;
    return PostMessageW(h, WM_CLOSE, 0, 0) ? 0 : 1;
}

int cmdPid(HWND h) {
    DWORD pid = 0;
    if (!IsWindow(h) || !GetWindowThreadProcessId(h, &pid)) return 1;
    emit(std::to_string(pid));
    return 0;
}

// Posts a message as any other program could.
int cmdPost(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (!IsWindow(h)) return 1;
    return PostMessageW(h, msg, wp, lp) ? 0 : 1;
}

int cmdText(HWND h) {
    if (!IsWindow(h)) return 1;
    emit(quoted(controlText(h)));
    return 0;
}

// A 32-bit top-down picture of `w` x `h` pixels; `bits` points at its pixels (0x00RRGGBB).
struct Picture {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    DWORD* bits = nullptr;
    int w = 0, h = 0;
    Picture(int width, int height) : w(width), h(height) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<DWORD*>(p);
        old = SelectObject(dc, bitmap);
    }
    ~Picture() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    DWORD at(int x, int y) const { return bits[y * w + x] & 0xFFFFFF; }
};

DWORD parseColor(const wchar_t* hex) { return static_cast<DWORD>(std::wcstoul(hex, nullptr, 16)) & 0xFFFFFF; }

// Looks for TEXT, drawn in FACE at HEIGHT pixels in colour FG on BG (RRGGBB), within the screen
// rectangle X Y W H; prints where the drawn text's ink starts on the screen, then the point the
// text was drawn from.
int cmdFindText(int x, int y, int w, int h, const std::wstring& face, int height, DWORD fg, DWORD bg,
                const std::wstring& text, int weight) {
    if (w <= 0 || h <= 0 || text.empty()) return 2;
    Picture screen(w, h);
    HDC desktop = GetDC(nullptr);
    BitBlt(screen.dc, 0, 0, w, h, desktop, x, y, SRCCOPY);
    ReleaseDC(nullptr, desktop);

    HFONT font = CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
    SIZE extent{};
    Picture drawn(1, 1);
    {
        HGDIOBJ oldFont = SelectObject(drawn.dc, font);
        GetTextExtentPoint32W(drawn.dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(drawn.dc, oldFont);
    }
    Picture ink(extent.cx + 8, extent.cy + 8);
    const COLORREF bgRef = RGB(bg >> 16, (bg >> 8) & 0xFF, bg & 0xFF);
    HBRUSH brush = CreateSolidBrush(bgRef);
    RECT all{0, 0, ink.w, ink.h};
    FillRect(ink.dc, &all, brush);
    DeleteObject(brush);
    HGDIOBJ oldFont = SelectObject(ink.dc, font);
    SetBkMode(ink.dc, TRANSPARENT);
    SetTextColor(ink.dc, RGB(fg >> 16, (fg >> 8) & 0xFF, fg & 0xFF));
    TextOutW(ink.dc, 4, 4, text.c_str(), static_cast<int>(text.size()));
    GdiFlush();
    SelectObject(ink.dc, oldFont);
    DeleteObject(font);

    int left = ink.w, top = ink.h, right = -1, bottom = -1;
    for (int j = 0; j < ink.h; ++j)
        for (int i = 0; i < ink.w; ++i)
            if (ink.at(i, j) != bg) {
                left = std::min(left, i), right = std::max(right, i);
                top = std::min(top, j), bottom = std::max(bottom, j);
            }
    if (right < 0) return 2;
    const int pw = right - left + 1, ph = bottom - top + 1;
    int best = pw * ph + 1, bestX = 0, bestY = 0;
    for (int oy = 0; oy + ph <= h; ++oy) {
        for (int ox = 0; ox + pw <= w; ++ox) {
            int misses = 0;
            for (int j = 0; j < ph && misses < best; ++j)
                for (int i = 0; i < pw && misses < best; ++i)
                    if (ink.at(left + i, top + j) != screen.at(ox + i, oy + j)) ++misses;
            if (misses < best) best = misses, bestX = ox, bestY = oy;
            if (best == 0) {
                // Also where the text was drawn from: leading blanks move that, not the ink.
                emit(std::to_string(x + ox) + " " + std::to_string(y + oy) + " " + std::to_string(x + ox - left + 4) +
                     " " + std::to_string(y + oy - top + 4));
                return 0;
            }
        }
    }
    // Not there: say how close the best place came, to tell a shift from a missing text.
    emit("closest " + std::to_string(x + bestX) + " " + std::to_string(y + bestY) + " " + std::to_string(best) +
         " of " + std::to_string(pw * ph));
    return 1;
}

// The control that has the keyboard focus in the foreground window's thread.
int cmdFocus() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(0, &info) || !info.hwndFocus) return 1;
    emit(windowLine(info.hwndFocus) + " " + std::to_string(GetDlgCtrlID(info.hwndFocus)));
    return 0;
}

// Whether the thread behind a top-level window (hidden ones too) still serves its messages: a
// WM_NULL sent with a time limit, as the system's own "not responding" check does. Prints the
// round trip in milliseconds; exit 1 when no such window exists or the answer did not come.
int cmdPing(const Filter& f, DWORD timeoutMs) {
    std::vector<HWND> found = topLevel(f);
    if (found.empty()) return 1;
    const ULONGLONG start = GetTickCount64();
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(found.front(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, timeoutMs, &ignored)) {
        emit("timeout");
        return 1;
    }
    emit(std::to_string(GetTickCount64() - start));
    return 0;
}

// Loads each DLL by name, as a program that trusts the search order does, and prints the file
// each came from; exit 1 when one does not load.
int cmdLoad(int argc, wchar_t** argv) {
    int rc = 0;
    for (int i = 2; i < argc; ++i) {
        HMODULE module = LoadLibraryW(argv[i]);
        wchar_t file[MAX_PATH] = {};
        if (module) GetModuleFileNameW(module, file, MAX_PATH);
        else rc = 1;
        emit(utf8(argv[i]) + " " + (module ? utf8(file) : "-"));
    }
    return rc;
}

// Sends a registered message (by its name) to every top-level window, as a program that announces
// something system-wide does, e.g. Explorer's "TaskbarCreated" when it starts again. Returns once
// every window has handled it (or `timeoutMs` passed for one that does not answer).
int cmdBroadcast(const wchar_t* name, DWORD timeoutMs) {
    const UINT msg = RegisterWindowMessageW(name);
    if (!msg) return 1;
    DWORD_PTR ignored = 0;
    if (!SendMessageTimeoutW(HWND_BROADCAST, msg, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &ignored)) return 1;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%x", msg);
    emit(buf);
    return 0;
}

int usage() {
    std::fputs(
        "usage: probe clip | cursor | monitors | menu | foreground | focus\n"
        "       probe find CLASS|- TITLE|-        (visible top-level windows; none: no lines, exit 0)\n"
        "       probe findall CLASS|- TITLE|-     (also hidden; adds a visible flag)\n"
        "       probe wait CLASS|- TITLE|- TIMEOUT_MS [gone] [hidden]   (hidden: also hidden windows)\n"
        "       probe waitchild CLASS|- TITLE|- TEXT TIMEOUT_MS   (until a visible child shows TEXT)\n"
        "       probe ping CLASS|- TITLE|- TIMEOUT_MS   (round trip of a message to the window, ms)\n"
        "       probe children HWND | layered HWND | text HWND | enabled HWND | client HWND\n"
        "       probe close HWND   (asks the window to close, as its close box would)\n"
        "       probe post HWND MSG WPARAM LPARAM   (posts a message, as any program could)\n"
        "       probe pid HWND   (the window's process id)\n"
        "       probe findtext X Y W H FACE HEIGHT FG BG TEXT [bold]   (FG, BG: RRGGBB)\n"
        "       probe clipto L T R B | clipto none   (changes the clip as another program would)\n"
        "       probe load DLL...   (loads each by name; prints the file each came from)\n"
        "       probe broadcast MESSAGE_NAME TIMEOUT_MS   (sends a registered message to every window)\n",
        stderr);
    return 2;
}

}  // namespace

int Run(int argc, wchar_t** argv) {
    if (argc < 2) return usage();
    const std::wstring cmd = argv[1];
    if (cmd == L"clip") return cmdClip();
    if (cmd == L"clipto") return cmdClipTo(argc, argv);
    if (cmd == L"cursor") return cmdCursor();
    if (cmd == L"monitors") return cmdMonitors();
    if (cmd == L"foreground") return cmdForeground();
    if (cmd == L"focus") return cmdFocus();
    if (cmd == L"menu") return cmdFind(Filter{L"#32768", L"", true}) ? 0 : 1;
    if ((cmd == L"find" || cmd == L"findall") && argc == 4) {
        cmdFind(Filter{anyOr(argv[2]), anyOr(argv[3]), cmd == L"find"});
        return 0;
    }
    if (cmd == L"wait" && argc >= 5) {
        Filter f{anyOr(argv[2]), anyOr(argv[3]), true};
        bool gone = false;
        for (int i = 5; i < argc; ++i) {
            if (std::wcscmp(argv[i], L"gone") == 0) gone = true;
            else if (std::wcscmp(argv[i], L"hidden") == 0) f.visibleOnly = false;
            else return usage();
        }
        return cmdWait(f, static_cast<DWORD>(std::wcstoul(argv[4], nullptr, 10)), gone);
    }
    if (cmd == L"waitchild" && argc == 6)
        return cmdWaitChild(Filter{anyOr(argv[2]), anyOr(argv[3]), true}, argv[4],
                            static_cast<DWORD>(std::wcstoul(argv[5], nullptr, 10)));
    if (cmd == L"ping" && argc == 5)
        return cmdPing(Filter{anyOr(argv[2]), anyOr(argv[3]), false},
                       static_cast<DWORD>(std::wcstoul(argv[4], nullptr, 10)));
    if (cmd == L"load" && argc >= 3) return cmdLoad(argc, argv);
    if (cmd == L"broadcast" && argc == 4)
        return cmdBroadcast(argv[2], static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)));
    if (cmd == L"children" && argc == 3) return cmdChildren(parseHandle(argv[2]));
    if (cmd == L"listview" && argc == 3) return cmdListView(parseHandle(argv[2]));
    if (cmd == L"layered" && argc == 3) return cmdLayered(parseHandle(argv[2]));
    if (cmd == L"text" && argc == 3) return cmdText(parseHandle(argv[2]));
    if (cmd == L"enabled" && argc == 3) return cmdEnabled(parseHandle(argv[2]));
    if (cmd == L"client" && argc == 3) return cmdClient(parseHandle(argv[2]));
    if (cmd == L"close" && argc == 3) return cmdClose(parseHandle(argv[2]));
    if (cmd == L"pid" && argc == 3) return cmdPid(parseHandle(argv[2]));
    if (cmd == L"post" && argc == 6)
        return cmdPost(parseHandle(argv[2]), static_cast<UINT>(std::wcstoul(argv[3], nullptr, 0)),
                       static_cast<WPARAM>(std::wcstoull(argv[4], nullptr, 0)),
                       static_cast<LPARAM>(std::wcstoll(argv[5], nullptr, 0)));
    if (cmd == L"findtext" && (argc == 11 || (argc == 12 && std::wcscmp(argv[11], L"bold") == 0)))
        return cmdFindText(_wtoi(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]), _wtoi(argv[5]), argv[6], _wtoi(argv[7]),
                           parseColor(argv[8]), parseColor(argv[9]), argv[10], argc == 12 ? FW_BOLD : FW_NORMAL);
    return usage();
}

// The last line says the probe ran its command to its end, whatever it answered: a probe that
// Wine failed to start or that died on the way is told apart from one that found nothing.
int wmain(int argc, wchar_t** argv) {
    SetProcessDPIAware();  // real pixels, whatever the DPI setting
    int rc = Run(argc, argv);
    emit(kEnd);
    return rc;
}
