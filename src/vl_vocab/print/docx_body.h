#pragma once

#include "vl_vocab/print/print_vocabulary.h"

namespace vl {

// A picture of the document, numbered from 1 in the order of appearance.
struct DocxMedia {
    int number;
    PrintImage image;

    QString relationshipId() const { return "rIdImg" + QString::number(number); }
    QString fileName() const
    {
        return QString("image%1.%2").arg(number).arg(image.fileExtension());
    }
};

// The paragraphs and tables of a vocabulary in WordprocessingML, and the pictures that they name.
struct DocxBody {
    QString xml;
    std::vector<DocxMedia> media;

    static DocxBody of(const PrintVocabulary& vocabulary);
};

// `text` as the content of an element, without the characters that XML 1.0 forbids.
QString xmlEscaped(const QString& text);

}  // namespace vl
