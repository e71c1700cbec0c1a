#include "core/about_form.h"

#include "core/app.h"

namespace zorvane {

std::string VersionText(uint32_t versionMs, uint32_t versionLs) {
    return std::to_string(versionMs >> 16) + "." + std::to_string(versionMs & 0xFFFF) + "." +
           std::to_string(versionLs >> 16) + "." + std::to_string(versionLs & 0xFFFF);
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
