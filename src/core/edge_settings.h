#pragma once
// The monitor edges the user set, and their file Edges.ini in the settings folder:
//
//   [Options]
//   Push=120
//   [Edge1]
//   From=0,0,1280,1024
//   To=1280,0,2304,768
//   Is=Sticky
//   [Off1]
//   Monitor=1280,0,2304,768
//
// Monitors are named by their rectangles. The file is kept in memory and written whole after
// every change; a section it cannot read, and every key it does not know, stay as they were.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/filesystem.h"
#include "core/ini_file.h"
#include "core/monitor_edges.h"

namespace zorvane {

inline constexpr const char* kEdgesFile = "Edges.ini";

// "Free", "Sticky" or "Blocked", as the file stores it.
std::string_view EdgeRuleName(EdgeRule rule);
// The rule a stored name gives, letter case ignored; nothing for any other text.
std::optional<EdgeRule> ParseEdgeRule(std::string_view text);
// "left,top,right,bottom".
std::string RectText(const Rect& r);
// Four integers split by commas, blanks around each allowed, of a rectangle with an area;
// nothing for anything else.
std::optional<Rect> ParseRectText(std::string_view text);

class EdgeSettings {
public:
    // Reads the file at `path` at once. A missing, unreadable or garbled file reads as every
    // edge free and stays untouched until something changes.
    EdgeSettings(FileSystem& fs, std::string path);
    // Every edge free, bound to no file until open() names one.
    explicit EdgeSettings(FileSystem& fs) : fs_(fs) {}

    void open(std::string path);
    // Reads the file again, dropping what was read before.
    void load();

    // What the monitor edges act on; the same object for as long as this lives.
    const EdgeChoices& choices() const { return choices_; }
    // What the user set for the direction: Free when it is not listed.
    EdgeRule ruleOf(const Rect& from, const Rect& to) const;
    bool keptOff(const Rect& monitor) const;

    // Every change below is written at once; one that changes nothing writes nothing. One that
    // the system refuses throws SettingsWriteError and leaves everything as it was; so does any
    // change while a file that is there could not be read (it is never replaced unseen).

    // False, and nothing written, for a rectangle without an area or a monitor into itself.
    // Setting a direction Free removes it from the file.
    bool setRule(const Rect& from, const Rect& to, EdgeRule rule);
    bool setKeptOff(const Rect& monitor, bool off);
    // Clamped to kMinPush..kMaxPush.
    void setPush(int32_t pixels);

private:
    enum class Role { Kept, Options, Edge, Off };  // each section's part in the file
    void adopt(IniDocument doc);
    // Drops the sections at `at` (in ascending order) from both lists.
    static void Remove(IniDocument& doc, std::vector<Role>& roles, const std::vector<std::size_t>& at);
    // Puts a new section of `role` after the last one of that role, or at the end.
    static void InsertAfterLast(IniDocument& doc, std::vector<Role>& roles, Role role, IniSection section);
    // Numbers the sections that are ours from 1, writes `doc` as the file and reads it back.
    void commit(IniDocument doc, std::vector<Role> roles);
    // Where the sections that list `monitor` as kept off, or the direction, lie.
    std::vector<std::size_t> offSections(const Rect& monitor) const;
    std::vector<std::size_t> edgeSections(const Rect& from, const Rect& to) const;

    FileSystem& fs_;
    std::string path_;
    bool unreadable_ = false;  // the file is there but could not be read
    IniDocument doc_;          // the file as read or last written
    std::vector<Role> roles_;  // one per section of doc_
    EdgeChoices choices_;
};

}  // namespace zorvane
