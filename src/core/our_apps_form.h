#pragma once
// The catalogue window: filled at start-up from the copy an earlier run saved while a new copy
// downloads in the background, filled again once it is saved, and shown from the tray menu with
// up to nine entries, each with a "MORE" button that opens the entry's web page.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/catalogue.h"
#include "core/scrolling.h"

namespace zorvane {

class App;

// Layout at 96 DPI.
inline constexpr int32_t kOurAppsWidth = 712;
inline constexpr int32_t kOurAppsHeight = 645;
inline constexpr int32_t kOurAppsMaxWidth = 800;
inline constexpr int32_t kOurAppsStrip = 41;  // header and footer
inline constexpr int32_t kCataloguePanelHeight = 209;

// One entry panel p1..p9 as the window shows it; captions in UTF-8.
struct CataloguePanel {
    bool Visible = false;
    std::string name;         // LB1nN
    std::string description;  // LB1nT
};

class OurAppsForm {
public:
    explicit OurAppsForm(App& app) : app_(app) {}

    Catalogue entries;                                       // CatalogueEntry 1..9
    std::array<CataloguePanel, kCatalogueEntryCount> panels;  // p1..p9
    int32_t Width = kOurAppsWidth;
    int32_t ScrollPos = 0;
    int32_t ViewHeight = 0;  // the entry list's visible height; the view keeps it current

    // Reads and fills from the copy there is, and starts the download; returns without waiting.
    void FormCreate();
    // The download is over: a whole catalogue is saved, read and filled; anything else leaves
    // the file and the window as they are.
    void DownloadEnded(const std::optional<HttpAnswer>& answer);
    // Reads the Catalogue file (whatever copy is there) into the entries.
    void beriINI();
    // Fills and shows the panels of the entries whose show flag is 1, and only those.
    void Nalozi();

    // "MORE" of entries 1 to 9.
    void XICancelClick() noexcept { MoreClick(1); }
    void XiButton1Click() noexcept { MoreClick(2); }
    void XiButton4Click() noexcept { MoreClick(3); }
    void XiButton3Click() noexcept { MoreClick(4); }
    void XiButton2Click() noexcept { MoreClick(5); }
    void XiButton5Click() noexcept { MoreClick(6); }
    void XiButton6Click() noexcept { MoreClick(7); }
    void XiButton7Click() noexcept { MoreClick(8); }
    void XiButton8Click() noexcept { MoreClick(9); }
    void MoreClick(int entry) noexcept;

    // The width the window keeps after a change of size: at most 800.
    int32_t FormResize(int32_t width) noexcept;
    void FormMouseWheelUp() noexcept;
    void FormMouseWheelDown() noexcept;
    // The user moved the scroll bar itself.
    void ScrollTo(int32_t position) noexcept;
    void SetViewHeight(int32_t height) noexcept;
    void XiButton9Click() noexcept;  // "Close", also the window's cancel button (Esc)
    void CloseBox() noexcept { XiButton9Click(); }

    int VisiblePanels() const;
    // Where a panel starts in the entry list before scrolling: shown panels follow one
    // another without gaps, in entry order.
    int32_t PanelTop(int entry) const;
    int32_t ScrollRange() const { return VisiblePanels() * kCataloguePanelHeight; }

private:
    void Scroll(int32_t delta);

    App& app_;
};

}  // namespace zorvane
