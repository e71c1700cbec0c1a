/*
 * Runs the modal window picker and draws the full-screen highlight. PickerWindow::Run shows the
 * picker and loops until the model sets a result; activation, clicks, keys and the wheel go to
 * app_.picker, whose state Refresh turns into a scrolling column of Card windows. A card keeps its
 * entry's number and reports clicks with it, so the model can tell which window was meant.
 * HighlightWindow covers its bounds with a picture of the desktop taken beforehand and draws the
 * model's red frame on it. Both windows note whether showing them really activated them, and do
 * the activation work themselves if it did not.
 */
#include "picker_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "desktop_capture.h"
#include "text.h"
#include "widgets.h"
#include "window_system_win.h"

namespace zorvane::win {
namespace {

// Activation runs the model after the activation itself is over: the first one builds the
// list, which lets messages run.
constexpr UINT kActivated = WM_APP + 1;

// Sizes in layout units, scaled where they are used. kIconColumn is also the border for clicks:
// left of it counts as the icon.
constexpr int kTitleStrip = 33;
constexpr int kBottomBar = 40;
constexpr int kIconColumn = 42;
constexpr COLORREF kPage = RGB(243, 243, 243);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kPathText = RGB(101, 104, 120);
constexpr COLORREF kStateText = RGB(66, 103, 178);

// Child ids within one card. Every card uses the same ones, so a click is told apart by the card
// that receives it, not by the id.
enum CardControl : int { kTitle = 1, kPath, kState, kHighlightButton, kFolderButton };
// Not IDOK: the dialog manager sends IDOK for Enter, and Enter must not close the picker.
constexpr int kCloseButton = 100;

constexpr wchar_t kListClass[] = L"ZorvanePickerList";
constexpr wchar_t kCardClass[] = L"ZorvanePickerCard";

}  // namespace

// One window card: icon, title, path and state line, and the two small buttons.
class PickerWindow::Card : public Window {
public:
    // The width is in pixels and comes from the list's client area, so the list must have settled
    // its scroll bar before cards are made.
    Card(PickerWindow& picker, HWND parent, const WindowCard& model, int width)
        : picker_(picker), number_(model.number), window_(model.window), icon_(ToHicon(model.icon)) {
        Register(kCardClass, nullptr);
        PaintsItself();
        Create(0, kCardClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, picker.px(kCardHeight),
               parent);
        auto px = [&](int v) { return picker.px(v); };
        // Here x, y and h are layout units, but w is already in pixels: callers pass px(600) or a
        // width derived from the card. SS_NOTIFY makes the label report clicks, and
        // WS_CLIPSIBLINGS keeps it from painting over the buttons on top of it.
        auto text = [&](int id, const std::string& s, DWORD style, int x, int y, int w, int h) {
            HWND c = CreateWindowExW(0, L"STATIC", Widen(s).c_str(),
                                     WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_NOTIFY | SS_NOPREFIX | style, px(x),
                                     px(y), w, px(h), hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                     nullptr, nullptr);
            SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(id == kTitle ? picker.boldFont_.get()
                                                                               : picker.font_.get()),
                         FALSE);
            return c;
        };
        title_ = text(kTitle, model.title, SS_LEFTNOWORDWRAP | SS_ENDELLIPSIS, 60, 13, px(600), 13);
        // As wide as the card and centred over that span, as the cards have always looked.
        text(kPath, model.path, SS_CENTER | SS_PATHELLIPSIS, 60, 30, width, 18);
        // Takes what is left of the card beyond the 60 unit indent, and no less than 0 on a very
        // narrow card.
        text(kState, model.state, SS_LEFTNOWORDWRAP, 60, 48, std::max(0, width - px(60)), 14);
        // Over the title's right end, as on the form the cards copy.
        HWND highlight = CreateCardButton(hwnd(), kHighlightButton, CardGlyph::Highlight,
                                          RECT{px(645), px(12), px(645 + 30), px(12 + 24)});
        HWND folder = CreateCardButton(hwnd(), kFolderButton, CardGlyph::OpenFolder,
                                       RECT{px(680), px(12), px(680 + 30), px(12 + 24)});
        // The title spans 60 to 660 and the highlight button starts at 645, so the buttons must
        // lie above the labels to be seen and clicked. The highlight button is raised last and
        // ends up topmost.
        for (HWND b : {folder, highlight})
            SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }

