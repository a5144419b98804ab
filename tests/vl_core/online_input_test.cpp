/*
 * Checks what is taken out of pasted text: a link, a media path, or the trimmed text itself when
 * neither is found. A single table drives it, and the extracted flag is derived from the same row.
 */
#include "vl_core/online_input.h"

#include "support/test.h"

namespace vl::test {
namespace {

TEST(OnlineInput, FindsTheLinkOrPathInWhatWasPasted)
{
    // Where a link ends depends on its place: Chinese text glued to a path is cut off, but in a
    // query it belongs to the value. A closing bracket stays if its partner is inside the link. A
    // path that starts the text is kept whole with its spaces, and one to a file that is not media
    // is not picked out of a sentence.
    const std::pair<const char*, const char*> cases[] = {
        {"  ", ""},
        {" some words ", "some words"},
        {"快看 https://a.example/v?id=1，很好看", "https://a.example/v?id=1"},
        {"(see WWW.a.example/x_(1)).", "WWW.a.example/x_(1)"},
        {"https://a.example/s/1AbC提取码", "https://a.example/s/1AbC"},
        {"https://a.example/search?q=电影", "https://a.example/search?q=电影"},
        {"magnet:?xt=urn:btih:00&tr=http://t.example/a",
         "magnet:?xt=urn:btih:00&tr=http://t.example/a"},
        {"/films/www.a.example my film.MKV", "/films/www.a.example my film.MKV"},
        {"/music/a.ts.d/song.mp3", "/music/a.ts.d/song.mp3"},
        {R"(open "/films/my film.mkv" please)", "/films/my film.mkv"},
        {R"(文件在D:\films\a.mp4里)", R"(D:\films\a.mp4)"},
        {"read /notes/a.txt", "read /notes/a.txt"},
        {"ftp://a.example/a.mkv", "ftp://a.example/a.mkv"},
    };
    for (const auto& [input, text] : cases) {
        const OnlineInput parsed = OnlineInput::parse(input);
        EXPECT_EQ(parsed.text, text);
        // Trimming alone does not count as extraction, so " some words " gives false.
        EXPECT_EQ(parsed.extracted, QString(input).trimmed() != text) << input;
    }
}

}  // namespace

}  // namespace vl::test
