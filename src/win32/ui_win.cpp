/*
 * Puts real windows behind the WindowId values the model works with. For the larger part create
 * just records a bit; build makes the view the first time a call such as show or showModal needs
 * it and brings it up to date from the model. hwndOf looks without building, so hiding a window or
 * asking about it does not make one. The tray window's handle is given to most of the other views
 * when they are made, so it has to come first.
 */
#include "ui_win.h"

#include <commdlg.h>

#include "hint_dialog.h"
#include "system_functions.h"
#include "text.h"
#include "widgets.h"

namespace zorvane::win {

WinUi::~WinUi() { DestroyWindows(); }

void WinUi::DestroyWindows() {
    // Last created, first gone: a window may still use the ones made before it.
    programs_.reset();
    trans_.reset();
    ourApps_.reset();
    highlight_.reset();
    close_.reset();
    detail_.reset();
    about_.reset();
    picker_.reset();
    hot_.reset();
    grab_.reset();
    main_.reset();
    tray_.reset();
    // With the bits gone build makes no new view until create is called again, so a late call from
    // the model cannot bring a window back.
    created_ = 0;
}

void WinUi::create(WindowId w) {
    created_ |= Bit(w);
    // The tray form and the overlay (a bare window, the last start-up makes) are made at once;
    // every other view when it is first needed, so a window the user never opens costs no
    // memory (nor do the controls' library and their fonts).
    if (w == WindowId::StartForm || w == WindowId::Trans) construct(w);
}

// An existing view is returned as it is, without a refresh. Null means that create was not called
// for w or that construct has no view for it.
HWND WinUi::build(WindowId w) {
    if (HWND h = hwndOf(w)) return h;
    if (!created(w)) return nullptr;
    UseCommonControls();
    construct(w);
    // A new view shows the model as it is now, changes made before it existed included.
    refresh(w);
    return hwndOf(w);
}

// While the tray window does not exist, tray is null and a view made then gets no parent from
// here, so StartForm has to be created first.
void WinUi::construct(WindowId w) {
    HWND tray = hwndOf(WindowId::StartForm);
    switch (w) {
        case WindowId::StartForm: tray_ = std::make_unique<TrayWindow>(*app_); break;
        case WindowId::Main: main_ = std::make_unique<MainDialog>(*app_, tray); break;
        case WindowId::Grab: grab_ = std::make_unique<GrabWindow>(*app_, tray); break;
        case WindowId::Hot: hot_ = std::make_unique<HotWindow>(*app_, tray); break;
        // The picker is given the main dialog's window, so asking for the picker builds that
        // dialog too; if Main was not created the handle is null.
        case WindowId::SelectWindow: picker_ = std::make_unique<PickerWindow>(*app_, build(WindowId::Main)); break;
        case WindowId::About: about_ = std::make_unique<AboutWindow>(*app_, tray); break;
        case WindowId::Detail: detail_ = std::make_unique<DetailWindow>(*app_, tray); break;
        case WindowId::Close: close_ = std::make_unique<UnlockButtonWindow>(*app_, tray); break;
        case WindowId::RisiOkno: highlight_ = std::make_unique<HighlightWindow>(*app_, tray); break;
        case WindowId::OurApps: ourApps_ = std::make_unique<OurAppsWindow>(*app_, tray); break;
        case WindowId::Trans: trans_ = std::make_unique<OverlayWindow>(*app_); break;
        case WindowId::Programs: programs_ = std::make_unique<ProgramsWindow>(*app_, tray); break;
        case WindowId::Edges: edges_ = std::make_unique<EdgesWindow>(*app_, tray); break;
        default: break;
    }
}

HWND WinUi::hwndOf(WindowId w) const {
    switch (w) {
        case WindowId::StartForm: return tray_ ? tray_->hwnd() : nullptr;
        case WindowId::Main: return main_ ? main_->hwnd() : nullptr;
        case WindowId::Grab: return grab_ ? grab_->hwnd() : nullptr;
        case WindowId::Hot: return hot_ ? hot_->hwnd() : nullptr;
        case WindowId::SelectWindow: return picker_ ? picker_->hwnd() : nullptr;
        case WindowId::About: return about_ ? about_->hwnd() : nullptr;
        case WindowId::Detail: return detail_ ? detail_->hwnd() : nullptr;
        case WindowId::Close: return close_ ? close_->hwnd() : nullptr;
        case WindowId::RisiOkno: return highlight_ ? highlight_->hwnd() : nullptr;
        case WindowId::OurApps: return ourApps_ ? ourApps_->hwnd() : nullptr;
        case WindowId::Trans: return trans_ ? trans_->hwnd() : nullptr;
        case WindowId::Programs: return programs_ ? programs_->hwnd() : nullptr;
        case WindowId::Edges: return edges_ ? edges_->hwnd() : nullptr;
        default: return nullptr;
    }
}

// Views with a Show of their own decide there how they appear; the others are shown without taking
// the activation from the window in use. For a window not created each test fails and nothing
// happens.
void WinUi::show(WindowId w) {
    if (w == WindowId::StartForm) return;  // never shown
    build(w);
    if (w == WindowId::Main && main_) {
        main_->Show();
        return;
    }
    if (w == WindowId::RisiOkno && highlight_) {
        highlight_->Show();
        return;
    }
    if (w == WindowId::Detail && detail_) {
        detail_->Show();
        return;
    }
    if (w == WindowId::OurApps && ourApps_) {
        ourApps_->Show();
        return;
    }
    if (w == WindowId::Programs && programs_) {
        programs_->Show();
        return;
    }
    if (w == WindowId::Edges && edges_) {
        edges_->Show();
        return;
    }
    if (w == WindowId::Trans && trans_) trans_->Update();
    if (HWND h = hwndOf(w)) ShowWindow(h, SW_SHOWNOACTIVATE);
}

void WinUi::hide(WindowId w) {
    HWND h = hwndOf(w);
    if (!h) return;
    if (w == WindowId::Trans && trans_) {
        trans_->Hide();
        return;
    }
    // Asked before hiding, because Windows activates another window once the active one is hidden.
    bool wasActive = GetActiveWindow() == h;
    ShowWindow(h, SW_HIDE);
    // The picker is still open under the highlight's picture: it takes the keyboard back.
    if (w == WindowId::RisiOkno && wasActive && picker_ && IsWindowVisible(picker_->hwnd()))
        SetForegroundWindow(picker_->hwnd());
}

bool WinUi::isVisible(WindowId w) const {
    HWND h = hwndOf(w);
    return h && IsWindowVisible(h);
}

void WinUi::bringToFront(WindowId w) {
    if (HWND h = build(w)) {
        // HWND_TOPMOST would make a normal window topmost for good, so each kind is raised within
        // its own layer.
        bool topmost = GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST;
        SetWindowPos(h, topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Builds the view if need be, so a place given before the first show is kept. position does not
// build and answers 0, 0 for a window without a view.
void WinUi::moveTo(WindowId w, Point p) {
    if (HWND h = build(w)) SetWindowPos(h, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Point WinUi::position(WindowId w) const {
    RECT r{};
    if (HWND h = hwndOf(w)) GetWindowRect(h, &r);
    return Point{r.left, r.top};
}

// Passes over a view not built yet, since build refreshes it when it is made. StartForm, Grab and
// Close have nothing to refresh here.
void WinUi::refresh(WindowId w) {
    if (w == WindowId::Main && main_) main_->Refresh();
    if (w == WindowId::Trans && trans_) trans_->Update();
    if (w == WindowId::SelectWindow && picker_) picker_->Refresh();
    if (w == WindowId::Hot && hot_) hot_->Refresh();
    if (w == WindowId::RisiOkno && highlight_) InvalidateRect(highlight_->hwnd(), nullptr, FALSE);
    if (w == WindowId::Detail && detail_) detail_->Refresh();
    if (w == WindowId::About && about_) about_->Refresh();
    if (w == WindowId::OurApps && ourApps_) ourApps_->Refresh();
    if (w == WindowId::Programs && programs_) programs_->Refresh();
    if (w == WindowId::Edges && edges_) edges_->Refresh();
}

// Returns when the window's Run does. A window that was not created answers kModalCancel, as do
// those without a Run here.
int WinUi::showModal(WindowId w) {
    build(w);
    if (w == WindowId::Grab && grab_) return grab_->Run();
    if (w == WindowId::SelectWindow && picker_) return picker_->Run();
    if (w == WindowId::About && about_) return about_->Run();
    if (w == WindowId::Hot && hot_) return hot_->Run();
    return kModalCancel;  // windows of later features
}

void WinUi::captureDesktop(WindowId w) {
    build(w);
    if (w == WindowId::RisiOkno && highlight_) highlight_->TakePicture();
}

UnlockHintAnswer WinUi::showUnlockHint(const UnlockHintLayout& layout) {
    UseCommonControls();
    return RunUnlockHint(layout, hwndOf(WindowId::StartForm));
}

// nullopt stands for a cancelled box, a failed one and a system function that could not be had;
// the caller cannot tell them apart.
std::optional<std::string> WinUi::chooseProgramFile() {
    auto open = Comdlg32().GetOpenFileNameW;
    if (!open) return std::nullopt;
    std::wstring file(32768, L'\0');  // the longest path the system has
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    const bool fromPrograms = programs_ && IsWindowVisible(programs_->hwnd());
    dialog.hwndOwner = fromPrograms ? programs_->hwnd() : hwndOf(WindowId::StartForm);
    dialog.lpstrFilter = L"Programs (*.exe)\0*.exe\0";
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrDefExt = L"exe";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
    if (!open(&dialog)) return std::nullopt;
    // Cuts the buffer down to the text: a path of 20 characters leaves 20 of the 32768, where
    // Narrow would otherwise be given the zeros behind it as well.
    file.resize(static_cast<std::size_t>(lstrlenW(file.c_str())));
    return Narrow(file);
}

void WinUi::errorBox(const std::string& text) {
    UseCommonControls();  // the box's buttons look as in every other window
    MessageBoxW(hwndOf(WindowId::StartForm), Widen(text).c_str(), L"Zorvane", MB_OK | MB_ICONERROR);
}

void WinUi::messageBox(const std::string& text, const std::string& caption) {
    UseCommonControls();
    MessageBoxW(hwndOf(WindowId::StartForm), Widen(text).c_str(), Widen(caption).c_str(),
                MB_OK | MB_ICONERROR | MB_TOPMOST);
}

void WinUi::processMessages() {
    MSG msg;
    // After a WM_QUIT the return matters as much as the post: going on, the loop would take out
    // the same message again and again.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
            return;
        }
        // dialog() is asked anew for each message, as handling the last one may have changed the
        // active window.
        if (dialog() && IsDialogMessageW(dialog(), &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void WinUi::setTrayTooltip(const std::string& text) {
    if (tray_) tray_->SetTooltip(text);
}

void WinUi::setTrayEnabled(bool on) {
    if (tray_) tray_->SetIconEnabled(on);
}

}  // namespace zorvane::win
