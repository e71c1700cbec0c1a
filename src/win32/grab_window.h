#pragma once
#include <windows.h>

#include "core/app.h"
#include "handles.h"
#include "window.h"

namespace zorvane::win {

// The borderless window that shows the frozen desktop at (0, 0) and follows the drag.
class GrabWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"TfGrab";

    GrabWindow(App& app, HWND owner);

    // Captures the desktop, runs the grab modally, releases the capture; the modal result.
    int Run();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Paint(HDC dc, const RECT& area) override;
    void ShowReadOut();

    App& app_;
    HDC picture_ = nullptr;  // the capture, while a grab runs
    SIZE pictureSize_{};
    UniqueFont stripFont_;
    UniqueBrush stripBrush_, readOutBrush_;
    HWND panel1_ = nullptr, label2_ = nullptr;
};

}  // namespace zorvane::win
