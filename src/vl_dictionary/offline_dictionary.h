#pragma once

#include "vl_dictionary/dictionary_pack.h"
#include "vl_dictionary/dictionary_provider.h"
#include "vl_storage/sqlite.h"

namespace vl {

// The English dictionary. It answers the senses of every candidate that is a phrase, an entry or
// an inflected form, in candidate order and each headword once.
class OfflineDictionaryProvider final : public DictionaryProvider {
public:
    static Result<std::shared_ptr<OfflineDictionaryProvider>> open(const QString& path);

    Result<Senses> lookup(const LookupQuery& query) const override;
    int entryCount() const override;

private:
    explicit OfflineDictionaryProvider(const QString& path);

    Senses sensesOf(const QString& key) const;

    mutable sqlite::Connection file_;
    bool hasPhrases_;
};

using InstalledDictionary = InstalledPack<OfflineDictionaryProvider>;

Future<Result<InstalledDictionary>> installAndOpenDictionary(const QString& assetsDirectory);

}  // namespace vl
