#include "core/our_apps_form.h"

#include <algorithm>

#include "core/app.h"

namespace zorvane {

void OurAppsForm::FormCreate() {
    beriINI();
    Nalozi();
    std::string address = app_.SettingsFile().ReadString("Links", "Catalogue", app_.links.catalogue);
    if (!IsHttpsAddress(address)) return;
    app_.http.get(address, kCatalogueAgent, kCatalogueMaxBytes, kCatalogueDeadlineMs,
                  [this](const std::optional<HttpAnswer>& answer) { app_.Guard([&] { DownloadEnded(answer); }); });
}

void OurAppsForm::DownloadEnded(const std::optional<HttpAnswer>& answer) {
    std::optional<std::string> text = CatalogueToSave(answer);
    if (!text) return;
    std::string path = app_.CatalogueFilePath();
    // Replaced whole or not at all: a failed write leaves the earlier copy as it was. The window
    // then shows no entries, as it would had it waited for the download before reading any.
    if (!app_.fs.replace(path, *text)) {
        std::string reason = app_.fs.lastErrorText();
        entries = Catalogue{};
        Nalozi();
        throw ShownError("Cannot create file \"" + path + "\"." + (reason.empty() ? "" : " " + reason));
    }
    beriINI();
    Nalozi();
}

void OurAppsForm::beriINI() {
    std::optional<std::string> bytes = app_.fs.read(app_.CatalogueFilePath());
    entries = bytes ? ReadCatalogue(*bytes) : Catalogue{};
}

void OurAppsForm::Nalozi() {
    for (int i = 0; i < kCatalogueEntryCount; ++i) {
        const CatalogueEntry& e = entries[i];
        CataloguePanel& panel = panels[i];
        panel = CataloguePanel{};
        if (e.show != 1) continue;
        panel.name = Cp1250ToUtf8(e.title);
        panel.description = Cp1250ToUtf8(e.text);
        panel.Visible = true;
    }
    // Fewer entries than before may leave the list scrolled past its end.
    ScrollPos = ScrollPosition(ScrollPos, ScrollRange(), ViewHeight);
    app_.ui.refresh(WindowId::OurApps);
}

void OurAppsForm::MoreClick(int entry) noexcept try {
    if (entry < 1 || entry > kCatalogueEntryCount) return;
    // The link comes from a downloaded file: open web pages only, never a program or a file.
    // A browser that does not start leaves the window as it is; there is no message for it.
    std::string link = Cp1250ToUtf8(entries[entry - 1].link);
    if (IsWebAddress(link)) app_.shell.openAddress(link);
} catch (...) {
    app_.HandlerFailed();
}

int32_t OurAppsForm::FormResize(int32_t width) noexcept {
    Width = std::min(width, kOurAppsMaxWidth);
    return Width;
}

void OurAppsForm::Scroll(int32_t delta) {
    int32_t pos = ScrollPosition(ScrollPos + delta, ScrollRange(), ViewHeight);
    if (pos == ScrollPos) return;
    ScrollPos = pos;
    app_.ui.refresh(WindowId::OurApps);
}

void OurAppsForm::FormMouseWheelUp() noexcept try {
    Scroll(-kWheelStep);
} catch (...) {
    app_.HandlerFailed();
}

void OurAppsForm::FormMouseWheelDown() noexcept try {
    Scroll(kWheelStep);
} catch (...) {
    app_.HandlerFailed();
}

void OurAppsForm::ScrollTo(int32_t position) noexcept try {
    Scroll(position - ScrollPos);
} catch (...) {
    app_.HandlerFailed();
}

void OurAppsForm::SetViewHeight(int32_t height) noexcept try {
    ViewHeight = std::max(0, height);
    Scroll(0);  // a taller view may leave the position past the end
} catch (...) {
    app_.HandlerFailed();
}

void OurAppsForm::XiButton9Click() noexcept try {
    app_.ui.hide(WindowId::OurApps);
} catch (...) {
    app_.HandlerFailed();
}

int OurAppsForm::VisiblePanels() const {
    auto shown = [](const CataloguePanel& p) { return p.Visible; };
    return static_cast<int>(std::count_if(panels.begin(), panels.end(), shown));
}

int32_t OurAppsForm::PanelTop(int entry) const {
    int before = 0;
    for (int i = 0; i < entry - 1 && i < kCatalogueEntryCount; ++i)
        if (panels[i].Visible) ++before;
    return before * kCataloguePanelHeight;
}

}  // namespace zorvane
