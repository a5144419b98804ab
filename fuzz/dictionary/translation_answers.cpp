/*
 * Parses the input as JSON once and passes the same value to all four readers, whichever service's
 * answer it resembles.
 */
#include "vl_dictionary/translation_answers.h"

using namespace vl;

// One answer, read as each translation service's answer.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const Json answer = parseJson(QByteArrayView(data, size));
    std::ignore = readVolcengineAnswer(answer);
    std::ignore = readIndexTranslateAnswer(answer);
    std::ignore = readMyMemoryAnswer(answer);
    std::ignore = readGoogleAnswer(answer);
    return 0;
}
