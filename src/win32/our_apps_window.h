#pragma once
#include <windows.h>

#include <array>
#include <memory>

#include "core/app.h"
#include "handles.h"
#include "widgets.h"
#include "window.h"

namespace zorvane::win {

// The catalogue window: a blue header, the entry list (a scroll box holding the nine entry
// panels, shown ones stacked from the top) and a dark footer with "Close".
class OurAppsWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"TfOurApps";

    OurAppsWindow(App& app, HWND owner);
    ~OurAppsWindow() override;

    // Shown and activated, as it was left.
    void Show();
    // Shows what the model holds: the panels, their captions, the scroll position.
    void Refresh();

    // What a panel hands on to the model.
    void MoreClicked(int entry);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    class EntryPanel;

    int px(int v) const { return Scale(dpi_, Dip{v}); }
    int layout(int physical) const { return MulDiv(physical, 96, dpi_); }
    void Paint(HDC dc, const RECT& area) override;
    void Arrange();
    void Wheel(int delta);

    App& app_;
    int dpi_ = 96;
    WheelNotches wheel_;
    UniqueFont headerFont_, nameFont_, descriptionFont_, moreFont_, closeFont_;
    UniqueBrush headerBrush_, footerBrush_;
    std::unique_ptr<ScrollBox> list_;
    std::array<std::unique_ptr<EntryPanel>, kCatalogueEntryCount> panels_;
    HWND close_ = nullptr;
};

}  // namespace zorvane::win
