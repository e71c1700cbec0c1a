// The program rules and Programs.ini, against real files in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/program_rules.h"
#include "fakes.h"

namespace zorvane::testing {
namespace {

constexpr const char* kQuarry = "C:\\Games\\Quarry\\Quarry.exe";
constexpr const char* kLathe = "D:\\Tools\\Lathe.exe";

class ProgramRulesTest : public ::testing::Test {
protected:
    TempFolder folder;
    RefusableFileSystem fs;
    std::string path = folder.path() + "\\Programs.ini";
    std::string hostPath = folder.path() + "/Programs.ini";

    void seed(const std::string& text) { std::ofstream(hostPath, std::ios::binary) << text; }
    bool fileExists() const { return std::filesystem::exists(hostPath); }
    std::string contents() const {
        std::ifstream in(hostPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ProgramRules reread() { return ProgramRules(fs, path); }
};

TEST_F(ProgramRulesTest, ChangesAreWrittenAtOnceAndReadBack) {
    ProgramRules rules(fs, path);
    EXPECT_TRUE(rules.rules().empty());
    EXPECT_TRUE(rules.add(kQuarry));
    EXPECT_EQ(rules.rules(), (std::vector<ProgramRule>{{kQuarry, RuleHold::Inner, true}}));
    EXPECT_EQ(contents(), "[Options]\r\nAnyFullScreen=0\r\n[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\n"
                          "Hold=Inner\r\nOn=1\r\n");
    EXPECT_TRUE(rules.add(kLathe));
    rules.setHold(1, RuleHold::Monitor);
    rules.setOn(0, false);
    rules.setAnyFullScreen(true);
    EXPECT_EQ(fs.writes, 5);
    EXPECT_EQ(contents(), "[Options]\r\nAnyFullScreen=1\r\n"
                          "[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\nHold=Inner\r\nOn=0\r\n"
                          "[Program2]\r\nExe=D:\\Tools\\Lathe.exe\r\nHold=Monitor\r\nOn=1\r\n");
    ProgramRules again = reread();
    EXPECT_EQ(again.rules(), (std::vector<ProgramRule>{{kQuarry, RuleHold::Inner, false}, {kLathe, RuleHold::Monitor, true}}));
    EXPECT_TRUE(again.anyFullScreen());

    again.remove(0);
    EXPECT_EQ(contents(), "[Options]\r\nAnyFullScreen=1\r\n[Program1]\r\nExe=D:\\Tools\\Lathe.exe\r\nHold=Monitor\r\nOn=1\r\n");
    EXPECT_EQ(reread().rules(), again.rules());
}

// A user who never opts in gets no new file, and what changes nothing writes nothing.
TEST_F(ProgramRulesTest, NothingIsWrittenUntilTheListChanges) {
    ProgramRules rules(fs, path);
    rules.setAnyFullScreen(false);
    rules.remove(0);
    rules.setOn(0, false);
    rules.setHold(0, RuleHold::Window);
    EXPECT_FALSE(rules.add(""));
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(fs.writes, 0);

    rules.add(kQuarry);
    int written = fs.writes;
    rules.setOn(0, true);
    rules.setHold(0, RuleHold::Inner);
    rules.remove(1);
    EXPECT_EQ(fs.writes, written);
    // Once there, the file follows the list down to none.
    rules.remove(0);
    EXPECT_EQ(contents(), "[Options]\r\nAnyFullScreen=0\r\n");
}

// What the list cannot show stays in the file where it was, and no two sections share a name.
TEST_F(ProgramRulesTest, UnreadableSectionsAreHiddenAndKept) {
    const std::string longPath = "C:\\" + std::string(2044, 'p');  // 2047 bytes: a read may have cut it
    const std::string kept2 = "[Program2]\r\nHold=Window\r\nOn=1\r\n";                 // no Exe
    const std::string kept3 = "[Program3]\r\nExe=C:\\Odd.exe\r\nHold=Sideways\r\n";    // unknown hold
    const std::string kept4 = "[Program4]\r\nExe=" + longPath + "\r\n";
    const std::string unknown = "[Colours]\r\nBack=12\r\n\r\n";
    seed("; kept at the top\r\n[Options]\r\nAnyFullScreen=1\r\nLater=7\r\n"
         "[Program1]\r\nExe=" + std::string(kQuarry) + "\r\nNote=mine\r\nhold=monitor\r\n" +
         kept2 + kept3 + kept4 + unknown + "[Program9]\r\nExe=" + kLathe + "\r\n");
    ProgramRules rules(fs, path);
    EXPECT_EQ(rules.rules(), (std::vector<ProgramRule>{{kQuarry, RuleHold::Monitor, true}, {kLathe, RuleHold::Inner, true}}));
    EXPECT_TRUE(rules.anyFullScreen());
    EXPECT_FALSE(rules.match(longPath));
    EXPECT_EQ(fs.writes, 0);

    rules.setOn(1, false);
    EXPECT_EQ(contents(), "; kept at the top\r\n[Options]\r\nAnyFullScreen=1\r\nLater=7\r\n"
                          "[Program1]\r\nExe=" + std::string(kQuarry) + "\r\nHold=Monitor\r\nOn=1\r\nNote=mine\r\n" +
                          kept2 + kept3 + kept4 + unknown +
                          "[Program5]\r\nExe=" + kLathe + "\r\nHold=Inner\r\nOn=0\r\n");
    EXPECT_EQ(reread().rules(), rules.rules());
}

TEST_F(ProgramRulesTest, HoldIsReadInAnyCaseAndWrittenExactly) {
    struct Case {
        const char* line;  // "" for none
        std::optional<RuleHold> hold;
    } cases[] = {
        {"", RuleHold::Inner},          {"Hold=window", RuleHold::Window}, {"HOLD= MONITOR ", RuleHold::Monitor},
        {"Hold=\"Inner\"", RuleHold::Inner}, {"Hold=Windows", std::nullopt}, {"Hold=", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        seed(std::string("[Program1]\r\nExe=C:\\A.exe\r\n") + c.line + "\r\n");
        ProgramRules rules(fs, path);
        if (!c.hold) {
            EXPECT_TRUE(rules.rules().empty());
            continue;
        }
        ASSERT_EQ(rules.rules().size(), 1u);
        EXPECT_EQ(rules.rules()[0].Hold, *c.hold);
        rules.setAnyFullScreen(true);
        EXPECT_NE(contents().find("\r\nHold=" + std::string(RuleHoldName(*c.hold)) + "\r\n"), std::string::npos);
    }
}

TEST_F(ProgramRulesTest, AProgramIsListedOnceWhateverTheCase) {
    ProgramRules rules(fs, path);
    EXPECT_TRUE(rules.add(kQuarry));
    int written = fs.writes;
    EXPECT_FALSE(rules.add("c:\\GAMES\\quarry\\QUARRY.EXE"));
    EXPECT_FALSE(rules.add(kQuarry));
    EXPECT_EQ(rules.rules().size(), 1u);
    EXPECT_EQ(fs.writes, written);
    // An off rule still lists its program.
    rules.setOn(0, false);
    EXPECT_FALSE(rules.add(kQuarry));
}

// A file edited by hand may name a program twice: both are shown, the first that is on holds.
TEST_F(ProgramRulesTest, MatchTakesTheFirstRuleThatIsOn) {
    seed("[Program1]\r\nExe=C:\\Games\\Quarry\\Quarry.exe\r\nOn=0\r\n"
         "[Program2]\r\nExe=c:\\games\\quarry\\quarry.exe\r\nHold=Window\r\n"
         "[Program3]\r\nExe=C:\\GAMES\\QUARRY\\QUARRY.EXE\r\nHold=Monitor\r\n"
         "[Program4]\r\nExe=" + std::string(kLathe) + "\r\nOn=0\r\n");
    ProgramRules rules(fs, path);
    EXPECT_EQ(rules.rules().size(), 4u);
    std::optional<ProgramRule> hit = rules.match("C:\\games\\Quarry\\QUARRY.exe");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Hold, RuleHold::Window);
    EXPECT_FALSE(rules.match(kLathe));  // off
    EXPECT_FALSE(rules.match(""));
    EXPECT_FALSE(rules.match("C:\\Games\\Quarry\\Quarry.exe.bak"));
    EXPECT_FALSE(rules.add(kQuarry));
}

TEST_F(ProgramRulesTest, AByteOrderMarkIsReadAndKept) {
    seed("\xEF\xBB\xBF[Program1]\r\nExe=C:\\Spiel\\K\xC3\xA4se.exe\r\n");
    ProgramRules rules(fs, path);
    ASSERT_EQ(rules.rules().size(), 1u);
    EXPECT_EQ(rules.rules()[0].Exe, "C:\\Spiel\\K\xC3\xA4se.exe");
    rules.add(kLathe);
    EXPECT_TRUE(contents().starts_with("\xEF\xBB\xBF[Options]\r\n"));
    EXPECT_EQ(reread().rules().size(), 2u);
}

// Only a path the file gives back whole and as itself is ever stored.
TEST_F(ProgramRulesTest, APathTheFileCouldNotGiveBackIsRefused) {
    ProgramRules rules(fs, path);
    const std::string longest = "C:\\" + std::string(kMaxWholeValueLength - 3, 'a');
    const std::string refused[] = {longest + "b", " C:\\A.exe", "C:\\A.exe ", "\"C:\\A.exe\"", "C:\\A\r\nExe=B.exe"};
    for (const std::string& exe : refused) {
        SCOPED_TRACE(exe.substr(0, 20));
        EXPECT_FALSE(rules.add(exe));
    }
    EXPECT_FALSE(fileExists());
    EXPECT_TRUE(rules.add(longest));
    EXPECT_EQ(reread().rules()[0].Exe, longest);
}

// Garbage reads as an empty list and survives until the list changes; even then nothing of it
// is lost.
TEST_F(ProgramRulesTest, ACorruptFileIsNotDestroyed) {
    const std::string garbage("\x00\x9F\xFF junk = ]]\r\n\x01\x02 more\r\n", 24);
    seed(garbage);
    ProgramRules rules(fs, path);
    EXPECT_TRUE(rules.rules().empty());
    EXPECT_EQ(contents(), garbage);
    rules.add(kQuarry);
    EXPECT_TRUE(contents().starts_with(garbage));
    EXPECT_EQ(reread().rules(), rules.rules());
}

TEST_F(ProgramRulesTest, AFileThatCannotBeReadIsNeverReplaced) {
    const std::string old = "[Program1]\r\nExe=C:\\A.exe\r\n";
    seed(old);
    fs.readFailsAfter = 5;
    ProgramRules rules(fs, path);
    EXPECT_TRUE(rules.rules().empty());
    EXPECT_THROW(rules.add(kQuarry), SettingsWriteError);
    EXPECT_THROW(rules.setAnyFullScreen(true), SettingsWriteError);
    EXPECT_TRUE(rules.rules().empty());
    EXPECT_FALSE(rules.anyFullScreen());
    EXPECT_EQ(contents(), old);
    fs.readFailsAfter.reset();
    rules.load();
    EXPECT_EQ(rules.rules().size(), 1u);
}

TEST_F(ProgramRulesTest, ARefusedWriteLeavesListAndFileAsTheyWere) {
    ProgramRules rules(fs, path);
    rules.add(kQuarry);
    const std::string before = contents();
    fs.refuseWrites = true;
    EXPECT_THROW(rules.add(kLathe), SettingsWriteError);
    EXPECT_THROW(rules.setHold(0, RuleHold::Window), SettingsWriteError);
    EXPECT_THROW(rules.remove(0), SettingsWriteError);
    EXPECT_EQ(rules.rules(), (std::vector<ProgramRule>{{kQuarry, RuleHold::Inner, true}}));
    EXPECT_EQ(contents(), before);
}

}  // namespace
}  // namespace zorvane::testing
