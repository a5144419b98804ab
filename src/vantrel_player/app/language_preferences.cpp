/*
 * Maps the many spellings of a language to one canonical code and derives names, search codes and
 * ranks from it. canonicalSubtitleLanguage is the centre: the other functions pass codes through
 * it before they compare them, except subtitleSearchCode, which expects a canonical code. The two
 * tables are built on first use and do not change, so references and pointers into them stay
 * valid.
 */
#include "vantrel_player/app/language_preferences.h"

#include <QLocale>
#include <QRegularExpression>

namespace vl {
namespace {

// The codes that mean each canonical one; the first match counts.
const std::vector<std::pair<QString, QRegularExpression>>& spellings()
{
    using Pattern = QRegularExpression;
    // The order matters: "^zh" under zh-Hans would also take the traditional tags, so zh-Hant must
    // come first. "zh-tw" stops at the first row, "zh-cn" and plain "zh" at the second. The ending
    // (-|$) asks for a whole subtag, so "chi" matches and "chinese" does not.
    static const std::vector<std::pair<QString, Pattern>> table{
        {"zh-Hant", Pattern("^(zt|cht)(-|$)|^zh.*(hant|tw|hk|mo|cht|traditional)")},
        {"zh-Hans", Pattern("^(ze|chi|chs|yue|zc)(-|$)|^zh")},
        {"en", Pattern("^en")},
        {"ja", Pattern("^ja|^jpn(-|$)")},
        {"ko", Pattern("^ko")},
        {"fr", Pattern("^fr")},
        {"de", Pattern("^de|^ger(-|$)")},
        {"es", Pattern("^es|^(spa|sp|ea)(-|$)")},
        {"ru", Pattern("^ru")},
        {"pt", Pattern("^pt|^(por|pb)(-|$)")},
        {"it", Pattern("^it")},
        {"th", Pattern("^th")},
        {"vi", Pattern("^vi")},
        {"id", Pattern("^id|^ind(-|$)")},
        {"ar", Pattern("^ar")},
        {"tr", Pattern("^tr|^tur(-|$)")},
    };
    return table;
}

// Null for a code that is no option.
const SubtitleLanguageOption* optionOf(const QString& code)
{
    const auto& options = subtitleLanguageOptions();
    const auto option = std::ranges::find(options, code, &SubtitleLanguageOption::code);
    return option == options.end() ? nullptr : &*option;
}

}  // namespace

const std::vector<SubtitleLanguageOption>& subtitleLanguageOptions()
{
    static const std::vector<SubtitleLanguageOption> options{
        {"en", "英语"},   {"zh-Hans", "简体中文"}, {"zh-Hant", "繁体中文"}, {"ja", "日语"},
        {"ko", "韩语"},   {"fr", "法语"},          {"de", "德语"},          {"es", "西班牙语"},
        {"ru", "俄语"},   {"pt", "葡萄牙语"},      {"it", "意大利语"},      {"th", "泰语"},
        {"vi", "越南语"}, {"id", "印尼语"},        {"ar", "阿拉伯语"},      {"tr", "土耳其语"},
    };
    return options;
}

std::optional<QString> canonicalSubtitleLanguage(const std::optional<QString>& code)
{
    // The patterns are written for lower case and hyphens: "zh_TW" becomes "zh-tw" and gives
    // "zh-Hant". A missing code becomes an empty tag, which matches no pattern.
    const QString tag = code.value_or("").trimmed().toLower().replace('_', '-');
    for (const auto& [canonical, pattern] : spellings()) {
        if (tag.contains(pattern))
            return canonical;
    }
    return std::nullopt;
}

QString systemSubtitleLanguage()
{
    return canonicalSubtitleLanguage(QLocale::system().name()).value_or("en");
}

QString subtitleSearchCode(const QString& canonical)
{
    if (canonical == "zh-Hans")
        return "zh";
    if (canonical == "zh-Hant")
        return "zt";
    if (canonical == "pt")
        return "pb";
    // An empty answer tells effectiveSubtitleSearchLanguages that there is nothing to add.
    return optionOf(canonical) ? canonical : QString();
}

std::optional<QString> bilingualSearchCode(const QString& a, const QString& b)
{
    // Compared in canonical form, so "eng" with "zh_CN" counts as well.
    const auto first = canonicalSubtitleLanguage(a);
    const auto second = canonicalSubtitleLanguage(b);
    if ((first == "en" && second == "zh-Hans") || (first == "zh-Hans" && second == "en"))
        return "ze";
    return std::nullopt;
}

QStringList effectiveSubtitleSearchLanguages(QStringList stored, const QString& learning,
                                             const QString& user)
{
    // Stored codes keep their place and nothing is added twice. With "fr" stored, "en" to learn
    // and "zh-Hans" as the user's, the result is fr, en, zh, ze.
    for (const QString& code :
         {subtitleSearchCode(canonicalSubtitleLanguage(learning).value_or("")),
          subtitleSearchCode(canonicalSubtitleLanguage(user).value_or("")),
          bilingualSearchCode(learning, user).value_or("")}) {
        if (!code.isEmpty() && !stored.contains(code))
            stored += code;
    }
    return stored;
}

int subtitlePreferenceRank(const QStringList& languages, const QString& learning,
                           const QString& user)
{
    const auto offers = [&](const QString& preference) {
        // A preference that is not known counts as English.
        const QString wanted = canonicalSubtitleLanguage(preference).value_or("en");
        return std::ranges::any_of(languages, [&](const QString& language) {
            return canonicalSubtitleLanguage(language) == wanted;
        });
    };
    // Lacking the learning language costs more than lacking the user's. With "en" to learn and
    // "ja" as the user's, a list of "eng" ranks 1 and a list of "jpn" ranks 2; the lower rank is
    // the better match.
    return (offers(learning) ? 0 : 2) + (offers(user) ? 0 : 1);
}

QString subtitleLanguageName(const std::optional<QString>& code)
{
    const QString known = canonicalSubtitleLanguage(code).value_or(code.value_or("").trimmed());
    if (const SubtitleLanguageOption* option = optionOf(known))
        return option->name;
    return known.isEmpty() ? "未设置" : known;
}

}  // namespace vl
