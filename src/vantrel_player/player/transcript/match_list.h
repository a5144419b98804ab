#pragma once

#include <algorithm>
#include <vector>

namespace vl {

// The hits of a search, and the one that the learner is at.
template <class Match>
class MatchList {
public:
    const std::vector<Match>& all() const { return matches_; }
    int count() const { return int(matches_.size()); }

    int cursor() const { return cursor_; }  // -1 without hits
    const Match* current() const { return cursor_ < 0 ? nullptr : &matches_[cursor_]; }

    // A cursor outside the new hits goes to the nearest of them.
    void assign(std::vector<Match> matches, int cursor = 0)
    {
        matches_ = std::move(matches);
        cursor_ = std::min(std::max(cursor, 0), count() - 1);
    }

    // Wraps at both ends.
    void step(int delta)
    {
        if (count() > 0)
            cursor_ = ((cursor_ + delta) % count() + count()) % count();
    }

private:
    std::vector<Match> matches_;
    int cursor_ = -1;
};

}  // namespace vl
