/*
 * Builds the fixed-size About box once, in the constructor, and then shows and hides that same
 * window on each call of Run. The labels and the button are child windows, while the panel colour
 * and the icon are painted on the window itself. Clicks on Close and on the caption's close box go
 * to app_.about, and the modal loop watches that model's modalResult to know when to end. Refresh
 * copies the version text from the model into its label.
 */
#include "about_window.h"

#include "resource.h"
#include "text.h"
#include "widgets.h"

namespace zorvane::win {
namespace {

constexpr int kClientWidth = 453, kClientHeight = 313;
// In design units, which px() scales. The icon is centred: 211 + 32 / 2 = 227, about half of the
// client width of 453. The labels share that axis, for example 64 + 326 / 2 = 227.
constexpr int kPictureLeft = 211, kPictureTop = 125, kPictureSize = 32;

// kClose comes out as 3, apart from IDOK (1) and IDCANCEL (2), so those commands do not match it
// in WM_COMMAND.
enum ControlId : int { kName = 1, kVersion, kClose };

}  // namespace

AboutWindow::AboutWindow(App& app, HWND owner) : app_(app) {
    Register(kClassName);
    PaintsItself();
    Create(WS_EX_DLGMODALFRAME, kClassName, L"About", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0,
           100, 100, owner);
    // The DPI is read from the window, so the window has to exist first, at a provisional 100 x
    // 100. The fonts, the icon and the px() calls below depend on dpi_.
    dpi_ = DpiOf(hwnd());
    nameFont_.reset(CreateUiFont(dpi_, 27, true, L"Segoe UI"));
    versionFont_.reset(CreateUiFont(dpi_, 13, true, L"Segoe UI Semibold"));
    buttonFont_.reset(CreateUiFont(dpi_, 11));
    panelBrush_.reset(CreateSolidBrush(colors::kPanel));
    picture_.reset(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ZORVANE), IMAGE_ICON,
                                                 px(kPictureSize), px(kPictureSize), 0)));

    // The design gives the client area; the frame and caption come on top. The model keeps the
    // outer size in scaled pixels.
    SIZE outer = OuterSize(hwnd(), px(kClientWidth), px(kClientHeight));
    app_.about.Width = outer.cx;
    app_.about.Height = outer.cy;
    SetWindowPos(hwnd(), nullptr, 0, 0, app_.about.Width, app_.about.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    auto label = [&](int id, const wchar_t* text, HFONT font, int x, int y, int w, int h) {
        HWND c = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE | SS_CENTER | SS_NOPREFIX, px(x), px(y),
                                 px(w), px(h), hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                                 nullptr);
        SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return c;
    };
    label(kName, L"Zorvane", nameFont_.get(), 64, 34, 326, 37);
    version_ = label(kVersion, L"", versionFont_.get(), 148, 86, 158, 17);
    HWND close = CreateFlatButton(hwnd(), kClose, L"Close", RECT{px(190), px(255), px(190 + 75), px(255 + 25)});
    SendMessageW(close, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont_.get()), FALSE);
}

int AboutWindow::Run() {
    AboutForm& model = app_.about;
    // Taken before the box is shown, because afterwards the foreground window would be the box
    // itself.
    HWND previous = GetForegroundWindow();
    // Each showing places the box and reads the version again; done first, so it never jumps.
    model.FormActivate();
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    int result = RunModalLoop(hwnd(), &model.modalResult);
    ShowWindow(hwnd(), SW_HIDE);
    // The earlier window may have been hidden or destroyed while the loop ran; IsWindowVisible is
    // false in both cases, and the foreground is then left alone.
    if (previous && previous != hwnd() && IsWindowVisible(previous)) SetForegroundWindow(previous);
    return result;
}

void AboutWindow::Refresh() { SetWindowTextW(version_, Widen(app_.about.versionLabel).c_str()); }

void AboutWindow::Paint(HDC dc, const RECT&) {
    RECT client;
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, panelBrush_.get());
    // The handle is null if the icon could not be loaded; the box then shows the plain panel.
    if (picture_) {
        int size = px(kPictureSize);
        DrawIconEx(dc, px(kPictureLeft), px(kPictureTop), picture_.get(), size, size, 0, nullptr, DI_NORMAL);
    }
}

LRESULT AboutWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CTLCOLORSTATIC:
            SetTextColor(reinterpret_cast<HDC>(wp), colors::kText);
            SetBkColor(reinterpret_cast<HDC>(wp), colors::kPanel);
            // The system fills the label's background with this brush but does not take ownership,
            // so it has to live as long as the window. Its colour matches SetBkColor, or the text
            // would stand in a differently coloured box.
            return reinterpret_cast<LRESULT>(panelBrush_.get());
        case WM_COMMAND:
            // Only the button: Enter and Esc close nothing, as it is neither default nor cancel.
            if (LOWORD(wp) == kClose && HIWORD(wp) == BN_CLICKED) app_.about.xig1Click();
            return 0;
        case WM_CLOSE:
            app_.about.CloseBox();
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
