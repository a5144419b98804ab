/*
 * Drives a VirtualList of 50,000 rows in a window 500 pixels high and checks where its rows land
 * after jumps, glides, wheel turns and height changes. The fixture counts the rows built and the
 * scrolls reported as the user's, which lets tests tell building on demand from building
 * everything. The last test makes its own list of text areas to follow a row that is being typed
 * in.
 */
#include "support/test.h"
#include "support/widgets.h"
#include "vl_design/kit.h"

#include <QScrollBar>

namespace vl::test {
namespace {

constexpr int kRows = 50'000;
constexpr int kHeight = 500;
constexpr int kBottomPadding = 24;

class LongList : public testing::Test {
protected:
    LongList()
    {
        VlTheme::install();
        list.setPadding({0, 0, 0, kBottomPadding});
        list.setCount(kRows);
        QObject::connect(&list, &VirtualList::userScrolled, [this] { ++userScrolls; });
        showWindow(list, {400, kHeight});
    }

    void expectRowsTileTheViewport()
    {
        const auto [first, last] = list.visibleRange().value();
        // QRect::bottom() is y + height - 1, hence each + 1 below when rows are compared edge to
        // edge.
        EXPECT_LE(list.rowAt(first)->y(), 0);
        for (int index = first; index < last; ++index)
            EXPECT_EQ(list.rowAt(index)->geometry().bottom() + 1, list.rowAt(index + 1)->y());
        EXPECT_GE(list.rowAt(last)->geometry().bottom() + 1, kHeight - kBottomPadding);
    }

    // The counters come before the list, so they exist before its callbacks can write to them.
    int built = 0;
    int userScrolls = 0;
    VirtualList list{[this](int index) {
        ++built;
        // The text repeats 1 to 13 times, so neighbouring rows wrap to different heights.
        return paragraph(QString("some words of a cue ").repeated(1 + index % 13));
    }};
};

TEST_F(LongList, JumpsAndGlidesToARowBuildingOnlyWhatShows)
{
    list.jumpTo(30'000, 0.12);
    // The row's top lands at 0.12 of the height: 0.12 * 500 = 60.
    EXPECT_EQ(list.rowAt(30'000)->y(), 60);
    for (const int target : {30'016, 30'005, 7}) {
        list.animateTo(target, 0.12);
        ASSERT_TRUE(
            eventually([&] { return list.rowAt(target) && list.rowAt(target)->y() == 60; }));
        expectRowsTileTheViewport();
    }
    EXPECT_LT(built, 150);
    EXPECT_LT(list.builtRows().size(), 20u);
    EXPECT_EQ(userScrolls, 0);
}

TEST_F(LongList, StopsAtBothEnds)
{
    list.jumpTo(0, 0.5);
    EXPECT_EQ(list.rowAt(0)->y(), 0);
    list.verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
    turnWheel(&list, -3);
    EXPECT_EQ(list.rowAt(kRows - 1)->geometry().bottom() + 1, kHeight - kBottomPadding);
    EXPECT_EQ(userScrolls, 2);

    list.setCount(2);
    EXPECT_EQ(list.rowAt(0)->y(), 0);
    list.setCount(0);
    EXPECT_FALSE(list.visibleRange());
}

TEST_F(LongList, KeepsItsPlaceWhenRowsChangeHeight)
{
    list.hide();
    list.jumpTo(1000);
    list.show();
    static_cast<Label*>(list.rowAt(1001))->setText(QString("line\n").repeated(9));
    settle();
    expectRowsTileTheViewport();
    // The ninth newline opens a tenth, empty line that still takes height.
    EXPECT_EQ(list.rowAt(1001)->height(), 10 * TextStyle().linePixels());

    list.resize(200, kHeight);
    settle();
    expectRowsTileTheViewport();
    turnWheel(&list, 4);
    turnWheel(&list, -4);
    EXPECT_EQ(list.rowAt(1000)->y(), 0);
}

TEST(VirtualList, KeepsTheRowBeingTypedInAndGrowsWithIt)
{
    VirtualList list([](int) { return widgetOf(padded(4, new TextArea)); });
    list.setCount(1000);
    showWindow(list, {400, kHeight});
    const QWidget* row = list.rowAt(0);
    const int oneLine = row->height();
    click(list.rowAt(0));
    type(QString("several words ").repeated(8));
    EXPECT_GT(row->height(), oneLine);

    list.jumpTo(500);
    settle();
    // The row keeps its widget although it is now far above the viewport.
    EXPECT_EQ(list.rowAt(0), row);
    EXPECT_LT(row->geometry().bottom(), 0);
}

}  // namespace
}  // namespace vl::test
