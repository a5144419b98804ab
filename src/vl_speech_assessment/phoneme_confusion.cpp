/*
 * Turns groups of confusable symbols into sets of competing ids, where an id is the symbol's
 * position in `symbols`.
 */
#include "vl_speech_assessment/phoneme_confusion.h"

#include "vl_speech_assessment/assessment_models.h"

namespace vl {

CompetitorMap resolveCompetitorIds(const std::vector<ConfusionGroup>& groups,
                                   const QStringList& symbols)
{
    CompetitorMap competitors;
    for (const ConfusionGroup& group : groups) {
        std::set<int> ids;
        for (const QString& symbol : group.symbols.split(' ')) {
            // An unknown symbol has index -1 and is dropped here, as is blank.
            if (const int id = int(symbols.indexOf(symbol)); id > PhonemeLogits::kBlankId)
                ids.insert(id);
        }
        // A lone symbol would compete only with itself and always get the best ratio. Without an
        // entry it competes with all phonemes.
        if (ids.size() < 2)
            continue;
        for (const int id : ids)
            competitors[id].insert(ids.begin(), ids.end());
    }
    return competitors;
}

}  // namespace vl