    int number() const { return number_; }
    WindowHandle window() const { return window_; }
    HWND title() const { return title_; }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            // The path and state lines have their own colours; the title falls through to black.
            case WM_CTLCOLORSTATIC: {
                HDC dc = reinterpret_cast<HDC>(wp);
                int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
                SetTextColor(dc, id == kPath ? kPathText : id == kState ? kStateText : RGB(0, 0, 0));
                SetBkColor(dc, RGB(255, 255, 255));
                return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
            }
            case WM_SETCURSOR: {
                // The whole card picks, so it shows the hand; the buttons keep the arrow.
                int id = GetDlgCtrlID(reinterpret_cast<HWND>(wp));
                // wp is the window under the pointer, and labels pass this message up to the card.
                // The card itself is ruled out first, so that its own id cannot be taken for a
                // button's.
                bool button = reinterpret_cast<HWND>(wp) != hwnd() && (id == kHighlightButton || id == kFolderButton);
                if (button || LOWORD(lp) != HTCLIENT) return Default(msg, wp, lp);
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                // TRUE ends the handling here; otherwise the cursor could be set again afterwards.
                return TRUE;
            }
            case WM_LBUTTONDOWN:
                pressed_ = true;
                return 0;
            case WM_LBUTTONUP:
                // A release counts only after a press on this card, so a button held down
                // elsewhere and let go here picks nothing. The flag is cleared before the picker
                // is called.
                if (std::exchange(pressed_, false)) {
                    // At 96 DPI a click at x = 41 is on the icon and one at x = 42 is on the body.
                    // Clicks on the labels and buttons do not come this way but as WM_COMMAND.
                    bool onIcon = GET_X_LPARAM(lp) < picker_.px(kIconColumn);
                    picker_.CardPicked(number_, onIcon ? CardPart::Image : CardPart::Body);
                }
                return 0;
            case WM_COMMAND:
                // STN_CLICKED and BN_CLICKED are both 0.
                switch (LOWORD(wp)) {
                    case kTitle: picker_.CardPicked(number_, CardPart::Title); break;
                    case kPath: picker_.CardPicked(number_, CardPart::Path); break;
                    case kState: picker_.CardPicked(number_, CardPart::State); break;
                    case kHighlightButton: picker_.CardButton(number_, true); break;
                    case kFolderButton: picker_.CardButton(number_, false); break;
                    default: break;
                }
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
        // The card's last unit of height is the separating line, so the icon is centred in the
        // part above it. Across, a 32 unit icon in the 42 unit column starts at (42 - 32) / 2 = 5.
        int body = picker_.px(kCardHeight - 1);
        int size = picker_.px(32);
        // Any icon ends as exactly 32 x 32, centred in its column; a non-square one is stretched.
        if (icon_)
            DrawIconEx(dc, (picker_.px(kIconColumn) - size) / 2, (body - size) / 2, icon_, size, size, 0, nullptr,
                       DI_NORMAL);
        RECT line{0, body, r.right, r.bottom};
        FillRect(dc, &line, picker_.silverBrush_.get());
    }

    PickerWindow& picker_;
    int number_;
    WindowHandle window_;
    // Held but not destroyed by the card.
    HICON icon_;  // the window's own, or the window system's copy from the executable
    HWND title_ = nullptr;
    bool pressed_ = false;
};

