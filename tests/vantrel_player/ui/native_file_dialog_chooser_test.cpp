/*
 * Runs the path chooser against a messenger with no plug-in, then with one whose answer the test
 * changes, to separate cancelling from failing.
 */
#include "vantrel_player/ui/native_file_dialog_chooser.h"

#include "support/test.h"
#include "vl_platform/method_channel.h"

namespace vl::test {
namespace {

TEST(PathChooser, ACancelIsNoFailureButAMissingOrConfusedPlugInIs)
{
    Messenger messenger;
    const AppPathChooser choose = createAppPathChooser(messenger);
    EXPECT_THAT(await(choose({})), FailsWith("文件选择失败，可直接粘贴完整路径"));

    QVariant answer;
    MethodChannel plugIn(messenger, channels::kFileDialog, Messenger::Side::Native);
    plugIn.serve([&](const MethodCall&) { return answer; });
    // The answer is still an empty QVariant, which means cancelled: a success without a path.
    EXPECT_EQ(must(await(choose({}))), std::nullopt);
    answer = 7;
    EXPECT_EQ(await(choose({})).error().cause, "badResult: 原生侧返回了意外的类型：int");
}

}  // namespace
}  // namespace vl::test
