/*
 * Cuts a text into the words that are counted, by stripping markup and then collecting Latin words
 * and Chinese characters in two passes.
 */
#include "vl_speech_assessment/reference_normalizer.h"

#include <QRegularExpression>

namespace vl {

QStringList normalizeReference(QString text)
{
    constexpr int kLongestWord = 24;
    static const QRegularExpression kMarkup(R"(<[^>]*>|\{[^}]*\}|\[[^\]]*\])");
    static const QRegularExpression kWord("[A-Za-z0-9']+");

    // A space in place of markup keeps its neighbours from merging, and the straight apostrophe
    // keeps "don’t" one word.
    text.replace(kMarkup, " ").replace(u'’', u'\'');
    QStringList words;
    for (const QRegularExpressionMatch& match : kWord.globalMatch(text)) {
        const QString word = match.captured().toLower();
        // Digits are part of the word pattern so that "mp3" is dropped whole and leaves no "mp"
        // behind.
        if (word.size() <= kLongestWord
            && std::ranges::none_of(word, [](QChar c) { return c.isDigit(); }))
            words << word;
    }
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF)
            words << c;
    }
    return words;
}

}  // namespace vl
