// The "Monitor edges" window's model: its rows, a change written at once and held at once, the
// tray item only with two monitors, and a click near a drawn edge picking the way out of the
// monitor clicked in.
#include <gtest/gtest.h>

#include <filesystem>

#include "fakes.h"

namespace zorvane::testing {
namespace {

// Three monitors in an L: the primary, one to its right, one below it.
const Rect kBelow{0, 1080, 1920, 2160};

struct Rig {
    Harness h;
    EdgesForm& form = h.app.edgesForm;
    Rig() {
        h.desktop.monitorList = {kPrimary, kSecond, kBelow};
        h.writeSettings("[Display]\r\nDisplayOptions=1\r\n");
        h.desktop.pointer = {900, 500};
        h.start();
    }
    std::string edgesPath() const { return h.settingsFolder() + "/Edges.ini"; }
    std::string file() const { return Harness::readFile(edgesPath()); }
};

TEST(EdgesWindow, OneRowPerDirectionNumberedAsEnumerated) {
    Rig r;
    std::vector<std::string> directions;
    for (const EdgeRow& row : r.form.Rows()) {
        directions.push_back(row.direction);
        EXPECT_EQ(EdgeRowText(row), "Free");
    }
    EXPECT_EQ(directions, (std::vector<std::string>{"Monitor 1 to Monitor 2", "Monitor 1 to Monitor 3",
                                                    "Monitor 2 to Monitor 1", "Monitor 3 to Monitor 1"}));
    EXPECT_EQ(r.form.Push(), kDefaultPush);
    EXPECT_FALSE(std::filesystem::exists(r.edgesPath()));
}

TEST(EdgesWindow, AChangeIsWrittenAndHeldAtOnce) {
    Rig r;
    EXPECT_FALSE(r.h.app.tray.Timer1.running());
    r.form.CycleRule(0);  // Free -> Sticky
    EXPECT_EQ(r.form.Rows()[0].chosen, EdgeRule::Sticky);
    EXPECT_NE(r.file().find("Is=Sticky"), std::string::npos);
    EXPECT_TRUE(r.h.app.tray.Timer1.running());
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
    r.form.CycleRule(0);  // -> Blocked
    EXPECT_NE(r.file().find("Is=Blocked"), std::string::npos);
    r.form.CycleRule(0);  // -> Free: out of the file, nothing held, no tick
    EXPECT_EQ(r.file().find("[Edge"), std::string::npos);
    EXPECT_FALSE(r.h.desktop.clip);
    EXPECT_FALSE(r.h.app.tray.Timer1.running());

    r.form.SetKeptOff(1, true);  // the second monitor: every way into it blocked
    EXPECT_TRUE(r.form.KeptOff(1));
    EXPECT_EQ(EdgeRowText(r.form.Rows()[0]), "Blocked (the pointer is kept off)");
    EXPECT_EQ(r.h.desktop.clip, kPrimary);
    r.form.SetPush(5000);
    EXPECT_EQ(r.form.Push(), kMaxPush);
    EXPECT_NE(r.file().find("Push=1000"), std::string::npos);
}

TEST(EdgesWindow, TheTrayItemShowsOnlyWithTwoMonitors) {
    Rig r;
    r.h.app.tray.popupAPopup();
    EXPECT_TRUE(r.h.app.tray.Edges1Visible);
    r.h.desktop.monitorList = {kPrimary};
    r.h.app.tray.popupAPopup();
    EXPECT_FALSE(r.h.app.tray.Edges1Visible);
}

TEST(EdgesWindow, AClickNearAnEdgePicksTheWayOutOfTheMonitorClickedIn) {
    Rig r;
    struct Case {
        Point at;
        std::optional<std::string> direction;
    } cases[] = {
        {{1910, 500}, "Monitor 1 to Monitor 2"},
        {{1930, 500}, "Monitor 2 to Monitor 1"},
        {{900, 1075}, "Monitor 1 to Monitor 3"},
        {{900, 1090}, "Monitor 3 to Monitor 1"},
        {{900, 500}, std::nullopt},    // far from every edge
        {{1910, 1070}, "Monitor 1 to Monitor 3"},  // nearer the bottom than the right side
        {{3190, 500}, std::nullopt},                 // the second monitor's right side meets nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y));
        std::optional<std::size_t> row = r.form.RowAt(c.at, 40);
        std::optional<std::string> got;
        if (row) got = r.form.Rows()[*row].direction;
        EXPECT_EQ(got, c.direction);
    }
}

TEST(EdgesWindow, ARefusedWriteIsReportedAndChangesNothing) {
    Rig r;
    r.h.fs.refuseWrites = true;
    struct Case {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"cycle", [&] { r.form.CycleRule(0); }},
        {"set", [&] { r.form.SetRule(1, EdgeRule::Blocked); }},
        {"keep off", [&] { r.form.SetKeptOff(1, true); }},
        {"push", [&] { r.form.SetPush(300); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r.h.ui.errors.clear();
        r.h.ui.refreshed.clear();
        c.act();
        EXPECT_EQ(r.h.ui.errors.size(), 1u);
        EXPECT_EQ(r.h.ui.refreshed, std::vector<WindowId>{WindowId::Edges});  // shows what holds
        EXPECT_EQ(r.form.Rows()[0].chosen, EdgeRule::Free);
        EXPECT_EQ(r.form.Rows()[1].chosen, EdgeRule::Free);
        EXPECT_FALSE(r.form.KeptOff(1));
        EXPECT_EQ(r.form.Push(), kDefaultPush);
        EXPECT_FALSE(r.h.desktop.clip);
        EXPECT_FALSE(std::filesystem::exists(r.edgesPath()));
    }
}

}  // namespace
}  // namespace zorvane::testing
