// Replacing a file whole and reading one whole, over system calls that fail as Windows
// machines make them fail: names left over from earlier runs, a scanner holding the file, a
// disk that fills, a read that breaks off.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

constexpr uint32_t kAccessDenied = 5;
constexpr uint32_t kSharingViolation = 32;
constexpr uint32_t kDiskFull = 112;
const std::string kCfg = "C:\\Users\\u\\AppData\\Local\\Zorvane\\Zorvane.cfg";

TEST(ReplaceWhole, NewCopyTakesTheFirstFreeNameBesideTheFile) {
    ScriptedReplaceSteps steps;
    steps.taken = {kCfg + ".1.tmp", kCfg + ".2.tmp"};
    ReplaceResult r = ReplaceWhole(steps, kCfg, "[Xy]\r\n");
    EXPECT_TRUE(r.replaced);
    EXPECT_EQ(steps.log, (std::vector<std::string>{"create " + kCfg + ".1.tmp", "create " + kCfg + ".2.tmp",
                                                   "create " + kCfg + ".3.tmp", "move " + kCfg + ".3.tmp > " + kCfg}));
    EXPECT_EQ(steps.files, (std::map<std::string, std::string>{{kCfg, "[Xy]\r\n"}}));
}

TEST(ReplaceWhole, EveryNameTakenIsRefusedWithoutTouchingTheFile) {
    ScriptedReplaceSteps steps;
    for (int n = 1; n <= kTemporaryNames; ++n) steps.taken.insert(kCfg + "." + std::to_string(n) + ".tmp");
    ReplaceResult r = ReplaceWhole(steps, kCfg, "x");
    EXPECT_FALSE(r.replaced);
    EXPECT_EQ(r.error, ScriptedReplaceSteps::kFileExists);
    EXPECT_EQ(steps.log.size(), static_cast<std::size_t>(kTemporaryNames));
    EXPECT_TRUE(steps.files.empty());
}

