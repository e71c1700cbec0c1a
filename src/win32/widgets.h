#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "handles.h"
#include "window.h"

namespace zorvane::win {

// The dark look every window shares.
namespace colors {
inline constexpr COLORREF kPanel = RGB(82, 82, 82);
inline constexpr COLORREF kButtonBorder = RGB(150, 150, 150);
inline constexpr COLORREF kButtonHover = RGB(106, 106, 106);
inline constexpr COLORREF kButtonPressed = RGB(133, 133, 133);
inline constexpr COLORREF kText = RGB(255, 255, 255);
}  // namespace colors

// Loads the common controls (tooltips, the hotkey control, the themed standard controls) and
// registers their classes, once; called before the first window that has any is built, so a
// Zorvane that only sits in the tray never maps the library.
void UseCommonControls();

#ifndef WM_DPICHANGED
inline constexpr UINT WM_DPICHANGED = 0x02E0;  // Windows 8.1 on; never sent to older systems
#endif

// WM_DPICHANGED: the window takes the rectangle the system suggests for the new DPI (in `lp`).
void TakeSuggestedRect(HWND w, LPARAM lp);

// WM_ACTIVATE of a window with controls: the control that has the keyboard as the window goes
// inactive is kept in `last`, and gets the keyboard back (or `first`, when that one is gone or
// disabled) as the window is activated again, unless it is minimised.
void KeepKeyboardFocus(HWND w, WPARAM wp, HWND& last, HWND first);

// A visible child control with no place yet: the window's layout places it.
HWND CreateChild(HWND parent, DWORD exStyle, const wchar_t* cls, const wchar_t* text, DWORD style, int id);

// The system's list view, in report style with one row selected at a time, white text on
// `background`: a list the keyboard and screen readers know, in the dark look.
HWND CreateDarkReportList(HWND parent, int id, const wchar_t* name, COLORREF background);

// Flat push button: no keyboard focus; sends WM_COMMAND (id, BN_CLICKED) to its parent.
HWND CreateFlatButton(HWND parent, int id, const wchar_t* text, const RECT& r);

// A flat button's colours: at rest, under the pointer and pressed. The dark scheme unless a
// window sets its own.
struct ButtonFaces {
    COLORREF face = colors::kPanel, hover = colors::kButtonHover, pressed = colors::kButtonPressed;
    COLORREF border = colors::kButtonBorder;
    COLORREF text = colors::kText, pressedText = RGB(0, 0, 0);
};
void SetButtonFaces(HWND button, const ButtonFaces& faces);

// Check box drawn with our own glyphs. A click or the space bar toggles it, then sends
// WM_COMMAND (id, BN_CLICKED); SetChecked only repaints.
HWND CreateGlyphCheck(HWND parent, int id, const wchar_t* text, const RECT& r, bool checked);
void SetChecked(HWND check, bool on);
bool IsChecked(HWND check);

// The two small white buttons of a picker card, with their glyphs drawn in code; no focus,
// WM_COMMAND (id, BN_CLICKED) to the parent like the flat button.
enum class CardGlyph { Highlight, OpenFolder };
HWND CreateCardButton(HWND parent, int id, CardGlyph glyph, const RECT& r);

// A tooltip window owned by `owner`, and the tools on it: `control` is a child of `parent`
// whose text shows while the pointer rests on it.
UniqueWindow CreateTooltips(HWND owner);
void AddTool(HWND tooltips, HWND parent, HWND control, const std::wstring& text);
void SetToolText(HWND tooltips, HWND parent, HWND control, const std::wstring& text);

// The answer to WM_CTLCOLORSTATIC for a label on a dark panel: white text on the panel.
LRESULT WhiteOnPanel(WPARAM dc, HBRUSH panel);

// Where a WM_VSCROLL message moves a window's vertical scroll bar, in pixels (`line` for one
// line step; the thumb followed while it is dragged); nothing for a message that moves nothing.
std::optional<int> VerticalScrollTarget(HWND w, WPARAM wp, int line);

// Mouse-wheel deltas as whole notches, positive up; the rest waits for the next message.
class WheelNotches {
public:
    int Take(int delta) {
        rest_ += delta;
        int notches = rest_ / WHEEL_DELTA;
        rest_ -= notches * WHEEL_DELTA;
        return notches;
    }
    // Calls `up` once for each whole notch up in `delta`, or `down` for each one down.
    template <typename Up, typename Down>
    void Turn(int delta, Up&& up, Down&& down) {
        int notches = Take(delta);
        for (; notches > 0; --notches) up();
        for (; notches < 0; ++notches) down();
    }

private:
    int rest_ = 0;
};

// The borderless white box a list of child windows scrolls in, with its vertical scroll bar,
// for the picker's cards and the catalogue's entries. Positions and heights go to the model in
// layout pixels (96 DPI); the bar shows them in physical ones.
class ScrollBox : public Window {
public:
    // `style` adds to a child with a vertical scroll bar that clips its children.
    ScrollBox(const wchar_t* className, HWND parent, DWORD style, const RECT& r);

    // The user moved the bar (a line is one wheel notch): the new position.
    std::function<void(int32_t)> onScroll;
    // The box has a new height.
    std::function<void(int32_t)> onResize;

    // The bar over content `content` high, the box's view `page` high, at `position`; all in
    // physical pixels.
    void ShowScroll(int content, int page, int position);
    int px(int v) const { return Scale(dpi_, Dip{v}); }
    int layout(int physical) const { return MulDiv(physical, 96, dpi_); }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    int dpi_ = 96;
};

// "MS Sans Serif" at the given pixel height, for this DPI.
HFONT CreateUiFont(int dpi, int height96, bool bold = false, const wchar_t* face = L"MS Sans Serif");

// Draws a bitmap resource with white as its transparent colour.
void DrawTransparentBitmap(HDC dc, HBITMAP bitmap, int x, int y, int w, int h);

}  // namespace zorvane::win
