#pragma once
// The Programs window: the list of programs held by themselves when they come to the front, one
// row per rule, with what each holds and whether it is on. Every change is written at once by
// ProgramRules; a refused write leaves the list and the selection as they were.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/program_rules.h"

namespace zorvane {

class App;

inline constexpr const char* kProgramsTitle = "Zorvane - Programs";

// The drop-down "Hold" lists the holds in this order.
inline constexpr RuleHold kHoldChoices[] = {RuleHold::Window, RuleHold::Inner, RuleHold::Monitor};
inline constexpr int kHoldChoiceCount = 3;
// What the drop-down and the list call a hold.
const char* HoldCaption(RuleHold hold) noexcept;
int HoldChoice(RuleHold hold);

// The keys the list acts on itself; the rest (arrows, Home, End) move its selection natively.
inline constexpr uint16_t kListKeySpace = 0x20;
inline constexpr uint16_t kListKeyDelete = 0x2E;

// One row of the list as shown.
struct ProgramRow {
    std::string fileName;  // the executable's name without its folder
    std::string path;      // the full path, as the rule has it
    std::string holds;     // HoldCaption of its hold
    bool on = true;

    bool operator==(const ProgramRow&) const = default;
};

// The executable's file name: what follows the last "\" or "/".
std::string ProgramFileName(const std::string& path);

class ProgramsForm {
public:
    explicit ProgramsForm(App& app) : app_(app) {}

    // Told after every change that was written; the holds follow the list from then on.
    std::function<void()> onRulesChanged;

    // The selected row; nothing when none is (an empty list, or the user cleared it).
    std::optional<std::size_t> Selected;

    std::vector<ProgramRow> Rows() const;
    // "Remove" and "Hold" act on the selected rule: without one they are disabled.
    bool RuleSelected() const { return Selected.has_value(); }
    // The drop-down's choice for the selected rule; -1 without one.
    int HoldIndex() const;
    bool AnyFullScreen() const;

    // "Programs" in the tray menu: shows the window and makes it active, also when it is open.
    void Show();
    // The list's selection changed (arrows, a click); a row beyond the list clears it.
    void Select(std::optional<std::size_t> row) noexcept;
    // A key pressed in the list: Space turns the selected rule on or off, Delete removes it.
    bool ListKeyDown(int key) noexcept;
    // A click in a row's on/off cell.
    bool ToggleOn(int row) noexcept;  // a row as the list numbers it
    bool AddRunningClick() noexcept;  // "Add running program": the picker's window's program
    bool AddFileClick() noexcept;     // "Add file": an executable chosen in the open-file dialog
    bool RemoveClick() noexcept;
    // The drop-down "Hold" chose one of kHoldChoices for the selected rule.
    bool HoldChange(int choice) noexcept;
    bool AnyFullScreenClick(bool on) noexcept;
    void CloseClick() noexcept;  // "Close", Esc and the close box
    void CloseBox() noexcept { CloseClick(); }

private:
    // A rule for the program at `exe`; one already listed is selected instead.
    void Add(const std::string& exe);
    void Changed();

    App& app_;
};

}  // namespace zorvane
