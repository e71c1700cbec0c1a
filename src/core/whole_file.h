#pragma once
// Reading a whole file and replacing one whole, built from the single system calls they take.
// The system side only makes the calls and says how each went; what counts as read, which
// name the new copy takes, what is tried again and which failure is reported is decided here.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zorvane {

// How one system call went, with that very call's error number (0 when it did its work).
struct StepResult {
    enum Kind {
        Done,
        NameTaken,  // a file or folder of that name is there already
        Busy,       // another program holds the file for a moment
        Failed,
    };
    Kind kind = Done;
    uint32_t error = 0;
};

// The next piece of an open file into `buffer`: its length, 0 at the end, nothing when the
// system failed to read it.
using ReadPiece = std::function<std::optional<std::size_t>(char* buffer, std::size_t size)>;

// The file's bytes, read piece by piece to the end; nothing when any read fails on the way,
// so a file read in part is never taken for the whole of it, and nothing once the file has
// given more than `limit` bytes (the rest is never read).
std::optional<std::string> ReadWhole(const ReadPiece& readPiece, std::size_t limit = SIZE_MAX);

// The system calls a replace is made of.
class ReplaceSteps {
public:
    virtual ~ReplaceSteps() = default;
    // The file a write to `path` has to change: where a symbolic link at `path` finally leads,
    // or `path` itself (also when nothing is there yet).
    virtual std::string finalPath(const std::string& path) = 0;
    // Creates `name` only if nothing of that name is there (NameTaken otherwise) and writes
    // `content` into it, down to the disk. A failure leaves no file of that name behind.
    virtual StepResult createWith(const std::string& name, const std::string& content) = 0;
    // Puts `from` in the place of `to` in one step, replacing it.
    virtual StepResult moveOver(const std::string& from, const std::string& to) = 0;
    virtual void remove(const std::string& name) = 0;
    virtual void pause(int milliseconds) = 0;
};

// Names a new copy may take, tried in turn.
inline constexpr int kTemporaryNames = 100;
// A file held by another program (a virus scanner, an indexer) is tried again this often,
// this long apart: about a second in all.
inline constexpr int kBusyRetries = 20;
inline constexpr int kBusyPauseMs = 50;

struct ReplaceResult {
    bool replaced = false;
    uint32_t error = 0;  // of the call that failed
};

// Writes `content` to a new file beside the file `path` leads to and moves it over that file,
// so the file is either the old one or the new one, never a torn one, and a symbolic link at
// `path` stays a link to the changed file. The new copy takes the first free name
// "<file>.<n>.tmp": a leftover of that name, file or folder, only moves it to the next.
ReplaceResult ReplaceWhole(ReplaceSteps& steps, const std::string& path, const std::string& content);

}  // namespace zorvane
