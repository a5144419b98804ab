#pragma once

#include "vl_core/result.h"

#include <QStringList>

#include <vector>

namespace vl {

struct LookupQuery {
    static constexpr int kMaxCandidates = 8;

    QStringList candidates;  // best first; those beyond kMaxCandidates are ignored

    QString primaryCandidate() const { return candidates.value(0); }
};

// One entry of a dictionary.
struct Sense {
    QString headword;
    bool fromInflection = false;          // reached through an inflected form
    std::optional<QString> phonetic;      // IPA without slashes, or pinyin
    std::optional<QString> partOfSpeech;  // of the first translation line: "n", "v", "adj"
    QStringList translations;             // in the other language
    QStringList definitions;              // of an English entry, in English
    QStringList examTags;                 // codes; see examLabels

    bool operator==(const Sense&) const = default;
};

using Senses = std::vector<Sense>;

// Appends those of `more` whose headword, in any letter case, is not among `senses` yet.
void appendNewHeadwords(Senses& senses, Senses more);

// An offline dictionary. A look-up takes microseconds, so it runs on the UI thread. Destroying
// the provider closes its file.
class DictionaryProvider {
public:
    virtual ~DictionaryProvider() = default;

    // At least one sense, or a DictionaryFailure that says why there is none.
    virtual Result<Senses> lookup(const LookupQuery& query) const = 0;

    virtual int entryCount() const = 0;
};

}  // namespace vl
