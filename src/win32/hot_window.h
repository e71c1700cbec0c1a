#pragma once
#include <windows.h>

#include "core/app.h"
#include "handles.h"
#include "window.h"

namespace zorvane::win {

// The Shortcuts window: a hotkey entry control per slot, "Print Shortcuts", "Cancel" and "OK".
class HotWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"TFHOT";

    HotWindow(App& app, HWND owner);

    // Shows the window and runs it until it closes; returns its modal result.
    int Run();
    // Shows the entries the model holds.
    void Refresh();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Layout();
    void Paint(HDC dc, const RECT& area) override;
    void Command(int id);
    void Activated();

    App& app_;
    int dpi_ = 96;
    bool activationPending_ = false;
    UniqueFont font_, boldFont_;
    UniqueBrush panelBrush_;
    HWND entries_[kHotkeySlotCount] = {};  // HotKey1..HotKey7, by slot
    HWND lastFocus_ = nullptr;
};

}  // namespace zorvane::win
