/*
 * Merges look-up results so that the first sense of a headword wins.
 */
#include "vl_dictionary/dictionary_provider.h"

namespace vl {

void appendNewHeadwords(Senses& senses, Senses more)
{
    for (Sense& sense : more) {
        const auto repeats = [&](const Sense& taken) {
            return taken.headword.compare(sense.headword, Qt::CaseInsensitive) == 0;
        };
        // Senses just appended are compared as well, so repeats within `more` drop out.
        if (std::ranges::none_of(senses, repeats))
            senses.push_back(std::move(sense));
    }
}

}  // namespace vl
