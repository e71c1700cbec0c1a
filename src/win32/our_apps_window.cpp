/*
 * Shows the catalogue as a header strip, a scrolling list of entry panels and a footer with a
 * "Close" button. Clicks, wheel turns and scrolling are passed to app_.ourApps, and Refresh lays
 * the panels out again from the texts, visibility and scroll position held there. Resizing first
 * lets the model limit the width, then Arrange fits the list between the strips, and the list's
 * own resize reports its height to the model. Messages can arrive while the constructor is still
 * running, so Refresh and Arrange return until the parts they need exist.
 */
#include "our_apps_window.h"

#include <windowsx.h>

#include "text.h"
#include "widgets.h"

namespace zorvane::win {
namespace {

constexpr wchar_t kListClass[] = L"ZorvaneCatalogueList";
constexpr wchar_t kPanelClass[] = L"ZorvaneCataloguePanel";

// COLORREF keeps red in the lowest byte, so these numbers read backwards against the usual
// notation: 16756825 is 0xFFB059, which is blue FF, green B0, red 59, or #59B0FF.
constexpr COLORREF kHeader = 16756825;     // #59B0FF
constexpr COLORREF kFooter = 5395026;      // #525252
constexpr COLORREF kGreyText = 8421504;    // #808080
constexpr COLORREF kSeparator = 6118749;   // #5D5D5D, fading to white
constexpr COLORREF kWhite = RGB(255, 255, 255);
// Indexed by entry - 1, as entries count from 1. An entry added without a colour here would get 0,
// which is black.
constexpr COLORREF kNameColours[kCatalogueEntryCount] = {
    2834931, 7750167, 6860362, 33023, 6118749, 8388863, 12615808, 15779890, 65408,
};
// "MORE": blue, lighter under the pointer, dark while pressed; white text throughout.
const ButtonFaces kMoreFaces{14252339, 16756825, 7750167, 14252339, kWhite, kWhite};

// Controls of a panel.
enum PanelControl : int { kName = 1, kDescription, kMore };
constexpr int kCloseButton = 1;
constexpr int kCloseWidth = 75, kCloseHeight = 25;

}  // namespace

// One entry: its name, its description and "MORE", with a fading line along its bottom.
class OurAppsWindow::EntryPanel : public Window {
public:
    // Needs the owner's list_, dpi_ and fonts in place, as it uses them for its parent window, its
    // scaling and its labels. The panel starts hidden and without a size; the owner's Refresh
    // gives it both.
    EntryPanel(OurAppsWindow& owner, int entry) : owner_(owner), entry_(entry) {
        Register(kPanelClass);
        PaintsItself();
        Create(0, kPanelClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, owner.list_->hwnd());
        SetWindowLongPtrW(hwnd(), GWLP_ID, entry);
        auto px = [&](int v) { return owner.px(v); };
        auto label = [&](int id, DWORD style, int x, int y, int w, int h, HFONT font) {
            HWND c = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX | style, px(x), px(y),
                                     px(w), px(h), hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     nullptr, nullptr);
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            return c;
        };
        // The first entry's name gets 457 units of width instead of 529. Below it the description
        // runs from 65 to 138 and the button from 152 to 187.
        name_ = label(kName, SS_LEFTNOWORDWRAP, 16, 21, entry == 1 ? 457 : 529, 40, owner.nameFont_.get());
        description_ = label(kDescription, SS_LEFT, 16, 65, 657, 73, owner.descriptionFont_.get());
        HWND more = CreateFlatButton(hwnd(), kMore, L"MORE", RECT{px(16), px(152), px(16 + 122), px(152 + 35)});
        SendMessageW(more, WM_SETFONT, reinterpret_cast<WPARAM>(owner.moreFont_.get()), FALSE);
        SetButtonFaces(more, kMoreFaces);
    }

    // The remembered texts start empty, like the labels, so the two agree from the beginning. The
    // assignment inside Widen stores the new text and hands it on in one step.
    void SetTexts(const CataloguePanel& model) {
        // Only when they change: every scroll step refreshes, and a new text repaints.
        if (model.name != shownName_) SetWindowTextW(name_, Widen(shownName_ = model.name).c_str());
        if (model.description != shownDescription_)
            SetWindowTextW(description_, Widen(shownDescription_ = model.description).c_str());
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_CTLCOLORSTATIC: {
                HDC dc = reinterpret_cast<HDC>(wp);
                bool isName = reinterpret_cast<HWND>(lp) == name_;
                SetTextColor(dc, isName ? kNameColours[entry_ - 1] : kGreyText);
                SetBkColor(dc, kWhite);
                // The label fills its background with the returned brush. A stock brush needs no
                // deleting, so nothing has to keep it alive.
                return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
            }
            case WM_COMMAND:
                if (LOWORD(wp) == kMore && HIWORD(wp) == BN_CLICKED) owner_.MoreClicked(entry_);
                return 0;
            default:
                return Default(msg, wp, lp);
        }
    }

