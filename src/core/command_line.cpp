/*
 * Turns the program's command line into a checked CommandLine, and a command for a running
 * instance into a fixed-size record and back. Text goes through SplitCommandLine into
 * ParseCommandLine; RemoteCommandFor then picks the command to send, EncodeRemoteCommand writes it
 * and DecodeRemoteCommand checks it at the receiving end. ProgramCandidates lists the paths where
 * a program to launch may be, and ExitCodeFor gives the process's result. Nothing here starts a
 * program, reads the disk or sends anything: wrong input comes back as a Bad line or an empty
 * result.
 */
#include "core/command_line.h"

#include <algorithm>

namespace zorvane {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One row ties an option's spelling to its parsed action and to the verb that is sent, so
// ParseCommandLine and RemoteCommandFor cannot disagree. --launch has no row, because its command
// also needs a hold and a process id.
struct Verb {
    const char* option;
    CommandAction action;
    RemoteVerb remote;
};
constexpr Verb kVerbs[] = {
    {"--lock", CommandAction::Lock, RemoteVerb::Lock},
    {"--unlock", CommandAction::Unlock, RemoteVerb::Unlock},
    {"--toggle", CommandAction::Toggle, RemoteVerb::Toggle},
    {"--select-area", CommandAction::SelectArea, RemoteVerb::SelectArea},
    {"--lock-monitor", CommandAction::LockMonitor, RemoteVerb::LockMonitor},
    {"--exit", CommandAction::Exit, RemoteVerb::Exit},
};

constexpr uint32_t kRemoteMagic = 0x4E56525A;  // "ZRVN" as little-endian bytes
constexpr uint16_t kRemoteVersion = 1;

// Lowest byte first whatever the machine's own order, so the record's layout doesn't depend on how
// a struct is stored.
void Put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
uint32_t Get32(const uint8_t* at) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}
uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// Starts from a fresh CommandLine, so nothing parsed before the error reaches the caller.
CommandLine Bad(std::string error) {
    CommandLine line;
    line.action = CommandAction::Bad;
    line.error = std::move(error);
    return line;
}

}  // namespace

const char* const kCommandUsage =
    "Usage:\n"
    "  Zorvane.exe --launch [--hold window|inner|monitor] -- program.exe [its arguments]\n"
    "  Zorvane.exe --lock | --unlock | --toggle | --select-area | --lock-monitor | --exit\n"
    "\n"
    "--launch holds the pointer in the program's window while it is in front, and ends with\n"
    "it, with its exit code. The others go to the running Zorvane.\n"
    "Exit codes: 0 done; 1 none running, or the program did not start; 2 a wrong line.";

