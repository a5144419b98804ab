/*
 * Puts a top bar into a real window frame and plays the native runner on the same messenger,
 * recording the method names it receives. The shutdown is a promise the test settles itself, so it
 * can look at the frame before and after.
 */
#include "vantrel_player/ui/window_frame.h"

#include "support/test.h"
#include "support/widgets.h"
#include "vantrel_player/ui/caption_accessory.h"
#include "vantrel_player/ui/top_bar.h"
#include "vl_design/kit.h"

namespace vl::test {
namespace {

using testing::ElementsAre;

class Frame : public testing::Test {
protected:
    void open(bool served = true)
    {
        if (served) {
            // Each call is recorded and then answered with an error, so the tests also show that
            // the frame carries on when the runner fails.
            runner.serve([this](const MethodCall& call) -> MethodResult {
                calls << call.method;
                return methodError("failed");
            });
        }
        frame.emplace(widgetOf(column(0, {new TopBar(row(0, {button, expanded(field)})), stretch})),
                      accessory, messenger, [this](Duration) { return shutdown.future(); });
        showWindow(*frame);
        // Drops what the frame sent while it was built and shown.
        calls.clear();
    }

    QStringList calls;
    Messenger messenger;
    MethodChannel runner{messenger, channels::kWindowControls, Messenger::Side::Native};
    CaptionAccessory accessory;
    Promise<> shutdown;
    Button* button = textButton("按钮", [this] { calls << "pressed"; });
    TextField* field = new TextField;
    std::optional<WindowFrame> frame;
};

TEST_F(Frame, TopBarsKeepClearOfTheButtonsAndTheAccessory)
{
    open();
    EXPECT_EQ(WindowFrameScope::rightInset(field), 146);
    Button* pill = textButton("更新", {});
    accessory.show(pill, 56);
    settle();
    // Accessory, gap and window buttons add up to 210, so the pill starts at 1280 − 210 = 1070 and
    // the field ends 12 pixels before it. QRect::right() is the last pixel inside, hence the + 1.
    EXPECT_EQ(WindowFrameScope::rightInset(field), 56 + 8 + 146);
    EXPECT_EQ(pill->mapTo(&*frame, QPoint()).x(), 1280 - 210);
    EXPECT_EQ(field->geometry().right() + 1, 1280 - 210 - 12);
    accessory.hide();
    EXPECT_EQ(WindowFrameScope::rightInset(field), 146);
}

TEST_F(Frame, WithoutARunnerOnlyTheContentIsLeft)
{
    open(false);
    EXPECT_FALSE(findWidget("关闭"));
    EXPECT_EQ(WindowFrameScope::rightInset(field), 0);
}

TEST_F(Frame, ADragStartsOnceAfterEighteenPixelsButNotInAField)
{
    open();
    // 17 pixels is still a click. The last drag, exactly 18, already moves the window, and a drag
    // that starts on the button no longer presses it.
    drag(button, {5, 10}, {22, 10});
    drag(field, {5, 10}, {200, 10});
    drag(button, {5, 10}, {200, 10});
    drag(button->parentWidget(), {2, 2}, {20, 2});
    EXPECT_THAT(calls, ElementsAre("pressed", "startDrag", "startDrag"));
}

TEST_F(Frame, ClosesOnlyAfterTheShutdownEvenWhenItFails)
{
    open();
    click("关闭");
    // A second request while the first is pending must not hide the window or start closing again.
    runner.invoke("closeRequested");
    settle();
    EXPECT_THAT(calls, ElementsAre("hide"));
    shutdown.fail(std::make_exception_ptr(std::runtime_error("broken")));
    settle();
    EXPECT_THAT(calls, ElementsAre("hide", "close"));
}

}  // namespace
}  // namespace vl::test