private:
    void Paint(HDC dc, const RECT&) override {
        RECT r;
        GetClientRect(hwnd(), &r);
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        int line = owner_.px(3);
        // The two vertices are opposite corners of the bottom strip. Their channels are 16 bits
        // wide, so an 8-bit value moves into the high byte: 0x5D becomes 0x5D00, and white is
        // 0xFF00.
        TRIVERTEX ends[2] = {
            {r.left, r.bottom - line, static_cast<COLOR16>(GetRValue(kSeparator) << 8),
             static_cast<COLOR16>(GetGValue(kSeparator) << 8), static_cast<COLOR16>(GetBValue(kSeparator) << 8), 0},
            {r.right, r.bottom, 0xFF00, 0xFF00, 0xFF00, 0},
        };
        // Holds indexes into ends: upper left corner 0, lower right corner 1.
        GRADIENT_RECT span{0, 1};
        GdiGradientFill(dc, ends, 2, &span, 1, GRADIENT_FILL_RECT_H);
    }

    OurAppsWindow& owner_;
    int entry_;
    HWND name_ = nullptr;
    HWND description_ = nullptr;
    std::string shownName_, shownDescription_;
};

// The order matters: the window gives the DPI, the DPI the fonts, and list and fonts must exist
// before the panels. The final size is set last, so that the resulting WM_SIZE finds a list and a
// button to arrange.
OurAppsWindow::OurAppsWindow(App& app, HWND owner) : app_(app) {
    Register(kClassName, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    PaintsItself();
    // Owned by the hidden tray form, so it has no taskbar button of its own.
    Create(0, kClassName, L"Quesmyr Software", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 100, 100, owner);
    dpi_ = DpiOf(hwnd());
    headerFont_.reset(CreateUiFont(dpi_, 27, false, L"Segoe UI"));
    nameFont_.reset(CreateUiFont(dpi_, 25, true, L"Segoe UI"));
    descriptionFont_.reset(CreateUiFont(dpi_, 16, true, L"Segoe UI"));
    moreFont_.reset(CreateUiFont(dpi_, 13, false, L"Segoe UI"));
    closeFont_.reset(CreateUiFont(dpi_, 11, false, L"Segoe UI"));
    headerBrush_.reset(CreateSolidBrush(kHeader));
    footerBrush_.reset(CreateSolidBrush(kFooter));

    // The borderless white scroll box between header and footer.
    list_ = std::make_unique<ScrollBox>(kListClass, hwnd(), WS_VISIBLE, RECT{});
    // The list's height decides how far the content can scroll, so a new height goes to the model
    // before the panels are placed again.
    list_->onResize = [this](int32_t height) {
        app_.ourApps.SetViewHeight(height);
        Refresh();
    };
    list_->onScroll = [this](int32_t position) { app_.ourApps.ScrollTo(position); };
    for (int i = 0; i < kCatalogueEntryCount; ++i) panels_[i] = std::make_unique<EntryPanel>(*this, i + 1);
    // Created at the origin; Arrange moves it into the footer and keeps this size.
    close_ = CreateFlatButton(hwnd(), kCloseButton, L"Close", RECT{0, 0, px(kCloseWidth), px(kCloseHeight)});
    SendMessageW(close_, WM_SETFONT, reinterpret_cast<WPARAM>(closeFont_.get()), FALSE);

    // Centred on the primary screen.
    int w = px(kOurAppsWidth), h = px(kOurAppsHeight);
    SetWindowPos(hwnd(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w,
                 h, SWP_NOZORDER | SWP_NOACTIVATE);
}

OurAppsWindow::~OurAppsWindow() {
    // The panels are children of the list: they go first.
    for (auto& p : panels_) p.reset();
    list_.reset();
}

void OurAppsWindow::Show() {
    // SW_SHOW would leave a minimized window minimized, so that case is restored instead.
    ShowWindow(hwnd(), IsIconic(hwnd()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd());
}

void OurAppsWindow::Refresh() {
    // The panels are built in order, so the last one being there means they all are.
    if (!list_ || !panels_.back()) return;  // still being built
    const OurAppsForm& m = app_.ourApps;
    HWND list = list_->hwnd();
    RECT area;
    GetClientRect(list, &area);
    // The range is the full content height and the page is the visible height. This has to come
    // before the panels are sized, since it can change the client width they fill.
    list_->ShowScroll(px(m.ScrollRange()), area.bottom, px(m.ScrollPos));
    GetClientRect(list, &area);  // the scroll bar may have come or gone
    for (int i = 0; i < kCatalogueEntryCount; ++i) {
        EntryPanel& panel = *panels_[i];
        const CataloguePanel& model = m.panels[i];
        panel.SetTexts(model);
        // Scrolling moves the panels themselves: one whose top equals the scroll position lands at
        // 0, and those before it get negative tops and are clipped by the list. Position, size and
        // visibility change in a single call.
        SetWindowPos(panel.hwnd(), nullptr, 0, px(m.PanelTop(i + 1)) - px(m.ScrollPos), area.right,
                     px(kCataloguePanelHeight),
                     SWP_NOZORDER | SWP_NOACTIVATE | (model.Visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
}

void OurAppsWindow::MoreClicked(int entry) {
    if (entry < 1 || entry > kCatalogueEntryCount) return;
    app_.ourApps.MoreClick(entry);
}

// The header and footer are equally high, and the list takes the rest. With strips of 50 pixels
// and a client height of 80, 80 - 100 would be negative, so the list gets 0.
void OurAppsWindow::Arrange() {
    if (!list_ || !close_) return;  // still being built
    RECT client;
    GetClientRect(hwnd(), &client);
    int strip = px(kOurAppsStrip);
    int listHeight = std::max(0, static_cast<int>(client.bottom) - 2 * strip);
    SetWindowPos(list_->hwnd(), nullptr, 0, strip, client.right, listHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    int barTop = client.bottom - strip;
    // Keeps the button's right edge 14 units from the window's and centres it vertically in the
    // footer.
    SetWindowPos(close_, nullptr, client.right - px(14 + kCloseWidth), barTop + (strip - px(kCloseHeight)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The footer moves with the bottom edge, so the strips are drawn anew at their current places.
    InvalidateRect(hwnd(), nullptr, FALSE);
}

void OurAppsWindow::Wheel(int delta) {
    wheel_.Turn(
        delta, [&] { app_.ourApps.FormMouseWheelUp(); },
        [&] { app_.ourApps.FormMouseWheelDown(); });
}

// Fills just the two strips, because the list covers everything between them.
void OurAppsWindow::Paint(HDC dc, const RECT&) {
    RECT client;
    GetClientRect(hwnd(), &client);
    int strip = px(kOurAppsStrip);
    RECT header{0, 0, client.right, strip};
    FillRect(dc, &header, headerBrush_.get());
    RECT footer{0, client.bottom - strip, client.right, client.bottom};
    FillRect(dc, &footer, footerBrush_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kWhite);
    Selected font(dc, headerFont_.get());
    DrawTextW(dc, L"   Our Applications - Quesmyr Software", -1, &header,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

LRESULT OurAppsWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    OurAppsForm& m = app_.ourApps;
    switch (msg) {
        // Comes before the new size takes effect, so changing pos.cx limits the width without a
        // visible jump back.
        case WM_WINDOWPOSCHANGING: {
            auto& pos = *reinterpret_cast<WINDOWPOS*>(lp);
            if (!(pos.flags & SWP_NOSIZE)) {
                // The model works in layout units: 1500 pixels at 144 DPI become 1500 * 96 / 144 =
                // 1000. Should it return 900, the width becomes px(900). An accepted width keeps
                // its exact pixels, with no rounding through the conversion and back.
                int wanted = layout(pos.cx);
                int kept = wanted;
                kept = m.FormResize(wanted);
                if (kept < wanted) pos.cx = px(kept);
            }
            return Default(msg, wp, lp);
        }
        case WM_SIZE:
            Arrange();
            return 0;
        case WM_COMMAND:
            if (LOWORD(wp) == kCloseButton && HIWORD(wp) == BN_CLICKED) m.XiButton9Click();
            return 0;
        case WM_KEYDOWN:
            // "Close" is the window's cancel button.
            if (wp == VK_ESCAPE) m.XiButton9Click();
            return 0;
        case WM_MOUSEWHEEL:
            Wheel(GET_WHEEL_DELTA_WPARAM(wp));
            return 0;
        // Passed to the model, because the default handling would destroy the window.
        case WM_CLOSE:
            m.CloseBox();
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
