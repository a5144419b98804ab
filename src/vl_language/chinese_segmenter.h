#pragma once

#include "vl_core/chinese_word_index.h"

#include <vector>

namespace vl {

// One word of a Chinese text. Offsets are UTF-16 units; `end` is exclusive.
struct ChineseSegment {
    int start = 0;
    int end = 0;
    QString text;
};

// Cuts a run of ideographs into its most probable words under a unigram model. A number with its
// unit, such as 三十五岁, is a word even where the word list lacks it.
class ChineseSegmenter {
public:
    static constexpr int kMaxWordLength = 8;  // code points

    // `index` must outlive the segmenter. Without one, every character is a word.
    explicit ChineseSegmenter(const ChineseWordIndex* index = nullptr) : index_(index) {}

    // The words in order; together they cover `text`.
    std::vector<ChineseSegment> segment(const QString& text) const;

private:
    const ChineseWordIndex* index_;
};

}  // namespace vl