// Each token keeps its unquoted text and also its begin and end offsets in the line;
// ParseCommandLine needs the end to hand on a program's arguments untouched.
std::vector<CommandToken> SplitCommandLine(std::string_view line) {
    std::vector<CommandToken> tokens;
    std::size_t i = 0, n = line.size();
    // The program's own name: quotes only open and close.
    while (i < n && IsBlank(line[i])) ++i;
    if (i < n) {
        CommandToken own;
        own.begin = i;
        bool quoted = false;
        // Backslashes are ordinary characters in this first token, so a path ending in one before
        // the closing quote still closes there.
        for (; i < n && (quoted || !IsBlank(line[i])); ++i) {
            if (line[i] == '"') quoted = !quoted;
            else own.text += line[i];
        }
        own.end = i;
        tokens.push_back(std::move(own));
    }
    for (;;) {
        while (i < n && IsBlank(line[i])) ++i;
        if (i >= n) break;
        CommandToken token;
        token.begin = i;
        bool quoted = false;
        while (i < n && (quoted || !IsBlank(line[i]))) {
            if (line[i] == '\\') {
                std::size_t run = 0;
                while (i + run < n && line[i + run] == '\\') ++run;
                // Backslashes are special only in a run that ends at a quote. Two and a quote give
                // one backslash, and the quote opens or closes; three and a quote give one
                // backslash and a literal quote.
                if (i + run < n && line[i + run] == '"') {
                    token.text.append(run / 2, '\\');
                    i += run;
                    if (run % 2 == 1) {  // an escaped quote
                        token.text += '"';
                        ++i;
                        continue;
                    }
                    // an even run: the quote below opens or closes
                } else {
                    // Before anything but a quote the run is kept whole, so C:\a\\b stays as
                    // written.
                    token.text.append(run, '\\');
                    i += run;
                    continue;
                }
            }
            if (line[i] == '"') {
                // A doubled quote inside quotes is one literal quote, and the quoted part goes on:
                // "a""b" reads as a"b.
                if (quoted && i + 1 < n && line[i + 1] == '"') {
                    token.text += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            token.text += line[i++];
        }
        // An unclosed quote runs to the end of the line. A bare "" still makes a token, with empty
        // text, which ParseCommandLine can then refuse.
        token.end = i;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

CommandLine ParseCommandLine(std::string_view text) {
    std::vector<CommandToken> tokens = SplitCommandLine(text);
    CommandLine line;
    bool help = false, holdGiven = false;
    std::size_t programAt = 0;  // the token after "--"; 0: no "--"
    // Token 0 is the program's own name, so options start at 1.
    for (std::size_t i = 1; i < tokens.size(); ++i) {
        const std::string& t = tokens[i].text;
        if (t == "--") {
            programAt = i + 1;
            break;
        }
        if (t == "--help" || t == "/?") {
            help = true;
            continue;
        }
        if (t == "--hold") {
            if (i + 1 >= tokens.size()) return Bad("--hold needs window, inner or monitor");
            // The next token is taken as the value whatever it looks like, even when it is another
            // option.
            std::optional<RuleHold> hold = ParseRuleHold(tokens[++i].text);
            if (!hold) return Bad("Unknown hold: " + tokens[i].text);  // the usage below lists them
            line.hold = *hold;
            holdGiven = true;
            continue;
        }
        CommandAction action = CommandAction::None;
        if (t == "--launch") action = CommandAction::Launch;
        for (const Verb& v : kVerbs)
            if (t == v.option) action = v.action;
        if (action == CommandAction::None) return Bad("Unknown option: " + t);
        // The same action given twice is refused as well.
        if (line.action != CommandAction::None) return Bad("One action at a time: " + t);
        line.action = action;
    }
    if (programAt != 0) {
        if (line.action != CommandAction::Launch) return Bad("A program to start needs --launch");
        // When "--" is the last token, programAt equals the number of tokens, so the range test
        // must come before the text is read.
        if (programAt >= tokens.size() || tokens[programAt].text.empty()) return Bad("No program after --");
        line.program = tokens[programAt].text;
        // The arguments are cut from the raw line, not rebuilt from tokens, so the started program
        // sees its own quoting: -- app.exe "a b"  c leaves "a b"  c with both quotes and both
        // blanks. The offset is valid because the tokens were split from this same text.
        std::string_view rest = text.substr(tokens[programAt].end);
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        line.arguments = std::string(rest);
    } else if (line.action == CommandAction::Launch) {
        return Bad("No program after --");
    }
    if (holdGiven && line.action != CommandAction::Launch) return Bad("--hold belongs to --launch");
    // Help is answered only after the checks above, so a wrong line is reported even with --help
    // in it. In a valid line help wins and the action is dropped.
    if (help) {
        CommandLine usage;
        usage.action = CommandAction::Help;
        return usage;
    }
    return line;
}

int ExitCodeFor(CommandAction action, bool done) {
    switch (action) {
        case CommandAction::None:
        case CommandAction::Help: return kExitDone;
        case CommandAction::Bad: return kExitBadCommand;
        case CommandAction::Launch: return kExitNoneRunning;  // only when the program did not start
        default: return done ? kExitDone : kExitNoneRunning;
    }
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string InFolder(std::string_view folder, std::string_view file) {
    std::string path(folder);
    if (!path.empty() && !IsSeparator(path.back())) path += '\\';
    return path += file;
}

}  // namespace

// Lists full paths in the order to try them, without checking that they exist: the current folder
// first if it is to be searched, then the folders of path from left to right.
std::vector<std::string> ProgramCandidates(std::string_view name, std::string_view currentFolder,
                                           bool searchCurrentFolder, std::string_view path) {
    if (name.empty()) return {};
    std::string file(name);
    const std::size_t base = file.find_last_of("\\/:");
    const std::size_t dot = file.rfind('.');
    // A dot before the last separator belongs to a folder: in "my.dir\tool" the dot is at 2 and
    // the separator at 6, so ".exe" is added. "tool.com" keeps its extension.
    if (dot == std::string::npos || (base != std::string::npos && dot < base)) file += ".exe";
    if (base != std::string::npos) return {file};  // a folder of its own: only there
    std::vector<std::string> candidates;
    if (searchCurrentFolder) candidates.push_back(InFolder(currentFolder, file));
    while (!path.empty()) {
        // The last folder has no ";" after it; min turns npos into the remaining length, and the
        // clamp on remove_prefix below keeps the cut inside the view.
        const std::size_t end = std::min(path.find(';'), path.size());
        std::string folder;
        for (char c : path.substr(0, end))
            if (c != '"') folder += c;  // "C:\My Tools" in quotes, as a command prompt reads it
        path.remove_prefix(std::min(end + 1, path.size()));
        while (!folder.empty() && IsBlank(folder.back())) folder.pop_back();
        while (!folder.empty() && IsBlank(folder.front())) folder.erase(0, 1);
        // An empty entry, as between two semicolons, is skipped; InFolder would make a bare file
        // name of it.
        if (!folder.empty()) candidates.push_back(InFolder(folder, file));
    }
    return candidates;
}

// Layout by offset: 0 magic, 4 version, 6 record size, 8 verb, 12 hold, 16 process id. The last
// two stay 0 for any verb but Hold, as DecodeRemoteCommand demands.
std::array<uint8_t, kRemoteRecordSize> EncodeRemoteCommand(const RemoteCommand& command) {
    std::array<uint8_t, kRemoteRecordSize> record{};
    bool hold = command.verb == RemoteVerb::Hold;
    Put32(&record[0], kRemoteMagic);
    Put16(&record[4], kRemoteVersion);
    Put16(&record[6], static_cast<uint16_t>(kRemoteRecordSize));
    Put32(&record[8], static_cast<uint32_t>(command.verb));
    Put32(&record[12], hold ? static_cast<uint32_t>(command.hold) : 0);
    Put32(&record[16], hold ? command.processId : 0);
    return record;
}

std::optional<RemoteCommand> DecodeRemoteCommand(const uint8_t* data, std::size_t size) {
    // The exact size is settled before any field is read, since the Get calls do no bounds check.
    if (!data || size != kRemoteRecordSize) return std::nullopt;
    if (Get32(data) != kRemoteMagic || Get16(data + 4) != kRemoteVersion || Get16(data + 6) != kRemoteRecordSize)
        return std::nullopt;
    uint32_t verb = Get32(data + 8), hold = Get32(data + 12), process = Get32(data + 16);
    // The number is checked before it becomes an enum. Hold and Exit serve as the lowest and
    // highest verbs, so a new verb numbered outside them would be refused here.
    if (verb < static_cast<uint32_t>(RemoteVerb::Hold) || verb > static_cast<uint32_t>(RemoteVerb::Exit))
        return std::nullopt;
    RemoteCommand command;
    command.verb = static_cast<RemoteVerb>(verb);
    if (command.verb == RemoteVerb::Hold) {
        if (hold > static_cast<uint32_t>(RuleHold::Monitor) || process == 0) return std::nullopt;
        command.hold = static_cast<RuleHold>(hold);
        command.processId = process;
    } else if (hold != 0 || process != 0) {
        // A verb that uses neither field must carry zeros in both.
        return std::nullopt;
    }
    return command;
}

// A launch becomes a Hold for the process that was started, and an id of 0 gives no command. None,
// Help and Bad have no row in kVerbs, so they give nothing to send.
std::optional<RemoteCommand> RemoteCommandFor(const CommandLine& line, uint32_t processId) {
    if (line.action == CommandAction::Launch) {
        if (processId == 0) return std::nullopt;
        return RemoteCommand{RemoteVerb::Hold, line.hold, processId};
    }
    for (const Verb& v : kVerbs)
        if (line.action == v.action) return RemoteCommand{v.remote};
    return std::nullopt;
}

}  // namespace zorvane
