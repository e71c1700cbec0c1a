// Edges.ini, against real files in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/edge_settings.h"
#include "fakes.h"

namespace zorvane {
// googletest finds PrintTo by argument-dependent lookup, so it stands in zorvane and not among the
// tests. A failed comparison of edges then shows both rectangles and the rule instead of raw
// bytes.
void PrintTo(const EdgeChoice& c, std::ostream* out) {
    *out << RectText(c.from) << " > " << RectText(c.to) << " " << EdgeRuleName(c.is);
}
}  // namespace zorvane

namespace zorvane::testing {
namespace {

// Values are left, top, right, bottom. kA and kB meet at x = 1280 and kC and kA at x = 0, so the
// pointer can cross between them. kC lies at negative coordinates, which makes the file carry
// minus signs.
const Rect kA{0, 0, 1280, 1024};
const Rect kB{1280, 0, 2304, 768};
const Rect kC{-1920, -56, 0, 1024};

// googletest builds a new fixture for each test, so no file, write count or injected failure
// carries over to the next one.
class EdgeSettingsTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, and both paths below are built from
    // folder, so it has to come first.
    TempFolder folder;
    RefusableFileSystem fs;
    // Both strings name the same file: the settings work through path, while the tests seed and
    // inspect it through hostPath, past the fake file system and its write count.
    std::string path = folder.path() + "\\Edges.ini";
    std::string hostPath = folder.path() + "/Edges.ini";

