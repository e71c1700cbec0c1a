#pragma once
// The opt-in list of programs held automatically when they come to the front, and its file
// Programs.ini in the settings folder. The file is kept in memory and written whole after
// every change, in the encoding it was read in; whatever in it is not a readable rule stays
// as it was, and so does whatever was written to it by hand since it was read.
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
    // Reads the file at `path` at once. A missing, unreadable, garbled or oversized file reads
    // as an empty list and stays untouched until the list changes.
    ProgramRules(FileSystem& fs, std::string path);
    // An empty list bound to no file until open() names one.
    explicit ProgramRules(FileSystem& fs) : fs_(fs) {}

    // Binds the list to the file at `path` and reads it.
    void open(std::string path);
    // Reads the file again, dropping what was read before.
    void load();
    // Reads the file again when its bytes changed since they were last read or written (an
    // edit by hand or by another program); true when they did.
    bool reloadIfChanged();

    // The readable rules, in file order.
    const std::vector<ProgramRule>& rules() const { return rules_; }
    bool anyFullScreen() const { return anyFullScreen_; }
    // Moves on each new reading of the list (a reload, a written change), so what shows the
    // list can tell that it has to show it again.
    unsigned generation() const { return generation_; }

    // Every change below first reads the file again if it changed since (reloadIfChanged), so
    // an edit made meanwhile is kept, and a rule named by its index in rules() as they were is
    // found again by its program; one the edit removed is not changed. Then the change is
    // written at once. One that the system refuses throws SettingsWriteError and leaves the
    // list as the file now has it; so does any change while a file that is there could not be
    // read (it is never replaced unseen).

    // Adds a rule for `exe`, holding Inner and on, after the last rule. False, and nothing
    // written, when the path is empty, already listed (letter case ignored), or would not
    // read back whole from the file.
    bool add(const std::string& exe);
    // Each returns where the rule is in rules() (for remove, where it was); nothing when the
    // index is out of range or the rule is gone. Only a change of a value is written.
    std::optional<std::size_t> remove(std::size_t index);
    std::optional<std::size_t> setHold(std::size_t index, RuleHold hold);
    std::optional<std::size_t> setOn(std::size_t index, bool on);
    void setAnyFullScreen(bool on);

    // The first rule that is on and names the same executable; nothing for an empty path.
    std::optional<ProgramRule> match(std::string_view exePath) const;

private:
    // Takes the file's bytes as read (nothing: missing or unreadable) as the list.
    void take(std::optional<std::string> bytes);
    // Takes `doc` as the file: its options, its readable rules and where each lies.
    void adopt(IniDocument doc);
    // The rule at `index` of rules() as they were, in the file as it is now.
    std::optional<std::size_t> locate(std::size_t index);
    // The file's text with `rules` (one per readable rule; nothing for one removed) and `added`
    // after the last, every line the list does not own as it was.
    std::string text(const std::vector<std::optional<ProgramRule>>& rules, const ProgramRule* added,
                     bool anyFullScreen) const;
    void commit(const std::vector<std::optional<ProgramRule>>& rules, const ProgramRule* added, bool anyFullScreen);
    std::vector<std::optional<ProgramRule>> current() const;
    // One rule's field set to `value` and written; nothing written when it is so already.
    template <typename T>
    std::optional<std::size_t> setField(std::size_t index, T ProgramRule::*field, T value);
    std::optional<std::string> readFile() { return fs_.readAtMost(path_, kMaxIniDocumentBytes); }

    FileSystem& fs_;
    std::string path_;
    std::optional<std::string> seen_;  // the bytes last read or written; nothing: no file read
    bool unreadable_ = false;          // the file is there but could not be read
    IniDocument doc_;                  // the file as read or last written
    int optionsSection_ = -1;          // the first [Options]; the others are kept as they are
    std::vector<std::size_t> ruleSections_;  // where each of rules_ lies in doc_
    std::vector<ProgramRule> rules_;
    bool anyFullScreen_ = false;
    unsigned generation_ = 0;
};

}  // namespace zorvane
