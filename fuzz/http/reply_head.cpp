/*
 * Builds a 206 response head from the input and traps when a parsed length or range breaks its
 * bounds.
 */
#include "vl_http/http_stream.h"

using namespace vl;

// A response head, one "name: value" to a line, and the ranges it answers.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    HttpResponseHead head{.statusCode = 206};
    // Only the first colon separates, so a value may contain others.
    for (const QString& line : QString::fromUtf8(data, static_cast<qsizetype>(size)).split('\n'))
        head.headers.append({line.section(':', 0, 0).toLower(), line.section(':', 1).trimmed()});
    const auto length = head.contentLength();
    if (length && *length < 0)
        __builtin_trap();
    head.acceptsRanges();
    if (const auto given = parseContentRange(head.header("content-range"))) {
        // The last byte is inclusive: of a total of 100, 99 passes and 100 traps.
        if (!given->range.isSatisfiable() || given->range.last >= given->total.value_or(INT64_MAX))
            __builtin_trap();
    }
    // A missing length counts as 0, so any satisfiable range then traps.
    const std::int64_t total = length.value_or(0);
    if (const auto asked = parseRange(head.header("range"), total);
        asked && asked->isSatisfiable() && (asked->first < 0 || asked->last >= total))
        __builtin_trap();
    return 0;
}
