#pragma once
#include <windows.h>

#include <cstddef>

#include "core/app.h"
#include "handles.h"
#include "window.h"

namespace zorvane::win {

// The monitor details window: a header strip, the report box and a bottom bar with "Close".
class DetailWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"TfDetail";

    DetailWindow(App& app, HWND owner);

    // Shown and made active; the activation appends a report.
    void Show();
    // Appends the report lines the model gained since the last call.
    void Refresh();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    int px(int v) const { return Scale(dpi_, Dip{v}); }
    void Paint(HDC dc, const RECT& area) override;

    App& app_;
    int dpi_ = 96;
    FormActivation activation_;
    UniqueFont font_, boldFont_;
    UniqueBrush panelBrush_, silverBrush_;
    HWND memo_ = nullptr;
    std::size_t shownLines_ = 0;
};

}  // namespace zorvane::win
