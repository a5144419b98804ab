/*
 * Registers hooks that each log one letter and checks which of them run, and in what order, when
 * shutdown is run twice.
 */
#include "vantrel_player/app/app_shutdown.h"

#include "support/test.h"
#include "vl_async/waiting.h"

namespace vl::test {
namespace {

TEST(AppShutdown, RunsEachHookOnceNewestFirstPastOneThatHangs)
{
    QString order;
    AppShutdown shutdown;
    const std::string_view owners = "abch";
    const auto add = [&](size_t index, Duration takes) {
        shutdown.add(&owners[index], [&, index, takes]() -> Task<> {
            order += owners[index];
            co_await sleep(takes);
        });
    };
    add(0, 0s);
    add(1, 0s);
    add(0, 0s);
    add(2, 0s);
    add(3, 1h);
    shutdown.remove(&owners[2]);

    await(shutdown.run(10ms));
    add(2, 0s);
    await(shutdown.run(10ms));
    // The second add of a keeps the place of the first, c was removed, and a hook added after the
    // first run stays silent.
    EXPECT_EQ(order, "hba");
}

}  // namespace
}  // namespace vl::test
