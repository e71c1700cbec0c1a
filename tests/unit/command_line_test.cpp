#include "core/command_line.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zorvane {
namespace {

TEST(CommandLineSplit, FollowsTheRuntimesQuotingRules) {
    struct Case {
        const char* line;
        std::vector<std::string> args;  // after the program's own name
    };
    const Case cases[] = {
        {R"(Z.exe a b)", {"a", "b"}},
        {"Z.exe \t a\t\tb  ", {"a", "b"}},
        {R"(Z.exe "a b" c)", {"a b", "c"}},
        {R"(Z.exe a"b c"d)", {"ab cd"}},
        {R"(Z.exe \"a\")", {"\"a\""}},                     // odd run: a quote
        {R"(Z.exe a\\"b c" d)", {"a\\b c", "d"}},         // even run: half, and the quote opens
        {R"(Z.exe a\\\"b)", {"a\\\"b"}},                  // three: one backslash and a quote
        {R"(Z.exe C:\dir\ x)", {"C:\\dir\\", "x"}},       // backslashes before no quote stay
        {R"(Z.exe "a""b" c)", {"a\"b", "c"}},             // "" inside quotes: a quote
        {R"(Z.exe "" x)", {"", "x"}},                     // an empty argument
        {R"(Z.exe "unclosed arg)", {"unclosed arg"}},
    };
    for (const Case& c : cases) {
        std::vector<CommandToken> tokens = SplitCommandLine(c.line);
        ASSERT_FALSE(tokens.empty()) << c.line;
        std::vector<std::string> args;
        for (std::size_t i = 1; i < tokens.size(); ++i) args.push_back(tokens[i].text);
        EXPECT_EQ(args, c.args) << c.line;
    }
    // The program's own name takes no escapes: a trailing backslash before a quote stays.
    std::vector<CommandToken> own = SplitCommandLine(R"("C:\Tools\Zorvane\"Zorvane.exe --lock)");
    ASSERT_EQ(own.size(), 2u);  // the quote closed after the backslash
    EXPECT_EQ(own[0].text, R"(C:\Tools\Zorvane\Zorvane.exe)");
    EXPECT_EQ(own[1].text, "--lock");
    own = SplitCommandLine(R"("C:\Program Files\Zorvane.exe" --lock)");
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0].text, R"(C:\Program Files\Zorvane.exe)");
}

TEST(CommandLineParse, EveryFormReadsAsItsAction) {
    struct Case {
        const char* line;
        CommandAction action;
    };
    const Case cases[] = {
        {"Zorvane.exe", CommandAction::None},
        {"Zorvane.exe   ", CommandAction::None},
        {"Zorvane.exe --help", CommandAction::Help},
        {"Zorvane.exe /?", CommandAction::Help},
        {"Zorvane.exe --lock", CommandAction::Lock},
        {"Zorvane.exe --unlock", CommandAction::Unlock},
        {"Zorvane.exe --toggle", CommandAction::Toggle},
        {"Zorvane.exe --select-area", CommandAction::SelectArea},
        {"Zorvane.exe --lock-monitor", CommandAction::LockMonitor},
        {"Zorvane.exe --exit", CommandAction::Exit},
        {"Zorvane.exe --launch -- game.exe", CommandAction::Launch},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.line);
        EXPECT_EQ(line.action, c.action) << c.line;
        EXPECT_EQ(line.error, "") << c.line;
    }
}

TEST(CommandLineParse, LaunchKeepsTheProgramAndItsArgumentsVerbatim) {
    CommandLine line = ParseCommandLine(
        R"("C:\Tools\Zorvane.exe" --launch --hold monitor -- "C:\Games\My Quarry\Quarry.exe" -w "a b" --lock \"x\")");
    ASSERT_EQ(line.action, CommandAction::Launch) << line.error;
    EXPECT_EQ(line.hold, RuleHold::Monitor);
    EXPECT_EQ(line.program, R"(C:\Games\My Quarry\Quarry.exe)");
    // What follows the program is passed on exactly as typed, options of ours included.
    EXPECT_EQ(line.arguments, R"(-w "a b" --lock \"x\")");

    line = ParseCommandLine("Zorvane.exe --launch -- game.exe");
    EXPECT_EQ(line.hold, RuleHold::Inner);  // the default
    EXPECT_EQ(line.program, "game.exe");
    EXPECT_EQ(line.arguments, "");

    line = ParseCommandLine("Zorvane.exe --hold WINDOW --launch --  game.exe\t --");
    EXPECT_EQ(line.hold, RuleHold::Window);
    EXPECT_EQ(line.arguments, "--");
}

