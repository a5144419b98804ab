/*
 * Cuts a text into the longest runs that are all ideographs or all something else, and gives each
 * run to the segmenter for its kind. "看movie吧" becomes the runs 0–1, 1–6 and 6–7; offsets found
 * inside a run are then moved by its start.
 */
#include "vl_language/subtitle_tokenizer.h"

#include "vl_core/cjk.h"
#include "vl_core/unicode.h"

namespace vl {

std::vector<Token> SubtitleTokenizer::tokenize(const QString& text) const
{
    const auto isChineseAt = [&](int offset) {
        return isIdeograph(codePointAt(text, offset).value);
    };
    std::vector<Token> tokens;
    for (int start = 0, end = 0; start < text.size(); start = end) {
        const bool chinese = isChineseAt(start);
        // `end` equals `start` on entry, so the first character matches its own kind and no run is
        // empty.
        while (end < text.size() && isChineseAt(end) == chinese)
            end += codePointAt(text, end).width;

        const QString run = text.sliced(start, end - start);
        for (Token& token : chinese ? tokenizeChinese(run) : english_.tokenize(run)) {
            token.start += start;
            token.end += start;
            tokens.push_back(std::move(token));
        }
    }
    return tokens;
}

std::vector<Token> SubtitleTokenizer::tokenizeChinese(const QString& run) const
{
    std::vector<Token> tokens;
    for (const ChineseSegment& word : chinese_.segment(run))
        tokens.push_back({word.text, word.text, word.start, word.end});
    return tokens;
}

}  // namespace vl
