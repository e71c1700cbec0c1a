/*
 * Fills and centres the About window on activation: the executable's version record becomes dotted
 * text for the label, and the window moves to the middle of the primary screen.
 */
#include "core/about_form.h"

#include "core/app.h"

namespace zorvane {

std::string VersionText(uint32_t versionMs, uint32_t versionLs) {
    // Each part has 16 bits: the int conversion, which the rest of the program uses too.
    auto part = [](uint32_t v) { return std::to_string(static_cast<int>(v & 0xFFFF)); };
    return part(versionMs >> 16) + "." + part(versionMs) + "." + part(versionLs >> 16) + "." + part(versionLs);
}

std::string AboutForm::GetVersionText(const std::string& path) {
    std::optional<FileVersion> version = app_.desktop.fileVersion(path);
    if (!version) return {};
    return VersionText(version->ms, version->ls);
}

void AboutForm::FormActivate() {
    Desktop& desk = app_.desktop;
    Left = desk.primaryWidth() / 2 - Width / 2;
    Top = desk.primaryHeight() / 2 - Height / 2;
    app_.ui.moveTo(WindowId::About, Point{Left, Top});
    versionLabel = GetVersionText(desk.executablePath());
    app_.ui.refresh(WindowId::About);
}

}  // namespace zorvane
