#pragma once
// The opt-in list of programs held automatically when they come to the front, and its file
// Programs.ini in the settings folder. The file is kept in memory and written whole after
// every change; whatever in it is not a readable rule stays as it was.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/filesystem.h"
#include "core/ini_file.h"

namespace zorvane {

inline constexpr const char* kProgramRulesFile = "Programs.ini";

// What a rule holds the pointer in while its program is in front.
enum class RuleHold { Window, Inner, Monitor };

// "Window", "Inner" or "Monitor", as the file stores it.
std::string_view RuleHoldName(RuleHold hold);
// The hold a stored name gives, letter case ignored; nothing for any other text.
std::optional<RuleHold> ParseRuleHold(std::string_view text);

struct ProgramRule {
    std::string Exe;  // full path of the program's executable
    RuleHold Hold = RuleHold::Inner;
    bool On = true;

    bool operator==(const ProgramRule&) const = default;
};

class ProgramRules {
public:
    // Reads the file at `path` at once. A missing, unreadable or garbled file reads as an
    // empty list and stays untouched until the list changes.
    ProgramRules(FileSystem& fs, std::string path);
    // An empty list bound to no file until open() names one.
    explicit ProgramRules(FileSystem& fs) : fs_(fs) {}

    // Binds the list to the file at `path` and reads it.
    void open(std::string path);
    // Reads the file again, dropping what was read before.
    void load();

    // The readable rules, in file order.
    const std::vector<ProgramRule>& rules() const { return rules_; }
    bool anyFullScreen() const { return anyFullScreen_; }

    // Every change below is written at once. One that the system refuses throws
    // SettingsWriteError and leaves the list as it was; so does any change while a file that
    // is there could not be read (it is never replaced unseen).

    // Adds a rule for `exe`, holding Inner and on, after the last rule. False, and nothing
    // written, when the path is empty, already listed (letter case ignored), or would not
    // read back whole from the file.
    bool add(const std::string& exe);
    // Out-of-range indices change nothing.
    void remove(std::size_t index);
    void setHold(std::size_t index, RuleHold hold);
    void setOn(std::size_t index, bool on);
    void setAnyFullScreen(bool on);

    // The first rule that is on and names the same executable; nothing for an empty path.
    std::optional<ProgramRule> match(std::string_view exePath) const;

private:
    // Takes `doc` as the file: its options, its readable rules and where each lies.
    void adopt(IniDocument doc);
    // The file with `rules` (one per readable rule; nothing for one removed) and `added` after
    // the last, every line the list does not own as it was.
    std::string text(const std::vector<std::optional<ProgramRule>>& rules, const ProgramRule* added,
                     bool anyFullScreen) const;
    void commit(const std::vector<std::optional<ProgramRule>>& rules, const ProgramRule* added, bool anyFullScreen);
    std::vector<std::optional<ProgramRule>> current() const;
    // One rule's field set to `value` and written; nothing when it is so already.
    template <typename T>
    void setField(std::size_t index, T ProgramRule::*field, T value);
    IniFile file() const { return IniFile(fs_, path_); }

    FileSystem& fs_;
    std::string path_;
    bool unreadable_ = false;  // the file is there but could not be read
    IniDocument doc_;          // the file as read or last written
    int optionsSection_ = -1;  // the first [Options]; the others are kept as they are
    std::vector<std::size_t> ruleSections_;  // where each of rules_ lies in doc_
    std::vector<ProgramRule> rules_;
    bool anyFullScreen_ = false;
};

}  // namespace zorvane
