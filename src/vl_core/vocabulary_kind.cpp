/*
 * Sorts a card's text into word, phrase or sentence by counting its Latin words and ideographs
 * after the markup is removed. Closing punctuation decides first, then the counts, and for text
 * with Latin words also clause breaks.
 */
#include "vl_core/vocabulary_kind.h"

#include "vl_core/cjk.h"
#include "vl_core/unicode.h"

#include <QRegularExpression>

namespace vl {
namespace {

constexpr int kMaxIdeographsOfWord = 2;
constexpr int kMaxIdeographsOfPhrase = 5;
constexpr int kMinWordsOfSentence = 5;
constexpr int kMinUnitsOfClauses = 4;

int latinWordCount(const QString& text)
{
    // Inner apostrophes and hyphens join, so "don't" and "well-known" count as one word each.
    static const QRegularExpression word("[0-9A-Za-zÀ-ɏ]+(?:['’-][0-9A-Za-zÀ-ɏ]+)*");
    int count = 0;
    for (auto matches = word.globalMatch(text); matches.hasNext(); matches.next())
        ++count;
    return count;
}

bool endsSentence(QStringView text)
{
    constexpr QStringView kClosers = u" \"')]’”》」』】";
    constexpr QStringView kSentenceEnds = u".!?…。！？";
    // Quotes, brackets and blanks may follow the final mark, as in "(Really?)".
    while (!text.isEmpty() && kClosers.contains(text.back()))
        text.chop(1);
    return !text.isEmpty() && kSentenceEnds.contains(text.back());
}

bool hasClauseBreak(const QString& text)
{
    static const QRegularExpression clauseBreak("[,;:，；：—]");
    return text.contains(clauseBreak);
}

}  // namespace

QString labelOf(VocabularyKind kind)
{
    constexpr const char* kLabels[] = {"单词", "短语", "句子"};
    // The labels are indexed by the enum's value and must keep its order.
    return kLabels[static_cast<int>(kind)];
}

QString normalizeVocabularyEntry(const QString& text)
{
    static const QRegularExpression overrideBlock(R"(\{\\[^}]*\})");
    static const QRegularExpression markupTag("<[^>]+>");
    return collapseWhiteSpace(QString(text).remove(overrideBlock).remove(markupTag));
}

VocabularyKind classifyVocabularyText(const QString& text)
{
    using enum VocabularyKind;
    const QString entry = normalizeVocabularyEntry(text);
    const int words = latinWordCount(entry);
    const int ideographs = ideographCount(entry);
    const int units = words + ideographs;
    // One unit is enough here, so "Go!" is a sentence; "..." has none and falls through to Word.
    if (units > 0 && endsSentence(entry))
        return Sentence;
    if (units <= 1 || (words == 0 && ideographs <= kMaxIdeographsOfWord))
        return Word;
    if (words == 0)
        return ideographs <= kMaxIdeographsOfPhrase ? Phrase : Sentence;
    const bool clauses = units >= kMinUnitsOfClauses && hasClauseBreak(entry);
    return words >= kMinWordsOfSentence || clauses ? Sentence : Phrase;
}

}  // namespace vl
