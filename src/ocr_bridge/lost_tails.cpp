#include "ocr_bridge/lost_tails.h"

#include <QRegularExpression>

#include <optional>

namespace vl {
namespace {

// The sign of `word` that holds its letter at `at`, where its signs spell its text.
std::optional<std::size_t> signAt(const Word& word, qsizetype at)
{
    qsizetype from = 0;
    for (std::size_t index = 0; index < word.signs.size(); ++index) {
        const qsizetype length = word.signs[index].text.size();
        if (at < from + length)
            return word.signs[index].text.size() == 1 ? std::optional(index) : std::nullopt;
        from += length;
    }
    return std::nullopt;
}

// The groups of letters with a v that the dictionary passes and films' subtitles never hold, where
// a y in its place gives one of their commonest words ("you", "my", "day"). Words that English
// writes either way, as "eve", "vet" and "saving", are not among them. Kev and Trav are
// names that subtitles call people by, so only their small letters are never written.
bool isNeverWrittenSo(const QString& word)
{
    static const QStringList neverWritten{"anv", "bv",  "crv", "dav", "flv", "icv", "injurv",
                                          "mv",  "sav", "trv", "vou", "wav", "wavs"};
    static const QStringList names{"kev", "trav"};
    return neverWritten.contains(word.toLower()) || names.contains(word);
}

}  // namespace

void mendTailsLostFromY(std::vector<Word>& words, const IsWord& isWord)
{
    // Small letters, after a capital that begins a sentence or a name, and the marks after them.
    static const QRegularExpression letters(R"(^\p{Lu}?\p{Ll}+(?=[.,!?;:…]*$))");
    for (Word& word : words) {
        const QRegularExpressionMatch match = letters.match(word.text);
        if (!match.hasMatch() || !word.text.contains('v') || textOf(word.signs) != word.text
            || (isWord(match.captured()) && !isNeverWrittenSo(match.captured())))
            continue;
        for (qsizetype at = word.text.indexOf('v'); at >= 0 && at < match.capturedEnd();
             at = word.text.indexOf('v', at + 1)) {
            QString withY = match.captured();
            withY[at] = 'y';
            const std::optional<std::size_t> sign = signAt(word, at);
            if (sign && isWord(withY)) {
                word.text[at] = 'y';
                word.signs[*sign].text = QStringLiteral("y");
                break;
            }
        }
    }
}

}  // namespace vl
