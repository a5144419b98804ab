/*
 * Scans the input as the HTML of a page at a fixed address, looking for media.
 */
#include "vl_netsource/sources/web_page_media_extractor.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const QString html = QString::fromUtf8(data, static_cast<qsizetype>(size));
    vl::WebPageMediaExtractor::scan(html, "https://a.test/watch/1");
    return 0;
}
