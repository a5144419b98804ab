/*
 * Detects the text's subtitle format, then parses it as VTT whatever was detected.
 */
#include "vl_subtitle_core/text/vtt_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const QString text = QString::fromUtf8(QByteArrayView(data, size));
    vl::SubtitleParser::detectFormat(text);
    vl::VttParser().parse(text, "track");
    return 0;
}
