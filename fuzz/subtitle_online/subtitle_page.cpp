/*
 * Reads the input as a YIFY film page for one fixed title and two languages.
 */
#include "vl_subtitle_online/sources/yify_source.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const QByteArray page(data, static_cast<qsizetype>(size));
    vl::readYifyFilmPage(page, vl::MediaTitle::parse("Heat (1995)"), {"en", "zh"});
    return 0;
}
