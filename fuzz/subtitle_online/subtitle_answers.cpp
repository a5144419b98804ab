#include "vl_subtitle_online/sources/open_subtitles_source.h"
#include "vl_subtitle_online/sources/subdl_source.h"
#include "vl_subtitle_online/sources/yify_source.h"

using namespace vl;

// One answer, read as each service's answer to a search.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const Json answer = parseJson(QByteArrayView(data, size));
    readOpenSubtitlesAnswer(answer, "en");
    readSubdlAnswer(answer, "en", 3);
    readYifySuggestions(answer, MediaTitle::parse("Heat (1995)"));
    return 0;
}
