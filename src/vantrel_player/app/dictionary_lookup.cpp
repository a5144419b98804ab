/*
 * Answers look-ups from two offline dictionaries and hands translations to an online gateway. Text
 * with CJK characters goes to the Chinese dictionary, all other text to the English one. A single
 * English word is tried by its lemma candidates; Chinese text and phrases are tried whole, then
 * cut into parts that go through lookup again. Both ways share lookupCache_, told apart by key
 * prefixes, while translations have a cache of their own.
 */
#include "vantrel_player/app/dictionary_lookup.h"

#include "vl_core/cjk.h"
#include "vl_core/lookup_text.h"
#include "vl_core/unicode.h"

namespace vl {
namespace {

constexpr int kMaxCachedLookups = 500;
constexpr int kMaxCachedTranslations = 200;

Senses surfaceFirst(Senses senses, const QString& query)
{
    if (senses.size() > 1) {
        const QString surface = normalizeLookupText(query);
        // The partition is stable, so the provider's order holds within both groups. For the query
        // "left", senses headed "left" would move ahead of those headed "leave".
        std::ranges::stable_partition(senses, [&](const Sense& sense) {
            return normalizeLookupText(sense.headword) == surface;
        });
    }
    return senses;
}

}  // namespace

Result<Senses> DictionaryLookup::lookup(const QString& text)
{
    const bool chinese = containsCjk(text);
    if (const Dictionary& dictionary = dictionaryFor(text); !dictionary.provider) {
        // The reason given with the sources wins; the general text serves only a missing
        // dictionary that came without one.
        return Err(dictionary.failure.value_or(
            DictionaryFailure(chinese ? "离线中文词库不可用" : "离线词库不可用")));
    }
    // Chinese takes the phrase path even for one character, because the lemma resolver is for
    // English.
    if (const QString key = normalizeLookupText(text); chinese || key.contains(' '))
        return lookupPhrase(key);
    const QStringList candidates = lemmaResolver_.candidates(text);
    if (candidates.isEmpty())
        return Err(DictionaryFailure("这里没有可查询的词"));
    return lookupCandidates(text, candidates);
}

bool DictionaryLookup::isAvailableFor(const QString& text) const
{
    return dictionaryFor(text).provider != nullptr;
}

std::optional<Future<Result<Translation>>> DictionaryLookup::translateOnline(const QString& text)
{
    const QString cleaned = collapseWhiteSpace(text);
    // translate uses the gateway without a test, so a missing one must be caught here.
    if (!sources_.translationGateway || cleaned.isEmpty())
        return std::nullopt;
    return scope_.start(translate(cleaned));
}

const DictionaryLookup::Dictionary& DictionaryLookup::dictionaryFor(const QString& text) const
{
    return containsCjk(text) ? sources_.chinese : sources_.english;
}

Result<Senses> DictionaryLookup::lookupCandidates(const QString& query,
                                                  const QStringList& candidates)
{
    const QString key = "forms|" + candidates.join('|');
    if (const auto cached = lookupCache_.constFind(key); cached != lookupCache_.cend())
        return *cached;
    // map runs only on success, so a failed look-up is not cached and is tried again next time.
    return dictionaryFor(query).provider->lookup({candidates}).map([&](Senses senses) {
        return remember(key, surfaceFirst(std::move(senses), query));
    });
}

Result<Senses> DictionaryLookup::lookupPhrase(const QString& phrase)
{
    const QString key = "phrase|" + phrase;
    if (const auto cached = lookupCache_.constFind(key); cached != lookupCache_.cend())
        return *cached;
    // The phrase is its own only candidate, so a hit is cached under "forms|" and not under this
    // key.
    Result<Senses> whole = lookupCandidates(phrase, {phrase});
    const QStringList parts = whole ? QStringList() : partsOf(phrase);
    if (parts.isEmpty())
        return whole;

    Senses senses;
    // A part that fails adds nothing, so one unknown word does not lose the others. Going through
    // lookup gives each part the dictionary of its own script.
    for (const QString& part : parts)
        appendNewHeadwords(senses, lookup(part).value_or(Senses()));
    if (senses.empty())
        return Err(DictionaryFailure("离线词库未收录「" + phrase + "」"));
    return remember(key, std::move(senses));
}

// Every part is shorter than the phrase, so looking parts up by parts comes to an end.
QStringList DictionaryLookup::partsOf(const QString& phrase) const
{
    QStringList parts;
    for (const Token& token : sources_.tokenizer.tokenize(phrase))
        parts += token.surface;
    // A phrase that the tokenizer leaves whole is cut into characters, "电影" into 电 and 影. A single
    // character equals the phrase and is removed, which leaves no parts and ends the recursion.
    if (parts == QStringList{phrase}) {
        parts.clear();
        forEachCodePoint(phrase, [&](char32_t c) { parts += QString::fromUcs4(&c, 1); });
        parts.removeAll(phrase);
    }
    return parts;
}

Senses DictionaryLookup::remember(const QString& key, Senses senses)
{
    // Tested before the insert, so the cache can hold 501 entries; the next new one empties it
    // first.
    if (lookupCache_.size() > kMaxCachedLookups)
        lookupCache_.clear();
    lookupCache_.insert(key, senses);
    return senses;
}

Task<Result<Translation>> DictionaryLookup::translate(QString text)
{
    // "Hello" and "hello" share one entry, so the answer to the first serves both.
    const QString key = text.toLower();
    if (translationCache_.contains(key))
        co_return translationCache_.value(key);
    const bool chinese = containsCjk(text);
    const auto translation = co_await sources_.translationGateway->translate({
        .text = text,
        .sourceLanguage = chinese ? "zh-CN" : "en",
        .targetLanguage = chinese ? "en" : "zh-CN",
    });
    if (translation) {
        if (translationCache_.size() > kMaxCachedTranslations)
            translationCache_.clear();
        translationCache_.insert(key, *translation);
    }
    co_return translation;
}

}  // namespace vl
