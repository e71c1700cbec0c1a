#pragma once
#include <windows.h>

#include <vector>

#include "core/app.h"
#include "handles.h"
#include "window.h"

namespace zorvane::win {

// "Zorvane - Monitor edges": the monitors drawn to scale with each direction's rule along its
// edge (a click near an edge cycles the way out of the monitor clicked in), the system's
// list-view of the directions (Space or a double-click cycles Free, Sticky, Blocked), a check box
// "Keep the pointer off" per monitor and "Push to cross" in a spin box, in the dark look.
class EdgesWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"ZorvaneEdges";

    EdgesWindow(App& app, HWND owner);

    void Show();
    // Shows what the model holds: the drawing, the rows, the check boxes, the push.
    void Refresh();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    int px(int v) const { return Scale(dpi_, Dip{v}); }
    void Paint(HDC dc, const RECT& area) override;
    void Layout();
    // One "Keep the pointer off" check box per monitor attached now.
    void MakeChecks();
    // The drawing's scale: desktop pixels to client pixels of the map.
    struct Map {
        RECT area{};
        Rect desktop;
        double scale = 1;
        POINT toClient(Point p) const;
        Point toDesktop(POINT p) const;
    };
    Map MapNow() const;
    void Clicked(POINT at);
    void Command(int id, int code);

    App& app_;
    int dpi_ = 96;
    UniqueFont font_;
    UniqueBrush panelBrush_, listBrush_;
    HWND list_ = nullptr, pushLabel_ = nullptr, push_ = nullptr, spin_ = nullptr;
    std::vector<HWND> offChecks_;
    HWND lastFocus_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace zorvane::win
