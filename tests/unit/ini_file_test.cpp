// The profile-file conventions of IniFile, against real files in a temporary folder.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "fakes.h"

namespace zorvane::testing {
namespace {

// GoogleTest builds a new fixture for every test, so each starts with its own folder and no
// settings file until it seeds or writes one.
class IniFileTest : public ::testing::Test {
protected:
    // Must stay the first member: `path` and `hostPath` are initialised from it, and members are
    // initialised in the order they are declared.
    TempFolder folder;
    // Shared by the IniFile objects a test makes, so a read failure set on it holds for all of
    // them until it is reset.
    NativeFileSystem fs;
    // The Windows separator, as the application forms its paths.
    std::string path = folder.path() + "\\Zorvane.cfg";
    // The same file with a forward slash, for the tests' own streams and std::filesystem calls.
    // Outside Windows a backslash would be an ordinary character of the file name there.
    std::string hostPath = folder.path() + "/Zorvane.cfg";

    // A new object for each call, so a write and the read that follows it have only the file and
    // `fs` in common.
    IniFile ini() { return IniFile(fs, path); }
    // Replaces the whole file, in binary so that CR LF and bare LF arrive as given. The temporary
    // stream closes at the end of the statement, so the text is in the file before the next call
    // reads it.
    void seed(const std::string& text) { std::ofstream(hostPath, std::ios::binary) << text; }
    // The raw bytes, read without going through IniFile. A missing file gives an empty string as
    // well, so a test for absence has to ask std::filesystem.
    std::string contents() const {
        std::ifstream in(hostPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// Hexadecimal text may fill all 32 bits and is then taken as signed, so $FFFFFFFF is -1. Decimal
// text must fit the signed range: 2147483647 is read, 2147483648 gives the default.
TEST_F(IniFileTest, ReadIntegerFollowsProfileConventions) {
    struct Case {
        const char* file;
        const char* section;
        const char* key;
        int32_t expected;
    } cases[] = {
        {"[Xy]\r\nx1=0x10\r\n", "Xy", "x1", 16},
        {"[Xy]\r\nx1=0X1f\r\n", "Xy", "x1", 31},
        {"[Xy]\r\nx1=$1F\r\n", "Xy", "x1", 31},
        {"[Xy]\r\nx1=$FFFFFFFF\r\n", "Xy", "x1", -1},
        {"[Xy]\r\nx1=-1280\r\n", "Xy", "x1", -1280},
        {"[Xy]\r\nx1=+7\r\n", "Xy", "x1", 7},
        {"[Xy]\r\nx1=  42  \r\n", "Xy", "x1", 42},
        {"[Xy]\r\nx1=-2147483648\r\n", "Xy", "x1", INT32_MIN},
        {"[Xy]\r\nx1=2147483647\r\n", "Xy", "x1", INT32_MAX},
        // Not a number: the default.
        {"[Xy]\r\nx1=abc\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=12abc\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=0x\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=$\r\n", "Xy", "x1", -99},
        // A sign is for decimal text only.
        {"[Xy]\r\nx1=-0x10\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=+0x10\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=-$1F\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=+$1\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=$-1\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=0x-1\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=1.5\r\n", "Xy", "x1", -99},
        {"[Xy]\r\nx1=2147483648\r\n", "Xy", "x1", -99},
        // Names regardless of case.
        {"[XY]\r\nX1=5\r\n", "Xy", "x1", 5},
        {"[general]\r\ngogo=2\r\n", "General", "GoGo", 2},
        {"[ Xy ]\r\n x1 = 6\r\n", "Xy", "x1", 6},
        // The key of the asked section only.
        {"[Config]\r\nx1=1\r\n[Xy]\r\nx1=2\r\n", "Xy", "x1", 2},
        {"[Config]\r\nx1=1\r\n", "Xy", "x1", -99},
        {"x1=3\r\n[Xy]\r\nx2=4\r\n", "Xy", "x1", -99},
        {"; x1=8\r\n[Xy]\r\n;x1=9\r\n", "Xy", "x1", -99},
        // Bare line feeds read as well.
        {"[Xy]\nx2=1\nx1=11\n", "Xy", "x1", 11},
        // Saved by Notepad as "UTF-8 with BOM": the mark is no part of the first section's name.
        {"\xEF\xBB\xBF[Xy]\r\nx1=12\r\n", "Xy", "x1", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        seed(c.file);
        // The default -99 is a number none of the readable rows holds, so getting it means the
        // text was refused or the key was not found.
        EXPECT_EQ(ini().ReadInteger(c.section, c.key, -99), c.expected);
    }
}

// The value is read as an integer and anything but 0 is true, so 5 and -1 both count. Words such
// as "true" are not numbers and give the default, whatever they say.
TEST_F(IniFileTest, ReadBoolTakesIntegersOnly) {
    struct Case {
        const char* value;
        // The text "true" and the empty value appear with both defaults, which shows that the
        // answer follows the default and not the text. "false" with a true default reads as true.
        bool def;
        bool expected;
    } cases[] = {
        {"1", false, true},  {"0", true, false},   {"5", false, true},     {"-1", false, true},
        {"$0", true, false}, {"true", false, false}, {"true", true, true}, {"false", true, true},
        {"", true, true},    {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("Blur=") + c.value + (c.def ? " default true" : " default false"));
        seed(std::string("[Config]\r\nBlur=") + c.value + "\r\n");
        EXPECT_EQ(ini().ReadBool("Config", "Blur", c.def), c.expected);
    }
}

// Nothing is seeded here, so every read meets a file that does not exist.
TEST_F(IniFileTest, MissingFileGivesEveryDefault) {
    EXPECT_EQ(ini().ReadInteger("Xy", "x2", 1280), 1280);
    // Asked with both defaults, so that a fixed answer could not pass.
    EXPECT_TRUE(ini().ReadBool("Config", "Blur", true));
    EXPECT_FALSE(ini().ReadBool("Config", "Blur", false));
    EXPECT_EQ(ini().ReadString("Links", "Website", "https://d.example/"), "https://d.example/");
    EXPECT_FALSE(std::filesystem::exists(hostPath)) << "reading must not create the file";
}

// A read gives back at most 2047 bytes: a value of 2047 comes back whole, one of 2048 loses its
// last byte. Blanks and tabs around the value are dropped.
TEST_F(IniFileTest, ReadStringTrimsAndCutsAtBufferSize) {
    struct Case {
        std::size_t length;
        std::size_t expected;
    } cases[] = {{2046, 2046}, {2047, 2047}, {2048, 2047}, {5000, 2047}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string value;
        // The letters cycle through the alphabet so that a value cut at the wrong end, or shifted
        // by one byte, would not match the expected prefix.
        for (std::size_t i = 0; i < c.length; ++i) value += static_cast<char>('a' + i % 26);
        // Written through the class itself: the write keeps the whole value, the read cuts it.
        ini().WriteString("Links", "Website", value);
        EXPECT_NE(contents().find(value), std::string::npos);
        EXPECT_EQ(ini().ReadString("Links", "Website", "x"), value.substr(0, c.expected));
    }
    seed("[Links]\r\nWebsite=   https://a.example/ \t\r\n");
    EXPECT_EQ(ini().ReadString("Links", "Website", "x"), "https://a.example/");
    // The section is there but the key is not, which gives the default just as a missing file
    // does.
    EXPECT_EQ(ini().ReadString("Links", "Catalogue", "dflt"), "dflt");
}

// Needs no file, since the parser works on the text alone. A sign or a prefix with no digits after
// it is no number, and an empty result keeps that apart from a real 0 such as "-0".
TEST(ParseProfileInteger, SignOnlyBeforeDecimalDigits) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"-16", -16},          {"+16", 16},           {"0x10", 16},          {"$10", 16},
        {"-0x10", std::nullopt}, {"+0X10", std::nullopt}, {"-$10", std::nullopt}, {"+$10", std::nullopt},
        {"-", std::nullopt},   {"+", std::nullopt},   {"0x", std::nullopt},  {"-0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseProfileInteger(c.text), c.value);
    }
}

// A long value is cut to 2047 bytes, but never inside a UTF-8 character.
TEST_F(IniFileTest, LongValueIsCutOnACharacterBoundary) {
    // Characters of two, three and four bytes, so that the cut at 2047 can fall at different
    // places inside one.
    const std::string e2 = "\xC3\xA9", e3 = "\xE2\x82\xAC", e4 = "\xF0\x9F\x98\x80";  // é € 😀
    struct Case {
        const char* name;
        std::string value;
        // How many bytes the read returns. With 2045 letters and a three-byte character, a plain
        // cut at 2047 would keep two of its three bytes, so the whole character goes and 2045
        // remain. With 2043 letters a four-byte character ends exactly at 2047 and stays.
        std::size_t kept;
    } cases[] = {
        {"two-byte character across the cut", std::string(2046, 'a') + e2 + "b", 2046},
        {"two-byte character ending at the cut", std::string(2045, 'a') + e2 + "b", 2047},
        {"three-byte character, one byte in", std::string(2046, 'a') + e3, 2046},
        {"three-byte character, two bytes in", std::string(2045, 'a') + e3 + "b", 2045},
        {"four-byte character, three bytes in", std::string(2044, 'a') + e4 + "b", 2044},
        {"four-byte character ending at the cut", std::string(2043, 'a') + e4 + "b", 2047},
        {"ASCII only", std::string(3000, 'a'), 2047},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row writes over the same key, so a failed write would leave the previous row's
        // value to be measured. The assertion stops the test there.
        ASSERT_TRUE(ini().WriteString("Links", "Website", c.value));
        EXPECT_EQ(ini().ReadString("Links", "Website", "x"), c.value.substr(0, c.kept));
    }
}

// What the file cannot give back is refused before anything is written: a line break would
// add or hide keys, and these names would read as other names.
TEST_F(IniFileTest, WriteThatWouldReadDifferentlyIsRefused) {
    // Two sections with a key each, so that a write which added a line or landed in the wrong
    // section would show in the bytes.
    const std::string old = "[Xy]\r\nx1=5\r\n[Other]\r\nk=1\r\n";
    struct Case {
        const char* name;
        // Names are refused when the line would be taken apart elsewhere than it was put together.
        // The key "x1=6" with the value "2" would be stored as "x1=6=2", which reads as x1 with
        // the value "6=2". Blanks around a name are dropped on reading, so " x1" would be found as
        // x1.
        std::string section, key, value;
    } cases[] = {
        {"line feed in the value", "Xy", "x1", "1\n[Other]\nk=2"},
        {"carriage return in the value", "Xy", "x2", "1\rz=3"},
        {"CR LF in the value", "Xy", "x1", "6\r\nx2=7"},
        {"line feed in the key", "Xy", "a\nk", "1"},
        {"line feed in the section", "Xy]\r\nx1=9\r\n[Q", "k", "1"},
        {"section holding ]", "Other]x", "k", "2"},
        {"key starting with [", "Xy", "[Other]", "2"},
        {"key holding =", "Xy", "x1=6", "2"},
        {"key with a blank before it", "Xy", " x1", "6"},
        {"key with a blank after it", "Xy", "x1\t", "6"},
        {"section with a blank before it", " Other", "k", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seed(old);
        // A name or value the file cannot hold is answered with false. SettingsWriteError is for a
        // file that cannot be written, so callers have two kinds of failure to handle.
        EXPECT_FALSE(ini().WriteString(c.section, c.key, c.value));
        EXPECT_EQ(contents(), old);
    }
}

// Only the name side of a line is restricted. A value may hold "=", brackets or a leading ";",
// because the first "=" ends the key and the rest belongs to the value.
TEST_F(IniFileTest, ValuesWithMarkupCharactersReadBackAsWritten) {
    const std::string old = "[Xy]\r\nx1=5\r\n[Other]\r\nk=1\r\n";
    // The string with a NUL is given its length, 10 bytes. Without it the literal would end at the
    // NUL and only "nul" would be tested.
    const std::string values[] = {"a=b=c", "[Other]", "]", "x[1]=2", std::string("nul\0inside", 10), ";k=2", "=", ""};
    for (const std::string& v : values) {
        SCOPED_TRACE(v);
        seed(old);
        ASSERT_TRUE(ini().WriteString("Xy", "x2", v));
        // The default differs from every value in the list, so the empty one must come back as a
        // stored empty value and not as a missing key.
        EXPECT_EQ(ini().ReadString("Xy", "x2", "dflt"), v);
        EXPECT_EQ(ini().ReadInteger("Xy", "x1", 0), 5);
        EXPECT_EQ(ini().ReadInteger("Other", "k", 0), 1);
        // A value of "[Other]" must not open a section: x2 would then be found, or the keys after
        // it would move, under the wrong name.
        EXPECT_EQ(ini().ReadString("Other", "x2", "dflt"), "dflt");
    }
    // Odd but readable names are kept: an empty key, "[" inside a key, "[" in a section name.
    seed(old);
    EXPECT_TRUE(ini().WriteString("Xy", "", "e"));
    EXPECT_TRUE(ini().WriteString("Xy", "a[b", "f"));
    EXPECT_TRUE(ini().WriteString("A[b", "k", "g"));
    EXPECT_EQ(ini().ReadString("Xy", "", "x"), "e");
    EXPECT_EQ(ini().ReadString("Xy", "a[b", "x"), "f");
    // Written as "A[b" and "k", asked for as "a[B" and "K": names with a bracket in them are
    // matched regardless of case like the others.
    EXPECT_EQ(ini().ReadString("a[B", "K", "x"), "g");
    EXPECT_EQ(ini().ReadInteger("Other", "k", 0), 1);
}

// The quotes go before the text is used, so integers profit too: "42" in quotes reads as 42. With
// doubled quotes one pair is left over, and the text is then no number.
TEST_F(IniFileTest, OnePairOfEnclosingQuotesIsDropped) {
    struct Case {
        const char* stored;
        const char* text;
        int32_t number;
    } cases[] = {
        {"\"42\"", "42", 42},
        {"'42'", "42", 42},
        {"  \"-7\"  ", "-7", -7},  // blanks outside the quotes go first
        {"\"https://a.example/\"", "https://a.example/", -99},
        {"\"\"", "", -99},
        {"\"\"42\"\"", "\"42\"", -99},  // one pair only
        {"\"", "\"", -99},          // a lone quote stays
        {"\"42", "\"42", -99},      // not closed
        {"\"42'", "\"42'", -99},    // closed by the other kind
        {"4\"2\"", "4\"2\"", -99},  // not enclosing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Seeded directly, so that the quotes stand in the file exactly as the row gives them and
        // only the reading is tested.
        seed(std::string("[Links]\r\nWebsite=") + c.stored + "\r\n");
        EXPECT_EQ(ini().ReadString("Links", "Website", "x"), c.text);
        EXPECT_EQ(ini().ReadInteger("Links", "Website", -99), c.number);
    }
}

// Sections and keys are found regardless of case, and a replaced key keeps the spelling in the
// file: writing MARK in config changes the line "Mark=0" to "Mark=1".
TEST_F(IniFileTest, WritesReplaceInPlaceOrAppendWithinSection) {
    struct Case {
        const char* name;
        // The file before the write, where an empty text means there is no file at all.
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    } cases[] = {
        {"replaces the value where it stands, keeping the key's spelling",
         "[Config]\r\nMark=0\r\nBlur=1\r\n[Xy]\r\nx1=5\r\n", "config", "MARK", "1",
         "[Config]\r\nMark=1\r\nBlur=1\r\n[Xy]\r\nx1=5\r\n"},
        {"appends a missing key at the end of its section, not of the file",
         "[Config]\r\nMark=0\r\n\r\n[Xy]\r\nx1=5\r\n", "Config", "load", "1",
         "[Config]\r\nMark=0\r\nload=1\r\n\r\n[Xy]\r\nx1=5\r\n"},
        {"appends a missing key to an empty section", "[Xy]\r\n[General]\r\nGoGo=1\r\n", "Xy", "x1", "7",
         "[Xy]\r\nx1=7\r\n[General]\r\nGoGo=1\r\n"},
        {"appends a missing section at the end", "[Config]\r\nMark=0\r\n", "Display", "DisplayOptions", "1",
         "[Config]\r\nMark=0\r\n[Display]\r\nDisplayOptions=1\r\n"},
        {"creates the file", "", "Xy", "x1", "-1280", "[Xy]\r\nx1=-1280\r\n"},
        {"finds the first section after a byte-order mark and keeps the mark",
         "\xEF\xBB\xBF[Config]\r\nMark=0\r\n", "Config", "Mark", "1", "\xEF\xBB\xBF[Config]\r\nMark=1\r\n"},
        {"keeps comments and unknown lines", "; kept\r\n[Xy]\r\nnoise\r\nx1=1\r\n[Other]\r\nx1=9\r\n", "Xy",
         "x1", "2", "; kept\r\n[Xy]\r\nnoise\r\nx1=2\r\n[Other]\r\nx1=9\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for the row that creates the file: it seeds nothing, so the file of the row
        // before would otherwise still be there.
        std::filesystem::remove(hostPath);
        if (*c.before) seed(c.before);
        ini().WriteString(c.section, c.key, c.value);
        // The whole file is compared, so lines the write has no business with are checked too,
        // among them the blank line before the next section, which a new key must go above.
        EXPECT_EQ(contents(), c.after);
    }
}

// One object makes all the writes, and each must build on what the earlier ones stored. The
// expected text shows the keys of a section in the order they were written, and Config after Xy.
TEST_F(IniFileTest, IntegersAndBooleansAreWrittenAsDecimalText) {
    IniFile f = ini();
    f.WriteInteger("Xy", "x1", -1280);
    f.WriteInteger("Xy", "y1", INT32_MIN);
    f.WriteInteger("Xy", "x2", 3200);
    f.WriteBool("Config", "Blur", true);
    f.WriteBool("Config", "Mark", false);
    EXPECT_EQ(contents(), "[Xy]\r\nx1=-1280\r\ny1=-2147483648\r\nx2=3200\r\n[Config]\r\nBlur=1\r\nMark=0\r\n");
    EXPECT_EQ(f.ReadInteger("Xy", "y1", 0), INT32_MIN);
}

// A save can be refused because its folder is not there or because the folder takes no new files.
// Both must give the same exception, with the target path in its message.
TEST_F(IniFileTest, RefusedWriteThrowsAndKeepsTheOldFile) {
    const std::string old = "[Xy]\r\nx1=5\r\n[General]\r\nGoGo=0\r\n";
    struct Case {
        const char* name;
        bool folderMissing;
    } cases[] = {{"folder missing", true}, {"folder read-only", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string target = c.folderMissing ? folder.path() + "\\gone\\Zorvane.cfg" : path;
        if (!c.folderMissing) seed(old);
        IniFile f(fs, target);
        try {
            // Empty for the missing folder, which has nothing to protect. It is filled only after
            // the old file is seeded, since it is the folder that must refuse the new write.
            std::optional<ReadOnlyFolder> readOnly;
            if (!c.folderMissing) {
                readOnly.emplace(folder.path());
                // Root may write regardless of permission bits, so the refusal is tried out first.
                // The skip ends the whole test, but the missing-folder case has already run by
                // then.
                if (!readOnly->refuses()) GTEST_SKIP() << "cannot make a folder read-only for root here";
            }
            f.WriteInteger("Xy", "x1", 6);
            // Reached only if nothing was thrown. It records the failure without leaving the test,
            // so the checks below still tell what happened to the file.
            ADD_FAILURE() << "the write went through";
        } catch (const SettingsWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write to " + target);
        }
        if (c.folderMissing) {
            // A refused save must not create the missing folder on the way either.
            EXPECT_FALSE(std::filesystem::exists(folder.path() + "/gone"));
        } else {
            EXPECT_EQ(contents(), old);
            // The object that threw still reads the old value, so the 6 that could not be stored
            // is not kept in it.
            EXPECT_EQ(f.ReadInteger("Xy", "x1", 0), 5);
        }
    }
}

TEST_F(IniFileTest, BinaryGarbageReadsAsDefaultsAndSurvivesWrites) {
    // Deterministic noise with NULs, high bytes and line breaks, but no section or key of ours.
    std::string garbage;
    // A fixed start value gives the same bytes on every run. The multiplication is meant to
    // overflow, which unsigned arithmetic defines as wrapping round.
    uint32_t x = 12345;
    for (int i = 0; i < 4000; ++i) {
        x = x * 1103515245u + 12345u;
        char ch = static_cast<char>((x >> 16) & 0xFF);
        // Without "[" no line can turn into a section header. Without CR every line ends at a bare
        // LF, which is what the search below splits on.
        if (ch == '[' || ch == '\r') ch = '#';
        garbage += ch;
    }
    // The last line needs an ending too: the loop below finds a line feed for every line and steps
    // past it, so it never computes with npos.
    garbage += '\n';
    seed(garbage);
    EXPECT_EQ(ini().ReadInteger("Xy", "x1", 77), 77);
    EXPECT_TRUE(ini().ReadBool("Config", "Blur", true));
    EXPECT_EQ(ini().ReadInteger("General", "GoGo", 1), 1);

    ini().WriteInteger("General", "GoGo", 2);
    std::string after = contents();
    EXPECT_EQ(ini().ReadInteger("General", "GoGo", 1), 2);
    // Every garbage line is still there, in order, ahead of the new section.
    std::size_t at = 0;
    // `start` walks through the garbage and `at` through the written file. Each search begins
    // behind the previous match, so lines that were swapped would not all be found.
    std::size_t start = 0;
    while (start < garbage.size()) {
        std::size_t nl = garbage.find('\n', start);
        std::string line = garbage.substr(start, nl - start);
        std::size_t found = after.find(line, at);
        ASSERT_NE(found, std::string::npos) << "garbage line at byte " << start << " was lost";
        at = found + line.size();
        start = nl + 1;
    }
    // What follows the last garbage line starts with CR LF although that line was seeded with a
    // bare LF. This is why the lines are compared without their endings.
    EXPECT_EQ(after.substr(at), "\r\n[General]\r\nGoGo=2\r\n");
}

// A file that exists but cannot be read (locked, or denied) is never replaced by a lone key.
TEST_F(IniFileTest, UnreadableFileIsNotOverwritten) {
    // Only the read is replaced, so the file is there and could be written. The refusal must
    // therefore come from the failed read itself.
    struct UnreadableFileSystem : NativeFileSystem {
        std::optional<std::string> read(const std::string&) override { return std::nullopt; }
    } unreadable;
    const std::string old = "[Xy]\r\nx1=5\r\n";
    seed(old);
    IniFile f(unreadable, path);
    EXPECT_THROW(f.WriteInteger("Config", "Mark", 1), SettingsWriteError);
    // `contents` opens the file with its own stream, so it sees the real bytes even though the
    // file system under test reports none.
    EXPECT_EQ(contents(), old);
}

// A read that fails part-way (a network drive that drops, a bad sector) is a failed read: the
// file is never replaced by the part that was read plus one key.
TEST_F(IniFileTest, FileThatFailsPartWayIsNeverWrittenOver) {
    // The value of 6000 letters makes the file longer than the cuts at 4096 and 5000. Config
    // stands behind it, so a save made from a part would lose Mark.
    std::string old = "[Xy]\r\nx1=5\r\nx2=900\r\n[General]\r\nGoGo=0\r\n";
    old += "[Big]\r\n" + std::string(6000, 'z') + "\r\n[Config]\r\nMark=1\r\n";
    // The cut at 12 falls right after "x1=5" and its line break, so the part read looks like a
    // complete small file. The last cut delivers every byte and then fails, which must count as a
    // failure too.
    const std::size_t cuts[] = {0, 12, 4096, 5000, old.size()};
    for (std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        seed(old);
        // Stays set for the write and for the read below, as both go through the same `fs`.
        fs.readFailsAfter = cut;
        EXPECT_THROW(ini().WriteInteger("Config", "Blur", 1), SettingsWriteError);
        EXPECT_EQ(contents(), old);
        // Unreadable, it reads as defaults.
        EXPECT_EQ(ini().ReadInteger("Xy", "x1", 77), 77);
    }
    // With the fault gone the same write must succeed, which shows that the failed reads alone
    // were behind the refusals.
    fs.readFailsAfter.reset();
    EXPECT_TRUE(ini().WriteInteger("Config", "Blur", 1));
    EXPECT_EQ(ini().ReadInteger("Xy", "x1", 77), 5);
    // Mark stands after the long value, so finding it shows that the save carried over the whole
    // file.
    EXPECT_EQ(ini().ReadInteger("Config", "Mark", 0), 1);
}

// What an earlier run, a crash or another tool left beside the file never blocks a save: the
// new copy takes a name nothing holds, and the leftovers stay as they are.
TEST_F(IniFileTest, LeftoversBesideTheFileDoNotBlockSaving) {
    struct Case {
        const char* name;
        // Names relative to the row's folder. A folder and a read-only file stand in the way
        // differently: one cannot be opened as a file, the other cannot be opened for writing.
        std::vector<std::string> folders, readOnlyFiles;
    } cases[] = {
        {"folder Zorvane.cfg.tmp", {"Zorvane.cfg.tmp"}, {}},
        {"read-only file Zorvane.cfg.tmp", {}, {"Zorvane.cfg.tmp"}},
        {"the first new names taken", {"Zorvane.cfg.1.tmp"}, {"Zorvane.cfg.2.tmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each row, so that one row's leftovers do not take names in the next.
        TempFolder dir;
        for (const auto& f : c.folders) std::filesystem::create_directory(dir.path() + "/" + f);
        for (const auto& f : c.readOnlyFiles) {
            std::ofstream(dir.path() + "/" + f) << "left";
            // Set after the text is written, since the file could not be opened for writing
            // afterwards.
            std::filesystem::permissions(dir.path() + "/" + f, std::filesystem::perms::owner_read);
        }
        std::ofstream(dir.path() + "/Zorvane.cfg") << "[Xy]\r\nx1=5\r\n";
        IniFile f(fs, dir.path() + "\\Zorvane.cfg");
        EXPECT_TRUE(f.WriteInteger("Config", "Mark", 1));
        EXPECT_EQ(f.ReadInteger("Config", "Mark", 0), 1);
        EXPECT_EQ(f.ReadInteger("Xy", "x1", 0), 5);
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.insert(e.path().filename());
        std::set<std::string> expected{"Zorvane.cfg"};
        expected.insert(c.folders.begin(), c.folders.end());
        expected.insert(c.readOnlyFiles.begin(), c.readOnlyFiles.end());
        // An exact match works both ways: no leftover was removed, and the save's own temporary
        // copy is gone.
        EXPECT_EQ(names, expected);
        for (const auto& f : c.folders) EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "/" + f));
        for (const auto& f : c.readOnlyFiles) {
            std::ifstream in(dir.path() + "/" + f);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "left");
        }
    }
}

// Settings kept elsewhere (a synced folder) through a symbolic link: the save changes the file
// the link leads to, and the link stays.
TEST_F(IniFileTest, SettingsFileThatIsALinkStaysALink) {
    struct Case {
        const char* name;
        // A relative link counts from the folder it stands in, here settings, and not from the
        // working directory. The save has to resolve it that way to reach the synced folder.
        bool relative;
    } cases[] = {{"absolute link", false}, {"relative link", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::filesystem::create_directories(dir.path() + "/settings");
        std::filesystem::create_directories(dir.path() + "/synced");
        const std::string target = dir.path() + "/synced/zorvane.ini";
        std::ofstream(target) << "[Xy]\r\nx1=5\r\n";
        const std::string link = dir.path() + "/settings/Zorvane.cfg";
        std::filesystem::create_symlink(c.relative ? "../synced/zorvane.ini" : target, link);

        IniFile f(fs, dir.path() + "\\settings\\Zorvane.cfg");
        EXPECT_TRUE(f.WriteInteger("Config", "Mark", 1));
        // Putting the new copy in place of the link's own path would turn it into an ordinary file
        // and leave the synced one unchanged, so both the link and its target are checked.
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        std::ifstream in(target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[Xy]\r\nx1=5\r\n[Config]\r\nMark=1\r\n");
        // Nothing left behind in either folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "/settings"), {}), 1);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() + "/synced"), {}), 1);
    }
}

// What must match exactly (a program's path) is taken only when the file surely holds it whole:
// a value that fills the read's buffer may have been cut.
TEST_F(IniFileTest, WholeReadTakesOnlyWhatCannotHaveBeenCut) {
    const std::string e2 = "\xC3\xA9";  // é
    struct Case {
        const char* name;
        std::string stored;
        // A full 2047 bytes is refused even when nothing was lost, as the result looks the same as
        // a cut one. The length returned is not enough either: 2046 letters followed by é come
        // back as 2046 bytes, just like a value that really has 2046, yet must be refused.
        bool whole;
    } cases[] = {
        {"short", "C:\\Games\\racer.exe", true},
        {"one byte short of the read's length", std::string(2046, 'a'), true},
        {"quoted, one byte short", "\"" + std::string(2044, 'a') + "\"", true},
        {"the read's full length", std::string(2047, 'a'), false},
        {"one byte longer", std::string(2048, 'a'), false},
        {"cut before a character, shorter after the cut", std::string(2046, 'a') + e2 + "b", false},
        {"much longer", std::string(5000, 'a'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seed("[App]\r\nExe=" + c.stored + "\r\n");
        std::optional<std::string> got = ini().ReadWholeString("App", "Exe");
        EXPECT_EQ(got.has_value(), c.whole);
        if (got) {
            // A value that is accepted must be the same text an ordinary read gives, with the
            // enclosing quotes dropped.
            EXPECT_EQ(*got, ini().ReadString("App", "Exe", "x"));
        }
    }
    // There is no default to pass here, so a missing key gives the same empty result as a value
    // that may have been cut.
    EXPECT_EQ(ini().ReadWholeString("App", "Missing"), std::nullopt);
}

// Judges a value before it is stored, without a file. It turns down what reading would change:
// blanks at either end, a pair of enclosing quotes, or too great a length. A single quote inside
// the text, as in it's.exe, does no harm.
TEST(ReadsBackWhole, OnlyWhatAReadGivesBackUnchanged) {
    struct Case {
        std::string value;
        bool whole;
    } cases[] = {
        {"C:\\Program Files\\Racer\\racer.exe", true},
        {"", true},
        {std::string(kMaxWholeValueLength, 'a'), true},
        {std::string(kMaxValueLength, 'a'), false},
        {std::string(3000, 'a'), false},
        {" C:\\x.exe", false},
        {"C:\\x.exe\t", false},
        {"\"C:\\x.exe\"", false},
        {"'C:\\x.exe'", false},
        {"C:\\it's.exe", true},
    };
    for (const Case& c : cases) {
        // Only the first 40 characters go into the trace, which keeps the failure message readable
        // for the long values.
        SCOPED_TRACE(c.value.substr(0, 40));
        EXPECT_EQ(ReadsBackWhole(c.value), c.whole);
    }
}

}  // namespace
}  // namespace zorvane::testing