TEST(CommandLineParse, WrongLinesSayWhatWasWrong) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"Zorvane.exe --lok", "Unknown option: --lok"},
        {"Zorvane.exe lock", "Unknown option: lock"},
        {"Zorvane.exe --help --lok", "Unknown option: --lok"},
        {"Zorvane.exe --launch", "No program after --"},
        {"Zorvane.exe --launch --", "No program after --"},
        {"Zorvane.exe --launch -- \"\"", "No program after --"},
        {"Zorvane.exe --launch --hold", "--hold needs window, inner or monitor"},
        {"Zorvane.exe --launch --hold frame -- a.exe", "Unknown hold: frame"},
        {"Zorvane.exe --lock --hold inner", "--hold belongs to --launch"},
        {"Zorvane.exe -- a.exe", "A program to start needs --launch"},
        {"Zorvane.exe --lock -- a.exe", "A program to start needs --launch"},
        {"Zorvane.exe --lock --unlock", "One action at a time: --unlock"},
        {"Zorvane.exe --launch --toggle -- a.exe", "One action at a time: --toggle"},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.line);
        EXPECT_EQ(line.action, CommandAction::Bad) << c.line;
        EXPECT_EQ(line.error, c.error) << c.line;
    }
}

TEST(RemoteRecord, EveryCommandTravelsAndComesBackTheSame) {
    const RemoteCommand commands[] = {
        {RemoteVerb::Hold, RuleHold::Window, 4242},  {RemoteVerb::Hold, RuleHold::Monitor, 0xFFFFFFFFu},
        {RemoteVerb::Lock},   {RemoteVerb::Unlock},  {RemoteVerb::Toggle},
        {RemoteVerb::SelectArea}, {RemoteVerb::LockMonitor}, {RemoteVerb::Exit},
    };
    for (const RemoteCommand& c : commands) {
        auto record = EncodeRemoteCommand(c);
        EXPECT_EQ(DecodeRemoteCommand(record.data(), record.size()), c) << static_cast<int>(c.verb);
    }
    // The layout is fixed: other builds of Zorvane read it.
    auto record = EncodeRemoteCommand({RemoteVerb::Hold, RuleHold::Inner, 0x01020304});
    const uint8_t expected[] = {'Z', 'R', 'V', 'N', 1, 0, 20, 0, 1, 0, 0, 0, 1, 0, 0, 0, 4, 3, 2, 1};
    EXPECT_EQ(std::memcmp(record.data(), expected, sizeof expected), 0);
}

TEST(RemoteRecord, AnythingElseIsIgnored) {
    auto good = EncodeRemoteCommand({RemoteVerb::Hold, RuleHold::Inner, 77});
    auto changed = [&](std::size_t at, uint8_t value) {
        auto r = good;
        r[at] = value;
        return DecodeRemoteCommand(r.data(), r.size());
    };
    EXPECT_EQ(DecodeRemoteCommand(good.data(), good.size() - 1), std::nullopt);  // short
    std::vector<uint8_t> longer(good.begin(), good.end());
    longer.push_back(0);
    EXPECT_EQ(DecodeRemoteCommand(longer.data(), longer.size()), std::nullopt);  // long
    EXPECT_EQ(DecodeRemoteCommand(nullptr, 20), std::nullopt);
    EXPECT_EQ(changed(0, 'z'), std::nullopt);   // magic
    EXPECT_EQ(changed(4, 2), std::nullopt);     // version
    EXPECT_EQ(changed(6, 24), std::nullopt);    // its own size
    EXPECT_EQ(changed(8, 0), std::nullopt);     // no verb
    EXPECT_EQ(changed(8, 8), std::nullopt);     // past the last verb
    EXPECT_EQ(changed(12, 3), std::nullopt);    // no such hold
    EXPECT_EQ(changed(16, 0), std::nullopt);    // a hold of no process
    auto toggle = EncodeRemoteCommand({RemoteVerb::Toggle});
    toggle[16] = 9;  // a process on a verb that takes none
    EXPECT_EQ(DecodeRemoteCommand(toggle.data(), toggle.size()), std::nullopt);
}

TEST(RemoteRecord, WhatACommandLineSends) {
    EXPECT_EQ(RemoteCommandFor(ParseCommandLine("Z.exe --toggle")), RemoteCommand{RemoteVerb::Toggle});
    EXPECT_EQ(RemoteCommandFor(ParseCommandLine("Z.exe --exit")), RemoteCommand{RemoteVerb::Exit});
    CommandLine launch = ParseCommandLine("Z.exe --launch --hold window -- a.exe");
    EXPECT_EQ(RemoteCommandFor(launch), std::nullopt);  // not before the program runs
    EXPECT_EQ(RemoteCommandFor(launch, 99), (RemoteCommand{RemoteVerb::Hold, RuleHold::Window, 99}));
    EXPECT_EQ(RemoteCommandFor(ParseCommandLine("Z.exe --help")), std::nullopt);
    EXPECT_EQ(RemoteCommandFor(ParseCommandLine("Z.exe --bad")), std::nullopt);
    EXPECT_EQ(RemoteCommandFor(ParseCommandLine("Z.exe")), std::nullopt);
}

}  // namespace
}  // namespace zorvane
