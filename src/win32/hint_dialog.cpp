/*
 * Shows a message box built by hand, with an icon, a text, a button and a check box, placed by the
 * layout the caller passes in. The constructor creates the window and its controls; Run then shows
 * it and loops until HandleMessage writes result_. The check box is read after the loop, so its
 * state counts however the window was closed.
 */
#include "hint_dialog.h"

#include "handles.h"
#include "text.h"
#include "window.h"

namespace zorvane::win {
namespace {

// Equal to IDOK, so Enter and a click arrive as the same command.
constexpr int kButtonId = 1;
// Equal to IDCANCEL: if WM_COMMAND treated that id as a close, ticking the box would close the
// window.
constexpr int kCheckId = 2;

class HintWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"TMessageForm";

    // Keeps a reference to the layout, which must outlive the window. The size of 100 by 100 is
    // provisional, since Build needs an existing window to learn its DPI.
    HintWindow(const UnlockHintLayout& layout, HWND owner) : layout_(layout) {
        Register(kClassName, GetSysColorBrush(COLOR_BTNFACE));
        Create(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kClassName, Widen(layout.caption).c_str(),
               WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 100, owner);
        Build();
    }
    UnlockHintAnswer Run() {
        ShowWindow(hwnd(), SW_SHOW);
        SetForegroundWindow(hwnd());
        SetFocus(button_);
        UnlockHintAnswer answer;
        answer.modalResult = RunModalLoop(hwnd(), &result_);
        answer.dontShowAgain = SendMessageW(check_, BM_GETCHECK, 0, 0) == BST_CHECKED;
        ShowWindow(hwnd(), SW_HIDE);
        return answer;
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_COMMAND:
                if (LOWORD(wp) == kButtonId || LOWORD(wp) == IDOK) result_ = layout_.buttonResult;
                return 0;
            case WM_CLOSE:
                // Just sets the result. Default handling would destroy the window and the check
                // box Run has yet to read.
                result_ = kModalCancel;
                return 0;
            default:
                return Default(msg, wp, lp);
        }
    }

private:
    void Build() {
        int dpi = DpiOf(hwnd());
        auto px = [&](int v) { return Scale(dpi, Dip{v}); };
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        // Keeps the face of the user's message font but sets the size; a negative height means
        // character height, without the internal leading.
        metrics.lfMessageFont.lfHeight = -px(12);
        font_.reset(CreateFontIndirectW(&metrics.lfMessageFont));

        // The outer size, caption included, centred on the primary monitor: 400 wide on a 1920
        // screen starts at x = 760.
        int w = px(layout_.width), h = px(layout_.height);
        SetWindowPos(hwnd(), HWND_TOP, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2,
                     w, h, SWP_NOACTIVATE);

        auto child = [&](const wchar_t* cls, const std::wstring& text, DWORD style, int x, int y, int cw, int ch,
                         int id) {
            HWND c = CreateWindowExW(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, cw, ch, hwnd(),
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
            // The control doesn't take ownership of the font, so font_ must be made before the
            // first child and live as a member.
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
            return c;
        };
        HWND icon = child(L"STATIC", L"", SS_ICON, px(16), px(16), px(32), px(32), 0);
        // A shared system icon, so nothing here destroys it.
        SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_INFORMATION)), 0);
        // The message breaks its line at the carriage return, as a message dialog does.
        std::wstring text = Widen(layout_.text);
        // Going on at pos + 2 steps over the inserted pair; from pos the same carriage return
        // would be found forever. "a\rb" becomes "a\r\nb" and the search resumes at "b". The text
        // is expected to hold bare carriage returns.
        for (auto pos = text.find(L'\r'); pos != std::wstring::npos; pos = text.find(L'\r', pos + 2))
            text.replace(pos, 1, L"\r\n");
        child(L"STATIC", text, SS_LEFT | SS_NOPREFIX, px(64), px(18), px(layout_.width - 90), px(60), 0);
        child(L"STATIC", L"", SS_ETCHEDHORZ, px(layout_.bevelLeft), px(layout_.bevelTop), px(layout_.bevelWidth), 2, 0);

        std::wstring caption = layout_.buttonCaptions.empty() ? L"OK" : Widen(layout_.buttonCaptions.front());
        button_ = child(L"BUTTON", caption, BS_DEFPUSHBUTTON | WS_TABSTOP, px(layout_.button.x), px(layout_.button.y),
                        px(75), px(25), kButtonId);

        std::wstring checkText = Widen(layout_.checkCaption);
        SIZE extent{};
        {
            // Measured in the font the check box will use; a new DC starts with the system font
            // and would give another width.
            WindowDc dc(hwnd());
            Selected f(dc.get(), font_.get());
            GetTextExtentPoint32W(dc.get(), checkText.c_str(), static_cast<int>(checkText.size()), &extent);
        }
        // The measured extent covers the text alone, so the extra width leaves room for the box
        // itself.
        check_ = child(L"BUTTON", checkText, BS_AUTOCHECKBOX | WS_TABSTOP, px(layout_.check.x), px(layout_.check.y),
                       extent.cx + px(30), px(17), kCheckId);
    }

    const UnlockHintLayout& layout_;
    UniqueFont font_;
    HWND button_ = nullptr, check_ = nullptr;
    int result_ = kModalNone;
};

}  // namespace

UnlockHintAnswer RunUnlockHint(const UnlockHintLayout& layout, HWND owner) {
    HintWindow window(layout, owner);
    return window.Run();
}

}  // namespace zorvane::win
