// The places of the main window's children, as geometry: the log along the bottom, the other
// windows in a cascade above it, each whole.
#include "shell/ui/child_layout.h"

#include <gtest/gtest.h>

#include "case_names.h"

namespace quorlex::test {
namespace {

TEST(ChildLayout, TheFirstFrameFitsTheScreen) {
    EXPECT_EQ(FirstFrameSize(QSize(1280, 1024)), QSize(800, 780));
    EXPECT_EQ(FirstFrameSize(QSize(1366, 728)), QSize(800, 668));
    EXPECT_EQ(FirstFrameSize(QSize(640, 400)), QSize(600, 340));
    EXPECT_EQ(FirstFrameSize(QSize(320, 240)), kSmallestFrame);
    EXPECT_EQ(FirstFrameSize(QSize()), QSize(800, 780));
}

TEST(ChildLayout, TheLogLiesAlongTheBottomAndTheRestIsFree) {
    const QSize area(800, 700);
    const QRect log = LogPlace(area, 170);
    EXPECT_EQ(log, QRect(0, 530, 800, 170));
    EXPECT_EQ(FreeArea(area, log), QRect(0, 0, 800, 530));
    // A log moved, shrunk or minimized leaves the whole area free.
    EXPECT_EQ(FreeArea(area, QRect(0, 0, 260, 200)), QRect(0, 0, 800, 700));
    EXPECT_EQ(FreeArea(area, QRect(0, 530, 400, 170)), QRect(0, 0, 800, 700));
    EXPECT_EQ(FreeArea(area, QRect()), QRect(0, 0, 800, 700));
    // A frame lower than the log: the log takes it all.
    EXPECT_EQ(LogPlace(QSize(800, 100), 170), QRect(0, 0, 800, 100));
}

struct CascadeCase {
    const char* name;
    QSize size;
    int index;
    QRect place;
};

class CascadePlaceTest : public ::testing::TestWithParam<CascadeCase> {};

// Free: 800 x 530 above a log of 170 in an area of 800 x 700; windows 24 pixels apart.
TEST_P(CascadePlaceTest, EachWindowWhole) {
    const CascadeCase& c = GetParam();
    EXPECT_EQ(CascadePlace(QRect(0, 0, 800, 530), QSize(800, 700), c.size, c.index, 24), c.place);
}

INSTANTIATE_TEST_SUITE_P(
    ChildLayout, CascadePlaceTest,
    ::testing::Values(
        CascadeCase{"FirstAtTheCorner", QSize(389, 342), 0, QRect(0, 0, 389, 342)},
        CascadeCase{"ThirdOneStepFurther", QSize(389, 342), 2, QRect(48, 48, 389, 342)},
        CascadeCase{"HeldInsideTheFreePart", QSize(659, 500), 3, QRect(72, 30, 659, 500)},
        CascadeCase{"TallerThanTheFreePartCoversTheLogButIsWhole", QSize(659, 600), 1,
                    QRect(24, 24, 659, 600)},
        CascadeCase{"TallerThanTheAreaIsShrunkAboveTheLog", QSize(700, 1500), 1,
                    QRect(24, 0, 700, 530)},
        CascadeCase{"WiderThanTheAreaIsShrunkToIt", QSize(1316, 456), 0, QRect(0, 0, 800, 456)}),
    testing::RowName);

}  // namespace
}  // namespace quorlex::test
