#pragma once

#include "vl_core/result.h"

#include <QStringList>

#include <vector>

namespace vl {

struct OcrLanguageRequirement {
    QString tag;        // as it was asked for: "zh"
    QString systemTag;  // "zh-Hans-CN"
    bool installed = false;

    bool operator==(const OcrLanguageRequirement&) const = default;
};

// What reading some languages needs, and how much of it the system has.
struct OcrLanguagePlan {
    // Of the languages `tags`, given the system tags that the bridge lists.
    static OcrLanguagePlan of(const QStringList& tags, const QStringList& installed);

    std::vector<OcrLanguageRequirement> requirements;  // none when the bridge cannot be loaded

    // The system tag that reads in place of a missing one. Absent when nothing can read.
    std::optional<QString> engineLanguage;

    QStringList languages() const;
    std::vector<OcrLanguageRequirement> missing() const;
    bool needsInstall() const { return !missing().empty(); }

    // The system tags of the installed requirements, else the engine's language, else none.
    QStringList usableSystemTags() const;
};

}  // namespace vl
