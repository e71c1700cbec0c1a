#pragma once
#include <cstdint>
#include <string>

#include "core/ui.h"

namespace zorvane {

class App;

// "8.6.0.1" from the two 32-bit halves of a fixed file version: each 16-bit part in decimal.
std::string VersionText(uint32_t versionMs, uint32_t versionLs);

// The About window: product name, the running executable's version and a picture.
class AboutForm {
public:
    explicit AboutForm(App& app) : app_(app) {}

    // The window's outer size, as the view made it, and where activation put it.
    int32_t Width = 0, Height = 0;
    int32_t Left = 0, Top = 0;
    std::string versionLabel;
    int modalResult = kModalNone;

    void FormActivate();
    // The file version of the executable at `path`; empty when it has no version record.
    std::string GetVersionText(const std::string& path);
    void xig1Click() { modalResult = kModalOk; }      // "Close"
    void CloseBox() { modalResult = kModalCancel; }  // the title bar's close box

private:
    App& app_;
};

}  // namespace zorvane
