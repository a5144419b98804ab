#pragma once

#include <QString>

#include <array>

// The languages that this system's text recognition can have. The OCR bridge shares this header
// and links nothing of the package.
namespace vl {

struct OcrPack {
    const char* tag;        // the player's name for the language
    const char* systemTag;  // BCP 47, as the bridge lists it
    const char* model;      // Tesseract's name for its data

    QString debianPackage() const { return "tesseract-ocr-" + QString(model).replace('_', '-'); }
};

inline constexpr auto kOcrPacks = std::to_array<OcrPack>({
    {"en", "en-US", "eng"},
    {"zh", "zh-Hans-CN", "chi_sim"},
    {"zh-Hant", "zh-Hant-TW", "chi_tra"},
    {"ja", "ja-JP", "jpn"},
    {"ko", "ko-KR", "kor"},
    {"fr", "fr-FR", "fra"},
    {"de", "de-DE", "deu"},
    {"es", "es-ES", "spa"},
    {"it", "it-IT", "ita"},
    {"pt", "pt-BR", "por"},
    {"ru", "ru-RU", "rus"},
});

// Whether the tags are equal or one narrows the other, in any letter case: "en" and "en-US".
inline bool languageTagMatches(const QString& installed, const QString& requested)
{
    const QString a = installed.toLower() + '-';
    const QString b = requested.toLower() + '-';
    return a.startsWith(b) || b.startsWith(a);
}

// The first pack that `tag` means, or null.
inline const OcrPack* ocrPackFor(const QString& tag)
{
    for (const OcrPack& pack : kOcrPacks) {
        if (languageTagMatches(pack.systemTag, tag))
            return &pack;
    }
    return nullptr;
}

}  // namespace vl
