// The record one Zorvane sends another: taken only when it is exactly one that this version
// writes, whatever bytes another process puts in its place.
#include <cstring>

#include "core/command_line.h"
#include "reference.h"

using namespace zorvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::optional<RemoteCommand> command = DecodeRemoteCommand(data, size);
    if (command) {
        // Taken, then written back byte for byte: nothing in it was passed over unread.
        auto again = EncodeRemoteCommand(*command);
        FUZZ_CHECK(size == again.size() && std::memcmp(again.data(), data, size) == 0);
        FUZZ_CHECK(command->verb != RemoteVerb::Hold || command->processId != 0);
    }
    // Any command built from the bytes travels and comes back the same when it is one to send.
    if (size >= 9) {
        RemoteCommand built;
        built.verb = static_cast<RemoteVerb>(1 + data[0] % 7);
        built.hold = static_cast<RuleHold>(data[1] % 3);
        std::memcpy(&built.processId, data + 2, sizeof built.processId);
        if (built.verb != RemoteVerb::Hold) built = RemoteCommand{built.verb};
        auto record = EncodeRemoteCommand(built);
        std::optional<RemoteCommand> back = DecodeRemoteCommand(record.data(), record.size());
        FUZZ_CHECK(back.has_value() == (built.verb != RemoteVerb::Hold || built.processId != 0));
        if (back) FUZZ_CHECK(*back == built);
    }
    return 0;
}
