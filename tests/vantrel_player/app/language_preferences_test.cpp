/*
 * Checks how language codes are reduced to a canonical form, named for display, widened for a
 * subtitle search and used to rank candidates.
 */
#include "vantrel_player/app/language_preferences.h"

#include "support/test.h"
#include "vantrel_player/app/language_names.h"

namespace vl::test {
namespace {

TEST(LanguageCodes, HaveACanonicalFormAndADisplayName)
{
    const std::tuple<const char*, const char*, const char*> codes[] = {
        {"pt-BR", "pt", "葡萄牙语（巴西）"},
        {"zh-TW", "zh-Hant", "繁体中文"},
        {"zho", "zh-Hans", "中文"},
        {"yue-HK", "zh-Hans", "粤语"},
        {" GER_at", "de", "德语"},
        {"sr-Latn", "", "sr-Latn"},
        {"nl", "", "荷兰语"},
        {"", "", "未标注语言"},
    };
    for (const auto& [code, canonical, name] : codes) {
        // An empty string in the table means that the code has no canonical form; it may still
        // have a name, as "nl" does.
        EXPECT_EQ(canonicalSubtitleLanguage(code).value_or(""), canonical) << code;
        EXPECT_EQ(languageDisplayName(code), name);
    }
    EXPECT_EQ(subtitleLanguageName("chi"), "简体中文");
    EXPECT_EQ(subtitleLanguageName(std::nullopt), "未设置");
}

TEST(LanguagePreferences, WidenTheSearchAndRankCandidates)
{
    EXPECT_EQ(effectiveSubtitleSearchLanguages({"zh"}, "en", "zh-Hans").join(' '), "zh en ze");
    EXPECT_EQ(effectiveSubtitleSearchLanguages({}, "pt_BR", "nl").join(' '), "pb");
    // A lower rank is better: both languages give 0, the first alone 1, the second alone 2,
    // neither 3. "eng" counts as "en".
    EXPECT_EQ(subtitlePreferenceRank({"zh", "eng"}, "en", "zh-Hans"), 0);
    EXPECT_EQ(subtitlePreferenceRank({"en"}, "en", "zh-Hans"), 1);
    EXPECT_EQ(subtitlePreferenceRank({"zh"}, "en", "zh-Hans"), 2);
    EXPECT_EQ(subtitlePreferenceRank({"fr"}, "en", "en"), 3);
}

}  // namespace
}  // namespace vl::test