// A virus scanner or an indexer holds the file for a moment: the move is tried again, about a
// second in all, before the save counts as refused.
TEST(ReplaceWhole, FileHeldByAnotherProgramIsTriedAgainForAboutASecond) {
    struct Case {
        const char* name;
        int busyMoves;
        bool replaced;
    } cases[] = {
        {"free at once", 0, true},
        {"held a moment", 3, true},
        {"held to the last try", kBusyRetries, true},
        {"held throughout", kBusyRetries + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedReplaceSteps steps;
        steps.moves.assign(static_cast<std::size_t>(c.busyMoves), StepResult{StepResult::Busy, kSharingViolation});
        ReplaceResult r = ReplaceWhole(steps, kCfg, "new");
        EXPECT_EQ(r.replaced, c.replaced);
        int pauses = std::min(c.busyMoves, kBusyRetries);
        EXPECT_EQ(steps.pausedMs, pauses * kBusyPauseMs);
        if (c.replaced) {
            EXPECT_EQ(steps.files, (std::map<std::string, std::string>{{kCfg, "new"}}));
        } else {
            EXPECT_EQ(r.error, kSharingViolation);
            EXPECT_EQ(steps.log.back(), "remove " + kCfg + ".1.tmp");
            EXPECT_TRUE(steps.files.empty());
        }
    }
    EXPECT_GE(kBusyRetries * kBusyPauseMs, 900);
    EXPECT_LE(kBusyRetries * kBusyPauseMs, 1500);
}

// The reason shown is the one of the call that failed, not of a call before it (a name found
// taken) or after it (the clean-up).
TEST(ReplaceWhole, ReasonIsTheFailedCallsOwn) {
    struct Case {
        const char* name;
        std::map<std::string, StepResult> createFails;
        std::vector<StepResult> moves;
        uint32_t error;
        std::vector<std::string> log;
    } cases[] = {
        {"disk full while writing the new copy",
         {{kCfg + ".2.tmp", StepResult{StepResult::Failed, kDiskFull}}},
         {},
         kDiskFull,
         {"create " + kCfg + ".1.tmp", "create " + kCfg + ".2.tmp"}},
        {"move refused",
         {},
         {StepResult{StepResult::Failed, kAccessDenied}},
         kAccessDenied,
         {"create " + kCfg + ".1.tmp", "create " + kCfg + ".2.tmp", "move " + kCfg + ".2.tmp > " + kCfg,
          "remove " + kCfg + ".2.tmp"}},
        {"held, then refused",
         {},
         {StepResult{StepResult::Busy, kSharingViolation}, StepResult{StepResult::Failed, kAccessDenied}},
         kAccessDenied,
         {"create " + kCfg + ".1.tmp", "create " + kCfg + ".2.tmp", "move " + kCfg + ".2.tmp > " + kCfg, "pause 50",
          "move " + kCfg + ".2.tmp > " + kCfg, "remove " + kCfg + ".2.tmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedReplaceSteps steps;
        steps.taken = {kCfg + ".1.tmp"};  // a leftover: the first name answers "exists"
        steps.createFails = c.createFails;
        steps.moves = c.moves;
        ReplaceResult r = ReplaceWhole(steps, kCfg, "new");
        EXPECT_FALSE(r.replaced);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(steps.log, c.log);
        EXPECT_TRUE(steps.files.empty());
    }
}

// A settings file that is a symbolic link: the new copy goes beside the file it leads to and
// replaces that one, so the link itself is never replaced.
TEST(ReplaceWhole, LinkIsWrittenThroughToWhereItLeads) {
    ScriptedReplaceSteps steps;
    const std::string target = "D:\\Sync\\zorvane\\settings.ini";
    steps.links[kCfg] = target;
    EXPECT_TRUE(ReplaceWhole(steps, kCfg, "new").replaced);
    EXPECT_EQ(steps.log, (std::vector<std::string>{"create " + target + ".1.tmp", "move " + target + ".1.tmp > " + target}));
    EXPECT_EQ(steps.files, (std::map<std::string, std::string>{{target, "new"}}));
}

TEST(ReadWhole, AFailedReadOnTheWayReadsNothing) {
    const std::string file(10000, 'k');
    struct Case {
        const char* name;
        std::size_t failsAfter;  // bytes given before a read fails; the file's size: none fails
        bool whole;
    } cases[] = {
        {"every read succeeds", SIZE_MAX, true},
        {"first read fails", 0, false},
        {"fails after the first piece", 4096, false},
        {"fails mid-piece", 5000, false},
        {"fails where the end would be reported", file.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t given = 0;
        std::optional<std::string> got = ReadWhole([&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
            if (given >= c.failsAfter) return std::nullopt;
            std::size_t n = std::min({size, file.size() - given, c.failsAfter - given});
            std::copy_n(file.data() + given, n, buffer);
            given += n;
            return n;
        });
        if (c.whole) {
            EXPECT_EQ(got, file);
        } else {
            EXPECT_EQ(got, std::nullopt);
        }
    }
}

// A file larger than the reader takes reads as nothing, and no more of it is read than one
// piece past the limit.
TEST(ReadWhole, AFileLargerThanTheLimitReadsNothing) {
    const std::string file(10000, 'k');
    for (std::size_t limit : {std::size_t{0}, std::size_t{4096}, file.size() - 1, file.size(), file.size() + 1}) {
        SCOPED_TRACE(limit);
        std::size_t given = 0;
        std::optional<std::string> got = ReadWhole(
            [&](char* buffer, std::size_t size) -> std::optional<std::size_t> {
                std::size_t n = std::min(size, file.size() - given);
                std::copy_n(file.data() + given, n, buffer);
                given += n;
                return n;
            },
            limit);
        EXPECT_EQ(got, limit >= file.size() ? std::optional<std::string>(file) : std::nullopt);
        EXPECT_LE(given, limit + 4096);
    }
}

}  // namespace
}  // namespace zorvane::testing
