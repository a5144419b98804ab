/*
 * Finds runs of segments on a foreign clock while asking for few time stamps. Drift, a segment's
 * stamp less its start in the playlist, falls where such a run begins, so run() samples coarsely,
 * turns a fall between two samples into a window, and search() closes in on it by smaller steps. A
 * candidate that verify() refuses goes to searchDensely(), which asks for the whole stretch. The
 * searches share pts_, where a stored answer is not fetched again, and hand what they find to
 * keep().
 */
#include "vl_netsource/ads/ad_probe.h"

#include "vl_async/waiting.h"
#include "vl_async/worker.h"

#include <map>

namespace vl {
namespace {

using namespace ad_clock;

constexpr int kCoarseStep = 64;
constexpr int kMediumStep = 8;
constexpr int kFineStep = 2;
constexpr int kWorkers = 64;
// Places searched side by side. A playlist may have thousands of places where the clock falls
// back, and each search asks with workers of its own: what the server is asked at once stays
// bounded however long the playlist is.
constexpr int kSearchers = 8;

// lo is a sample with the drift refDrift and hi a later one whose drift is lower by drop, so the
// fall lies after lo and at or before hi.
struct Window {
    int lo;
    int hi;
    Duration refDrift;
    Duration drop;
};

std::vector<int> series(int first, int last, int step)
{
    std::vector<int> indexes;
    for (int index = first; index <= last; index += step)
        indexes.push_back(index);
    return indexes;
}

class Sampler {
public:
    explicit Sampler(AdProbe probe) : probe_(std::move(probe)) {}
    Sampler(const Sampler&) = delete;
    Sampler& operator=(const Sampler&) = delete;
    ~Sampler() { freeOnWorker(std::move(probe_.segments)); }  // it may be long

    Task<AdProbeResult> run()
    {
        if (count() < 4)
            co_return result_;
        // The last segment is added apart, so the series stops one short of it: 200 segments give
        // 0, 64, 128, 192 and 199.
        std::vector<int> coarse = series(0, count() - 2, kCoarseStep);
        coarse.push_back(count() - 1);
        co_await ask(coarse);
        std::vector<Window> windows;
        for (std::size_t i = 1; i < coarse.size(); ++i) {
            const auto before = driftOf(coarse[i - 1]);
            if (before && steppedDown(coarse[i], *before))
                windows.push_back(
                    {coarse[i - 1], coarse[i], *before, *before - *driftOf(coarse[i])});
        }
        co_await searchAll(windows);
        // The searches run side by side and end in no fixed order.
        std::ranges::sort(result_.runs, {}, &AdClockRun::first);
        co_return result_;
    }

private:
    int count() const { return static_cast<int>(probe_.segments.size()); }
    Duration startOf(int i) const { return probe_.segments[i].start; }
    Duration durationOf(int i) const { return probe_.segments[i].duration; }
    Duration endOf(int i) const { return startOf(i) + durationOf(i); }
    // Empty for a segment not asked yet as well as for one whose fetch failed; only ask() tells
    // them apart, by the key in pts_.
    std::optional<Duration> ptsOf(int i) const
    {
        return pts_.contains(i) ? pts_.at(i) : std::nullopt;
    }

    std::optional<Duration> driftOf(int i) const
    {
        return ptsOf(i) ? std::optional(*ptsOf(i) - startOf(i)) : std::nullopt;
    }

    bool steppedDown(int i, Duration reference) const
    {
        return driftOf(i) && *driftOf(i) <= reference - kSlack;
    }

    Task<> ask(std::vector<int> indexes)
    {
        std::size_t next = 0;
        // The workers take from next and write pts_ without a lock, so they must not run on
        // several threads at once. A failed fetch is stored too, which keeps it from being
        // repeated.
        const auto work = [&]() -> Task<> {
            while (next < indexes.size()) {
                const int index = indexes[next++];
                if (index < 0 || index >= count() || pts_.contains(index))
                    continue;
                const auto pts = co_await probe_.fetchPts(index);
                pts_[index] = pts;
                ++result_.asked;
                result_.failed += !pts;
            }
        };
        std::vector<Task<>> workers;
        // std::ref matters: each coroutine reaches its captures through the lambda object, so it
        // must be this one, which lives until whenAll() ends, and not a copy inside generate_n.
        std::generate_n(std::back_inserter(workers), kWorkers, std::ref(work));
        co_await whenAll(std::move(workers));
    }

