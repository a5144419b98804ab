#pragma once

#include "vl_core/app_title.h"

#include <QDateTime>
#include <QSize>
#include <QStringList>

#include <optional>
#include <vector>

namespace vl {

// The snapshot of the vocabulary book that both export formats render.

struct PrintImage {
    QByteArray bytes;  // JPEG or PNG
    QSize size;        // not empty

    bool isJpeg() const { return bytes.startsWith("\xFF\xD8"); }
    QString fileExtension() const { return isJpeg() ? "jpeg" : "png"; }
};

struct PrintContext {
    QString cueText;
    std::optional<QString> translation;
    std::optional<PrintImage> image;
};

struct PrintWord {
    QString lemma;
    std::optional<QString> phonetic;  // trimmed, and never empty
    QStringList definitionLines;
    std::vector<PrintContext> contexts;
};

struct PrintVocabulary {
    static constexpr char kHeading[] = "生词本";

    std::vector<PrintWord> words;
    QDateTime createdAt;  // local
    QString title = kAppTitle;

    QString metaLine() const { return QString("共 %1 个词 · %2").arg(words.size()).arg(date()); }
    QString documentTitle() const { return QString("%1 %2 - %3").arg(kHeading, date(), title); }
    QString date() const { return createdAt.date().toString(Qt::ISODate); }
};

}  // namespace vl
