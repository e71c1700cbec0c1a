#pragma once
// Zorvane's command line, for launchers and scripts: start a program held, or drive the Zorvane
// already running. Started without arguments it is the plain resident program. Also the record
// one Zorvane sends another: fixed in layout and checked before anything acts on it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/program_rules.h"

namespace zorvane {

enum class CommandAction {
    None,         // no arguments: the resident program
    Help,         // --help or /?
    Launch,       // --launch [--hold …] -- program [arguments]
    Lock,         // --lock
    Unlock,       // --unlock
    Toggle,       // --toggle
    SelectArea,   // --select-area
    LockMonitor,  // --lock-monitor
    Exit,         // --exit
    Bad,          // anything else: `error` says what
};

struct CommandLine {
    CommandAction action = CommandAction::None;
    RuleHold hold = RuleHold::Inner;  // for Launch
    std::string program;              // for Launch: the program as the user named it, unquoted
    std::string arguments;            // for Launch: the rest of the line after it, verbatim
    std::string error;                // for Bad: the first line of the message
};

// One argument of a command line as the Windows C runtime splits it, with where its text lies.
struct CommandToken {
    std::string text;
    std::size_t begin = 0, end = 0;  // the raw characters in the line, quotes included
};
// Splits `line` (the whole command line, the program's own name first) by the runtime's rules:
// blanks separate outside quotes; 2n backslashes before a quote give n and the quote opens or
// closes; 2n+1 give n and a quote; "" inside quotes is a quote. The first token, the program's
// own name, takes quotes only as quotes.
std::vector<CommandToken> SplitCommandLine(std::string_view line);

// Reads the whole command line (as GetCommandLine gives it, in UTF-8).
CommandLine ParseCommandLine(std::string_view line);

// What --help shows, and what a bad line shows below its error.
extern const char* const kCommandUsage;
// Process exit codes.
inline constexpr int kExitDone = 0;
inline constexpr int kExitNoneRunning = 1;  // a command for a Zorvane that is not running; a launch that failed
inline constexpr int kExitBadCommand = 2;
// How a command line that leaves no program running ends: the usage shown, a wrong line, a verb
// the running Zorvane took (`done`) or none was there to take, a program that did not start.
int ExitCodeFor(CommandAction action, bool done);

// Where --launch looks for the program it names, in order, as a command prompt does: a name
// with a folder in it (".\x.exe", "C:\x.exe", "sub\x") only as given; a bare name in
// `currentFolder` when `searchCurrentFolder` (NeedCurrentDirectoryForExePath says whether),
// then in each folder of `path` (the PATH variable). Never in Zorvane's own folder. A name
// without an extension gets ".exe".
std::vector<std::string> ProgramCandidates(std::string_view name, std::string_view currentFolder,
                                           bool searchCurrentFolder, std::string_view path);

// What one Zorvane asks the running one to do.
enum class RemoteVerb : uint32_t {
    Hold = 1,  // hold `processId`'s windows by `hold` while one is in front, until it ends
    Lock,
    Unlock,
    Toggle,
    SelectArea,
    LockMonitor,
    Exit,
};
struct RemoteCommand {
    RemoteVerb verb = RemoteVerb::Toggle;
    RuleHold hold = RuleHold::Inner;  // Hold only
    uint32_t processId = 0;           // Hold only
    bool operator==(const RemoteCommand&) const = default;
};

// The record: magic "ZRVN", version 1 (16 bits), its own size (16 bits), verb, hold, process id;
// little-endian, 20 bytes. Nothing in it is a path or a command: a running Zorvane starts no
// program for another process.
inline constexpr std::size_t kRemoteRecordSize = 20;
std::array<uint8_t, kRemoteRecordSize> EncodeRemoteCommand(const RemoteCommand& command);
// Nothing for any record that is not exactly one this version writes: another size, magic or
// version, an unknown verb or hold, a Hold without a process, or hold or process set on
// another verb.
std::optional<RemoteCommand> DecodeRemoteCommand(const uint8_t* data, std::size_t size);
// The record a command line sends; nothing for Help, Bad, None (Launch sends Hold once the
// program runs, with its process id).
std::optional<RemoteCommand> RemoteCommandFor(const CommandLine& line, uint32_t processId = 0);

}  // namespace zorvane
