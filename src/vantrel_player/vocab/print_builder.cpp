/*
 * Turns word cards into the content of a printed vocabulary, ordered by lemma. Each card passes
 * through printWord(), which asks the providers for what the card lacks and settles the definition
 * lines first. Translations are then compared with those lines, so that a context does not print
 * the definition again.
 */
#include "vantrel_player/vocab/print_builder.h"

#include "vl_async/waiting.h"
#include "vl_core/text.h"

#include <QBuffer>
#include <QImageReader>

namespace vl {
namespace {

constexpr int kMaxLines = 4;
constexpr int kLinesPerSense = 2;
constexpr int kShortestRepetition = 4;

QString prefixOf(const Sense& sense)
{
    QString partOfSpeech = sense.partOfSpeech.value_or("").trimmed();
    // Both "n" and "n." give the prefix "n. ".
    if (partOfSpeech.endsWith('.'))
        partOfSpeech.chop(1);
    return partOfSpeech.isEmpty() ? QString() : partOfSpeech + ". ";
}

bool isGlossOrBlank(const QString& line)
{
    // Matches a line that opens with a short Latin label and a colon, such as "adj: 好".
    static const QRegularExpression kGloss(R"(^[A-Za-z][A-Za-z0-9 '\-()/.]{0,24}[:：])");
    return line.trimmed().isEmpty() || line.trimmed().contains(kGloss);
}

QString flattened(QString text)
{
    // With Unicode properties on, \s also covers the ideographic space that Chinese text may
    // contain.
    static const QRegularExpression kSeparators(R"([\s;,:：，；。.、]+)",
                                                QRegularExpression::UseUnicodePropertiesOption);
    return text.remove(kSeparators);
}

std::optional<PrintImage> measureImage(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    // Asks the reader for the size without decoding the picture. Bytes that it cannot read give an
    // invalid size, which counts as empty, and the context prints without a still.
    const QSize size = QImageReader(&buffer).size();
    return size.isEmpty() ? std::nullopt : std::optional(PrintImage{bytes, size});
}

Task<PrintWord> printWord(WordCard card, PrintProviders providers)
{
    const VocabularyKind kind = card.kind();
    PrintWord word{.lemma = card.lemma};
    if (kind == VocabularyKind::Word)
        word.phonetic = nonBlank(providers.phonetic(card));
    if (kind != VocabularyKind::Sentence)
        word.definitionLines = printDefinitions(providers.senses(card));
    // The note stands in only when there are no definitions, which is always so for a sentence.
    if (const auto note = nonBlank(card.note); note && word.definitionLines.isEmpty())
        word.definitionLines = {*note};
    for (const CardContext& context : card.contexts) {
        const auto cueText = nonBlank(context.cueText);
        if (!cueText)
            continue;
        const auto still = co_await providers.still(context);
        word.contexts.push_back(
            {*cueText, printTranslation(context.translationSnapshot, word.definitionLines),
             still ? measureImage(*still) : std::nullopt});
    }
    co_return word;
}

}  // namespace

Task<PrintVocabulary> buildPrintVocabulary(std::vector<WordCard> cards, PrintProviders providers)
{
    // A multimap keeps cards whose lemmas differ only in case, in the order in which they came.
    std::multimap<QString, WordCard> alphabetical;
    for (WordCard& card : cards)
        alphabetical.emplace(card.lemma.toLower(), std::move(card));
    std::vector<PrintWord> words;
    for (auto& [key, card] : alphabetical) {
        words.push_back(co_await printWord(std::move(card), providers));
        // Lets the event loop run between words, so a long list does not block the interface.
        co_await yieldToEventLoop();
    }
    co_return PrintVocabulary{std::move(words), QDateTime::currentDateTime()};
}

QStringList printDefinitions(const Senses& senses)
{
    const int perSense = senses.size() == 1 ? kMaxLines : kLinesPerSense;
    QStringList lines;
    for (const Sense& sense : senses) {
        const qsizetype limit = std::min<qsizetype>(lines.size() + perSense, kMaxLines);
        const QString prefix = prefixOf(sense);
        for (const QString& entry :
             sense.translations.isEmpty() ? sense.definitions : sense.translations) {
            const QString gloss = entry.trimmed();
            // A gloss that already begins with its part of speech does not get it twice.
            const QString line = gloss.startsWith(prefix) ? gloss : prefix + gloss;
            // Blank and repeated glosses are skipped without using up the sense's share.
            if (lines.size() < limit && !gloss.isEmpty() && !lines.contains(line))
                lines << line;
        }
    }
    return lines;
}

std::optional<QString> printTranslation(const std::optional<QString>& snapshot,
                                        const QStringList& definitionLines)
{
    const auto text = nonBlank(snapshot);
    // One ordinary line is enough to keep the whole text; it is dropped here only if each line is
    // blank or a labelled gloss.
    if (!text || std::ranges::all_of(text->split('\n'), isGlossOrBlank))
        return std::nullopt;
    const QString flat = flattened(*text);
    // "放弃，抛弃" flattens to "放弃抛弃", which is found in the flattened "v. 放弃；抛弃", so it is left out.
    // Texts under four characters are kept, since they can turn up inside a definition by chance.
    const bool repeats =
        flat.size() >= kShortestRepetition && flattened(definitionLines.join(' ')).contains(flat);
    return repeats ? std::nullopt : text;
}

}  // namespace vl
