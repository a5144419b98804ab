#include "bands.h"
#include "support/test.h"
#include "vl_core/edit_distance.h"

namespace vl::test {
namespace {

// Small serif print blurs the hairline of a y's tail, and of a comma's, below faint ink, and keeps
// a full stop as dark as ink only in its middle: the y was read as a v ("vou"), the comma as a stop
// and the stop was lost. Letters, commas and stops that were read rightly stay.
TEST(OcrBridge, KeepsTheTailsAndStopsOfSmallSerifPrint)
{
    const struct {
        const char* font;
        const char* film;
        const char* fontSize;  // of a picture 288 high
        QString text;
    } cases[]{{"Nimbus Roman", "640x360", "16", "Yes, you may go."},  // "Yes. vou"
              {"Nimbus Roman", "854x480", "16", "Yes, you may go."},  // "vou"
              {"P052", "1280x720", "8.8", "Close the door."},         // "door"
              {"Nimbus Roman", "640x360", "16", "Enjoy your day, Jay."},
              {"Nimbus Roman", "640x360", "16", "Pay the guy."},
              {"C059", "640x360", "16", "Yes, you may go."},
              {"P052", "1280x720", "8.8", "We ate at noon."},
              {"P052", "1280x720", "8.8", "It was cold, so we left."}};
    for (const auto& [font, film, fontSize, text] : cases) {
        const QImage band = burntOverDimGrain(film, font, fontSize, text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
    }
}

// Beside a word of one letter, Tesseract left out spaces of serif print as wide as the others of
// the line: "ina" for "in a", "meta" for "met a", "ona" for "on a". Words whose letters stand a
// little apart, and those that hold a shorter word, stay whole.
TEST(OcrBridge, KeepsTheSpacesOfSerifPrintBesideWordsOfOneLetter)
{
    const QString lines[]{"We met a guy in a gym.", "Put it in a jar, Tom.",
                          "I will carry a very heavy bag.", "Give me the yellow pillow."};
    for (const char* fontSize : {"14", "17"}) {
        for (const char* film : {"854x480", "1280x720", "1920x1080"}) {
            for (const QString& text : lines) {
                const QImage band = burntOverDimGrain(film, "Caladea", fontSize, text);
                EXPECT_EQ(textOf(readBand(band, 0)), text) << fontSize << ' ' << film;
            }
        }
    }
}

// A monospaced face sets an I, an l or an apostrophe in the middle of a cell as wide as an m, and
// the gaps beside it are as wide as a proportional face's spaces: "I 'd", "I 'll", "I rene". A
// space there is a whole cell of its own, and words whose signs stand in cells side by side are
// one.
TEST(OcrBridge, KeepsTheWordsOfAMonospacedFaceWholeBesideItsNarrowSigns)
{
    const QString lines[]{"I'd like to see Ian again.", "I'll tell her, Isla.",
                          "I'm sure I told Irene.", "We'll fly to Italy in May."};
    for (const char* font : {"Liberation Mono", "DejaVu Sans Mono", "Nimbus Mono PS"}) {
        for (const char* film : {"854x480", "1280x720"}) {
            for (const QString& text : lines) {
                const QImage band = burntOverDimGrain(film, font, "18", text);
                EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
            }
        }
    }
}

// Faces made for machines to read set the full stop as a square dot raised above the baseline, at
// the height where other faces set a hyphen, and Tesseract read it as a hyphen or a colon, or the
// line's marks lost it: "Yes- It's late", "It's late I'm out". Such stops, each in a cell of its
// own, end the words of lines in monospaced faces; a hyphen that breaks a word off stays, and so
// does a colon.
TEST(OcrBridge, ReadsAFullStopRaisedAboveTheBaseline)
{
    const TempFolder folder;
    // A square of 6 pixels in the middle of a cell as wide as the faces' at 40, its foot 6 pixels
    // above the baseline, as OCR-A raises its stop.
    const QString stop = R"({\p1\pbo-6}m 0 0 m 24 6 m 9 0 l 15 0 15 6 9 6{\p0})";
    const struct {
        QString drawn;
        QString read;
    } lines[]{{"Yes" + stop + " It's late" + stop + " I'm out" + stop, "Yes. It's late. I'm out."},
              {"I think Ivy knows" + stop, "I think Ivy knows."},
              {"It's Ida" + stop, "It's Ida."},
              {"No" + stop + " Not Igor" + stop, "No. Not Igor."},
              {"Wait, I was go-", "Wait, I was go-"},
              {"Note: Ivy knows.", "Note: Ivy knows."}};
    for (const char* font : {"DejaVu Sans Mono", "Liberation Mono"}) {
        for (const int height : {480, 720, 1080}) {
            for (const auto& [drawn, read] : lines) {
                const QImage band =
                    burntBand(folder, height, "color=c=0x35506a:s=%1x%2,noise=alls=10:allf=u",
                              {event(drawn, QString(R"({\fn%1})").arg(font))});
                EXPECT_EQ(textOf(readBand(band, 0)), read) << font << ' ' << height;
            }
        }
    }
}

// A bold proportional face sets a short, thick hyphen that blur leaves nearly as square as the
// raised stop of a face made for machines to read, and at the same height: "So. So what?" and
// "The T. Rex" were read. A proportional face's hyphens stay hyphens, and no stop is added.
TEST(OcrBridge, KeepsTheShortHyphensOfABoldProportionalFace)
{
    const QString lines[]{"So- So what?", "The T-Rex ate an X-Wing.", "Call Jay-Z or Ne-Yo.",
                          "I- I mean it."};
    for (const char* film : {"854x480", "1280x720"}) {
        for (const QString& text : lines) {
            const QImage band =
                burntBand(QString("color=c=0x606060:s=%1,noise=alls=20:allf=u").arg(film),
                          "FontName=Nimbus Sans Narrow,Bold=1,FontSize=15.6", text);
            const QString read = textOf(readBand(band, 0));
            // Only the marks: Tesseract's letters of this face are not in question here.
            EXPECT_EQ(read.count('-'), text.count('-')) << film << ' ' << read.toStdString();
            EXPECT_EQ(read.count('.'), text.count('.')) << film << ' ' << read.toStdString();
        }
    }
}

// A film of 360 lines, whose band is scaled up twice before it is read. Strokes thinner than the
// blur stay below the brightness of ink, dip below it where they bend, as the bowl of an a does,
// and the lone stem of an I stays dimmer still. The thin stems of a geometric face, as of the i and
// l in "ill", are dimmer than the picture between two letters' outlines, and so is the full stop
// that ends a line a letter's gap after its last letter.
TEST(OcrBridge, ReadsSmallLettersScaledUp)
{
    const struct {
        const char* font;
        QString text;
    } cases[]{{"DejaVu Sans", "Let the cat eat at ten."},
              {"DejaVu Sans", "The kettle is hot, wait a bit."},
              {"Nimbus Sans Narrow", "I am glad you came."},
              {"URW Gothic", "Lila will fill it"},
              {"URW Gothic", "His little girl is ill"},
              {"URW Gothic", "I know the way home."},
              {"URW Gothic", "Tell me when it is done."}};
    for (const auto& [font, text] : cases) {
        const QImage band = burntBand("color=c=0x35506a:s=640x360,noise=alls=14:allf=u",
                                      QString("FontName=%1,FontSize=16").arg(font), text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font;
    }
}

// A film of 360 lines, whose band is scaled up twice before it is read. The blur keeps an
// apostrophe, a small mark at the top of the line, below the brightness of ink, as it does a thin
// stem: "I m not hungry.", "Its me.".
TEST(OcrBridge, KeepsTheApostrophesOfSmallLettersScaledUp)
{
    const struct {
        const char* font;
        QString text;
    } cases[]{{"DejaVu Sans", "It's late, isn't it?"},
              {"Liberation Sans", "I'm not hungry."},
              {"Liberation Sans", "It's me."}};
    for (const auto& [font, text] : cases) {
        const QImage band = burntBand("color=c=0x35506a:s=640x360,noise=alls=10:allf=u",
                                      QString("FontName=%1,FontSize=15").arg(font), text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font;
    }
}

// A brief line of a few letters, as "It is.", is read rightly at the size of most subtitles but
// without confidence, and then only its neighbours in time could tell it from scenery; larger, it
// is read surely.
TEST(OcrBridge, ReadsABriefLineOfAFewLettersSurely)
{
    const struct {
        const char* film;
        const char* font;
        const char* fontSize;  // of a picture 288 high
    } cases[]{{"854x480", "FreeSans", "15"},
              {"854x480", "FreeSans", "17"},
              {"854x480", "Liberation Sans", "14"},
              {"640x360", "FreeSans", "17"}};
    for (const auto& [film, font, fontSize] : cases) {
        const QImage band = burntOverDimGrain(film, font, fontSize, "It is.");
        EXPECT_EQ(textOf(readBand(band, 0)), "It is.") << font << ' ' << film << ' ' << fontSize;
    }
}

// The thin stems of i and l in a serif face, in small print read again at twice the size: the blur
// of both edges dims all of a stroke a few pixels wide below the brightness of the line's thicker
// strokes, so that "fill" was read "fll" and "hill" "hil". The hairlines of a geometric face a
// pixel wide, sharp at first, are blurred so far at twice the size that the first reading is the
// better one ("he ak fr ze" for "The lake froze"), though Tesseract's dictionary passes much of
// the other ("jor wil dive ust the arp rt"). Sharp at first, the lone stem of an I laid across two
// columns of pixels is no brighter than the picture between two letters' outlines ("sadn" for "I
// said no"), and so is the dot of a full stop.
TEST(OcrBridge, KeepsTheThinStemsOfLettersInSmallPrint)
{
    const struct {
        const char* font;
        const char* fontSize;  // of a picture 288 high
        QString text;
    } cases[]{{"C059", "13", "I will fill the jug with milk."},
              {"C059", "13", "Still, it is a little hill."},
              {"URW Gothic", "9.6", "The lake froze early this year."},
              {"URW Gothic", "9.6", "Have you seen the letters?"},
              {"URW Gothic", "9.6", "Igor will drive us to the airport."},
              {"URW Gothic", "9.6", "I said no"},
              {"URW Gothic", "9.6", "I'm sure of it"},
              {"URW Gothic", "9.6", "We can swim in the lake."}};
    for (const auto& [font, fontSize, text] : cases) {
        const QImage band = burntBand("color=c=0x35506a:s=1280x720",
                                      QString("FontName=%1,FontSize=%2").arg(font, fontSize), text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << fontSize;
    }
}

// Tesseract reads É, è and ï as E, e and i, and ë as é, though the accents show clearly, over a
// plain picture or a busy one. Over a busy one, specks beside the letters add no accents.
TEST(OcrBridge, ReadsTheAccentsOverVowels)
{
    const QString plain = "color=c=0x35506a:s=%1";
    const QString fractal = "mandelbrot=s=%1";
    const QString life =
        "life=s=%1:mold=10:ratio=0.3:seed=2:death_color=#203040:life_color=#e0e0ff";
    const struct {
        const QString& picture;
        const char* font;
        const char* film;
        QString text;
    } cases[]{{plain, "DejaVu Sans", "854x480", "Émile lit a café crème."},
              {plain, "C059", "1280x720", "Émile lit a café crème."},
              {fractal, "FreeSans", "1920x1080", "Émile lit a café crème."},
              {plain, "Nimbus Sans", "1920x1080", "Zoë is naïve, not the hero."},
              {fractal, "DejaVu Serif", "854x480", "You are too old to go out alone."},
              {life, "DejaVu Serif", "1920x1080", "Our eyes are open to you."}};
    for (const auto& [picture, font, film, text] : cases) {
        const QImage band =
            burntBand(picture.arg(film), QString("FontName=%1,FontSize=16").arg(font), text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
    }
}

// In a Ming face at 480 lines the two lines of a subtitle lie a few pixels apart, and the blur of
// the first line's hairlines reaches the second's. The first line took in the faint strokes of the
// second one by one, its reach growing with each, and Tesseract read the page of both unsurely, or
// gave the first line a box that reached over the second.
TEST(OcrBridge, ReadsEachOfTwoLinesSetCloseWithItsOwnStrokes)
{
    const TempFolder folder;
    const struct {
        QString style;
        QString first;
        QString second;
    } cases[]{
        {R"({\fnAR PL UMing TW\fs37.5})", "今天晚上一起吃饭吧", "你想去哪家饭店"},
        {R"({\fnAR PL UMing TW\fs37.5})", "他把钱包忘在出租车上", "司机又给他送回来了"},
        {R"({\fnAR PL UMing HK\fs40})", "今天晚上一起吃饭吧", "你想去哪家饭店"},
        {R"({\fnNoto Serif CJK TC\fs39})", "我们周末去爬山", "天气预报说是晴天"},
    };
    for (const auto& [style, first, second] : cases) {
        const QImage band = burntBand(folder, 480, "color=c=0x4a3424:s=%1x%2,noise=alls=16:allf=u",
                                      {event(first + "\\N" + second, style)});
        const QStringList read = readBand(band, 0, "zh").split('\n');
        ASSERT_EQ(read.size(), 2) << qPrintable(style)
                                  << qPrintable(allLinesOf(band, 0, "zh").join(" | "));
        const double bottomOfFirst = read[0].section(QChar(0x1F), 0, 0).toDouble()
                                     + read[0].section(QChar(0x1F), 1, 1).toDouble();
        EXPECT_LT(bottomOfFirst, read[1].section(QChar(0x1F), 0, 0).toDouble())
            << qPrintable(style);
        EXPECT_LE(editDistances(first, textOf(read[0]).remove(' ')).back().back(), 1)
            << qPrintable(style) << qPrintable(read[0]);
        EXPECT_LE(editDistances(second, textOf(read[1]).remove(' ')).back().back(), 1)
            << qPrintable(style) << qPrintable(read[1]);
    }
}

// In small print Tesseract reads some small letters as their capitals, "we Climb", where only
// their height tells them apart. Capitals stay.
TEST(OcrBridge, ReadsSmallLettersShapedAsTheirCapitals)
{
    const TempFolder folder;
    const QString grain = "color=c=0x35506a:s=%1x%2,noise=alls=14:allf=u";
    for (const QString text :
         {"Late at noon\\Nwe climb the stairs.", "Every summer\\Nwe climb the stairs.",
          "Come over, Colin.", "Our son works over in Oslo."}) {
        const QImage band = burntBand(folder, 360, grain, {event(text, R"({\fnNimbus Sans})")});
        QStringList lines = readBand(band, 0).split('\n');
        for (QString& line : lines)
            line = textOf(line);
        EXPECT_EQ(lines.join("\\N"), text);
    }
}

// A light face at 360 and 480 lines, scaled up as bands are read: blur keeps all of a round
// letter's thin strokes below the brightness of ink, and the faint shape of each e and c, outlined
// on its own, has a few pixels of core along the middle of its strokes ("th parc I" for "the
// parcel"). Over a dark and a grey ground. Smaller still, with capitals of about 11 pixels at 360
// lines and an outline of two, no stroke of any letter reaches the brightness of ink, and the
// line was lost whole, over mid-grey grounds and dark ones alike: its strokes are judged by their
// own brightness. A stem laid across two columns of pixels is dimmer still, and so is the outline
// beside it, to just below a mid-grey ground, which lost the stems and the letters they join
// ("he lake roze ea ly", "Jobody I ves in that ower"). Cast a shadow instead of an outline, the
// letters meet the ground on their other sides, and the line was lost whole.
TEST(OcrBridge, ReadsTheRoundLettersOfLightFacesScaledUp)
{
    const TempFolder folder;
    const struct {
        int height;
        const char* ground;
        const char* style;  // of a picture 720 high
        QString text;
    } cases[]{{360, "0x303030", R"({\fnDejaVu Sans Light\fs40\bord4})",
               "Nobody knew where the parcel went"},
              {360, "0x5a5a5a", R"({\fnDejaVu Sans Light\fs40\bord2})",
               "We walked along the frozen canal."},
              {360, "0x303030", R"({\fnDejaVu Sans ExtraLight\fs40\bord4})",
               "Her brother sells old maps at the market."},
              {480, "0x404040", R"({\fnDejaVu Sans ExtraLight\fs39\bord3})",
               "The bakery opens at seven on Sundays."},
              {360, "0x5a5a5a", R"({\fnNoto Sans CJK SC Light\fs30\bord4})",
               "We walked along the frozen canal."},
              {360, "0x6e6e6e", R"({\fnNoto Sans CJK SC Light\fs30\bord4})",
               "Somebody left the kitchen light on."},
              {360, "0x2a2a2a", R"({\fnNoto Sans CJK SC Light\fs30\bord4})",
               "The shop on the corner sells bread."},
              {480, "0x505050", R"({\fnNoto Sans CJK SC Light\fs26\bord3})",
               "Nobody knew where the parcel went."},
              {360, "0x5a5a5a", R"({\fnDejaVu Sans ExtraLight\fs30\bord2})",
               "The lake froze early this year."},
              {360, "0x646464", R"({\fnDejaVu Sans ExtraLight\fs30\bord2})",
               "It looks like rain, doesn't it?"},
              {360, "0x646464", R"({\fnDejaVu Sans ExtraLight\fs30\bord2})",
               "Nobody lives in that tower."},
              {360, "0x707070", R"({\fnDejaVu Sans ExtraLight\fs30\bord2})",
               "The lake froze early this year."},
              {360, "0x5a5a5a", R"({\fnDejaVu Sans ExtraLight\fs34\bord0\shad3})",
               "It looks like rain, doesn't it?"},
              {360, "0x5a5a5a", R"({\fnDejaVu Sans ExtraLight\fs34\bord0\shad3})",
               "Nobody lives in that tower."}};
    for (const auto& [height, ground, style, text] : cases) {
        const QImage band =
            burntBand(folder, height, QString("color=c=%1:s=%2x%3,noise=alls=7:allf=t").arg(ground),
                      {event(text, style)});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << height << ' ' << style;
    }
}

// The bar of an exclamation mark at 360 lines, in an extra-light face or thinly outlined, tapers to
// its foot, and scaled up it keeps only its upper part at the brightness of a stroke, above the
// baseline and shorter than a stem, over a dot dimmer still: it was left out, and the mark read as
// a full stop ("Inside.", "Run.", "In here.").
TEST(OcrBridge, KeepsTheExclamationMarksOfThinStrokesScaledUp)
{
    const QString lamps = "exp(-(pow(mod(X,110)-55,2)+pow(Y-335,2))/150)";
    const struct {
        QString picture;
        const char* style;
        QString text;
    } cases[]{{"color=c=0x46502c:s=640x360,noise=alls=9:allf=u",
               "FontName=DejaVu Sans ExtraLight,FontSize=16,Outline=1", "Inside!"},
              {"color=c=0x5a5434:s=640x360,noise=alls=9:allf=u",
               "FontName=DejaVu Sans ExtraLight,FontSize=17,Outline=1", "Run!"},
              {QString("nullsrc=s=640x360,format=gbrp,geq=r='min(255,190+40*sin(X/23)+240*%1)':"
                       "g='min(255,160+35*sin(X/23)+240*%1)':"
                       "b='min(255,110+25*sin(X/23)+220*%1)',format=yuv420p")
                   .arg(lamps),
               "FontName=Nimbus Sans,FontSize=15.2,Outline=0.8", "In here!"}};
    for (const auto& [picture, style, text] : cases) {
        EXPECT_EQ(textOf(readBand(burntBand(picture, style, text), 0)), text) << style;
    }
}

// Coloured letters over a picture paler and brighter than themselves at 480 lines: the picture
// seen within the outline where two letters' outlines meet passed for ink, as a shade of the
// text's colour between it and grey, and joined the c to the space before it ("e¢lose", "elose").
TEST(OcrBridge, ReadsColouredLettersOverAPalerGround)
{
    const TempFolder folder;
    const struct {
        QString picture;
        const char* font;
        const char* colour;
    } cases[]{
        {"color=c=0xF0F0F0:s=%1x%2", "Liberation Sans", "&HFFFF00&"},
        {"color=c=0xF0F0F0:s=%1x%2", "Lato", "&H30A0FF&"},
        {"color=c=0xE0EEF8:s=%1x%2", "Liberation Sans", "&HFFFF00&"},
    };
    const QString text = "Please close the window";
    for (const auto& [picture, font, colour] : cases) {
        const QString style = QString(R"({\fn%1\c%2\bord2})").arg(font, colour);
        EXPECT_EQ(textOf(readBand(burntBand(folder, 480, picture, {event(text, style)}), 0)), text)
            << font << ' ' << colour;
    }
}

// Pink letters over a grey only a little brighter than their fill: the grey seen within the outline
// of the c is as bright as the letters but for their grain, and passed for ink ("elose").
TEST(OcrBridge, ReadsColouredLettersOverAGroundJustBrighter)
{
    const TempFolder folder;
    const QString text = "Please close the door behind you";
    const QImage band = burntBand(folder, 720, "color=c=0xC8C8C8:s=%1x%2",
                                  {event(text, R"({\fnFreeSerif\c&HC890FF&\bord2.5\fs44})")});
    EXPECT_EQ(textOf(readBand(band, 0)), text);
}

// A hairline face in an outline of three pixels, its edge blurred, over grain: each bright cell of
// the grain just beyond the outline is ringed by its dark on one side and by the grain's own dark
// on the others, and thousands of them clung to the line, which read as scenery ("knee une I ay
// home" for "Ivy knew the way home.").
TEST(OcrBridge, ReadsAHairlineFaceInAThickOutlineOverGrain)
{
    const TempFolder folder;
    const QString grain = "color=c=0x74c040:s=%1x%2,noise=alls=14:allf=t";
    for (const QString text :
         {"I'd never been to Iowa before.", "Isla kept the old map in a drawer.",
          "Ivy knew the way home.", "Irene said it would rain."}) {
        const QImage band =
            burntBand(folder, 720, grain, {event(text, R"({\fnLato Hairline\fs46\bord3\be1})")});
        EXPECT_EQ(textOf(readBand(band, 0)), text);
    }
}

// Pale letters of a light italic face without an outline, with a soft shadow, over a dark plain
// picture: the blur fills the counters of e, o and a and the narrow gaps between letters far
// above the ground, though well below the strokes, and every such letter was lost as one that
// meets no outline ("Inga, th k 1's 'ling."). The comma and the stop of the smaller face, a few
// pixels once blurred, are not asserted: the letters are.
TEST(OcrBridge, ReadsPaleLettersWithoutAnOutlineOverADarkPlainPicture)
{
    const TempFolder folder;
    const struct {
        const char* style;
        const char* picture;
        bool marksAsserted;
    } kFaces[] = {
        {R"({\fnNimbus Roman\i1\c&HC8B8FF&\bord0\shad4\blur1\fs40})", "color=c=0x18203a:s=%1x%2",
         false},
        {R"({\fnLiberation Serif\i1\c&HB8F0C8&\bord0\shad3\blur1\fs40})",
         "color=c=0x101418:s=%1x%2", true},
    };
    const auto withoutMarks = [](QString text) { return text.remove(',').remove('.'); };
    for (const auto& face : kFaces) {
        for (const QString text : {"Inga, the kettle's boiling.", "I brought some bread.",
                                   "We ate apples on the porch."}) {
            const QString read = textOf(
                readBand(burntBand(folder, 480, face.picture, {event(text, face.style)}), 0));
            if (face.marksAsserted)
                EXPECT_EQ(read, text) << face.style;
            else
                EXPECT_EQ(withoutMarks(read), withoutMarks(text)) << face.style;
        }
    }
}

}  // namespace
}  // namespace vl::test
