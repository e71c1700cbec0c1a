#pragma once
#include <windows.h>

#include "core/app.h"
#include "handles.h"
#include "window.h"

namespace zorvane::win {

// The desktop-wide, click-through overlay that dims or marks the User defined area.
class OverlayWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"Tftrans";
    explicit OverlayWindow(App& app);
    // Places the window over its bounds and paints the model's last drawing.
    void Update();
    // Hides it without taking another program's pointer clip with it.
    void Hide();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Paint(HDC dc, const RECT& area) override;
    App& app_;
};

// The small "Unlock" button the supervision timer puts at the area's top-left corner.
class UnlockButtonWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"TfClose";
    UnlockButtonWindow(App& app, HWND owner);

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc, const RECT& area) override;

private:
    App& app_;
    UniqueBitmap padlock_;
    UniqueWindow tooltip_;
    
    bool hover_ = false, pressed_ = false;
};

}  // namespace zorvane::win
