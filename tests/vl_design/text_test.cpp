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

// An English line set in the Chinese cut of the face opened a full-width gap after each
// apostrophe; Chinese lines keep their full-width punctuation.
TEST(TextStyle, SetsQuotesBetweenLatinLettersAsNarrowAsALetter)
{
    const TextStyle style = VlTheme::subtitle(40, false);
    const auto gapOf = [&](const QString& text, const QString& without) {
        const QFontMetricsF metrics(style.font(text));
        return metrics.horizontalAdvance(text) - metrics.horizontalAdvance(without);
    };
    const QFontMetricsF latin(style.font("Im"));
    for (const QString quote : {"\u2019", "\u2018", "\u201C", "\u201D"}) {
        SCOPED_TRACE(quote.toStdString());
        EXPECT_LT(gapOf("I" + quote + "m sure", "Im sure"), latin.horizontalAdvance('m'));
        EXPECT_LT(style.widthOf("we" + quote + "re"), style.widthOf("we") + style.widthOf("mre"));
        EXPECT_GT(gapOf("我" + quote + "们", "我们"), 0.9 * style.size);
    }
    // Only the punctuation changes: letters keep the face and the width they had.
    EXPECT_DOUBLE_EQ(latin.horizontalAdvance("Im sure"),
                     QFontMetricsF(style.font()).horizontalAdvance("Im sure"));
    EXPECT_EQ(style.font("我们").families(), style.font().families());
}

}  // namespace
}  // namespace vl