// The window comes first because the DPI, and with it the fonts and every scaled size, is read
// from it. List and button start hidden, and Refresh shows them when the model says so.
PickerWindow::PickerWindow(App& app, HWND owner) : app_(app) {
    Register(kClassName);
    PaintsItself();
    Create(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, kClassName, L"Zorvane",
           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, 0, 100, 100, owner);
    dpi_ = DpiOf(hwnd());
    font_.reset(CreateUiFont(dpi_, 11));
    boldFont_.reset(CreateUiFont(dpi_, 11, true));
    panelBrush_.reset(CreateSolidBrush(colors::kPanel));
    pageBrush_.reset(CreateSolidBrush(kPage));
    silverBrush_.reset(CreateSolidBrush(kSilver));

    // The constants give the client area; the title bar and frame come on top, so the outer size
    // is worked out before the window is resized.
    SIZE outer = OuterSize(hwnd(), px(kPickerClientWidth), px(kPickerClientHeight));
    int w = outer.cx, h = outer.cy;
    SetWindowPos(hwnd(), nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The model centres the picker by its outer size.
    app_.picker.SetFrame(Extent{w - kPickerClientWidth, h - kPickerClientHeight});

    // The white scroll box that holds the cards.
    list_ = std::make_unique<ScrollBox>(kListClass, hwnd(), 0,
                                        RECT{px(1), px(kTitleStrip), px(1 + 743), px(kTitleStrip + kListAreaHeight)});
    list_->onScroll = [this](int32_t position) { app_.picker.ScrollTo(position); };
    // The button sits 7 units below the bar's top and is 25 high, which leaves 8 of the bar's 40
    // underneath.
    int barTop = kPickerClientHeight - kBottomBar;
    close_ = CreateFlatButton(hwnd(), kCloseButton, L"Close", RECT{px(656), px(barTop + 7), px(656 + 75), px(barTop + 7 + 25)});
    SendMessageW(close_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    ShowWindow(close_, SW_HIDE);
}

PickerWindow::~PickerWindow() {
    // Before the tooltip, which still knows the cards' titles.
    cards_.clear();
}

// Shows the picker and returns the model's result once the modal loop ends. The result is reset
// first, because one left from the previous run would still be there when the loop starts.
int PickerWindow::Run() {
    AppPickerHost& host = app_.pickerHost;
    host.modalResult = kModalNone;
    HWND owner = GetWindow(hwnd(), GW_OWNER);
    // Set before showing, as WM_ACTIVATE can arrive inside the calls below and clears it. If it is
    // still set afterwards, no activation came.
    activationPending_ = true;
    ShowWindow(hwnd(), SW_SHOW);
    SetForegroundWindow(hwnd());
    SetFocus(hwnd());
    // Shown but not made active (another program holds the foreground): it opened all the same.
    if (activationPending_) {
        activationPending_ = false;
        PostMessageW(hwnd(), kActivated, 0, 0);
    }
    int result = RunModalLoop(hwnd(), &host.modalResult);
    ShowWindow(hwnd(), SW_HIDE);
    // A hidden owner, such as one that lives only in the tray, is left alone.
    if (owner && IsWindowVisible(owner)) SetForegroundWindow(owner);
    return result;
}

// Brings the window in line with the model. The scroll bar is settled before the cards are built
// and placed, since it takes width from them, and the list is shown last, with its cards already
// in position.
void PickerWindow::Refresh() {
    const PickerForm& m = app_.picker;
    ShowWindow(close_, m.BottomBarVisible ? SW_SHOWNA : SW_HIDE);
    // Paint draws the bar only while the model shows it, so this strip has to be repainted when
    // that changes.
    RECT bar{0, px(kPickerClientHeight - kBottomBar), px(kPickerClientWidth), px(kPickerClientHeight)};
    InvalidateRect(hwnd(), &bar, FALSE);
    if (!m.ListAreaExists || !m.ListAreaVisible) {
        ShowWindow(list_->hwnd(), SW_HIDE);
        return;
    }
    // Up to five cards fit and the bar stays away; a sixth brings it.
    list_->ShowScroll(px(m.VisibleCards() * kCardHeight), px(kListAreaHeight), px(m.ScrollPos));
    RebuildCards();
    PlaceCards();
    ShowWindow(list_->hwnd(), SW_SHOWNA);
}

// Makes new cards only when the set of shown windows differs from the present one. Scrolling
// therefore keeps the existing child windows, and PlaceCards just moves them.
void PickerWindow::RebuildCards() {
    const std::vector<WindowCard>& model = app_.picker.cards;
    // Points into the model's vector, so it is good for this call only; a card takes over its
    // number and window.
    std::vector<const WindowCard*> shown;
    for (const WindowCard& c : model)
        if (c.visible) shown.push_back(&c);
    // The sizes are compared first because std::equal reads as many cards as there are shown
    // entries and would run past the end of a shorter cards_.
    bool same = shown.size() == cards_.size() &&
                std::equal(shown.begin(), shown.end(), cards_.begin(), [](const WindowCard* a, const auto& b) {
                    // Both must match: the same number may stand for another window once the
                    // model's list has changed.
                    return a->number == b->number() && a->window == b->window();
                });
    if (same) return;

    cards_.clear();
    // A fresh tooltip window for each set of cards, since the former one was tied to titles that
    // have just been destroyed.
    tooltip_ = CreateTooltips(hwnd());
    RECT area;
    GetClientRect(list_->hwnd(), &area);
    for (const WindowCard* c : shown) {
        auto card = std::make_unique<Card>(*this, list_->hwnd(), *c, area.right);
        AddTool(tooltip_.get(), card->hwnd(), card->title(), Widen(c->tooltip));
        cards_.push_back(std::move(card));
    }
}

// Stacks the cards from the top without gaps, moved up by the scroll position. With no scrolling
// the third card starts two card heights down; with scrolling the first ones get negative tops and
// are clipped by the list.
void PickerWindow::PlaceCards() {
    RECT area;
    GetClientRect(list_->hwnd(), &area);
    int top = -px(app_.picker.ScrollPos);
    // Moving the cards as one batch avoids showing them half scrolled. A failed step returns null
    // and gives up the batch, after which nothing more may be added to it or committed.
    HDWP batch = BeginDeferWindowPos(static_cast<int>(cards_.size()));
    for (const auto& card : cards_) {
        if (batch)
            batch = DeferWindowPos(batch, card->hwnd(), nullptr, 0, top, area.right, px(kCardHeight),
                                   SWP_NOZORDER | SWP_NOACTIVATE);
        top += px(kCardHeight);
    }
    if (batch) EndDeferWindowPos(batch);
}

// The body and the icon have handlers of their own. Title, path and state share LabelClick, which
// is also told which of them was clicked.
void PickerWindow::CardPicked(int number, CardPart part) {
    PickerForm& m = app_.picker;
    switch (part) {
        case CardPart::Body: m.PanelClick(number); break;
        case CardPart::Image: m.ImageClick(number); break;
        default: m.LabelClick(number, part); break;
    }
}

// True comes from the highlight button and false from the folder button, which ends in
// MinimizeOknoClick.
void PickerWindow::CardButton(int number, bool highlight) {
    if (highlight) app_.picker.FokusOknoClick(number);
    else app_.picker.MinimizeOknoClick(number);
}

void PickerWindow::Wheel(int delta) {
    wheel_.Turn(
        delta, [&] { app_.picker.FormMouseWheelUp(); },
        [&] { app_.picker.FormMouseWheelDown(); });
}

// Paints from back to front: the page, the title strip, a thin line down each side of the list
// and, when shown, the bottom bar. The left line fills the unit that the list leaves free by
// starting at px(1).
void PickerWindow::Paint(HDC dc, const RECT&) {
    RECT client;
    GetClientRect(hwnd(), &client);
    FillRect(dc, &client, pageBrush_.get());
    RECT strip{0, 0, client.right, px(kTitleStrip)};
    FillRect(dc, &strip, panelBrush_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colors::kText);
    {
        Selected f(dc, boldFont_.get());
        DrawTextW(dc, L"   Select window ", -1, &strip, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    int listBottom = px(kTitleStrip + kListAreaHeight);
    RECT left{0, px(kTitleStrip), std::max(1, px(1)), listBottom};
    RECT right{client.right - std::max(1, px(1)), px(kTitleStrip), client.right, listBottom};
    FillRect(dc, &left, silverBrush_.get());
    FillRect(dc, &right, silverBrush_.get());
    if (app_.picker.BottomBarVisible) {
        RECT bar{0, px(kPickerClientHeight - kBottomBar), client.right, client.bottom};
        FillRect(dc, &bar, panelBrush_.get());
    }
}

LRESULT PickerWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    PickerForm& m = app_.picker;
    switch (msg) {
        // The message is posted rather than handled here, and the flag tells Run that it need not
        // post one itself.
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE) {
                activationPending_ = false;
                PostMessageW(hwnd(), kActivated, 0, 0);
            }
            return Default(msg, wp, lp);
        case kActivated:
            // A posted message can arrive after the picker has been hidden again; the model must
            // not start filling a list then.
            if (IsWindowVisible(hwnd())) m.FormActivate();
            return 0;
        case WM_COMMAND:
            // The dialog manager turns Esc into IDCANCEL before any control sees it.
            if (LOWORD(wp) == IDCANCEL) m.FormKeyPress(kEscKey);
            else if (LOWORD(wp) == kCloseButton && HIWORD(wp) == BN_CLICKED) m.XiButton1Click();
            return 0;
        case WM_CHAR:
            // Passes on ASCII only, so the conversion to char cannot turn another character into a
            // key the model knows.
            if (wp < 0x80) m.FormKeyPress(static_cast<char>(wp));
            return 0;
        case WM_MOUSEWHEEL:
            Wheel(GET_WHEEL_DELTA_WPARAM(wp));
            return 0;
        case WM_CLOSE:
            // The window outlives each run, so closing is left to the model and not to the default
            // handling, which would destroy it.
            m.CloseBox();
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

HighlightWindow::HighlightWindow(App& app, HWND owner) : app_(app) {
    Register(kClassName, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Owned by the hidden tray form, so it has no taskbar button; not topmost, so the picker
    // stays above it.
    PaintsItself();
    Create(0, kClassName, L"Zorvane", WS_POPUP, 0, 0, 1, 1, owner);
}

// Has to run before Show, or the picture would contain this window instead of the desktop beneath
// it. The size is remembered for Paint, which needs to know where the picture ends.
void HighlightWindow::TakePicture() {
    pictureSize_ = SIZE{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    picture_ = CaptureDesktop(pictureSize_.cx, pictureSize_.cy);
}

void HighlightWindow::Show() {
    const Rect& b = app_.highlight.bounds;
    // Set first because the activation can happen inside SetWindowPos. If the window is already
    // active, no WM_ACTIVATE follows and the fallback below does the work.
    activationPending_ = true;
    SetWindowPos(hwnd(), HWND_TOP, b.left, b.top, b.width(), b.height(), SWP_SHOWWINDOW);
    SetForegroundWindow(hwnd());
    // The frame is drawn at activation; shown without becoming active, it is drawn anyway.
    if (activationPending_) {
        activationPending_ = false;
        app_.highlight.FormActivate();
    }
    InvalidateRect(hwnd(), nullptr, FALSE);
    // Paints at once instead of waiting for the message queue to run empty.
    UpdateWindow(hwnd());
}

void HighlightWindow::Paint(HDC dc, const RECT& area) {
    if (picture_) {
        UniqueMemoryDc mem(CreateCompatibleDC(dc));
        Selected sel(mem.get(), picture_.get());
        // Source and target use the same coordinates, so just the part that needs repainting is
        // copied.
        BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, mem.get(), area.left,
               area.top, SRCCOPY);
    }
    // Where the window reaches beyond the picture it is filled with black. With a picture 1920
    // wide and an area ending at 2000, that is the strip from 1920 to 2000; an area inside the
    // picture gives an empty strip and is skipped.
    RECT right{pictureSize_.cx, area.top, area.right, area.bottom};
    if (right.left < right.right) FillRect(dc, &right, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT below{area.left, pictureSize_.cy, area.right, area.bottom};
    if (below.top < below.bottom) FillRect(dc, &below, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    // Without a frame from the model the picture stands alone.
    const std::optional<Rect>& f = app_.highlight.frame;
    if (!f) return;
    // The pen is 4 pixels wide and centred on the path, so the outline reaches about 2 pixels to
    // either side of the frame's edges. Drawing lines leaves the inside untouched.
    UniquePen pen(CreatePen(PS_SOLID, 4, RGB(255, 0, 0)));
    Selected p(dc, pen.get());
    MoveToEx(dc, f->left, f->top, nullptr);
    LineTo(dc, f->right, f->top);
    LineTo(dc, f->right, f->bottom);
    LineTo(dc, f->left, f->bottom);
    LineTo(dc, f->left, f->top);
}

LRESULT HighlightWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    HighlightForm& m = app_.highlight;
    switch (msg) {
        case WM_ACTIVATE:
            if (LOWORD(wp) != WA_INACTIVE) {
                activationPending_ = false;
                // The model sets up the frame first; the repaint after it then shows it.
                m.FormActivate();
                InvalidateRect(hwnd(), nullptr, FALSE);
            }
            return Default(msg, wp, lp);
        case WM_WINDOWPOSCHANGED:
            // The picture is the whole desktop, megabytes of it, and each highlight takes its
            // own: it goes when the window hides.
            if (reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_HIDEWINDOW) picture_.reset();
            return Default(msg, wp, lp);
        // A click anywhere on the picture goes to the model, wherever the frame is.
        case WM_LBUTTONUP:
            m.imagegrabClick();
            return 0;
        case WM_CLOSE:
            m.Close();
            return 0;
        default:
            return Default(msg, wp, lp);
    }
}

}  // namespace zorvane::win
