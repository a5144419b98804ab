/*
 * Lists the settings a recogniser is created with, where the order and width of the fields matter
 * as much as their values. The texts are borrowed pointers, so what they point at must outlive
 * their use.
 */
#pragma once

#include "vl_core/voice_samples.h"

namespace vl {

// SherpaOnnxOnlineRecognizerConfig with its nested structures flattened, and our settings. The
// library comes without headers, so this layout holds for the pinned version only.
struct RecognizerConfig {
    using Text = const char*;

    std::int32_t sampleRate = kVoiceSampleRate;
    std::int32_t featureDimension = 80;
    Text encoder = "";
    Text decoder = "";
    Text joiner = "";
    Text paraformerEncoder = "";
    Text paraformerDecoder = "";
    Text zipformer2Ctc = "";
    Text tokens = "";
    std::int32_t threads = 2;
    Text provider = "cpu";
    std::int32_t debug = 0;
    Text modelType = "";
    Text modelingUnit = "";
    Text bpeVocabulary = "";
    Text tokensBuffer = "";
    std::int32_t tokensBufferSize = 0;
    Text nemoCtc = "";
    Text toneCtc = "";
    Text decodingMethod = "greedy_search";
    std::int32_t maxActivePaths = 4;
    std::int32_t enableEndpoint = 1;
    float silenceSecondsWithoutSpeech = 2.4F;
    float silenceSecondsAfterSpeech = 1.2F;
    float longestUtteranceSeconds = 20;
    Text hotwordsFile = "";
    float hotwordsScore = 1.5F;
    Text ctcGraph = "";
    std::int32_t ctcMaxActive = 3000;
    Text ruleFsts = "";
    Text ruleFars = "";
    float blankPenalty = 0;
    Text hotwordsBuffer = "";
    std::int32_t hotwordsBufferSize = 0;
    Text homophoneDictionary = "";
    Text homophoneLexicon = "";
    Text homophoneRuleFsts = "";
};

// Counts 8-byte pointers and the 4 bytes of padding after a lone number such as `threads`. A lost
// pointer changes the sum; two swapped fields of one type, or a number that slips into padding, do
// not.
static_assert(sizeof(RecognizerConfig) == 272);

}  // namespace vl
