#pragma once
#include <windows.h>

#include "core/app.h"
#include "handles.h"
#include "window.h"

namespace zorvane::win {

// The About box: product name, version, the application's icon and "Close" on a dark panel.
class AboutWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"Tfabout";

    AboutWindow(App& app, HWND owner);

    // Shows the box and waits in a modal loop of its own until it is closed; the modal result.
    int Run();
    // Shows the model's version text.
    void Refresh();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    int px(int v) const { return Scale(dpi_, Dip{v}); }
    void Paint(HDC dc, const RECT& area) override;

    App& app_;
    int dpi_ = 96;
    UniqueFont nameFont_, versionFont_, buttonFont_;
    UniqueBrush panelBrush_;
    UniqueIcon picture_;
    HWND version_ = nullptr;
};

}  // namespace zorvane::win
