/*
 * Walks the text once, cuts out runs of letters, marks and numbers, and keeps those with a letter.
 * Each token joins the text as written, the resolver's first key and a half-open UTF-16 range.
 * Where no word begins, endOfWord() returns its start, and tokenize() steps on by itself.
 */
#include "vl_language/english_tokenizer.h"

#include "vl_core/lookup_text.h"
#include "vl_core/unicode.h"

namespace vl {
namespace {

// Where the run of letters, marks and numbers that starts at `offset` ends.
int endOfRun(QStringView text, int offset)
{
    while (offset < text.size()) {
        const CodePoint point = codePointAt(text, offset);
        if (!QChar::isLetterOrNumber(point.value) && !QChar::isMark(point.value))
            break;
        offset += point.width;
    }
    return offset;
}

int endOfWord(QStringView text, int start)
{
    constexpr QStringView kJoiners = u"’'`-";
    int end = endOfRun(text, start);
    while (end > start && end < text.size() && kJoiners.contains(text[end])) {
        const int joinedEnd = endOfRun(text, end + 1);
        // A joiner counts only between two runs: "well-known" is one word, but "dogs'" ends before
        // the apostrophe.
        if (joinedEnd == end + 1)
            break;
        end = joinedEnd;
    }
    return end;
}

bool hasLetter(QStringView word)
{
    bool found = false;
    forEachCodePoint(word, [&](char32_t c) { found = found || QChar::isLetter(c); });
    return found;
}

}  // namespace

std::vector<Token> EnglishTokenizer::tokenize(const QString& text) const
{
    std::vector<Token> tokens;
    for (int start = 0; start < text.size();) {
        const int end = endOfWord(text, start);
        const QString surface = text.sliced(start, end - start);
        if (hasLetter(surface)) {
            const QStringList keys = resolver_.candidates(surface);
            const QString lemma = keys.isEmpty() ? normalizeLookupText(surface) : keys.first();
            tokens.push_back({surface, lemma, start, end});
        }
        // Without a run, end equals start; skipping one whole code point keeps the loop moving and
        // splits no surrogate pair.
        start = std::max(end, start + codePointAt(text, start).width);
    }
    return tokens;
}

}  // namespace vl
