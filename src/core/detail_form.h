#pragma once
#include <string>
#include <vector>

namespace zorvane {

class App;

// The monitor details window: a read-only report of the display devices that grows by one
// full report each time the window becomes active.
class DetailForm {
public:
    explicit DetailForm(App& app) : app_(app) {}

    // The lines of the report box, oldest first; never cleared.
    std::vector<std::string> Memodisplay;

    void FormActivate();
    void xig1Click();                 // "Close"
    void CloseBox() { xig1Click(); }  // the title bar's close box

private:
    App& app_;
};

// 71 dots joined by single blanks.
std::string ReportSeparator();

}  // namespace zorvane
