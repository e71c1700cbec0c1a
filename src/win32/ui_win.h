#pragma once
#include <memory>
#include <cstdint>
#include <iterator>

#include "about_window.h"
#include "core/app.h"
#include "detail_window.h"
#include "edges_window.h"
#include "grab_window.h"
#include "hot_window.h"
#include "main_dialog.h"
#include "our_apps_window.h"
#include "overlay_windows.h"
#include "picker_window.h"
#include "programs_window.h"
#include "tray_window.h"

namespace zorvane::win {

// The windows behind the models. A created window's view is built the first time it is needed.
class WinUi : public Ui {
public:
    explicit WinUi(App*& app) : app_(app) {}
    ~WinUi() override;

    // Every view points into the model: they are destroyed with this, before the model goes.
    void DestroyWindows();

    void create(WindowId w) override;
    bool created(WindowId w) const override { return (created_ & Bit(w)) != 0; }
    void show(WindowId w) override;
    void hide(WindowId w) override;
    bool isVisible(WindowId w) const override;
    void bringToFront(WindowId w) override;
    void moveTo(WindowId w, Point topLeft) override;
    Point position(WindowId w) const override;
    void refresh(WindowId w) override;
    int showModal(WindowId w) override;
    void captureDesktop(WindowId w) override;
    UnlockHintAnswer showUnlockHint(const UnlockHintLayout& layout) override;
    std::optional<std::string> chooseProgramFile() override;
    void errorBox(const std::string& text) override;
    void messageBox(const std::string& text, const std::string& caption) override;
    void processMessages() override;
    void setTrayTooltip(const std::string& text) override;
    void setTrayEnabled(bool on) override;

    // The tray window, once created.
    TrayWindow* tray() const { return tray_.get(); }
    // The window whose keyboard navigation (Tab, Esc) the message loop serves: the Programs
    // window while it is the active one, otherwise the lock-area dialog.
    HWND dialog() const {
        if (programs_ && GetActiveWindow() == programs_->hwnd()) return programs_->hwnd();
        if (edges_ && GetActiveWindow() == edges_->hwnd()) return edges_->hwnd();
        return main_ ? main_->hwnd() : nullptr;
    }

private:
    HWND hwndOf(WindowId w) const;
    // The view of a created window, built now if it was not yet; null for windows not created.
    HWND build(WindowId w);
    // Makes the view of `w`; no refresh.
    void construct(WindowId w);

    App*& app_;
    static_assert(std::size(kCreationOrder) <= 32, "one bit per window");
    static constexpr uint32_t Bit(WindowId w) { return 1u << static_cast<unsigned>(w); }
    uint32_t created_ = 0;  // one bit per WindowId
    std::unique_ptr<TrayWindow> tray_;
    std::unique_ptr<MainDialog> main_;
    std::unique_ptr<GrabWindow> grab_;
    std::unique_ptr<HotWindow> hot_;
    std::unique_ptr<UnlockButtonWindow> close_;
    std::unique_ptr<PickerWindow> picker_;
    std::unique_ptr<AboutWindow> about_;
    std::unique_ptr<DetailWindow> detail_;
    std::unique_ptr<HighlightWindow> highlight_;
    std::unique_ptr<OurAppsWindow> ourApps_;
    std::unique_ptr<OverlayWindow> trans_;
    std::unique_ptr<ProgramsWindow> programs_;
    std::unique_ptr<EdgesWindow> edges_;
};

}  // namespace zorvane::win
