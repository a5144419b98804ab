#pragma once

#include "vl_core/chinese_word_index.h"
#include "vl_dictionary/dictionary_pack.h"
#include "vl_dictionary/dictionary_provider.h"
#include "vl_storage/sqlite.h"

namespace vl {

// The Chinese dictionary, in both scripts, and the word counts of the segmenter. It answers the
// readings of the first candidate that it knows.
class ChineseDictionaryProvider final : public DictionaryProvider, public ChineseWordIndex {
public:
    static Result<std::shared_ptr<ChineseDictionaryProvider>> open(const QString& path);

    Result<Senses> lookup(const LookupQuery& query) const override;
    int entryCount() const override;

    WordCounts frequencies(const QSet<QString>& words) const override;
    std::int64_t segmentTotal() const override { return segmentTotal_; }

private:
    explicit ChineseDictionaryProvider(const QString& path);

    Senses readingsOf(const QString& key) const;

    mutable sqlite::Connection file_;
    std::int64_t segmentTotal_;
};

using InstalledChineseDictionary = InstalledPack<ChineseDictionaryProvider>;

Future<Result<InstalledChineseDictionary>>
installAndOpenChineseDictionary(const QString& assetsDirectory);

}  // namespace vl
