#pragma once
#include <windows.h>

#include "core/app.h"
#include "handles.h"
#include "handles.h"
#include "window.h"

namespace zorvane::win {

// The lock-area dialog.
class MainDialog : public Window {
public:
    static constexpr wchar_t kClassName[] = L"Tfmain";

    MainDialog(App& app, HWND owner);
    ~MainDialog() override;

    // Shown by the tray or the supervision timer: becomes the active window.
    void Show();
    // Shows what the model holds.
    void Refresh();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void Layout();
    void Paint(HDC dc, const RECT& area) override;
    void Command(int id);
    void ShowApplicationIcon(const std::string& path);

    App& app_;
    int dpi_ = 96;
    FormActivation activation_;
    UniqueFont font_, boldFont_;
    UniqueBrush panelBrush_;
    UniqueBitmap padlock_;
    HWND rb_[4] = {}, rb4_ = nullptr, frontOnly_ = nullptr, inner_ = nullptr, label6_ = nullptr, label1_ = nullptr;
    UniqueWindow tooltip_;
    // Image100: the first icon of the chosen application's executable.
    std::string iconPath_;
    UniqueIcon icon_;
};

}  // namespace zorvane::win