    Task<> searchAll(const std::vector<Window>& windows)
    {
        std::size_t next = 0;
        const auto work = [&]() -> Task<> {
            while (next < windows.size())
                co_await search(windows[next++]);
        };
        std::vector<Task<>> searchers;
        std::generate_n(std::back_inserter(searchers), kSearchers, std::ref(work));
        co_await whenAll(std::move(searchers));
    }

    Task<std::optional<int>> firstSteppedDown(std::vector<int> indexes, Duration reference)
    {
        co_await ask(indexes);
        const auto found =
            std::ranges::find_if(indexes, [&](int i) { return steppedDown(i, reference); });
        co_return found == indexes.end() ? std::nullopt : std::optional(*found);
    }

    Task<> search(Window window)
    {
        // With lo 64, hi 128 and a run from 93, the medium samples 72, 80, 88, 96 and so on first
        // show the fall at 96. The fine ones 90, 92, 94, 96 show it at 94, and asking 93 settles
        // the odd place between.
        const auto medium = series(window.lo + kMediumStep, window.hi - 1, kMediumStep);
        const int hi = (co_await firstSteppedDown(medium, window.refDrift)).value_or(window.hi);
        const auto fine =
            series(std::max(hi - kMediumStep + kFineStep, window.lo + 1), hi, kFineStep);
        if (const auto step = co_await firstSteppedDown(fine, window.refDrift)) {
            const int first =
                (co_await firstSteppedDown({*step - 1}, window.refDrift)).value_or(*step);
            // The content's clock stands still during a run, so past it the drift is lower by the
            // run's length. A drop of 24 s with segments of 6 s takes four of them: a fifth would
            // end at 30 s, over the 26 s allowed.
            int last = first;
            while (last + 1 < count() && endOf(last + 1) - startOf(first) <= window.drop + 2s)
                ++last;
            co_await ask({first - 1, last, last + 1});
            if (verify(first, last))
                co_return keep({first, last, endOf(last) - startOf(first)});
        }
        co_await searchDensely(window);
    }

    Task<> searchDensely(Window window)
    {
        // Reaches past both ends of the window, for a run that begins before hi may end after it;
        // ask() skips places outside the playlist.
        const auto indexes = series(window.lo - 1, window.hi + kCoarseStep, 1);
        co_await ask(indexes);
        std::vector<AdClockRow> rows;
        for (const int index : indexes) {
            if (const auto pts = ptsOf(index))
                rows.push_back({index, durationOf(index), *pts});
        }
        for (const AdClockRun& run : findAdClockRuns(rows)) {
            // The next window may begin at this hi, so a run belongs to the window that holds its
            // first segment.
            if (run.first > window.lo && run.first <= window.hi)
                keep(run);
        }
    }

    bool verify(int first, int last) const
    {
        if (!ptsOf(first - 1) || !ptsOf(first) || !ptsOf(last) || !ptsOf(last + 1))
            return false;
        // Where the content's clock would go on if no run stood here. The run must fall back from
        // it to near zero, and the segment after the run must take it up again, so a run without a
        // stamped neighbour on both sides fails.
        const Duration expected = *ptsOf(first - 1) + durationOf(first - 1);
        const Duration length = endOf(last) - startOf(first);
        return expected - *ptsOf(first) >= kJumpBack && *ptsOf(first) <= kNearZero
               && abs(*driftOf(last) - *driftOf(first)) <= kSlack
               && abs(*ptsOf(last + 1) - expected) <= kResumeSlack && length >= kShortest
               && length <= kLongest;
    }

    void keep(const AdClockRun& run)
    {
        if (std::ranges::count(result_.runs, run.first, &AdClockRun::first) > 0)
            return;
        result_.runs.push_back(run);
        if (probe_.onRun)
            probe_.onRun(run);
    }

    AdProbe probe_;
    std::map<int, std::optional<Duration>> pts_;
    AdProbeResult result_;
};

}  // namespace

Task<AdProbeResult> probeAdClockRuns(AdProbe probe)
{
    Sampler sampler(std::move(probe));
    co_return co_await sampler.run();
}

}  // namespace vl
