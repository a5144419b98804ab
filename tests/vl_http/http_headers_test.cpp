/*
 * Checks parseContentRange against a table of header values, each paired with the range and total
 * expected or with none when it must be refused.
 */
#include "vl_http/http_headers.h"

#include "support/test.h"

namespace vl::test {
namespace {

TEST(HttpHeaders, AContentRangeIsTakenOnlyWhenItDescribesBytesThatExist)
{
    const std::optional<ContentRange> none;
    // Ends are inclusive, so 0-99 needs a total of at least 100 and 99 is refused. A * leaves the
    // total unknown.
    const std::pair<const char*, std::optional<ContentRange>> cases[] = {
        {"bytes 0-99/1000", ContentRange{{0, 99}, 1000}},
        {"bytes 10-10/11", ContentRange{{10, 10}, 11}},
        {"bytes 0-99/*", ContentRange{{0, 99}, {}}},
        {"bytes 0-99/10", none},
        {"bytes 0-99/99", none},
        {"bytes 50-10/100", none},
        {"items 0-9/10", none},
    };
    for (const auto& [header, expected] : cases) {
        const auto parsed = parseContentRange(QString(header));
        EXPECT_EQ(parsed.has_value(), expected.has_value()) << header;
        if (parsed && expected) {
            EXPECT_EQ(parsed->range, expected->range) << header;
            EXPECT_EQ(parsed->total, expected->total) << header;
        }
    }
}

}  // namespace
}  // namespace vl::test
