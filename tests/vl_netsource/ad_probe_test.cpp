#include "vl_netsource/ads/ad_probe.h"

#include "support/test.h"
#include "vl_async/waiting.h"

#include <set>

namespace vl::test {
namespace {

using testing::ElementsAre;

// A title of 10-second segments whose clock is its playlist time, but for an advertisement
// spliced in at `adFirst` that counts from zero for `adLength` segments; the content then goes on
// where it stopped.
struct SplicedTitle {
    int count;
    int adFirst = -1;
    int adLength = 0;
    std::vector<int> asked;

    std::optional<Duration> ptsOf(int index) const
    {
        const Duration start = index * 10s;
        if (adFirst < 0 || index < adFirst)
            return start;
        if (index < adFirst + adLength)
            return (index - adFirst) * 10s;
        return start - adLength * 10s;
    }

    AdProbe probe(std::vector<AdClockRun>* told)
    {
        std::vector<HlsUriRef> segments;
        for (int index = 0; index < count; ++index)
            segments.push_back({.kind = HlsUriKind::Segment,
                                .index = index,
                                .start = index * 10s,
                                .duration = 10s});
        return {segments,
                [this](int index) -> Task<std::optional<Duration>> {
                    asked.push_back(index);
                    co_return ptsOf(index);
                },
                [told](const AdClockRun& run) { told->push_back(run); }};
    }
};

TEST(AdProbe, ClosesInOnASplicedRunFromFewSamples)
{
    SplicedTitle title{.count = 300, .adFirst = 100, .adLength = 3};
    std::vector<AdClockRun> told;
    const AdProbeResult result = await(probeAdClockRuns(title.probe(&told)));

    EXPECT_THAT(std::vector(title.asked.begin(), title.asked.begin() + 6),
                ElementsAre(0, 64, 128, 192, 256, 299));
    EXPECT_THAT(result.runs, ElementsAre(AdClockRun{100, 102, 30s}));
    EXPECT_EQ(told, result.runs);
    EXPECT_EQ(result.asked, std::ssize(title.asked));
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(std::set(title.asked.begin(), title.asked.end()).size(), title.asked.size());
    EXPECT_LT(result.asked, 30);
}

TEST(AdProbe, PlainTitlesCostOnlyTheCoarseSamples)
{
    for (const int count : {3, 8, 65}) {
        SCOPED_TRACE(count);
        SplicedTitle title{.count = count};
        std::vector<AdClockRun> told;
        const AdProbeResult result = await(probeAdClockRuns(title.probe(&told)));
        EXPECT_TRUE(result.runs.empty());
        EXPECT_EQ(result.asked, count < 4 ? 0 : 2);  // the first and the last
    }
}

TEST(AdProbe, SegmentsWithoutAClockAreCountedAsFailed)
{
    SplicedTitle title{.count = 200};
    AdProbe probe = title.probe(nullptr);
    probe.onRun = {};
    probe.fetchPts = [](int) -> Task<std::optional<Duration>> { co_return std::nullopt; };
    const AdProbeResult result = await(probeAdClockRuns(std::move(probe)));
    EXPECT_TRUE(result.runs.empty());
    EXPECT_EQ(result.asked, 5);  // 0, 64, 128, 192 and 199, each once
    EXPECT_EQ(result.failed, result.asked);
}

TEST(AdProbe, AsksTheServerBoundedlyWhereverTheClockFallsBack)
{
    // A clock that starts again every 100 segments, as where a few files are served under every
    // name: 500 places to search, none of them an advertisement.
    constexpr int kCount = 50'000;
    std::vector<HlsUriRef> segments;
    for (int index = 0; index < kCount; ++index)
        segments.push_back(
            {.kind = HlsUriKind::Segment, .index = index, .start = index * 4s, .duration = 4s});
    int inFlight = 0;
    int peak = 0;
    AdProbe probe{std::move(segments),
                  [&](int index) -> Task<std::optional<Duration>> {
                      peak = std::max(peak, ++inFlight);
                      co_await yieldToEventLoop();
                      --inFlight;
                      co_return (index % 100) * 4s;
                  },
                  {}};
    const AdProbeResult result = await(probeAdClockRuns(std::move(probe)));
    EXPECT_TRUE(result.runs.empty());
    EXPECT_GT(result.asked, 500);
    EXPECT_LE(peak, 8 * 64);  // eight places at a time, each with at most 64 requests
}

}  // namespace
}  // namespace vl::test
