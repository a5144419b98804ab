/*
 * Drives the subtitle line with real mouse events and checks words, gaps, drags and highlights.
 * The line lies on a Stage at its top left corner, so both share coordinates. Its handlers and the
 * Stage's own mouse handler write to one list, which shows in order who received each press. Two
 * further tests measure the hover shape and the width of apostrophes.
 */
#include "vl_subtitle_ui/subtitle_line.h"

#include "support/test.h"
#include "vl_subtitle_ui/subtitle_paragraph.h"
#include "vl_subtitle_ui/word_hover_painter.h"

#include <QTest>

namespace vl::test {
namespace {

using testing::ElementsAre;

class Stage : public QWidget {
public:
    QStringList events;

protected:
    // Qt passes a press on to the parent when the child ignores it, so "beneath" means that the
    // line let it through.
    void mousePressEvent(QMouseEvent*) override { events << "beneath"; }
};

class SubtitleLineTest : public testing::Test {
protected:
    SubtitleLineTest()
    {
        // Offsets count UTF-16 units. The double space puts "on" at 7, and the line break at 13
        // puts 你好 at 14. 你好 and 世界 touch at 16 with no gap between them.
        line_.setContent({.cue = {.plainText = "Gypsy  on the\n你好世界 road"},
                          .tokens = {{"Gypsy", "Gypsy", 0, 5},
                                     {"on", "on", 7, 9},
                                     {"the", "the", 10, 13},
                                     {"你好", "你好", 14, 16},
                                     {"世界", "世界", 16, 18},
                                     {"road", "road", 19, 23}},
                          .fontSize = 28,
                          .collectedLemmas = {"gypsy"},
                          .textAlign = Qt::AlignHCenter});
        line_.setHandlers({.onTokenTap = [&](const Token& token) { events() << token.surface; },
                           .onTokenRangeSelect =
                               [&](const std::vector<Token>& run) {
                                   events() << run.front().surface + ".." + run.back().surface;
                               },
                           .onBlankTap = [&] { events() << "blank"; }});
        // Over black, a translucent highlight shows as a dark colour and an opaque one as a bright
        // colour.
        stage_.setPalette(QPalette(Qt::black));
        stage_.resize(500, 200);
        line_.resize(500, line_.heightForWidth(500));
        stage_.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&stage_));
    }

    QStringList& events() { return stage_.events; }
    QPoint at(TextRange range) const { return line_.boxesOf(range).front().center().toPoint(); }
    void hover(QPoint point) { QTest::mouseMove(stage_.windowHandle(), point); }
    void click(QPoint point) { drag(point, point); }

    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(stage_.windowHandle(), Qt::LeftButton, {}, from);
        hover(to);
        QTest::mouseRelease(stage_.windowHandle(), Qt::LeftButton, {}, to);
    }

    // Above the letters, where only a background shows.
    QColor backgroundOf(TextRange range)
    {
        const QRectF box = line_.boxesOf(range).front();
        return stage_.grab().toImage().pixelColor(qRound(box.center().x()), qRound(box.top()) + 1);
    }

    Stage stage_;
    // Declared after its parent so that it is destroyed first and leaves the parent's list of
    // children. The other way round, the parent would delete a member.
    SubtitleLine line_{&stage_};
};

TEST_F(SubtitleLineTest, TellsWordsFromGapsAndLetsTheRestThrough)
{
    click(at({7, 9}));
    click(at({5, 7}));
    // A Han character is about 28 pixels wide here, so 9 pixels left of its centre is still inside
    // 世, though close to 好.
    click(at({16, 17}) - QPoint(9, 0));
    click({20, 20});
    line_.setHandlers({});
    click(at({7, 9}));
    EXPECT_THAT(events(), ElementsAre("on", "blank", "世界", "beneath", "beneath"));
}

