#pragma once
#include <windows.h>

#include <functional>

namespace zorvane::win {

// A top-level window owned by an object: the static procedure attaches the object on
// WM_NCCREATE and hands every later message to HandleMessage.
class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd() const { return hwnd_; }

protected:
    static void Register(const wchar_t* className, HBRUSH background = nullptr, HICON icon = nullptr);
    bool Create(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y, int w,
                int h, HWND owner = nullptr);
    virtual LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
    // For windows that draw all of their client area: WM_PAINT calls Paint with the area to
    // draw, and the background is never erased first (no flicker).
    void PaintsItself() { paintsItself_ = true; }
    virtual void Paint(HDC, const RECT&) {}
    LRESULT Default(UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd_, msg, wp, lp); }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    HWND hwnd_ = nullptr;
    bool paintsItself_ = false;
};

// Layout sizes are given at 96 DPI; a window scales them by its monitor's DPI.
struct Dip {
    int value;
};
int DpiOf(HWND w) noexcept;
inline int Scale(int dpi, Dip d) { return MulDiv(d.value, dpi, 96); }
// The outer size of the window, with its frame and title bar, for this client area.
SIZE OuterSize(HWND w, int clientWidth, int clientHeight);

// Activation as the forms framework reports it to a form: when the window has just been shown,
// or when another window of ours hands over to it; not when the user comes back to it from
// another program.
class FormActivation {
public:
    // Shows the window and makes it the active one. When it already was, no activation message
    // comes, and `activate` runs here.
    void Show(HWND w, const std::function<void()>& activate);
    // For WM_ACTIVATE: whether the form's activation handler runs.
    bool Activated(WPARAM wp, LPARAM lp);

private:
    bool pending_ = false;
};

// Sizes a window so that its client area is `clientWidth` x `clientHeight` physical pixels,
// centred on the primary screen.
void CentreOnPrimaryScreen(HWND w, int clientWidth, int clientHeight);

// A modal loop of our own: runs until *result becomes non-zero, with the utility's other
// windows disabled meanwhile.
int RunModalLoop(HWND dialog, const int* result);

}  // namespace zorvane::win
