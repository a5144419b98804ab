#pragma once

#include <algorithm>
#include <vector>

namespace vl {

// The Levenshtein distances between all beginnings of two sequences: [i][j] is that of the first
// i elements of `a` and the first j of `b`.
template <class Sequence>
std::vector<std::vector<int>> editDistances(const Sequence& a, const Sequence& b)
{
    std::vector table(a.size() + 1, std::vector<int>(b.size() + 1));
    for (int i = 0; i <= std::ssize(a); ++i) {
        for (int j = 0; j <= std::ssize(b); ++j) {
            if (i == 0 || j == 0) {
                table[i][j] = i + j;
                continue;
            }
            const int replacing = table[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            table[i][j] = std::min({replacing, table[i - 1][j] + 1, table[i][j - 1] + 1});
        }
    }
    return table;
}

// The fewest edits that make `part` a run of `whole`'s elements, wherever in `whole` it begins and
// ends.
template <class Sequence>
int editsToARunOf(const Sequence& part, const Sequence& whole)
{
    std::vector<int> above(whole.size() + 1, 0);
    std::vector<int> row(above.size());
    for (int i = 1; i <= std::ssize(part); ++i) {
        row[0] = i;
        for (int j = 1; j <= std::ssize(whole); ++j) {
            const int replacing = above[j - 1] + (part[i - 1] == whole[j - 1] ? 0 : 1);
            row[j] = std::min({replacing, above[j] + 1, row[j - 1] + 1});
        }
        std::swap(above, row);
    }
    return *std::ranges::min_element(above);
}

}  // namespace vl
