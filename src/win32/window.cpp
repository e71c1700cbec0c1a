/*
 * Ties a C++ object to the system window it owns, and adds helpers for DPI, sizing, activation and
 * modal loops. Creation passes the object's pointer along, the procedure stores it in the window's
 * user data at WM_NCCREATE, and later messages find the object there and go to Paint or
 * HandleMessage. A class must be registered before Create names it. The modal loop dispatches to
 * the same procedures until a handler sets its result.
 */
#include "window.h"

#include <vector>

#include "system_functions.h"

namespace zorvane::win {

Window::~Window() {
    if (hwnd_) {
        // Detached first: DestroyWindow sends messages at once, and the derived part of the object
        // is already gone, so they must go to DefWindowProcW.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void Window::Register(const wchar_t* className, HBRUSH background, HICON icon) {
    WNDCLASSEXW wc{};
    // The first registration of a name wins; a later call with another brush or icon changes
    // nothing.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &wc)) return;
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
}

// HandleMessage already runs inside this call, with hwnd_ set by WM_NCCREATE, so derived members
// it uses must be ready before.
bool Window::Create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                    int w, int h, HWND owner) {
    return CreateWindowExW(exStyle, className, title, style, x, y, w, h, owner, nullptr, GetModuleHandleW(nullptr),
                           this) != nullptr;
}

LRESULT Window::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }

LRESULT CALLBACK Window::Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can come before WM_NCCREATE, when no object is
    // attached yet.
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    if (self->paintsItself_ && msg == WM_ERASEBKGND) return 1;
    if (self->paintsItself_ && msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // A throwing Paint must still reach EndPaint, which ends the paint that BeginPaint
        // started.
        try {
            self->Paint(dc, ps.rcPaint);
        } catch (...) {
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    try {
        LRESULT r = self->HandleMessage(msg, wp, lp);
        // The last message a window gets. Clearing the handle keeps the destructor from destroying
        // it again; the object must still exist here, so a handler may not delete it.
        if (msg == WM_NCDESTROY) self->hwnd_ = nullptr;
        return r;
    } catch (...) {
        // Nothing may unwind through the system's dispatcher.
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

int DpiOf(HWND w) noexcept {
    // The function pointer is null where the system lacks it; the screen's DPI then serves, and 96
    // if that is not positive.
    if (auto getDpi = System().GetDpiForWindow; getDpi && w) {
        UINT dpi = getDpi(w);
        if (dpi) return static_cast<int>(dpi);
    }
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(nullptr, dc);
    return dpi > 0 ? dpi : 96;
}

// The frame grows the rectangle outwards: with 8 pixels at the sides and bottom and 31 on top, 300
// x 200 becomes (-8, -31, 308, 208), so 316 x 239. FALSE means no menu bar is counted.
SIZE OuterSize(HWND w, int clientWidth, int clientHeight) {
    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(w, GWL_EXSTYLE)));
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void FormActivation::Show(HWND w, const std::function<void()>& activate) {
    // Set before showing, because WM_ACTIVATE can arrive inside the next two calls. Activated then
    // clears it, so `activate` does not run a second time; if the window does not become active,
    // it stays set for a later activation.
    pending_ = true;
    ShowWindow(w, SW_SHOW);
    SetForegroundWindow(w);
    if (pending_ && GetActiveWindow() == w) {
        pending_ = false;
        activate();
    }
}

bool FormActivation::Activated(WPARAM wp, LPARAM lp) {
    if (LOWORD(wp) == WA_INACTIVE) return false;
    HWND previous = reinterpret_cast<HWND>(lp);
    // `lp` names the window losing activation; one of this thread's counts as ours, and null does
    // not.
    bool fromOurs = previous && GetWindowThreadProcessId(previous, nullptr) == GetCurrentThreadId();
    if (!pending_ && !fromOurs) return false;
    pending_ = false;
    return true;
}

void CentreOnPrimaryScreen(HWND w, int clientWidth, int clientHeight) {
    SIZE outer = OuterSize(w, clientWidth, clientHeight);
    SetWindowPos(w, nullptr, (GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2,
                 outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {

// While a modal window runs, the utility's other windows take no input, as a forms framework
// has it: every visible, enabled window of this thread with a title bar. The hidden tray window
// (and with it the tray menu and the hotkeys' windows), the overlay, the highlight and the unlock
// button take no part. Whatever was disabled here is enabled again when the modal window ends.
class OtherFormsDisabled {
public:
    explicit OtherFormsDisabled(HWND modal) : modal_(modal) {
        // Windows already disabled are not collected, so a nested modal loop leaves those of the
        // outer one disabled when it ends.
        EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(this));
        for (HWND w : disabled_) EnableWindow(w, FALSE);
    }
    ~OtherFormsDisabled() {
        for (HWND w : disabled_)
            if (IsWindow(w)) EnableWindow(w, TRUE);
    }
    OtherFormsDisabled(const OtherFormsDisabled&) = delete;
    OtherFormsDisabled& operator=(const OtherFormsDisabled&) = delete;

private:
    static BOOL CALLBACK Collect(HWND w, LPARAM self) {
        auto* me = reinterpret_cast<OtherFormsDisabled*>(self);
        // WS_CAPTION is two bits, one of them WS_BORDER; testing for non-zero would also take
        // windows with just a border.
        bool titled = (GetWindowLongPtrW(w, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
        if (w != me->modal_ && titled && IsWindowVisible(w) && IsWindowEnabled(w)) me->disabled_.push_back(w);
        return TRUE;
    }
    HWND modal_;
    std::vector<HWND> disabled_;
};

}  // namespace

// Returns 0 when the loop ends through WM_QUIT or a GetMessageW error, so callers must treat 0 as
// no answer.
int RunModalLoop(HWND dialog, const int* result) {
    OtherFormsDisabled others(dialog);
    MSG msg;
    while (*result == 0) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // hand WM_QUIT on to the outer loop
            break;
        }
        if (got < 0) break;
        // True means the message was already handled, Tab and arrow keys included; dispatching it
        // again would process it twice.
        if (IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return *result;
}

}  // namespace zorvane::win
