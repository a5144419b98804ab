#include "vl_ocr/ocr_worker.h"

#include "support/test.h"
#include "vl_platform/folders.h"

#include <thread>

namespace vl::test {
namespace {

std::atomic<bool> enginesReleased = false;

// Stands for the engines that the bridge keeps for a thread, which take a while to shut down.
struct SlowEngines {
    bool started = false;
    ~SlowEngines()
    {
        if (!started)
            return;
        std::this_thread::sleep_for(200ms);
        enginesReleased = true;
    }
};

TEST(OcrWorker, TheProgramEndsOnlyAfterTheThreadHasReleasedItsEngines)
{
    {
        OcrWorker worker(bundledLibraryPath("vl_ocr_bridge"));
        worker.run([](const OcrBridgeClient&) -> Result<> {
            thread_local SlowEngines engines;
            engines.started = true;
            return Ok();
        });
    }
    detail::sharedPool().waitForDone();  // as the end of the program does
    EXPECT_TRUE(enginesReleased);
}

}  // namespace
}  // namespace vl::test
