#include "bands.h"
#include "support/test.h"

#include <QRegularExpression>

namespace vl::test {
namespace {

// A monospaced face draws its small l with a flag to the left at its top and a tail or a foot
// below, and a rounded face draws its small f with a bar that crosses its stem; Tesseract reads a
// word that begins with either as the capital ("my Life", "I Feel"). An L with a bare top, or with
// serifs to both sides, and an F whose bars reach to the right alone keep their capitals, as names
// do, in an italic face too, whose stem leans to the right above the rows where it is measured.
TEST(OcrBridge, ReadsASmallLOrFThatTesseractTookForTheCapital)
{
    const struct {
        const char* font;
        const char* film;
        const char* style;
        QString text;
    } outlined[]{
        {"JetBrains Mono", "854x480", "", "How long have you lived here?"},
        {"JetBrains Mono", "1280x720", "Outline=0,Shadow=2,",
         "How long have you lived here, Lisa?"},
        {"JetBrains Mono Light", "1280x720", "", "Look at the list, Lima is far."},
        {"JetBrains Mono", "854x480", "", "Lisa and Lima left, Lucy."},
        {"Nimbus Mono PS", "854x480", "", "It was the best summer of my life, Lisa."},
        {"Hack", "854x480", "Italic=1,", "Ask Faith to lock the door, Fern."},
    };
    for (const auto& [font, film, style, text] : outlined) {
        const QImage band =
            burntBand(QString("color=c=0x35506a:s=%1,noise=alls=10:allf=u").arg(film),
                      QString("%1FontName=%2,FontSize=16").arg(style, font), text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
    }
    const TempFolder folder;
    const struct {
        const char* font;
        int height;
        QString text;
    } drawn[]{{"Dosis", 1080, "Is it late? I am a little lost on Friday."},
              {"Dosis", 720, "I cannot find the light switch, Fred."},
              {"Comfortaa", 720, "Fiona found the fire at last."}};
    for (const auto& [font, height, text] : drawn) {
        const QString line = "color=c=0x202428:s=%1x%2,drawtext=font='" + QString(font) + "':text='"
                             + text + "':fontsize=" + QString::number(height / 16)
                             + ":fontcolor=white:x=(w-text_w)/2:y=h*0.86";
        EXPECT_EQ(textOf(readBand(burntBand(folder, height, line, {}), 0)), text)
            << font << ' ' << height;
    }
}

// Some faces bend the stem of their small l into a short tail to the right, with or without a
// flag at its top, and Tesseract reads it as the capital L ("the Little jug"). The stem of an L
// runs straight into the corner of its foot, which a condensed face draws short too, and a
// rounded face rounds only a little: names keep their capitals, in an italic face as well.
TEST(OcrBridge, ReadsASmallLWhoseStemBendsIntoATail)
{
    const TempFolder folder;
    const struct {
        int height;
        const char* look;
        QString text;
    } cases[]{
        {720, R"({\fnFantasque Sans Mono\fs40\bord3})", "The lamp was left on, Lena."},
        {1080, R"({\fnFantasque Sans Mono\fs36\bord3})", "She lost her left glove, Laura."},
        {480, R"({\fnFantasque Sans Mono\fs48\bord3})", "He likes long walks, Luke."},
        {480, R"({\fnFantasque Sans Mono\i1\fs48\bord3})", "We looked at the lovely lake."},
        {720, R"({\fnOxygen-Sans\fs44\bord3})", "We lost the lid, Liam."},
        {360, R"({\fnComfortaa\fs56\bord3})", "They laughed a lot, Liam."},
        {480, R"({\fnOpen Sans Condensed\b1\fs52\bord3})", "Ask Laura to lend us the lamp."},
        {720, R"({\fnOpen Sans Condensed Light\i1\fs48\bord3})", "We met Lucy in London."},
        {360, R"({\fnOpen Sans Condensed\b1\fs60\bord3})", "We saw Lily at the lake, Luke."},
        {480, R"({\fnYanone Kaffeesatz\fs56\bord3})", "Tell Lena the lamp is lit."},
    };
    for (const auto& [height, look, text] : cases) {
        const QImage band = burntBand(
            folder, height, "color=c=0x35506a:s=%1x%2,noise=alls=8:allf=t", {event(text, look)});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << height << ' ' << look;
    }
}

// A rounded face may bend the stem of its small l into a wide curl that rises at its end, as long
// as a narrow L's foot, and Tesseract reads it as the L ("the Lamp"). The foot of an L is a flat
// bar along the baseline: the capitals of names and of words in capitals stay.
TEST(OcrBridge, ReadsASmallLWhoseTailCurlsUp)
{
    const TempFolder folder;
    const struct {
        int height;
        const char* look;
        QString text;
    } cases[]{
        {1080, R"({\fnmonofur\fs62\bord3.6})", "We left the lamp lit, Lena."},
        {720, R"({\fnmonofur\fs58\bord2.4})", "Ask McLean to lend us the ladder."},
        {480, R"({\fnmonofur\fs56\bord0\shad2})", "HELLO, he said, I lost my ticket."},
        {720, R"({\fnmonofur\fs58\bord2.4})", "LOL, Lucy, it looks lovely."},
    };
    for (const auto& [height, look, text] : cases) {
        const QImage band = burntBand(
            folder, height, "color=c=0x4a5560:s=%1x%2,noise=alls=14:allf=t", {event(text, look)});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << height << ' ' << look;
    }
}

// Some faces draw the small f with its bar to the right alone, and its top bends over from the
// stem in a hook: Tesseract reads it as the F ("the Fridge"). The top bar of an F leaves its stem
// at a corner, which a rounded face softens in its first row alone: names keep their capitals.
TEST(OcrBridge, ReadsASmallFWhoseTopIsAHook)
{
    const TempFolder folder;
    const struct {
        int height;
        const char* look;
        QString text;
    } cases[]{
        {480, R"({\fnHermit\fs50})", "I'll fix the fridge if I find the file."},
        {720, R"({\fnHermit\b1\fs50})", "It's in the loft, I think, far from the flat."},
        {720, R"({\fnHermit\i1\fs50})", "Fred felt fine after his first flight."},
        {480, R"({\fnDosis\fs50})", "It's in the loft, I think, far from the flat."},
        {480, R"({\fnComfortaa\fs50})", "Ask Frank and Fern to meet Faith in France."},
        {480, R"({\fnInconsolata\fs50})", "Ask Frank and Fern to meet Faith in France."},
        {480, R"({\fnCharis SIL\fs50})", "Fred felt fine after his first flight, Frank."},
    };
    for (const auto& [height, look, text] : cases) {
        const QImage band = burntBand(
            folder, height, "color=c=0x35506a:s=%1x%2,noise=alls=8:allf=t", {event(text, look)});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << height << ' ' << look;
    }
}

// Over a busy picture the top of an italic F with serifs, seen in its sign's box alone, may look
// like the hook of an f: a name over bright stripes keeps its capital, wherever they cross it.
TEST(OcrBridge, KeepsAnItalicSerifFOverStripes)
{
    const TempFolder folder;
    const char* look = R"({\fnCaladea\b1\i1\fs51\bord3.7})";
    static const QRegularExpression name(R"((\w)aith\b)");
    for (int shift = 0; shift < 14; ++shift) {
        const QString stripes = QString("nullsrc=s=320x180,geq=lum='if(lt(mod(X+2*Y+%1,14),5),235,"
                                        "40)':cb=128:cr=128,scale=%2:%3:flags=bicubic")
                                    .arg(shift)
                                    .arg("%1", "%2");
        const QImage band =
            burntBand(folder, 480, stripes, {event("Ask Faith if she can drive us.", look)});
        const QRegularExpressionMatch read = name.match(textOf(readBand(band, 0)));
        EXPECT_NE(read.captured(1), "f") << shift;
    }
}

// Over the bright cells of a game of life a cell may touch the tail of such an l, and the letter's
// foot seemed as long as an L's: the letter is looked at within its own box too. Names over the
// same cells keep their L.
TEST(OcrBridge, ReadsASmallLWhoseTailACellTouches)
{
    const TempFolder folder;
    const QString cells = "life=s=213x120:mold=10:r=25:ratio=0.3:death_color=#203040:"
                          "life_color=#e8e080:seed=12,scale=%1:%2:flags=neighbor,"
                          "trim=start_frame=90,setpts=PTS-STARTPTS";
    const char* look = R"({\fnFantasque Sans Mono\fs51\bord2.4})";
    for (const QString text :
         {"Okay, we'll fold the laundry later.", "Let the light in, Lily, it looks lovely."}) {
        const QImage band = burntBand(folder, 480, cells, {event(text, look)});
        EXPECT_EQ(textOf(readBand(band, 0)), text);
    }
}

// Tesseract takes such an l for the capital inside a word too, the ll of "Well" for "LL", and
// the ll of "we'll" that lost its apostrophe for a word "LL". The first word of a line is looked
// at where the line goes on with the sentence of the line above.
TEST(OcrBridge, ReadsASmallLInsideAWordOrAtTheStartOfALineGoingOn)
{
    const TempFolder folder;
    const struct {
        int height;
        const char* look;
        QStringList lines;
    } cases[]{
        {1080, R"({\fnFantasque Sans Mono\i1\fs36\bord0\shad2})", {"Well, the line was slow."}},
        {720, R"({\fnFantasque Sans Mono\fs40\bord3})", {"Well, it looks lovely."}},
        {720, R"({\fnFantasque Sans Mono\fs40\bord3})", {"We'll leave the lid on later."}},
        {720, R"({\fnFantasque Sans Mono\fs40\bord3})", {"I'll leave the lid on later."}},
        {720,
         R"({\fnFantasque Sans Mono\fs40\bord3})",
         {"We stayed up late,", "laughing at the lamp."}},
        {720, R"({\fnFantasque Sans Mono\fs40\bord3})", {"Is there any tea", "left in the pot?"}},
        {720, R"({\fnFantasque Sans Mono\fs40\bord3})", {"We left at last.", "Later we slept."}},
        // Capitals that are read right stay so, where no word is made with the small letters.
        {720, R"({\fnFantasque Sans Mono\fs40\bord3})", {"Buy it at LL Bean, Sam."}},
    };
    for (const auto& [height, look, lines] : cases) {
        const QImage band =
            burntBand(folder, height, "color=c=0x35506a:s=%1x%2,noise=alls=8:allf=t",
                      {event(lines.join("\\N"), look)});
        QStringList read = readBand(band, 0).split('\n');
        for (QString& line : read)
            line = textOf(line);
        EXPECT_EQ(read, lines) << height << ' ' << look;
    }
}

// An L after a letter of its word is the capital where it is drawn with its foot, as the inner
// capital of a name is, in any face, though the word in small letters is a word too ("DeLay");
// it is a small l where it is drawn as one, as a monospaced face draws its l with a flag and a
// tail, which Tesseract reads as LL after a capital ("ALL" for "All"). Words drawn in capitals
// keep them, and an l or a 1 read right stays.
TEST(OcrBridge, ReadsAnInnerLAsTheLetterItsDrawingShows)
{
    const TempFolder folder;
    const struct {
        int height;
        const char* picture;
        const char* look;
        QString text;
    } cases[]{
        {720, "color=c=0x35506a:s=%1x%2,noise=alls=8:allf=t", R"({\fnLato Light\fs40\bord3})",
         "Tom DeLay met LaToya at noon."},
        {480, "color=c=0x35506a:s=%1x%2,noise=alls=8:allf=t", R"({\fnDejaVu Serif\i1\fs40\bord2})",
         "Ask DeLay about the McLeans."},
        {1080, "color=c=0x6a6a40:s=%1x%2,noise=alls=14:allf=t",
         R"({\fnClear Sans\b1\fs36\bord0\shad2\c&H00FFFF&})", "Tom DeLay and Lisa left London."},
        {480, "color=c=0x35506a:s=%1x%2,noise=alls=8:allf=t", R"({\fnJetBrains Mono\fs36\bord3})",
         "All right, we'll call DeLuca."},
        {720, "color=c=0x35506a:s=%1x%2,noise=alls=8:allf=t", R"({\fnJetBrains Mono\fs36\bord3})",
         "ALL RIGHT, I'LL SAY HELLO."},
        {720, "color=c=0x35506a:s=%1x%2,noise=alls=8:allf=t",
         R"({\fnFantasque Sans Mono\fs40\bord3})", "The lily opened at 11 o'clock."},
    };
    for (const auto& [height, picture, look, text] : cases) {
        const QImage band = burntBand(folder, height, picture, {event(text, look)});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << height << ' ' << look;
    }
}

// In small print of a light face the thin stem of an i may be lost under its dot, and Tesseract
// reads the dot as an apostrophe and the l before it as I, "I'st" for "list": left out as a speck,
// the quote left "I st", which reads as the ordinal. A dot between two letters of a word is the
// i's; the ordinal itself stays.
TEST(OcrBridge, ReadsTheDotOfAnIWhoseStemWasLostAsTheI)
{
    const TempFolder folder;
    const QString text = "Put it on the list for the 1st of May.";
    const QImage band = burntBand(folder, 360, "color=c=0x202428:s=%1x%2,noise=alls=6:allf=t",
                                  {event(text, R"({\fnDosis\fs44\bord2.7})")});
    EXPECT_EQ(textOf(readBand(band, 0)), text);
}

// Over a bright picture, the picture shows through between the outlines of the two l's of a serif
// face where their serifs meet, and Tesseract reads "ll" as three ("willl", "Oh welll."). A run of
// l's keeps as many as it has stems that reach from the line's tall letters down to its baseline;
// where the picture shows between the stems but Tesseract read them rightly, or where it shows
// between an i and an l, every l stays.
TEST(OcrBridge, ReadsADoubledLOverABrightPictureOnce)
{
    const TempFolder folder;
    const QString steel =
        "color=c=gray:s=%1x%2,format=yuv444p,geq=lum='190+45*sin(Y/60+3)+12*sin(X/142)':cb=128:"
        "cr=128,noise=alls=6:allf=t";
    const struct {
        int height;
        const char* look;
        QString text;
    } cases[]{
        {720, R"({\fnJunicode Two Beta\fs53\bord2.4})", "Sally will sell the shells till noon."},
        {720, R"({\fnJunicode Two Beta\fs53\bord2.4})", "It's still chilly in the valley."},
        {480, R"({\fnCardo\fs54\bord2.4})", "The fellow fell down the hill."},
        {480, R"({\fnCardo\fs54\bord2.4})", "Tell Molly the doll is small."},
        {480, R"({\fnCardo\fs54\bord2.4})", "Hello, Nell, the cellar is full."},
    };
    for (const auto& [height, look, text] : cases) {
        const QImage band = burntBand(folder, height, steel, {event(text, look)});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << height << ' ' << look;
    }
}

// A small i is told from a capital I by its dot and by where its stem ends, at the height of the
// small letters: the capital I of a word inside a sentence, of a name or the pronoun, keeps its
// capital beside small i's of the same line, in a semi-bold face and a monospaced one.
TEST(OcrBridge, KeepsCapitalIsInsideASentenceBesideSmallIs)
{
    const TempFolder folder;
    const struct {
        int height;
        const char* look;
        QString text;
    } cases[]{
        {720, R"({\fnLato Semibold\fs44\bord2.4})", "Tell Ivy it is in the bin, I think."},
        {480, R"({\fnKarla Medium\fs50\bord2.4})", "So Ida is ill, and I'm in charge."},
        {720, R"({\fnGo Mono\fs40\bord2.4})", "Ask if Ian is in, Irene."},
    };
    for (const auto& [height, look, text] : cases) {
        const QImage band = burntBand(
            folder, height, "color=c=0x35506a:s=%1x%2,noise=alls=8:allf=t", {event(text, look)});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << height << ' ' << look;
    }
}

// An English line set close under a Chinese one: the Chinese line's strokes come down to the dot
// of an i and join it, and Tesseract, which left the dot out, reads the i as I ("Sunday Is the
// day"). The dot is still there, apart from the stem; the capitals of names and the pronoun keep
// theirs.
TEST(OcrBridge, ReadsASmallIWhoseDotTheLineAboveComesDownTo)
{
    const TempFolder folder;
    const struct {
        const char* chinese;
        QString english;
    } cases[]{
        {"星期天下午去爬山", "Sunday is the day we climb."},
        {"外婆在喝茶", "Granny is drinking tea."},
        {"我在等外公", "Ask Ivy if it is late."},
    };
    for (const auto& [chinese, english] : cases) {
        const QImage band =
            burntBand(folder, 720, "color=c=0x35506a:s=%1x%2,noise=alls=8:allf=t",
                      {event(QString(chinese) + R"(\N{\fnAllerta\b500\fs44})" + english,
                             R"({\fnYOzN\fs58\bord2.4})")});
        EXPECT_EQ(textOf(readBand(band, 0)), english) << chinese;
    }
}

// The band of a film's frame into which ffmpeg burnt `text` over a pale grainy ground with `style`
// (of a picture 288 high), encoded as a film is before it is read.
QImage burntIntoAFilmOverPaleGrain(const QString& film, const QString& style, const QString& text)
{
    const TempFolder folder;
    const QString srt =
        folder.write("line.srt", "1\n00:00:00,000 --> 00:00:05,000\n" + text.toUtf8());
    ffmpeg({"-f", "lavfi", "-i", QString("color=c=0xb0b0a8:s=%1,noise=alls=10:allf=u").arg(film),
            "-vf", QString("subtitles=%1:force_style='Shadow=0,%2'").arg(srt, style), "-frames:v",
            "1", "-threads", "1", "-pix_fmt", "yuv420p", folder.path("film.mp4")});
    ffmpeg({"-i", folder.path("film.mp4"), "-vf",
            "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2,format=rgb24", "-frames:v", "1",
            folder.path("band.png")});
    return QImage(folder.path("band.png"));
}

// Over a pale picture the doubled l of a contraction in a serif face is read three times, and its
// I as a T, "T'lll fill": the l's were judged by the dictionary as the word read, which knows no
// "T'll", and the I before the l's were. An apostrophe is followed by "ll" alone, and the stroke
// before it is then judged again.
TEST(OcrBridge, ReadsTheDoubledLOfAContractionOnce)
{
    const struct {
        const char* font;
        QString text;
    } cases[]{{"DejaVu Serif", "I'll fill it up."},
              {"Liberation Serif", "I'll tell Bill."},
              {"DejaVu Serif", "She'll fill it."}};
    for (const auto& [font, text] : cases) {
        const QImage band = burntIntoAFilmOverPaleGrain(
            "854x480", QString("FontName=%1,FontSize=15.6,Outline=0.72").arg(font), text);
        // Only the contraction and the word after it: Tesseract reads "up" over this grain as "wp".
        EXPECT_EQ(textOf(readBand(band, 0)).section(' ', 0, 1), text.section(' ', 0, 1)) << font;
    }
}

// A light face's apostrophe, a pixel wide in a small picture, stays dimmer than ink however sharp
// the letters about it are: "It's" was read "Its". A word without one gains none.
TEST(OcrBridge, KeepsTheDimApostropheOfALightFaceInsideItsWord)
{
    const struct {
        const char* film;
        QString text;
    } cases[]{{"512x288", "It's odd, isn't it?"},
              {"512x288", "Its owner is Lucy."},
              {"640x360", "Ivy's here, isn't she?"}};
    for (const auto& [film, text] : cases) {
        const QImage band = burntOverDimGrain(film, "Open Sans Light", "18", text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << film;
    }
}

}  // namespace
}  // namespace vl::test
