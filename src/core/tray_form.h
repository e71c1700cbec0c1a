#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform.h"

namespace zorvane {

class App;

// The hidden tray form: tray icon, menu, supervision timer.
class TrayForm {
public:
    explicit TrayForm(App& app) : app_(app) {}

    // Menu item ticks.
    bool LockKurzor = false;   // the lock flag
    bool SelectArea = false;   // "Mark Selected area"
    bool xBlur = false;        // "Blur Unselected area"
    bool AutoRun = false;      // "Auto Lock cursor on Start application"
    bool loadAtStartUp = false;
    bool OurApps1Visible = false;
    std::string tooltip;
    bool iconEnabled = true;
    int32_t displayOptions = 0;
    bool exitRequested = false;  // "Exit" went through: end the message loop
    Timer Timer1{125};

    void FormCreate();
    void StartLoadSettings();
    void DisplayClick();
    int ShowUnlockHint(const std::string& caption, const std::vector<std::string>& captions, int buttonResult);
    // "Exit": writes the exit keys; false when the close must not go on.
    bool FormCloseQuery();
    void Close1Click();

    void ctiClick();
    void popupAPopup();
    void Hintaj();
    void SelectAreaClick();  // after the menu toggled the tick
    void xBlurClick();       // after the menu toggled the tick
    void AutoRunClick();
    void loadAtStartUpClick();
    void VisittheZorvanewebsite1Click();
    void OurApps1Click();

    void LockKurzorClick();
    void Setcursorarea1Click();
    void SelectareaLock1Click();
    void Timer1Timer();
    void RisiKvadrat();

    void setTooltip(const std::string& text);

private:
    void LoseTarget();
    App& app_;
};

}  // namespace zorvane
