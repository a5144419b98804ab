/*
 * Reduces a language tag to two letters, and decides with it whether English phonemes apply.
 * `supportsEnglishPhonemes` goes by a tag that names a language, and looks at the text only
 * without one.
 */
#include "vl_speech_assessment/assessment_locale.h"

#include <QHash>
#include <QRegularExpression>

namespace vl {

std::optional<QString> primaryLanguageOf(const std::optional<QString>& tag)
{
    static const QRegularExpression kSeparators(R"([-_/\s]+)",
                                                QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression kTwoLetters(R"(\A[a-z]{2}\z)");
    static const QHash<QString, QString> kAliases = {
        {"zt", "zh"},  {"cmn", "zh"}, {"yue", "zh"}, {"hans", "zh"}, {"hant", "zh"},
        {"chs", "zh"}, {"cht", "zh"}, {"chi", "zh"}, {"zho", "zh"},  {"eng", "en"},
        {"fra", "fr"}, {"fre", "fr"}, {"deu", "de"}, {"ger", "de"},  {"jpn", "ja"},
        {"kor", "ko"}, {"spa", "es"}, {"por", "pt"}, {"ita", "it"},  {"rus", "ru"},
    };
    // Only the first part counts: "zh_Hant" gives "zh", and "ENG" gives "eng", which the table
    // turns into "en". An absent tag gives an empty code, which fails the two-letter test below.
    const QString code = tag.value_or("").split(kSeparators, Qt::SkipEmptyParts).value(0).toLower();
    QString language = kAliases.value(code, code);
    // It has two letters and would pass as a language, so it is ruled out by name.
    const bool bilingual = language == "ze";  // Chinese and English together
    if (bilingual || !language.contains(kTwoLetters))
        return std::nullopt;
    return language;
}

bool supportsEnglishPhonemes(const std::optional<QString>& localeHint, const QString& referenceText)
{
    if (const auto language = primaryLanguageOf(localeHint))
        return *language == "en";
    // The range takes in CJK punctuation, kana and the unified ideographs. One such character
    // rules the text out; an empty text passes.
    const auto isCjkWriting = [](QChar c) {
        return c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF;
    };
    return std::ranges::none_of(referenceText, isCjkWriting);
}

}  // namespace vl
