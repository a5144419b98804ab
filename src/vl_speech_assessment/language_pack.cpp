/*
 * Builds the packs that speech is measured against. Both keep the struct's default reference
 * values; the one for phoneme scoring adds digests, a lexicon id and the confusion groups that
 * resolveCompetitorIds turns into sets of competing ids.
 */
#include "vl_speech_assessment/language_pack.h"

namespace vl {

AssessmentLanguagePack AssessmentLanguagePack::signalOnly()
{
    return {.packId = "signal-en-us-v1"};
}

AssessmentLanguagePack AssessmentLanguagePack::gop(const QString& modelDigest,
                                                   const QString& vocabDigest)
{
    // Symbols are split at single blanks, so each must be written exactly as in the model's symbol
    // list. A symbol may stand in several groups and then competes with all of their members: ʌ
    // meets both the low and the central vowels.
    return {
        .packId = "gop-en-us-confusion-prior-uncalibrated-v2",
        .modelDigest = modelDigest,
        .vocabDigest = vocabDigest,
        .lexiconId = "cmudict-espeak-en-us-2026-11-15-v1",
        .confusionGroups =
            {
                {"dental-fricative-voiceless", "θ s f t ʃ"},
                {"dental-fricative-voiced", "ð z v d ʒ"},
                {"sibilant-alveolar", "s z ts"},
                {"sibilant-postalveolar", "ʃ ʒ tʃ dʒ"},
                {"liquid-glide", "ɹ r l ɾ w j"},
                {"nasal", "n m ŋ"},
                {"stop-labial", "p b"},
                {"stop-alveolar", "t d"},
                {"stop-velar", "k ɡ"},
                {"labiodental", "f v w"},
                {"vowel-high-front", "iː ɪ i e ɛ"},
                {"vowel-high-back", "uː ʊ u o"},
                {"vowel-low", "ɑː ʌ æ ɑ a ɐ"},
                {"vowel-mid-back", "ɔː ɔ ɒ o"},
                {"vowel-central", "ə ʌ ɐ ᵻ ɜ"},
                {"vowel-rhotic", "ɚ ɜː ɑːɹ ɔːɹ ɛɹ ɪɹ ʊɹ"},
                {"vowel-mid-front", "e ɛ æ eɪ"},
                {"diphthong-closing", "aɪ eɪ aʊ oʊ ɔɪ əʊ"},
                {"diphthong-centring", "iə eə ʊə"},
                {"glottal", "h ʔ"},
            },
    };
}

}  // namespace vl
