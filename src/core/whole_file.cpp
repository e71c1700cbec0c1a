/*
 * Reads a file in pieces of up to 4096 bytes, and replaces one by writing a temporary copy beside
 * it and moving that over the target. Both work only through the calls handed in.
 */
#include "core/whole_file.h"

namespace zorvane {

std::optional<std::string> ReadWhole(const ReadPiece& readPiece, std::size_t limit) {
    std::string content;
    char buffer[4096];
    for (;;) {
        std::optional<std::size_t> got = readPiece(buffer, sizeof buffer);
        if (!got) return std::nullopt;
        if (*got == 0) return content;
        // The content never exceeds the limit, so this subtraction cannot wrap: with a limit of 10
        // and 8 bytes held, a piece of 3 ends the read.
        if (*got > limit - content.size()) return std::nullopt;
        content.append(buffer, *got);
    }
}

ReplaceResult ReplaceWhole(ReplaceSteps& steps, const std::string& path, const std::string& content) {
    const std::string target = steps.finalPath(path);
    std::string temporary;
    // Starting as NameTaken lets the first pass run.
    StepResult created{StepResult::NameTaken, 0};
    for (int n = 1; n <= kTemporaryNames && created.kind == StepResult::NameTaken; ++n) {
        temporary = target + "." + std::to_string(n) + ".tmp";
        created = steps.createWith(temporary, content);
    }
    if (created.kind != StepResult::Done) return ReplaceResult{false, created.error};

    StepResult moved = steps.moveOver(temporary, target);
    for (int retry = 0; moved.kind == StepResult::Busy && retry < kBusyRetries; ++retry) {
        steps.pause(kBusyPauseMs);
        moved = steps.moveOver(temporary, target);
    }
    if (moved.kind == StepResult::Done) return ReplaceResult{true, 0};
    steps.remove(temporary);
    return ReplaceResult{false, moved.error};
}

}  // namespace zorvane
