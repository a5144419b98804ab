/*
 * Builds look-up targets from tokens and condenses dictionary senses into the short text kept on a
 * card. A target carries separate forms for display, for the query and for the vocabulary key. The
 * snapshot has its own line format for phrases and for words, and is absent when no line results.
 */
#include "vantrel_player/player/study/word_lookup_target.h"

#include "vl_core/cjk.h"
#include "vl_core/lookup_text.h"

#include <QSet>

namespace vl {
namespace {

QString firstTranslations(const Sense& sense, int count)
{
    return sense.translations.mid(0, count).join("；");
}

QStringList phraseLines(const Senses& senses)
{
    constexpr int kMostLines = 4;
    QStringList lines;
    QSet<QString> met;
    for (const Sense& sense : senses) {
        const QString headword = normalizeLookupText(sense.headword);
        const QString translations = firstTranslations(sense, 2);
        // A headword counts as met even if this sense has no translations, so later senses of it
        // are skipped as well.
        if (!met.contains(headword) && !translations.isEmpty())
            lines << sense.headword + ": " + translations;
        met.insert(headword);
    }
    return lines.mid(0, kMostLines);
}

QStringList wordLines(const Senses& senses)
{
    constexpr std::size_t kMostSenses = 2;
    QStringList lines;
    // The limit counts senses before empty ones are dropped, unlike phraseLines(), which cuts the
    // finished lines. min() is needed because first() must not exceed the span.
    for (const Sense& sense : std::span(senses).first(std::min(senses.size(), kMostSenses))) {
        const QString translations = firstTranslations(sense, 3);
        const QString kind = sense.partOfSpeech.value_or(QString());
        if (!translations.isEmpty())
            lines << (kind.isEmpty() ? translations : kind + ". " + translations);
    }
    return lines;
}

}  // namespace

WordLookupTarget WordLookupTarget::word(const Token& token)
{
    // A token with surface "ran" and lemma "run" is looked up as "ran" but collected under "run".
    return {.text = token.surface, .query = token.surface, .key = token.lemma};
}

WordLookupTarget WordLookupTarget::phrase(std::span<const Token> tokens)
{
    QStringList words;
    for (const Token& token : tokens)
        words << token.surface;
    const QString text = words.join(' ').trimmed();
    const QString normalized = normalizeLookupText(text);
    return {.text = text, .query = normalized, .key = normalized, .isPhrase = true};
}

bool WordLookupTarget::isChinese() const
{
    return containsCjk(text);
}

const Sense* WordLookupTarget::surfaceSense(const Senses& senses) const
{
    // Both sides are normalised so that spelling variants compare alike. The returned pointer
    // refers into `senses` and is good as long as that list is.
    const auto found = std::ranges::find(senses, normalizeLookupText(key), [](const Sense& sense) {
        return normalizeLookupText(sense.headword);
    });
    return found == senses.end() ? nullptr : &*found;
}

std::optional<QString> WordLookupTarget::translationSnapshot(const Senses& senses) const
{
    const QStringList lines = isPhrase ? phraseLines(senses) : wordLines(senses);
    return lines.isEmpty() ? std::nullopt : std::optional(lines.join('\n'));
}

}  // namespace vl
