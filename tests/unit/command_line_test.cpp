#include "core/command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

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

TEST(CommandLineParse, EveryFormReadsAsItsActionAndSendsItsOwnVerb) {
    struct Case {
        const char* line;
        CommandAction action;
        std::optional<RemoteVerb> sent;  // what goes to the running Zorvane
    };
    const Case cases[] = {
        {"Zorvane.exe", CommandAction::None, std::nullopt},
        {"Zorvane.exe   ", CommandAction::None, std::nullopt},
        {"Zorvane.exe --help", CommandAction::Help, std::nullopt},
        {"Zorvane.exe /?", CommandAction::Help, std::nullopt},
        {"Zorvane.exe --lock", CommandAction::Lock, RemoteVerb::Lock},
        {"Zorvane.exe --unlock", CommandAction::Unlock, RemoteVerb::Unlock},
        {"Zorvane.exe --toggle", CommandAction::Toggle, RemoteVerb::Toggle},
        {"Zorvane.exe --select-area", CommandAction::SelectArea, RemoteVerb::SelectArea},
        {"Zorvane.exe --lock-monitor", CommandAction::LockMonitor, RemoteVerb::LockMonitor},
        {"Zorvane.exe --exit", CommandAction::Exit, RemoteVerb::Exit},
        {"Zorvane.exe --launch -- game.exe", CommandAction::Launch, std::nullopt},  // not before it runs
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.line);
        EXPECT_EQ(line.action, c.action) << c.line;
        EXPECT_EQ(line.error, "") << c.line;
        std::optional<RemoteCommand> sent = RemoteCommandFor(line);
        EXPECT_EQ(sent.has_value(), c.sent.has_value()) << c.line;
        if (sent && c.sent) {
            EXPECT_EQ(*sent, RemoteCommand{*c.sent}) << c.line;
        }
    }
}

TEST(CommandLineExit, CodesAsTheUsageStatesThem) {
    struct Case {
        const char* line;
        bool done;  // for a verb: the running Zorvane took it
        int code;
    };
    const Case cases[] = {
        {"Z.exe --help", false, 0},
        {"Z.exe /?", false, 0},
        {"Z.exe --lok", false, 2},
        {"Z.exe --lock --unlock", false, 2},
        {"Z.exe --launch", false, 2},
        {"Z.exe --lock", true, 0},
        {"Z.exe --exit", true, 0},
        {"Z.exe --toggle", false, 1},  // none running
        {"Z.exe --select-area", false, 1},
        {"Z.exe --launch -- missing.exe", false, 1},  // reached only when it did not start
    };
    for (const Case& c : cases) EXPECT_EQ(ExitCodeFor(ParseCommandLine(c.line).action, c.done), c.code) << c.line;
    // Launchers and scripts read these numbers from the usage: it states the same ones.
    EXPECT_NE(std::string(kCommandUsage).find("Exit codes: 0 done; 1 none running, or the program did not start; 2 a "
                                              "wrong line."),
              std::string::npos);
}

TEST(CommandLineLaunch, AProgramIsLookedForWhereACommandPromptLooks) {
    const char* path = R"(C:\Windows\system32;;"C:\My Tools";C:\Games\ ; D:in)";
    struct Case {
        const char* name;
        bool currentFolder;  // what NeedCurrentDirectoryForExePath said
        std::vector<std::string> where;
    };
    const Case cases[] = {
        {"quarry", true,
         {R"(C:\Work\quarry.exe)", R"(C:\Windows\system32\quarry.exe)", R"(C:\My Tools\quarry.exe)",
          R"(C:\Games\quarry.exe)", R"(D:in\quarry.exe)"}},
        // The current folder only when the system says it belongs in the search.
        {"quarry.exe", false,
         {R"(C:\Windows\system32\quarry.exe)", R"(C:\My Tools\quarry.exe)", R"(C:\Games\quarry.exe)",
          R"(D:in\quarry.exe)"}},
        {"quarry.bat", false,
         {R"(C:\Windows\system32\quarry.bat)", R"(C:\My Tools\quarry.bat)", R"(C:\Games\quarry.bat)",
          R"(D:in\quarry.bat)"}},
        // A folder in the name: there and nowhere else.
        {R"(.\quarry.exe)", true, {R"(.\quarry.exe)"}},
        {R"(Games\quarry)", true, {R"(Games\quarry.exe)"}},
        {R"(C:\Games1.2\quarry)", true, {R"(C:\Games1.2\quarry.exe)"}},
        {"C:/Games/quarry.exe", true, {"C:/Games/quarry.exe"}},
        {"C:quarry.exe", true, {"C:quarry.exe"}},
        {"", true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgramCandidates(c.name, R"(C:\Work)", c.currentFolder, path), c.where) << c.name;
    EXPECT_EQ(ProgramCandidates("quarry", R"(C:\)", true, ""), std::vector<std::string>{R"(C:\quarry.exe)"});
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
    // A hold or a process on any verb that takes neither.
    for (RemoteVerb verb : {RemoteVerb::Lock, RemoteVerb::Unlock, RemoteVerb::Toggle, RemoteVerb::SelectArea,
                            RemoteVerb::LockMonitor, RemoteVerb::Exit}) {
        for (std::size_t at : {12u, 16u}) {
            auto record = EncodeRemoteCommand({verb});
            ASSERT_TRUE(DecodeRemoteCommand(record.data(), record.size())) << static_cast<int>(verb);
            record[at] = 1;
            EXPECT_EQ(DecodeRemoteCommand(record.data(), record.size()), std::nullopt)
                << static_cast<int>(verb) << " at " << at;
        }
    }
}

TEST(RemoteRecord, WhatALaunchSends) {
    CommandLine launch = ParseCommandLine("Z.exe --launch --hold window -- a.exe");
    EXPECT_EQ(RemoteCommandFor(launch), std::nullopt);  // not before the program runs
    EXPECT_EQ(RemoteCommandFor(launch, 99), (RemoteCommand{RemoteVerb::Hold, RuleHold::Window, 99}));
    EXPECT_EQ(RemoteCommandFor(ParseCommandLine("Z.exe --bad")), std::nullopt);
}

}  // namespace
}  // namespace zorvane
