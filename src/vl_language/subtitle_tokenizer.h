#pragma once

#include "vl_language/chinese_segmenter.h"
#include "vl_language/english_tokenizer.h"

namespace vl {

// Finds the words of a cue in any mix of Chinese and other scripts. Cheap to copy.
class SubtitleTokenizer {
public:
    SubtitleTokenizer() = default;
    explicit SubtitleTokenizer(ChineseSegmenter chinese) : chinese_(chinese) {}

    // In order and without overlap; offsets refer to the whole of `text`.
    std::vector<Token> tokenize(const QString& text) const;

private:
    std::vector<Token> tokenizeChinese(const QString& run) const;

    EnglishTokenizer english_;
    ChineseSegmenter chinese_;
};

}  // namespace vl
