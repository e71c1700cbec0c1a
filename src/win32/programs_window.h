#pragma once
#include <windows.h>

#include <vector>

#include "core/app.h"
#include "handles.h"
#include "window.h"

namespace zorvane::win {

// The Programs window: the system's list-view of the rules (icon, file name, path, hold,
// on/off), the drop-down "Hold", the check box "Any full-screen program" and the buttons, all
// in the dark look. The list-view brings keyboard use, scrolling and screen readers with it.
class ProgramsWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"ZorvanePrograms";

    ProgramsWindow(App& app, HWND owner);
    ~ProgramsWindow() override;

    // Shown and made active, as it was left.
    void Show();
    // Shows what the model holds: the rows, the selection, the hold, the check box.
    void Refresh();

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    int px(int v) const { return Scale(dpi_, Dip{v}); }
    void Paint(HDC dc, const RECT& area) override;
    // Places the controls and sizes the fonts, columns and icons for the window's DPI.
    void Layout();
    void FillRows(const std::vector<ProgramRow>& rows);
    void SelectRow(int row);
    LRESULT Notify(const NMHDR& n);
    void Command(int id, int code);
    void DrawButton(const DRAWITEMSTRUCT& d);

    App& app_;
    int dpi_ = 96;
    UniqueFont font_;
    UniqueBrush panelBrush_, listBrush_;
    HWND list_ = nullptr, holdLabel_ = nullptr, hold_ = nullptr, anyFullScreen_ = nullptr;
    HWND addRunning_ = nullptr, addFile_ = nullptr, remove_ = nullptr, close_ = nullptr;
    HWND lastFocus_ = nullptr;
    void* images_ = nullptr;  // the list's small icons (an image list, owned by the list)
    std::vector<ProgramRow> shownRows_;
    bool refreshing_ = false;
    bool selectionPosted_ = false;
};

}  // namespace zorvane::win
