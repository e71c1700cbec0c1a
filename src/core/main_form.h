#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/geometry.h"
#include "core/platform.h"

namespace zorvane {

class App;

// The lock-area dialog.
class MainForm {
public:
    explicit MainForm(App& app) : app_(app) {}

    // The mode boxes RB0..RB3 and the unlock-button box.
    std::array<bool, 4> RB{};
    bool rb4 = true;
    // "Only while it is in front": the Windows application lock holds only while the chosen
    // program is in front, and waits for the program when its window closes.
    bool FrontOnly = false;
    // "Without title bar and borders": the Windows application lock holds the window's client
    // area instead of its frame.
    bool Inner = false;
    bool rb1Visible = true, rb2Visible = true;
    // Both options act only in the Windows application mode: the dialog shows them only while
    // that box is ticked. Hidden, they keep their values.
    bool WindowOptionsVisible() const { return RB[3]; }
    std::string Label1;  // executable path of the chosen application (also its tooltip)
    // The executable whose first icon the picture shows, at 32 x 32; the view extracts it.
    std::string Image100;
    std::string Label6 = "Selection: 0,0";
    // StartupArea as the 16-bit spinners hold it: Left, Right, Top, Bottom.
    struct {
        int16_t left = 100, right = 100, top = 100, bottom = 100;
    } StartupArea;
    GrabRectangle ShownSelection;
    int32_t AutoLockOnStart = 0;
    Timer Timer1{250};

    // 3, 2, 1 or 0 for the first ticked of RB3, RB2, RB1, RB0; nothing when none is.
    std::optional<int> CurrentMode() const;

    void FormCreate();
    void FormActivate() noexcept;
    void RBClick(int box) noexcept;  // RB0Click .. RB3Click
    void XiButton4Click() noexcept;
    void XiButton2Click();
    void CloseBox() noexcept { Close(); }  // the title bar's close box
    void Close() noexcept;                 // FormCloseQuery, FormClose, hide
    void XiButton6Click() noexcept;        // "Set area"
    void XiButton5Click() noexcept { xselectClick(); }  // "Select application"
    void xselectClick() noexcept;
    void PrikaziKoordinate();
    void Timer1Timer() noexcept;
    void SaveSettings();
    // [App] FrontOnly and Exe, and Inner, as they are in force: at every close of the dialog.
    void StoreFrontOnly();

private:
    App& app_;
};

}  // namespace zorvane
