#include "support/test.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

TEST(TimeText, CutsAndShowsHoursOnlyWhenThereAreAny)
{
    EXPECT_EQ(formatClock(59999ms), "00:59");
    EXPECT_EQ(formatClock(59999ms, true), "00:59.999");
    EXPECT_EQ(formatClock(1h), "01:00:00");
    EXPECT_EQ(formatClock(3725500ms, true), "01:02:05.500");
    EXPECT_EQ(formatClock(100h), "100:00:00");
    EXPECT_EQ(formatClock(-1s), "00:00");
    EXPECT_EQ(description(1250ms), "+1.25s");
    EXPECT_EQ(description(-40ms), "−0.04s");
    EXPECT_EQ(description(0s), "+0.00s");
}

TEST(Label, WrapsUpToItsLimitAndNeverForcesItsWidth)
{
    const QString text = QString("很长的一段文字 ").repeated(20);
    const int line = TextStyle().linePixels();
    EXPECT_GT(Label(text, {}, Label::kAnyLines).heightForWidth(200), 5 * line);
    EXPECT_EQ(Label(text, {}, 3).heightForWidth(200), 3 * line);
    EXPECT_EQ(Label("a\n\nb", {}, Label::kAnyLines).heightForWidth(200), 3 * line);
    EXPECT_LT(Label(text).minimumSizeHint().width(), 40);
}

}  // namespace
}  // namespace vl
