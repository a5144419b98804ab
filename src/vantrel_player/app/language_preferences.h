#pragma once

#include <QStringList>

#include <optional>
#include <vector>

// The learner has a learning language (that of the videos) and a user language (their own). Codes
// come as ISO 639, as BCP 47 tags and in the subtitle services' own spellings.
namespace vl {

struct SubtitleLanguageOption {
    QString code;  // canonical
    QString name;
};

// The choices for the two preferences, in display order.
const std::vector<SubtitleLanguageOption>& subtitleLanguageOptions();

// The code of the option that `code` means, if there is one.
std::optional<QString> canonicalSubtitleLanguage(const std::optional<QString>& code);

// The canonical code of the system's locale, else "en".
QString systemSubtitleLanguage();

// What the subtitle services call a canonical code; empty for any other.
QString subtitleSearchCode(const QString& canonical);

// "ze" for English with Simplified Chinese, in either order.
std::optional<QString> bilingualSearchCode(const QString& a, const QString& b);

// The stored search codes, followed by those that the preferences add.
QStringList effectiveSubtitleSearchLanguages(QStringList stored, const QString& learning,
                                             const QString& user);

// 0 when `languages` hold both preferences, 1 the learning one, 2 the user's, 3 neither.
int subtitlePreferenceRank(const QStringList& languages, const QString& learning,
                           const QString& user);

// The name of the option that `code` means, else the code, else "未设置".
QString subtitleLanguageName(const std::optional<QString>& code);

}  // namespace vl
