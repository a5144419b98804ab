#include "bands.h"
#include "support/test.h"

namespace vl::test {
namespace {

// Over a bright picture the picture shows through between the outlines of an n's stems, and
// Tesseract reads the n as m ("lion" as "liom", "and" as "amd"). The m's of such lines keep
// their three stems, in a book face and an old-style one.
TEST(OcrBridge, ReadsAnNWhosePictureShowsThroughAsN)
{
    const TempFolder folder;
    const struct {
        const char* font;
        QString text;
    } cases[]{
        {"Liberation Serif", "The little lion lay in the long grass."},
        {"Liberation Serif", "I'll lock the loft and leave."},
        {"Cardo", "My mum came home in time for lunch."},
        {"Liberation Serif", "Tim met me at the museum, mum."},
    };
    for (const auto& [font, text] : cases) {
        const QImage band = burntBand(folder, 480, "color=c=0xc8c0b0:s=%1x%2,noise=alls=8:allf=t",
                                      {event(text, QString(R"({\fn%1\fs66\bord2.4})").arg(font))});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font;
    }
}

}  // namespace
}  // namespace vl::test
