/*
 * Asks the desktop for one display device after another, turns what it gives into text lines at
 * the end of Memodisplay and then has the window redrawn.
 */
#include "core/detail_form.h"

#include "core/app.h"

namespace zorvane {
namespace {

// The system's fixed-size text fields end at their first NUL.
std::string UpToNul(const std::string& field) { return field.substr(0, field.find('\0')); }

}  // namespace

std::string ReportSeparator() {
    std::string line = ".";
    // Starts at 1 because the first dot is already there: 70 more make 71.
    for (int i = 1; i < 71; ++i) line += " .";
    return line;
}

void DetailForm::FormActivate() {
    Desktop& desk = app_.desktop;
    const int monitors = static_cast<int>(desk.monitors().size());
    // One pass more than there are monitors, so an output beyond them shows too.
    for (int i = 0; i <= monitors; ++i) {
        // The blank goes in before the lookup, so a pass that finds no device still adds a line:
        // two monitors mean three passes and three blanks.
        Memodisplay.push_back(" ");
        std::optional<DisplayDevice> device = desk.displayDevice(i);
        if (!device) continue;
        Memodisplay.push_back("Monitor " + std::to_string(i + 1));
        if (!(device->stateFlags & kDisplayAttachedToDesktop)) Memodisplay.push_back("Monitor isn't active");
        // Cut at its NUL before displayMode gets it, so the lookup and the report use the same
        // name.
        std::string name = UpToNul(device->name);
        Memodisplay.push_back(name);
        Memodisplay.push_back(UpToNul(device->description));
        if (std::optional<DisplayMode> mode = desk.displayMode(name)) {
            Memodisplay.push_back("Resolution " + std::to_string(mode->width) + " x " + std::to_string(mode->height));
            Memodisplay.push_back("Bits per pixels " + std::to_string(mode->bitsPerPixel));
        }
        Memodisplay.push_back(ReportSeparator());
    }
    app_.ui.refresh(WindowId::Detail);
}

void DetailForm::xig1Click() { app_.ui.hide(WindowId::Detail); }

}  // namespace zorvane
