/*
 * Finds a query in cue texts after bringing both into the same form, with blanks collapsed and
 * case folded. Each unit of the collapsed text remembers its source offset, so hits are reported
 * in terms of the original plain text.
 */
#include "vl_subtitle_core/transcript_search.h"

namespace vl {
namespace {

bool isSearchBlank(char16_t unit)
{
    return (unit >= u'\t' && unit <= u'\r') || unit == u' ' || unit == QChar::Nbsp;
}

// A text with single blanks between its words, and where each of its units came from.
struct CollapsedText {
    QString text;
    std::vector<int> origins;

    void assign(const QString& source)
    {
        // Emptied rather than replaced, as one object serves all cues in turn.
        text.resize(0);
        origins.clear();
        bool pendingBlank = false;
        for (int offset = 0; offset < source.size(); ++offset) {
            if (isSearchBlank(source[offset].unicode())) {
                // Leading blanks are dropped here, and trailing ones are never appended. "  Hi \n
                // you" becomes "Hi you" with origins 2, 3, 7, 7, 8, 9.
                pendingBlank = !text.isEmpty();
                continue;
            }
            if (std::exchange(pendingBlank, false))
                append(u' ', offset);
            append(source[offset], offset);
        }
        text = std::move(text).toCaseFolded();  // simple folding, which keeps every offset
    }

    void append(QChar unit, int origin)
    {
        text += unit;
        origins.push_back(origin);
    }
};

}  // namespace

std::vector<TranscriptMatch> findTranscriptMatches(std::span<const Cue> cues, const QString& query)
{
    CollapsedText wanted;
    wanted.assign(query);
    const qsizetype length = wanted.text.size();
    // An empty needle would match everywhere, and stepping by its length of 0 would never end.
    if (length == 0)
        return {};

    std::vector<TranscriptMatch> matches;
    CollapsedText searched;
    for (int index = 0; index < std::ssize(cues); ++index) {
        searched.assign(cues[index].plainText);
        // Steps over the whole hit: "aa" is found in "aaaa" at 0 and 2, not at 1.
        for (qsizetype at = 0; (at = searched.text.indexOf(wanted.text, at)) >= 0; at += length) {
            matches.push_back({.cueIndex = index,
                               .start = searched.origins[at],
                               .end = searched.origins[at + length - 1] + 1});
        }
    }
    return matches;
}

}  // namespace vl
