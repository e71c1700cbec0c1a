// The program rules and Programs.ini, against real files in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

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

// Every way a hand-written file names its sections: a rule's section is "Program" and a number
// in any letter case; whatever else is kept as it was and is never a rule.
TEST_F(ProgramRulesTest, RuleSectionsAreNamedInAnyCase) {
    struct Case {
        const char* header;
        bool rule;
    } cases[] = {
        {"[Program1]", true},  {"[program1]", true},   {"[PROGRAM7]", true},   {"[pRoGrAm12]", true},
        {" [program3] ", true}, {"[Program01]", true},  {"[Program]", false},   {"[Programs]", false},
        {"[Program1a]", false}, {"[Program 1]", false}, {"[Program-1]", false}, {"[Rule1]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const std::string section = std::string(c.header) + "\r\nExe=" + kQuarry + "\r\n";
        seed(section);
        ProgramRules rules(fs, path);
        if (!c.rule) {
            EXPECT_TRUE(rules.rules().empty());
            EXPECT_FALSE(rules.match(kQuarry));
            rules.add(kLathe);
            EXPECT_NE(contents().find(section), std::string::npos) << "kept as it was";
            continue;
        }
        EXPECT_EQ(rules.rules(), (std::vector<ProgramRule>{{kQuarry, RuleHold::Inner, true}}));
        EXPECT_TRUE(rules.match(kQuarry));
    }
}

// A path longer than a read takes, whose cut falls inside a character: the read drops the
// whole character, and what is left must not pass for the path (nor be written over it).
TEST_F(ProgramRulesTest, APathCutInsideACharacterIsNoRuleAndIsKept) {
    const std::string longPath = "C:\\" + std::string(kMaxValueLength - 4, 'p') + "\xC3\xA9.exe";
    ASSERT_GT(longPath.size(), kMaxValueLength);
    ASSERT_EQ(longPath.substr(kMaxValueLength - 1, 2), "\xC3\xA9");  // the read's last byte is its first
    const std::string kept = "[Program1]\r\nExe=" + longPath + "\r\nOn=1\r\n";
    seed(kept + "[Program2]\r\nExe=" + kLathe + "\r\n");
    ProgramRules rules(fs, path);
    EXPECT_EQ(rules.rules(), (std::vector<ProgramRule>{{kLathe, RuleHold::Inner, true}}));
    EXPECT_FALSE(rules.match(longPath));
    EXPECT_FALSE(rules.match(longPath.substr(0, kMaxValueLength - 1)));
    rules.setHold(0, RuleHold::Window);
    EXPECT_EQ(contents(), "[Options]\r\nAnyFullScreen=0\r\n" + kept +
                              "[Program2]\r\nExe=" + kLathe + "\r\nHold=Window\r\nOn=1\r\n");
}

// Two [Options]: the first counts, as for every reader of the file; the second stays as it was.
TEST_F(ProgramRulesTest, TheFirstOptionsSectionWins) {
    for (const char* first : {"0", "1"}) {
        const std::string second = std::string("[options]\r\nAnyFullScreen=") + (*first == '1' ? "0" : "1") + "\r\n";
        seed(std::string("[Options]\r\nAnyFullScreen=") + first + "\r\n" + second);
        ProgramRules rules(fs, path);
        SCOPED_TRACE(first);
        EXPECT_EQ(rules.anyFullScreen(), *first == '1');
        rules.setAnyFullScreen(*first != '1');
        EXPECT_EQ(contents(), std::string("[Options]\r\nAnyFullScreen=") + (*first == '1' ? "0" : "1") + "\r\n" + second);
        EXPECT_EQ(reread().anyFullScreen(), *first != '1');
    }
}

// The names new rules take: the numbers from 1 up that no section kept as it was already has,
// as the readers compare names.
TEST_F(ProgramRulesTest, RulesTakeTheNumbersNoKeptSectionHas) {
    struct Case {
        const char* kept;  // sections that are no rule
        const char* names;  // the rules' headers, in order
    } cases[] = {
        {"", "[Program1][Program2]"},
        {"[program1]\r\nHold=Window\r\n", "[Program2][Program3]"},
        {"[Program2]\r\n[PROGRAM3]\r\n", "[Program1][Program4]"},
        {"[Program01]\r\n[Program02]\r\n", "[Program1][Program2]"},
        {"[Program99999999999999999999999]\r\n[Program0]\r\n", "[Program1][Program2]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        seed(c.kept);
        ProgramRules rules(fs, path);
        ASSERT_TRUE(rules.add(kQuarry));
        ASSERT_TRUE(rules.add(kLathe));
        std::string names;
        for (std::size_t at = contents().find("\r\n[Program"); at != std::string::npos;
             at = contents().find("\r\n[Program", at + 1)) {
            std::string header = contents().substr(at + 2, contents().find(']', at) - at - 1);
            if (contents().compare(at + 2 + header.size(), 6, "\r\nExe=") == 0) names += header;
        }
        EXPECT_EQ(names, c.names);
        EXPECT_NE(contents().find(c.kept), std::string::npos);
        EXPECT_EQ(reread().rules().size(), 2u);
    }
}

// What is written to the file by hand while the list is in use survives the next change in it,
// and the change still reaches the rule it was made on.
TEST_F(ProgramRulesTest, HandEditsMadeMeanwhileSurviveTheNextChange) {
    const std::string lathe = std::string("[Program2]\r\nExe=") + kLathe + "\r\nHold=Inner\r\nOn=1\r\n";
    struct Case {
        const char* name;
        std::string edited;  // the file as the hand left it
        std::function<void(ProgramRules&)> change;
        std::vector<ProgramRule> rules;  // after the change
        bool anyFullScreen;
        bool written;
    } cases[] = {
        {"a rule added by hand, then one turned off",
         "[Options]\r\nAnyFullScreen=0\r\n[Program1]\r\nExe=C:\\Hand.exe\r\n[Program2]\r\nExe=" + std::string(kQuarry) +
             "\r\nHold=Inner\r\nOn=1\r\n[Program3]\r\nExe=" + kLathe + "\r\n",
         [](ProgramRules& r) { EXPECT_EQ(r.setOn(0, false), 1u); },
         {{"C:\\Hand.exe", RuleHold::Inner, true}, {kQuarry, RuleHold::Inner, false}, {kLathe, RuleHold::Inner, true}},
         false, true},
        {"a hold changed by hand, then a rule added",
         "[Options]\r\nAnyFullScreen=0\r\n[Program1]\r\nExe=" + std::string(kQuarry) + "\r\nHold=Monitor\r\n" + lathe,
         [](ProgramRules& r) { EXPECT_TRUE(r.add("C:\\New.exe")); },
         {{kQuarry, RuleHold::Monitor, true}, {kLathe, RuleHold::Inner, true}, {"C:\\New.exe", RuleHold::Inner, true}},
         false, true},
        {"the rule removed by hand is changed no more",
         "[Options]\r\nAnyFullScreen=0\r\n" + lathe,
         [](ProgramRules& r) { EXPECT_EQ(r.setHold(0, RuleHold::Window), std::nullopt); },
         {{kLathe, RuleHold::Inner, true}}, false, false},
        {"the rule removed by hand is not removed twice",
         "[Options]\r\nAnyFullScreen=0\r\n" + lathe,
         [](ProgramRules& r) { EXPECT_EQ(r.remove(0), std::nullopt); },
         {{kLathe, RuleHold::Inner, true}}, false, false},
        {"rules reordered by hand: the one removed is the one meant",
         "[Options]\r\nAnyFullScreen=0\r\n" + lathe + "[Program1]\r\nExe=" + kQuarry + "\r\n",
         [](ProgramRules& r) { EXPECT_EQ(r.remove(1), 0u); },
         {{kQuarry, RuleHold::Inner, true}}, false, true},
        {"a program added by hand is not added twice",
         "[Options]\r\nAnyFullScreen=0\r\n[Program1]\r\nExe=" + std::string(kQuarry) + "\r\n" + lathe +
             "[Program3]\r\nExe=C:\\New.exe\r\n",
         [](ProgramRules& r) { EXPECT_FALSE(r.add("c:\\new.EXE")); },
         {{kQuarry, RuleHold::Inner, true}, {kLathe, RuleHold::Inner, true}, {"C:\\New.exe", RuleHold::Inner, true}},
         false, false},
        {"the option set by hand is not set twice",
         "[Options]\r\nAnyFullScreen=1\r\n[Program1]\r\nExe=" + std::string(kQuarry) + "\r\n" + lathe,
         [](ProgramRules& r) { r.setAnyFullScreen(true); },
         {{kQuarry, RuleHold::Inner, true}, {kLathe, RuleHold::Inner, true}}, true, false},
        {"the file removed by hand: nothing to change",
         "",
         [](ProgramRules& r) { EXPECT_EQ(r.setOn(1, false), std::nullopt); },
         {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(hostPath);
        ProgramRules rules(fs, path);
        ASSERT_TRUE(rules.add(kQuarry));
        ASSERT_TRUE(rules.add(kLathe));
        if (c.edited.empty()) std::filesystem::remove(hostPath);
        else seed(c.edited);
        const int writes = fs.writes;
        c.change(rules);
        EXPECT_EQ(rules.rules(), c.rules);
        EXPECT_EQ(rules.anyFullScreen(), c.anyFullScreen);
        EXPECT_EQ(fs.writes, writes + (c.written ? 1 : 0));
        if (!c.written) {
            EXPECT_EQ(fileExists() ? contents() : "", c.edited) << "the hand's file as it was";
        }
        EXPECT_EQ(reread().rules(), c.rules);
    }
}

TEST_F(ProgramRulesTest, AHandEditIsReadOnlyWhenAsked) {
    ProgramRules rules(fs, path);
    ASSERT_TRUE(rules.add(kQuarry));
    const unsigned shown = rules.generation();
    EXPECT_FALSE(rules.reloadIfChanged());
    EXPECT_EQ(rules.generation(), shown);
    seed(contents() + "[Program2]\r\nExe=" + kLathe + "\r\n");
    EXPECT_EQ(rules.rules().size(), 1u) << "the file is not watched";
    EXPECT_TRUE(rules.reloadIfChanged());
    EXPECT_NE(rules.generation(), shown);
    EXPECT_TRUE(rules.match(kLathe));
    EXPECT_FALSE(rules.reloadIfChanged());
}

// Notepad's "Unicode": UTF-16 with its byte-order mark, in either byte order, is read as text
// and written back as it came, never partly as UTF-8.
TEST_F(ProgramRulesTest, AUtf16FileIsReadAndWrittenInItsOwnEncoding) {
    // "C:\Spiel\Käse😀.exe": a character of two bytes in UTF-16 and one of four.
    const std::string exe = "C:\\Spiel\\K\xC3\xA4se\xF0\x9F\x98\x80.exe";
    const std::u16string exe16 = u"C:\\Spiel\\K\u00E4se\U0001F600.exe";
    auto utf16 = [](const std::u16string& text, bool bigEndian) {
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t u : text) {
            const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
            out += bigEndian ? high : low;
            out += bigEndian ? low : high;
        }
        return out;
    };
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        seed(utf16(u"; mine\r\n[Program1]\r\nExe=" + exe16 + u"\r\nHold=Window\r\n", bigEndian));
        ProgramRules rules(fs, path);
        ASSERT_EQ(rules.rules(), (std::vector<ProgramRule>{{exe, RuleHold::Window, true}}));
        ASSERT_TRUE(rules.add(kLathe));
        EXPECT_EQ(contents(), utf16(u"; mine\r\n[Options]\r\nAnyFullScreen=0\r\n[Program1]\r\nExe=" + exe16 +
                                        u"\r\nHold=Window\r\nOn=1\r\n[Program2]\r\nExe=D:\\Tools\\Lathe.exe\r\n"
                                        u"Hold=Inner\r\nOn=1\r\n",
                                    bigEndian));
        EXPECT_EQ(reread().rules(), rules.rules());
        // Bytes that are no UTF-8 have no place in such a file.
        const int writes = fs.writes;
        EXPECT_FALSE(rules.add("C:\\Spiel\\K\xE4se.exe"));
        EXPECT_EQ(fs.writes, writes);
    }
}

// UTF-16 that is no text is a file that cannot be read: kept, and never replaced.
TEST_F(ProgramRulesTest, AUtf16FileThatIsNoTextIsKept) {
    const std::string rule("[\0P\0r\0o\0g\0r\0a\0m\0\x31\0]\0\r\0\n\0E\0x\0e\0=\0C\0:\0\\\0A\0\r\0\n\0", 46);
    const std::string cases[] = {
        "\xFF\xFE" + rule + "x",                                // an odd number of bytes
        "\xFF\xFE" + rule + std::string("\x00\xD8", 2),        // half of a surrogate pair at the end
        "\xFF\xFE" + std::string("\x00\xDC", 2) + rule,        // the second half alone
        std::string("\xFE\xFF\xD8\x00\x00[\x00P", 8),          // big-endian: a first half without its second
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        seed(cases[i]);
        ProgramRules rules(fs, path);
        EXPECT_TRUE(rules.rules().empty());
        EXPECT_THROW(rules.add(kQuarry), SettingsWriteError);
        EXPECT_EQ(contents(), cases[i]);
    }
}

// A file grown past what anyone writes by hand is not taken in: no rules, and it is kept.
TEST_F(ProgramRulesTest, AnOversizedFileIsKeptAndHoldsNothing) {
    const std::string head = std::string("[Program1]\r\nExe=") + kQuarry + "\r\n;";
    for (std::size_t size : {kMaxIniDocumentBytes, kMaxIniDocumentBytes + 1}) {
        SCOPED_TRACE(size);
        const std::string file = head + std::string(size - head.size() - 2, 'x') + "\r\n";
        ASSERT_EQ(file.size(), size);
        seed(file);
        ProgramRules rules(fs, path);
        if (size == kMaxIniDocumentBytes) {
            EXPECT_TRUE(rules.match(kQuarry));
            continue;
        }
        EXPECT_TRUE(rules.rules().empty());
        EXPECT_THROW(rules.add(kLathe), SettingsWriteError);
        EXPECT_THROW(rules.setAnyFullScreen(true), SettingsWriteError);
        EXPECT_EQ(contents(), file);
    }
}

}  // namespace
}  // namespace zorvane::testing
