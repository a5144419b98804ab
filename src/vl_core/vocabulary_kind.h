#pragma once

#include <QString>

namespace vl {

// What a card holds. Never stored: it follows from the card's text.
enum class VocabularyKind { Word, Phrase, Sentence };

// "单词", "短语" or "句子".
QString labelOf(VocabularyKind kind);

// `text` without ASS override blocks and markup tags, its white space collapsed.
QString normalizeVocabularyEntry(const QString& text);

VocabularyKind classifyVocabularyText(const QString& text);

}  // namespace vl
