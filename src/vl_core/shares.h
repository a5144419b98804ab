#pragma once

#include <algorithm>
#include <cstddef>
#include <future>
#include <vector>

namespace vl {

// Runs `work(from, to)` over the positions from 0 to `count` in shares of at least `leastShare`,
// up to eight of them side by side, each but the first on a thread of its own, and returns once
// all are done. Meant for long lists of small items whose cost is mostly in allocating, such as
// the cues of a long transcript; `work` must be safe to run on several threads at once.
template <class Work>
void inShares(std::size_t count, std::size_t leastShare, const Work& work)
{
    constexpr std::size_t kMostShares = 8;
    const std::size_t share = std::max(leastShare, count / kMostShares + 1);
    std::vector<std::future<void>> others;
    for (std::size_t from = share; from < count; from += share) {
        const std::size_t to = std::min(from + share, count);
        others.push_back(std::async(std::launch::async, [&work, from, to] { work(from, to); }));
    }
    work(0, std::min(share, count));
    for (std::future<void>& other : others)
        other.get();
}

}  // namespace vl