TEST_F(SubtitleLineTest, AHorizontalDragSelectsWordsInTextOrder)
{
    // Dragged backwards, yet reported from the first word to the last.
    drag(at({10, 13}), at({0, 5}));
    // A drag that stays inside one word counts as a tap on it.
    drag(at({0, 1}), at({4, 5}));
    // With 12 pixels down against 10 across, this is not a horizontal drag. It adds no event,
    // neither a selection nor a tap.
    drag(at({0, 5}), at({0, 5}) + QPoint(10, 12));
    // It ends at the right edge, past the last word, and still reaches "road".
    drag(at({0, 1}), {499, 60});
    EXPECT_THAT(events(), ElementsAre("Gypsy..the", "Gypsy", "Gypsy..road"));
}

TEST_F(SubtitleLineTest, ANewCueEndsTheGesture)
{
    const QPoint point = at({19, 23});
    hover(point);
    QTest::mousePress(stage_.windowHandle(), Qt::LeftButton, {}, point);
    line_.setContent({.cue = {.plainText = "1\n2\n3\n4\n5"}, .fontSize = 20});
    // The press belonged to a word of the old cue, so the release must not report a tap, and the
    // pointing hand must be gone as well.
    QTest::mouseRelease(stage_.windowHandle(), Qt::LeftButton, {}, point);
    EXPECT_THAT(events(), ElementsAre());
    EXPECT_EQ(line_.cursor().shape(), Qt::ArrowCursor);
    // Five lines of text, but the height stops at four, of 27 pixels each at font size 20.
    EXPECT_EQ(line_.heightForWidth(300), 4 * 27 + 2 * SubtitleLine::kBleed);
}

TEST_F(SubtitleLineTest, HoverAndHitsReplaceTheGoldOfACollectedWord)
{
    const auto isGold = [](const QColor& colour) { return colour.red() > colour.blue(); };
    EXPECT_TRUE(isGold(backgroundOf({2, 3})));
    hover(at({0, 5}));
    EXPECT_EQ(line_.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(isGold(backgroundOf({2, 3})));
    hover({20, 20});

    SubtitleLine::Content content = line_.content();
    // The first match begins inside "Gypsy" and ends inside "on". The letter at 2 stays outside it
    // and keeps the gold, while the one at 4 takes the bright colour of the focused match. The
    // match at 14 is not focused and is much darker.
    content.matches = {{3, 8}, {14, 16}};
    content.focusedMatch = TextRange{3, 8};
    line_.setContent(content);
    EXPECT_TRUE(isGold(backgroundOf({2, 3})));
    EXPECT_GT(backgroundOf({4, 5}).blue(), 150);
    EXPECT_THAT(backgroundOf({14, 15}).blue(), testing::AllOf(testing::Gt(20), testing::Lt(60)));
}

TEST(WordHoverPainter, FollowsTheLetters)
{
    const auto reach = [](const QString& word) {
        // The box runs from -80 to 20. Words with a descender reach 21 at the bottom, the others
        // stop at 10 or 12, and tall letters raise the top, as "jolt" does to -74.
        const QRectF ink = WordHoverPainter(100).inkRect(word, {0, -80, 50, 100});
        return std::pair(qRound(ink.top()), qRound(ink.bottom()));
    };
    EXPECT_EQ(reach("gypsy"), std::pair(-52, 21));
    EXPECT_EQ(reach("on"), std::pair(-62, 10));
    EXPECT_EQ(reach("jolt"), std::pair(-74, 21));
    EXPECT_EQ(reach("你好"), std::pair(-86, 12));
}

TEST(SubtitleParagraph, LeavesNoGapAfterAnApostrophe)
{
    const TextStyle style = VlTheme::subtitle(40, false);
    const auto widthOf = [&](const QString& text, TextRange range) {
        return SubtitleParagraph(text, style, {}, Qt::AlignLeft, 2000)
            .boxesOf(range)
            .front()
            .width();
    };
    const double word = widthOf("Im sure", {0, 2});
    // After a Latin letter the apostrophe must be narrower than an "m". After a Han character it
    // keeps nearly a full square, over 0.9 of the font size.
    EXPECT_LT(widthOf("I\u2019m sure", {0, 3}) - word, widthOf("Im sure", {1, 2}));
    EXPECT_GT(widthOf("我\u2019m", {0, 3}) - widthOf("我m", {0, 2}), 0.9 * style.size);
}

}  // namespace
}  // namespace vl::test
