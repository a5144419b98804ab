/*
 * Matches the languages asked for with those installed, and picks one engine language to fall back
 * on when none of them is.
 */
#include "vl_ocr/ocr_language_plan.h"

#include "vl_platform/ocr_packs.h"

namespace vl {

OcrLanguagePlan OcrLanguagePlan::of(const QStringList& tags, const QStringList& installed)
{
    OcrLanguagePlan plan;
    for (const QString& tag : tags) {
        const OcrPack* pack = ocrPackFor(tag);
        const QString systemTag = pack ? pack->systemTag : tag;
        plan.requirements.push_back({tag, systemTag, installed.contains(systemTag)});
    }
    // `engineLanguage` is still unset here, so `usableSystemTags` gives just the installed
    // requirements, and these come before the rest of `installed`. Asked for "en" and "zh" with
    // only "zh-Hans-CN" installed, the engine's language is that of "zh".
    if (const QStringList usable = plan.usableSystemTags() + installed; !usable.isEmpty())
        plan.engineLanguage = usable.first();
    return plan;
}

QStringList OcrLanguagePlan::languages() const
{
    QStringList tags;
    for (const OcrLanguageRequirement& requirement : requirements)
        tags.append(requirement.tag);
    return tags;
}

std::vector<OcrLanguageRequirement> OcrLanguagePlan::missing() const
{
    auto absent = requirements;
    std::erase_if(absent, std::mem_fn(&OcrLanguageRequirement::installed));
    return absent;
}

QStringList OcrLanguagePlan::usableSystemTags() const
{
    QStringList tags;
    for (const OcrLanguageRequirement& requirement : requirements) {
        if (requirement.installed)
            tags.append(requirement.systemTag);
    }
    // One installed requirement is enough to leave the fallback out.
    if (tags.isEmpty() && engineLanguage)
        tags.append(*engineLanguage);
    return tags;
}

}  // namespace vl
