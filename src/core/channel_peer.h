#pragma once
// Who may be at the other end of the command-line channel, or own a window it talks to: a
// process of this user, in this session, at an integrity level no lower than ours. A process of
// a lower level could otherwise drive a Zorvane it may not otherwise touch, or stand in for one.
#include <cstdint>
#include <optional>
#include <string>

namespace zorvane {

struct ChannelPeer {
    std::optional<uint32_t> session;    // none: the system would not tell
    std::string user;                   // the user's SID as text; empty: unread
    std::optional<uint32_t> integrity;  // the last part of the label: low 0x1000, medium 0x2000, high 0x3000
};

inline bool MayTalk(const ChannelPeer& ours, const ChannelPeer& theirs) {
    return ours.session && theirs.session && *ours.session == *theirs.session && !ours.user.empty() &&
           ours.user == theirs.user && ours.integrity && theirs.integrity && *theirs.integrity >= *ours.integrity;
}

}  // namespace zorvane
