#include "core/channel_peer.h"

#include <gtest/gtest.h>

namespace zorvane {
namespace {

// Wine runs every process as one user at one level, so only this table shows who is refused.
TEST(ChannelPeer, OnlyThisUserInThisSessionAtOurLevelOrAbove) {
    const ChannelPeer ours{1, "S-1-5-21-7-8-9-1001", 0x2000};
    struct Case {
        const char* what;
        ChannelPeer theirs;
        bool talks;
    };
    const Case cases[] = {
        {"the same", ours, true},
        {"higher (elevated)", {1, "S-1-5-21-7-8-9-1001", 0x3000}, true},
        {"lower (a sandboxed process of ours)", {1, "S-1-5-21-7-8-9-1001", 0x1000}, false},
        {"untrusted", {1, "S-1-5-21-7-8-9-1001", 0}, false},
        {"another user", {1, "S-1-5-21-7-8-9-1002", 0x2000}, false},
        {"another session", {2, "S-1-5-21-7-8-9-1001", 0x2000}, false},
        {"level unread", {1, "S-1-5-21-7-8-9-1001", std::nullopt}, false},
        {"user unread", {1, "", 0x2000}, false},
        {"session unread", {std::nullopt, "S-1-5-21-7-8-9-1001", 0x2000}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(MayTalk(ours, c.theirs), c.talks) << c.what;
    // Nothing we cannot read about ourselves lets anyone in, not even our own twin.
    EXPECT_FALSE(MayTalk({1, "", 0x2000}, {1, "", 0x2000}));
    EXPECT_FALSE(MayTalk({1, "S-1-5-21-7-8-9-1001", std::nullopt}, {1, "S-1-5-21-7-8-9-1001", std::nullopt}));
}

}  // namespace
}  // namespace zorvane