    // Binary mode keeps each \r\n as given. The temporary stream closes at the end of the
    // statement, so the text is on disk before the next line reads it; an earlier file is
    // overwritten whole.
    void seed(const std::string& text) { std::ofstream(hostPath, std::ios::binary) << text; }
    bool fileExists() const { return std::filesystem::exists(hostPath); }
    // Copies the bytes unchanged, zeros included, so tests can compare exact layouts. A file that
    // does not exist gives an empty string.
    std::string contents() const {
        std::ifstream in(hostPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The constructor loads the file, so a second object shows what was really written and not
    // what the first one still has in memory.
    EdgeSettings reread() { return EdgeSettings(fs, path); }
    static void expectSame(const EdgeChoices& a, const EdgeChoices& b) {
        EXPECT_EQ(a.push, b.push);
        EXPECT_EQ(a.edges, b.edges);
        EXPECT_EQ(a.off, b.off);
    }
};

// The file as the settings folder shows it to a user, notes after the values included.
TEST_F(EdgeSettingsTest, TheDocumentedFileReadsAsItSays) {
    // Notes start at the semicolon, and both they and the spaces before them must be dropped:
    // otherwise "Sticky" would not match a rule, nor "768" end its rectangle.
    seed("[Options]\r\nPush=120\r\n[Edge1]\r\n"
         "From=0,0,1280,1024        ; the monitor the pointer leaves\r\n"
         "To=1280,0,2304,768        ; the monitor it would enter\r\n"
         "Is=Sticky                 ; Free | Sticky | Blocked\r\n"
         "[Off1]\r\nMonitor=1280,0,2304,768   ; \"Keep the pointer off\"\r\n");
    EdgeSettings settings(fs, path);
    EXPECT_EQ(settings.choices().push, 120);
    EXPECT_EQ(settings.choices().edges, (std::vector<EdgeChoice>{{kA, kB, EdgeRule::Sticky}}));
    EXPECT_EQ(settings.choices().off, (std::vector<Rect>{kB}));
    EXPECT_EQ(settings.ruleOf(kA, kB), EdgeRule::Sticky);
    EXPECT_EQ(settings.ruleOf(kB, kA), EdgeRule::Free);  // a direction not listed
    EXPECT_TRUE(settings.keptOff(kB));
    EXPECT_FALSE(settings.keptOff(kA));
}

TEST_F(EdgeSettingsTest, ChangesAreWrittenAtOnceAndReadBack) {
    EdgeSettings settings(fs, path);
    EXPECT_TRUE(settings.setRule(kA, kB, EdgeRule::Sticky));
    // The first change creates the file and writes the push distance too, although it is still the
    // default.
    EXPECT_EQ(contents(), "[Options]\r\nPush=120\r\n[Edge1]\r\nFrom=0,0,1280,1024\r\nTo=1280,0,2304,768\r\nIs=Sticky\r\n");
    EXPECT_TRUE(settings.setKeptOff(kC, true));
    EXPECT_TRUE(settings.setRule(kB, kA, EdgeRule::Blocked));
    settings.setPush(300);
    EXPECT_TRUE(settings.setRule(kA, kB, EdgeRule::Blocked));
    // One write for each of the five changing calls above; nothing is held back to be saved later.
    EXPECT_EQ(fs.writes, 5);
    // Changing kA to kB edits Edge1 where it stands. Edge2 was added after Off1, yet it lands
    // before it, because a new edge goes behind the last edge section.
    EXPECT_EQ(contents(), "[Options]\r\nPush=300\r\n"
                          "[Edge1]\r\nFrom=0,0,1280,1024\r\nTo=1280,0,2304,768\r\nIs=Blocked\r\n"
                          "[Edge2]\r\nFrom=1280,0,2304,768\r\nTo=0,0,1280,1024\r\nIs=Blocked\r\n"
                          "[Off1]\r\nMonitor=-1920,-56,0,1024\r\n");
    expectSame(reread().choices(), settings.choices());

    // Free is not listed: the section goes and the others are numbered from 1 again.
    EXPECT_TRUE(settings.setRule(kA, kB, EdgeRule::Free));
    EXPECT_TRUE(settings.setKeptOff(kC, false));
    // With the first edge gone, the former Edge2 is now Edge1, and its rule is unchanged.
    EXPECT_EQ(contents(), "[Options]\r\nPush=300\r\n"
                          "[Edge1]\r\nFrom=1280,0,2304,768\r\nTo=0,0,1280,1024\r\nIs=Blocked\r\n");
    EXPECT_EQ(settings.choices().edges, (std::vector<EdgeChoice>{{kB, kA, EdgeRule::Blocked}}));
    EXPECT_TRUE(settings.choices().off.empty());
    expectSame(reread().choices(), settings.choices());
}

// A user who never opts in gets no file, and what changes nothing writes nothing.
TEST_F(EdgeSettingsTest, NothingIsWrittenUntilSomethingChanges) {
    EdgeSettings settings(fs, path);
    // True means the request was valid and now holds, not that anything was written: an unlisted
    // direction is already Free.
    EXPECT_TRUE(settings.setRule(kA, kB, EdgeRule::Free));
    EXPECT_TRUE(settings.setKeptOff(kA, false));
    settings.setPush(kDefaultPush);
    // Nothing a direction or a monitor could be.
    EXPECT_FALSE(settings.setRule(kA, kA, EdgeRule::Sticky));
    // Left equals right here, so the rectangle has no width; the one in the next call has its
    // right and bottom before its left and top. Both are refused with false, not with an
    // exception.
    EXPECT_FALSE(settings.setRule(kA, Rect{5, 5, 5, 100}, EdgeRule::Sticky));
    EXPECT_FALSE(settings.setKeptOff(Rect{10, 10, 0, 0}, true));
    EXPECT_FALSE(fileExists());
    EXPECT_EQ(fs.writes, 0);

    settings.setRule(kA, kB, EdgeRule::Sticky);
    settings.setKeptOff(kC, true);
    int written = fs.writes;
    settings.setRule(kA, kB, EdgeRule::Sticky);
    settings.setKeptOff(kC, true);
    settings.setPush(120);
    EXPECT_EQ(fs.writes, written);

    // The user deleted the file: clearing the last choice brings back no file.
    settings.setKeptOff(kC, false);
    std::filesystem::remove(hostPath);
    // The edge is now known only in memory. Clearing it leaves everything at its default, so there
    // is nothing worth creating a file for.
    settings.setRule(kA, kB, EdgeRule::Free);
    EXPECT_FALSE(fileExists());
    EXPECT_TRUE(settings.choices().edges.empty());
}

TEST_F(EdgeSettingsTest, ValuesAreReadAsAHandEditedFileHasThem) {
    // Each row fills From and Is of a single Edge1 whose To stays kB; read is the choice expected,
    // or nullopt where the section must be hidden. A hand-written Free is listed as a choice,
    // although setRule with Free removes the section.
    struct Case {
        const char* from;
        const char* is;
        std::optional<EdgeChoice> read;
    } cases[] = {
        {"0,0,1280,1024", "Sticky", EdgeChoice{kA, kB, EdgeRule::Sticky}},
        {" 0 , 0,1280 ,1024 ", "blocked", EdgeChoice{kA, kB, EdgeRule::Blocked}},
        {"-1920,-56,0,1024", "FREE ; not now", EdgeChoice{kC, kB, EdgeRule::Free}},
        {"\"0,0,1280,1024\"", "Sticky", EdgeChoice{kA, kB, EdgeRule::Sticky}},
        {"0,0,1280", "Sticky", std::nullopt},
        {"0,0,1280,1024,1", "Sticky", std::nullopt},
        {"0,0,0,1024", "Sticky", std::nullopt},        // no area
        {"0,0,1280,x", "Sticky", std::nullopt},
        {"0,,1280,1024", "Sticky", std::nullopt},
        {"1280,0,2304,768", "Sticky", std::nullopt},   // into itself
        {"0,0,1280,1024", "Slippery", std::nullopt},
        {"0,0,1280,1024", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " / " + c.is);
        seed(std::string("[Edge1]\r\nFrom=") + c.from + "\r\nTo=1280,0,2304,768\r\nIs=" + c.is + "\r\n");
        EdgeSettings settings(fs, path);
        EXPECT_EQ(settings.choices().edges, c.read ? std::vector<EdgeChoice>{*c.read} : std::vector<EdgeChoice>{});
    }
    // Here the Is key is missing altogether, unlike the last row above, where it is present but
    // empty.
    seed("[Edge1]\r\nFrom=0,0,1280,1024\r\nTo=1280,0,2304,768\r\n");  // no rule at all
    EXPECT_TRUE(reread().choices().edges.empty());
}

TEST_F(EdgeSettingsTest, PushIsKeptWithinItsRange) {
    // A number outside the range moves to the nearer limit, so 5 and -3 become 10 and 5000 becomes
    // 1000. Text that is no number, or an empty value, gives the default 120 instead.
    struct Case {
        const char* line;
        int32_t push;
    } cases[] = {
        {"", 120}, {"Push=300", 300}, {"push = 45 ; px", 45}, {"Push=5", 10}, {"Push=5000", 1000},
        {"Push=-3", 10}, {"Push=many", 120}, {"Push=", 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        seed(std::string("[Options]\r\n") + c.line + "\r\n");
        EXPECT_EQ(reread().choices().push, c.push);
    }
    // The file still holds the last row's empty "Push=". The setter clamps as reading does, and
    // the final check shows that this key is filled in place, not added a second time.
    EdgeSettings settings(fs, path);
    settings.setPush(2);
    EXPECT_EQ(settings.choices().push, kMinPush);
    settings.setPush(99999);
    EXPECT_EQ(settings.choices().push, kMaxPush);
    EXPECT_EQ(contents(), "[Options]\r\nPush=1000\r\n");
}

// What the settings cannot show stays in the file where it was, and no two sections share a
// name. An edge whose monitors are not attached reads like any other and is kept.
TEST_F(EdgeSettingsTest, UnreadableSectionsAreHiddenAndKept) {
    // Each of these three lacks something: Edge1 its rule, Edge2 a rectangle in To, Off1 a fourth
    // number. The Colours section is foreign, and its Edge key must not be mistaken for an edge.
    const std::string kept1 = "[Edge1]\r\nFrom=0,0,1280,1024\r\nTo=1280,0,2304,768\r\n";            // no rule
    const std::string kept2 = "[Edge2]\r\nFrom=0,0,1280,1024\r\nTo=nowhere\r\nIs=Sticky\r\n";
    const std::string kept3 = "[Off1]\r\nMonitor=1,2,3\r\n";
    const std::string other = "[Colours]\r\nEdge=12\r\n\r\n";
    seed("; mine\r\n[Options]\r\nLater=7\r\nPush=200\r\n" + kept1 + kept2 +
         "[Edge7]\r\nNote=left desk\r\nFrom=5000,0,6000,1000\r\nTo=6000,0,7000,1000\r\nIs=Blocked\r\n" + kept3 + other);
    EdgeSettings settings(fs, path);
    const Rect gone1{5000, 0, 6000, 1000}, gone2{6000, 0, 7000, 1000};
    EXPECT_EQ(settings.choices().edges, (std::vector<EdgeChoice>{{gone1, gone2, EdgeRule::Blocked}}));
    EXPECT_TRUE(settings.choices().off.empty());
    EXPECT_EQ(settings.choices().push, 200);
    // Loading alone does not renumber, even though Edge7 is out of sequence.
    EXPECT_EQ(fs.writes, 0);

    settings.setRule(kA, kB, EdgeRule::Sticky);
    settings.setKeptOff(kB, true);
    // The hidden sections hold on to Edge1, Edge2 and Off1, so numbering passes over them: Edge7
    // becomes Edge3, the new edge Edge4 and the new monitor Off2. Had the count ignored them, two
    // sections would be called Edge1.
    EXPECT_EQ(contents(), "; mine\r\n[Options]\r\nLater=7\r\nPush=200\r\n" + kept1 + kept2 +
                              "[Edge3]\r\nNote=left desk\r\nFrom=5000,0,6000,1000\r\nTo=6000,0,7000,1000\r\nIs=Blocked\r\n"
                              "[Edge4]\r\nFrom=0,0,1280,1024\r\nTo=1280,0,2304,768\r\nIs=Sticky\r\n" +
                              kept3 + other + "[Off2]\r\nMonitor=1280,0,2304,768\r\n");
    expectSame(reread().choices(), settings.choices());
    // The gone monitors' rule changes like any: its unknown key stays.
    settings.setRule(gone1, gone2, EdgeRule::Sticky);
    EXPECT_NE(contents().find("[Edge3]\r\nNote=left desk\r\nFrom=5000,0,6000,1000\r\nTo=6000,0,7000,1000\r\nIs=Sticky\r\n"),
              std::string::npos);
}

// A file edited by hand may list a direction twice: the first listing counts, and a change of
// the direction leaves only one, so the other never comes back.
TEST_F(EdgeSettingsTest, ADirectionListedTwiceCountsOnce) {
    const std::string twice = "[Edge1]\r\nFrom=0,0,1280,1024\r\nTo=1280,0,2304,768\r\nIs=Sticky\r\n"
                              "[Edge2]\r\nFrom=0,0,1280,1024\r\nTo=1280,0,2304,768\r\nIs=Blocked\r\n"
                              "[Off1]\r\nMonitor=1280,0,2304,768\r\n[Off2]\r\nMonitor=1280,0,2304,768\r\n";
    struct Case {
        EdgeRule set;
    } cases[] = {{EdgeRule::Free}, {EdgeRule::Blocked}};
    // Free has to remove both listings and Blocked has to leave one. If only Edge1 went, the
    // reread after Free would find Edge2 and report Blocked.
    for (const Case& c : cases) {
        SCOPED_TRACE(EdgeRuleName(c.set));
        seed(twice);
        EdgeSettings settings(fs, path);
        EXPECT_EQ(settings.choices().edges, (std::vector<EdgeChoice>{{kA, kB, EdgeRule::Sticky}}));
        EXPECT_EQ(settings.choices().off, (std::vector<Rect>{kB}));
        settings.setRule(kA, kB, c.set);
        settings.setKeptOff(kB, false);
        EdgeSettings again = reread();
        EXPECT_EQ(again.ruleOf(kA, kB), c.set);
        EXPECT_FALSE(again.keptOff(kB));
        EXPECT_EQ(again.choices().edges.size(), c.set == EdgeRule::Free ? 0u : 1u);
    }
}

TEST_F(EdgeSettingsTest, AByteOrderMarkIsReadAndKept) {
    seed("\xEF\xBB\xBF[Edge1]\r\nFrom=0,0,1280,1024\r\nTo=1280,0,2304,768\r\nIs=Sticky\r\n");
    EdgeSettings settings(fs, path);
    EXPECT_EQ(settings.ruleOf(kA, kB), EdgeRule::Sticky);
    settings.setPush(150);
    // The missing Options section goes in front of the edges but behind the mark, which has to
    // remain the first bytes of the file.
    EXPECT_TRUE(contents().starts_with("\xEF\xBB\xBF[Options]\r\nPush=150\r\n[Edge1]\r\n"));
    EXPECT_EQ(reread().ruleOf(kA, kB), EdgeRule::Sticky);
}

// Garbage reads as every edge free and survives until something changes; even then nothing of
// it is lost.
TEST_F(EdgeSettingsTest, ACorruptFileIsNotDestroyed) {
    // The length is given because the text begins with a zero byte; without it the string would
    // end there and be empty.
    const std::string garbage("\x00\x9F\xFF junk = ]]\r\n\x01\x02 more\r\n", 24);
    seed(garbage);
    EdgeSettings settings(fs, path);
    EXPECT_TRUE(settings.choices().edges.empty());
    EXPECT_EQ(contents(), garbage);
    settings.setRule(kA, kB, EdgeRule::Blocked);
    EXPECT_TRUE(contents().starts_with(garbage));
    expectSame(reread().choices(), settings.choices());
}

TEST_F(EdgeSettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
    const std::string old = "[Edge1]\r\nFrom=0,0,1280,1024\r\nTo=1280,0,2304,768\r\nIs=Sticky\r\n";
    seed(old);
    // The file exists but reading it fails, which must not be treated like a missing file: a
    // change would then write a new file over choices that were never seen.
    fs.readFailsAfter = 5;
    EdgeSettings settings(fs, path);
    EXPECT_TRUE(settings.choices().edges.empty());
    EXPECT_THROW(settings.setRule(kB, kA, EdgeRule::Sticky), SettingsWriteError);
    EXPECT_THROW(settings.setKeptOff(kA, true), SettingsWriteError);
    EXPECT_THROW(settings.setPush(400), SettingsWriteError);
    EXPECT_EQ(contents(), old);
    fs.readFailsAfter.reset();
    // A successful load lifts the refusal on the same object, and the old rule appears.
    settings.load();
    EXPECT_EQ(settings.ruleOf(kA, kB), EdgeRule::Sticky);
}

TEST_F(EdgeSettingsTest, ARefusedWriteLeavesSettingsAndFileAsTheyWere) {
    EdgeSettings settings(fs, path);
    settings.setRule(kA, kB, EdgeRule::Sticky);
    const std::string before = contents();
    fs.refuseWrites = true;
    // The attempts cover a changed rule, a removed one, a monitor and the push distance, since
    // each could alter memory before the write fails. The checks below expect the last written
    // state.
    EXPECT_THROW(settings.setRule(kA, kB, EdgeRule::Blocked), SettingsWriteError);
    EXPECT_THROW(settings.setRule(kA, kB, EdgeRule::Free), SettingsWriteError);
    EXPECT_THROW(settings.setKeptOff(kB, true), SettingsWriteError);
    EXPECT_THROW(settings.setPush(500), SettingsWriteError);
    EXPECT_EQ(settings.choices().edges, (std::vector<EdgeChoice>{{kA, kB, EdgeRule::Sticky}}));
    EXPECT_TRUE(settings.choices().off.empty());
    EXPECT_EQ(settings.choices().push, kDefaultPush);
    EXPECT_EQ(contents(), before);
}

// The edges act on the settings as they change, and on the file as read at start-up.
TEST_F(EdgeSettingsTest, TheEdgesFollowTheSettingsAtOnce) {
    EdgeSettings settings(fs, path);
    // edges is never told of the changes below, yet it follows them: it looks at the choices
    // inside settings, so settings must outlive it and is declared first.
    MonitorEdges edges(settings.choices());
    edges.setMonitors({kA, kB});
    EXPECT_FALSE(edges.wantedClip({100, 100}, false));
    settings.setRule(kA, kB, EdgeRule::Blocked);
    EXPECT_EQ(edges.wantedClip({100, 100}, false), kA);
    settings.setKeptOff(kA, true);
    EXPECT_FALSE(edges.wantedClip({100, 100}, false));
    // No rule is listed from kB to kA, so this clip comes only from kA being kept off. A pointer
    // already on kA, as in the check before, is not held there.
    EXPECT_EQ(edges.wantedClip({1300, 100}, false), kB);

    EdgeSettings atStart(fs, path);
    MonitorEdges fresh(atStart.choices());
    fresh.setMonitors({kA, kB});
    EXPECT_EQ(fresh.wantedClip({1300, 100}, false), kB);
    // Loading refills the choices that fresh already looks at, so it needs no new setup.
    atStart.load();  // read again in place
    EXPECT_EQ(fresh.wantedClip({1300, 100}, false), kB);
}

}  // namespace
}  // namespace zorvane::testing
