#include "core/programs_form.h"

#include "core/app.h"

namespace zorvane {

const char* HoldCaption(RuleHold hold) noexcept {
    switch (hold) {
        case RuleHold::Window: return "Window";
        case RuleHold::Monitor: return "Its monitor";
        case RuleHold::Inner: break;
    }
    return "Window without title bar and borders";
}

int HoldChoice(RuleHold hold) {
    for (int i = 0; i < kHoldChoiceCount; ++i)
        if (kHoldChoices[i] == hold) return i;
    return -1;
}

std::string ProgramFileName(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<ProgramRow> ProgramsForm::Rows() const {
    std::vector<ProgramRow> rows;
    for (const ProgramRule& rule : app_.rules.rules())
        rows.push_back(ProgramRow{ProgramFileName(rule.Exe), rule.Exe, HoldCaption(rule.Hold), rule.On});
    return rows;
}

int ProgramsForm::HoldIndex() const {
    const auto& rules = app_.rules.rules();
    if (!Selected || *Selected >= rules.size()) return -1;
    return HoldChoice(rules[*Selected].Hold);
}

bool ProgramsForm::AnyFullScreen() const { return app_.rules.anyFullScreen(); }

void ProgramsForm::Show() {
    // What was written to the file by hand since shows, and holds, from now on.
    const bool edited = app_.rules.reloadIfChanged();
    // A list just opened has its first rule ready for the keyboard; one open already is only
    // brought forward and made active, as it was left.
    if (!app_.ui.isVisible(WindowId::Programs) && !Selected && !app_.rules.rules().empty()) Selected = 0;
    app_.ui.show(WindowId::Programs);
    if (edited) Changed();
}

void ProgramsForm::Select(std::optional<std::size_t> row) noexcept try {
    if (row && *row >= app_.rules.rules().size()) row.reset();
    if (row == Selected) return;
    Selected = row;
    app_.ui.refresh(WindowId::Programs);
} catch (...) {
    app_.HandlerFailed();
}

bool ProgramsForm::ListKeyDown(int key) noexcept try {
    if (!Selected) return true;
    if (key == kListKeySpace) return ToggleOn(static_cast<int>(*Selected));
    if (key == kListKeyDelete) return RemoveClick();
    return true;
} catch (...) {
    return app_.HandlerFailed();
}

bool ProgramsForm::ToggleOn(int at) noexcept try {
    const auto& rules = app_.rules.rules();
    if (at < 0 || static_cast<std::size_t>(at) >= rules.size()) return true;
    const auto row = static_cast<std::size_t>(at);
    // The file may have been edited since the list was shown: the rule is where it is now.
    Selected = app_.rules.setOn(row, !rules[row].On);
    Changed();
    return true;
} catch (...) {
    return app_.HandlerFailed();
}

bool ProgramsForm::AddRunningClick() noexcept try {
    PickerForm& picker = app_.picker;
    // A list of its own, built at this showing: programs may have started since the picker's
    // last list, and a pick made for the lock-area dialog is not this one.
    picker.ListBuildPending = true;
    app_.ui.showModal(WindowId::SelectWindow);
    if (!picker.WindowPicked || picker.PickedWindow == 0) return true;
    WindowHandle picked = picker.PickedWindow;
    // Taken here: the lock-area dialog's next showing of the same list must not find it.
    picker.WindowPicked = false;
    Add(ProgramPath(app_.windows, picked));
    return true;
} catch (...) {
    return app_.HandlerFailed();
}

bool ProgramsForm::AddFileClick() noexcept try {
    if (std::optional<std::string> file = app_.ui.chooseProgramFile()) Add(*file);
    return true;
} catch (...) {
    return app_.HandlerFailed();
}

void ProgramsForm::Add(const std::string& exe) {
    const unsigned shown = app_.rules.generation();
    if (app_.rules.add(exe)) {
        Selected = app_.rules.rules().size() - 1;
        Changed();
        return;
    }
    const auto& rules = app_.rules.rules();
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (SameExecutable(rules[i].Exe, exe)) {
            // Listed already (maybe by a hand edit just read): the user is shown its row
            // rather than a second one.
            Select(i);
            if (app_.rules.generation() != shown) Changed();
            return;
        }
    }
    // A window whose process refuses to name its file, or a path the file could not hold.
    app_.ui.errorBox("This program cannot be added");
}

bool ProgramsForm::RemoveClick() noexcept try {
    if (!Selected) return true;
    // Where the rule was in the file as it is now (maybe edited since the list was shown).
    std::size_t row = app_.rules.remove(*Selected).value_or(*Selected);
    // The row that takes its place is selected, or the new last one.
    std::size_t left = app_.rules.rules().size();
    if (left == 0) Selected.reset();
    else Selected = row < left ? row : left - 1;
    Changed();
    return true;
} catch (...) {
    return app_.HandlerFailed();
}

bool ProgramsForm::HoldChange(int choice) noexcept try {
    if (!Selected || choice < 0 || choice >= kHoldChoiceCount) return true;
    if (HoldIndex() == choice) return true;
    Selected = app_.rules.setHold(*Selected, kHoldChoices[choice]);
    Changed();
    return true;
} catch (...) {
    return app_.HandlerFailed();
}

bool ProgramsForm::AnyFullScreenClick(bool on) noexcept try {
    if (on == app_.rules.anyFullScreen()) return true;
    app_.rules.setAnyFullScreen(on);
    Changed();
    return true;
} catch (...) {
    return app_.HandlerFailed();
}

void ProgramsForm::CloseClick() noexcept try {
    app_.ui.hide(WindowId::Programs);
} catch (...) {
    app_.HandlerFailed();
}

void ProgramsForm::Changed() {
    // A hand edit read on the way may have shortened the list.
    if (Selected && *Selected >= app_.rules.rules().size()) Selected.reset();
    app_.ui.refresh(WindowId::Programs);
    if (onRulesChanged) onRulesChanged();
}

}  // namespace zorvane
