/*
 * Reduces a language tag to one key for comparison, or spreads it into the codes to try. Both ways
 * cut the tag to its lower-case primary part and look that up in one table.
 */
#include "vl_media/language_codes.h"

namespace vl {
namespace {

struct Language {
    QString key;
    QStringList codes;  // the usual one first
};

QString primaryPartOf(const std::optional<QString>& tag)
{
    return tag.value_or("").trimmed().toLower().replace('_', '-').section('-', 0, 0);
}

Language languageOf(const QString& primaryPart)
{
    static const Language kLanguages[] = {
        {"en", {"eng"}},        {"zh", {"chi", "zho"}}, {"ja", {"jpn"}}, {"ko", {"kor"}},
        {"fr", {"fra", "fre"}}, {"de", {"deu", "ger"}}, {"es", {"spa"}}, {"it", {"ita"}},
        {"pt", {"por"}},        {"ru", {"rus"}},
    };
    for (const Language& language : kLanguages) {
        if (language.key == primaryPart || language.codes.contains(primaryPart))
            return language;
    }
    // A language outside the table stands for itself: "sv" gives the key "sv" and the single code
    // "sv".
    return {primaryPart, {primaryPart}};
}

}  // namespace

QString cueLanguageKey(const std::optional<QString>& tag)
{
    const QString primaryPart = primaryPartOf(tag);
    return primaryPart == "und" ? QString() : languageOf(primaryPart).key;
}

QStringList cueAudioLanguageTags(const std::optional<QString>& languageTag)
{
    const QString primaryPart = primaryPartOf(languageTag);
    if (primaryPart.isEmpty())
        return {};
    const QStringList codes = languageOf(primaryPart).codes;
    // A listed code that was asked for stays in front: "zho" gives zho, chi, once removeDuplicates
    // has dropped the repeats.
    QStringList tags{codes.contains(primaryPart) ? primaryPart : codes.first(), primaryPart};
    tags += codes;
    tags.removeDuplicates();
    return tags;
}

}  // namespace vl
