// The About box: the version text of the running executable and where the box opens.
#include <gtest/gtest.h>

#include "fakes.h"

namespace zorvane::testing {
namespace {

// Each 32-bit half carries two parts, high 16 bits first: ms (8 << 16) | 6 with ls 1 reads
// 8.6.0.1. The parts are unsigned, so 0x8000 must come out as 32768, not as a negative number.
TEST(AboutVersion, FourSixteenBitPartsInDecimal) {
    struct Case {
        uint32_t ms, ls;
        const char* text;
    } cases[] = {
        {(10u << 16) | 0, (12u << 16) | 345, "10.0.12.345"},
        {(8u << 16) | 6, (0u << 16) | 1, "8.6.0.1"},
        {0, 0, "0.0.0.0"},
        {0xFFFFFFFFu, 0xFFFFFFFFu, "65535.65535.65535.65535"},
        {(1u << 16) | 0x8000, (0x8000u << 16) | 7, "1.32768.32768.7"},
    };
    for (const Case& c : cases) EXPECT_EQ(VersionText(c.ms, c.ls), c.text);
}

class AboutTest : public ::testing::Test {
protected:
    AboutTest() {
        h.desktop.exeVersion = FileVersion{(8u << 16) | 6, 1};
        h.start();
        // The view's outer size: odd, so that the integer halves matter.
        about.Width = 469;
        about.Height = 351;
    }
    Harness h;
    // Bound to a member of h, so h must stay declared above it: members are built in declaration
    // order.
    AboutForm& about = h.app.about;
};

TEST_F(AboutTest, ShownModallyCentredOnThePrimaryScreenWithTheExecutablesVersion) {
    // The primary screen is second in the list; centring on the first entry would give a negative
    // left edge instead of 640 - 234 = 406.
    h.desktop.monitorList = {Rect{-1024, 0, 0, 768}, Rect{0, 0, 1280, 1024}};
    h.app.tray.aBOUT1Click();
    EXPECT_EQ(h.ui.aboutShown, 1);
    EXPECT_FALSE(h.ui.isVisible(WindowId::About));
    EXPECT_EQ(about.versionLabel, "8.6.0.1");
    // 1280 div 2 - 469 div 2 and 1024 div 2 - 351 div 2: one more than half the difference.
    EXPECT_EQ(h.ui.position(WindowId::About), (Point{406, 337}));
    EXPECT_EQ(about.modalResult, kModalOk);
}

TEST_F(AboutTest, EveryActivationCentresAgainAndRereadsTheVersion) {
    h.app.tray.aBOUT1Click();
    h.ui.moveTo(WindowId::About, Point{5, 5});  // the user drags it away
    h.desktop.monitorList = {Rect{0, 0, 1920, 1080}};
    h.desktop.exeVersion = FileVersion{(10u << 16), (12u << 16) | 345};
    // Called directly, as aBOUT1Click has already returned; the new screen and the new version
    // must both be picked up here.
    about.FormActivate();
    EXPECT_EQ(h.ui.position(WindowId::About), (Point{960 - 234, 540 - 175}));
    EXPECT_EQ(about.versionLabel, "10.0.12.345");
}

TEST_F(AboutTest, ChoosingAboutWhileItIsOpenDoesNothing) {
    Point moved{};
    // The hook runs while the box is open, so the nested click meets an open box; had that click
    // centred it again, moved would not be 5,5.
    h.ui.onAbout = [&] {
        h.ui.moveTo(WindowId::About, Point{5, 5});
        h.app.tray.aBOUT1Click();
        moved = h.ui.position(WindowId::About);
    };
    h.app.tray.aBOUT1Click();
    EXPECT_EQ(h.ui.aboutShown, 1);
    EXPECT_EQ(moved, (Point{5, 5}));
    // Closed, it opens again.
    h.ui.onAbout = nullptr;
    h.app.tray.aBOUT1Click();
    EXPECT_EQ(h.ui.aboutShown, 2);
}

TEST_F(AboutTest, CloseBoxCancelsAndAMissingVersionRecordShowsNoNumber) {
    h.desktop.exeVersion.reset();
    // Closed from inside the modal run; otherwise the result would be kModalOk, as in the first
    // test.
    h.ui.onAbout = [&] { about.CloseBox(); };
    h.app.tray.aBOUT1Click();
    EXPECT_EQ(about.modalResult, kModalCancel);
    EXPECT_EQ(about.versionLabel, "");
}

}  // namespace
}  // namespace zorvane::testing
