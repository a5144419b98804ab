#include "bands.h"
#include "support/files.h"
#include "support/test.h"
#include "vl_core/edit_distance.h"

namespace vl::test {
namespace {

// Over a busy picture, or in small print, the tail of a y fades with the ground behind it and
// leaves a v, "vellow" and "dav"; words known with their v keep it, as do names as Kev and Trav
// whose small letters ("kev", "trav") are no English word.
TEST(OcrBridge, ReadsAYWhoseTailTheGroundHid)
{
    const QString cells =
        "life=s=%1:seed=19:mold=10:ratio=0.2:death_color=#304050:life_color=#c0c0a0";
    const QString grain = "color=c=0x405060:s=%1,noise=alls=8:allf=t";
    const QString plain = "color=c=0x6a5035:s=%1";
    const struct {
        QString picture;
        const char* font;
        const char* film;
        const char* fontSize;  // of a picture 288 high
        QString text;
    } cases[]{{cells, "Nimbus Roman", "1280x720", "16", "The yellow wagon was way off."},
              {grain, "EB Garamond", "854x480", "18", "She has lain here all day."},  // "dav"
              {cells, "Nimbus Roman", "1280x720", "16", "Save the vase for Viv."},
              {plain, "C059", "1280x720", "20", "Kev, ask Trav."}};
    for (const auto& [picture, font, film, fontSize, text] : cases) {
        const QImage band = burntBand(picture.arg(film),
                                      QString("FontName=%1,FontSize=%2").arg(font, fontSize), text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
    }
}

// The band of a 1080-line frame of a bright picture of soft blobs, nearly as bright as white text
// anywhere, with `text` (none for an empty string) drawn in white over a shadow of black at 0.8,
// blurred by `blur` and cast 4 pixels down and right, and no outline.
QImage softlyShadowedBand(const QString& font, const QString& text, double blur)
{
    const TempFolder folder;
    const QString picture = "color=c=0x808080:s=80x45,noise=alls=60:allf=u,"
                            "scale=1920x1080:flags=bicubic,gblur=sigma=8,"
                            "eq=brightness=0.3:saturation=0.6";
    const QString lines =
        QString("[1:v]drawtext=font='%1':textfile=%2:fontsize=54:"
                "fontcolor=white:x=(w-tw)/2:y=h*0.85,split[text][cast];"
                "[cast]colorchannelmixer=rr=0:gg=0:bb=0:aa=0.8,gblur=sigma=%3"
                "[shadow];[0:v][shadow]overlay=4:4[shaded];[shaded][text]overlay,")
            .arg(font, folder.write("line.txt", text.toUtf8()))
            .arg(blur);
    const QString film = folder.path("film.mp4");
    ffmpeg({"-f", "lavfi", "-i", picture, "-f", "lavfi", "-i",
            "color=c=black@0:s=1920x1080,format=rgba", "-filter_complex",
            (text.isEmpty() ? QString("[0:v]") : lines) + "format=yuv420p", "-frames:v", "1",
            film});
    const QString band = folder.path("band.png");
    ffmpeg({"-i", film, "-vf", "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2,format=rgb24", "-frames:v",
            "1", band});
    return QImage(band);
}

// White text with a soft shadow and no outline over a bright picture of blobs as bright as the
// text makes one shape with the picture on the sides away from the shadow, which rings no
// letter: the lines were lost whole. They are found by their shadow, read with a sign or two
// wrong at most; the picture alone, whose own edges are dark on every side alike, reads nothing.
// A light face's strokes a pixel wide, dimmer than white in places, stay whole, and the picture
// beside them, nearly as bright, is not taken for more strokes.
TEST(OcrBridge, ReadsTextWithOnlyASoftShadowOverABrightPicture)
{
    constexpr int kMostWrongSigns = 2;
    const struct {
        const char* font;
        const char* language;
        QString text;
    } cases[]{{"Noto Sans CJK JP Light", "zh", "我们的火车七点出发。"},
              {"Noto Sans CJK JP Light", "zh", "我们以后再谈这件事吧。"},
              {"Noto Sans CJK SC", "zh", "你把钥匙放在哪儿了？"},
              {"Open Sans ExtraBold", "en", "It was colder than we expected."},
              {"DejaVu Sans", "en", "If Ian calls, tell him I am out."}};
    for (const auto& [font, language, text] : cases) {
        for (const double blur : {2.0, 3.0}) {
            QStringList lines = readBand(softlyShadowedBand(font, text, blur), 0, language)
                                    .split('\n', Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 1) << text.toStdString() << ' ' << blur;
            QString read = textOf(lines.front());
            if (QString(language) == "zh")
                read.remove(' ');
            EXPECT_LE(editDistances(read, text).back().back(), kMostWrongSigns)
                << read.toStdString() << " for " << text.toStdString() << ' ' << blur;
        }
    }
    for (const char* language : {"en", "zh"})
        EXPECT_EQ(readBand(softlyShadowedBand("DejaVu Sans", "", 3), 0, language), "");
}

// White letters that cast a hard shadow of black and have no outline, over a bright gradient under
// heavy grain: the shadow rings each letter on one side only, the grain meets it on the others,
// and the shadow is all that tells the line. Its dark is deeper under some letters than under
// others, and the letters that it rang less deeply were taken for the walls of a bright maze and
// left out with the grain: whole lines were lost. Each is read surely, a sign or two wrong at most;
// the grain alone gives no line.
TEST(OcrBridge, ReadsLinesWithAHardShadowOverBrightGrain)
{
    constexpr int kMostWrong = 2;
    const QString gradient = "color=c=gray:s=1280x720,format=yuv420p,"
                             "geq=lum='165+70*X/W':cb=128:cr=128,noise=alls=40:allf=t+u";
    const QString style =
        "FontName=Liberation Sans,FontSize=18.4,Outline=0,Shadow=0.8,BackColour=&H00000000";
    for (const QString text : {"I think Oliver knows the way.", "It was quiet, almost too quiet.",
                               "I owe you more than an apology."}) {
        const QString read = textOf(readBand(burntBand(gradient, style, text), 0));
        EXPECT_LE(editDistances(read, text).back().back(), kMostWrong)
            << text.toStdString() << " read as " << read.toStdString();
    }
    EXPECT_EQ(readBand(burntBand(gradient, style, " "), 0), "");
}

// White letters that cast a hard shadow of black and have no outline, over a pale sky as bright as
// they are. The sky beside the shadow outnumbered the strokes, and the shadow's offset was taken
// from its edges, or the sky beside each stroke was kept as more of it: letters joined and were
// read as others ("I awe you mare then an apalepy."). Each line is read, a sign or two wrong at
// most; the sky alone gives no line.
TEST(OcrBridge, ReadsLinesWithAHardShadowOverAPaleSky)
{
    constexpr int kMostWrong = 2;
    const QString sky = "color=c=gray:s=854x480,format=yuv420p,"
                        "geq=lum='180+40*Y/H':cb=160:cr=112,noise=alls=3:allf=t";
    for (const char* font : {"Lato Light", "Nimbus Sans", "Liberation Sans", "DejaVu Sans"}) {
        const QString style =
            QString("FontName=%1,FontSize=16,Outline=0,Shadow=1.2,BackColour=&H00000000").arg(font);
        for (const QString text :
             {"Lock the gate tonight, Ida.", "I owe you more than an apology."}) {
            const QString read = textOf(readBand(burntBand(sky, style, text), 0));
            EXPECT_LE(editDistances(read, text).back().back(), kMostWrong)
                << font << ": " << text.toStdString() << " read as " << read.toStdString();
        }
    }
    const QString style = "FontName=DejaVu Sans,FontSize=16,Outline=0,Shadow=1.2";
    for (const char* language : {"en", "zh"})
        EXPECT_EQ(readBand(burntBand(sky, style, " "), 0, language), "");
}

// White text with a shadow of black and no outline. Over a plain ground about as dark as an
// outline, the grain outlined some letters of a line and not others ("think helampi brok .", "he
// la"); darker and brighter grounds, and outlined text, read whole.
TEST(OcrBridge, ReadsShadowedTextOverAGroundAsDarkAsAnOutline)
{
    const struct {
        const char* font;
        const char* film;
        const char* ground;
        const char* edges;  // of a picture 288 high
        QString text;
    } cases[]{
        {"DejaVu Sans", "854x480", "0x5e5e5e", "Outline=0,Shadow=1.2",
         "I think the lamp is broken."},
        {"DejaVu Sans", "1920x1080", "0x5c5c5c", "Outline=0,Shadow=0.8",
         "I think the lamp is broken."},
        {"Nimbus Sans", "854x480", "0x606060", "Outline=0,Shadow=1.2",
         "Lock the gate tonight, Ida."},
        {"Nimbus Sans", "1920x1080", "0x5e5e5e", "Outline=0,Shadow=0.8",
         "Lock the gate tonight, Ida."},
        {"Noto Sans CJK SC", "854x480", "0x626262", "Outline=0,Shadow=1.2", "我们下个星期去北京"},
        {"Noto Sans CJK SC", "1280x720", "0x5c5c5c", "Outline=0,Shadow=1.2", "我们下个星期去北京"},
        {"DejaVu Sans", "854x480", "0x404040", "Outline=0,Shadow=1.2",
         "I think the lamp is broken."},
        {"DejaVu Sans", "854x480", "0x808080", "Outline=0,Shadow=1.2",
         "I think the lamp is broken."},
        {"DejaVu Sans", "854x480", "0x5e5e5e", "Outline=1.2,Shadow=0",
         "I think the lamp is broken."},
        {"Noto Sans CJK SC", "1280x720", "0x808080", "Outline=0,Shadow=1.2", "我们下个星期去北京"}};
    for (const auto& [font, film, ground, edges, text] : cases) {
        const QImage band = burntBand(
            QString("color=c=%1:s=%2,noise=alls=6:allf=u").arg(ground, film),
            QString("FontName=%1,FontSize=16,%2,BackColour=&H26000000").arg(font, edges), text);
        const bool isChinese = font == QString("Noto Sans CJK SC");
        EXPECT_EQ(isChinese ? chineseOf(band) : textOf(readBand(band, 0)), text)
            << font << ' ' << film << ' ' << ground << ' ' << edges;
    }
}

// White text with a shadow over coloured bars, one of them nearly as bright as the text. The part
// of a line over the yellow bar was lost and the rest read surely ("yp is broken.", "coat, Ida.").
// A line is read whole where its white shows over the bar, or not surely at all.
TEST(OcrBridge, GivesNoSureLineCutShortByAPatchAsBrightAsTheText)
{
    const struct {
        const char* font;
        const char* film;
        QString text;
    } cases[]{{"P052", "1280x720", "Wait. The lamp is broken."},
              {"DejaVu Sans", "854x480", "Bring a warm coat, Ida."}};
    for (const auto& [font, film, text] : cases) {
        const QImage band = burntBand(
            QString("testsrc2=s=%1").arg(film),
            QString("FontName=%1,FontSize=16,Outline=0,Shadow=1.2,BackColour=&H26000000").arg(font),
            text);
        const QString read = textOf(readBand(band, 0));
        EXPECT_TRUE(read.isEmpty() || 8 * read.size() >= 7 * text.size())
            << font << ' ' << read.toStdString();
    }
}

// White text in a light face with a thin grey edge, softened, and a soft shadow, over bars of
// strong colours, some as bright as the text. By brightness, the letters over the yellow and cyan
// bars joined the bars, and the part of the line over the dark bars was read surely ("ay out of
// here?", "tomorrow mornin"): the subtitle became a part of itself. The line reads whole.
TEST(OcrBridge, ReadsWholeALineWhoseSoftEdgeJoinsItToBarsOfAStrongColour)
{
    const struct {
        int height;
        const char* font;
        int size;  // of a picture 720 high
        QString text;
    } cases[]{{720, "Open Sans Light", 40, "Is that the only way out of here?"},
              {720, "Open Sans Light", 40, "We can talk about it tomorrow morning"},
              {1080, "Lato Light", 44, "Everything will be fine, I promise"}};
    for (const auto& [height, font, size, text] : cases) {
        const TempFolder folder;
        const QImage band =
            burntBand(folder, height, "testsrc2=s=%1x%2",
                      {event(text, QString(R"({\fn%1\fs%2\bord1\3c&HA0A0A0&\shad2\4a&H60&\be2})")
                                       .arg(font)
                                       .arg(size))});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << height;
    }
}

// White text in a light face with neither outline nor shadow over bright, smooth gradients of pale
// colours, yellow and white among them, a little dimmer than the text where it lies. No dark
// rings its letters, and the gradient is as bright as ink: the lines were lost whole, or read as
// a piece of the line over its dimmest part ("r unde the flo"). They stand above the picture
// about them, and read with a sign or three wrong at most; the gradients alone, and pale grain
// alone, read nothing.
TEST(OcrBridge, ReadsPaleTextWithoutAnOutlineOverASmoothBrightGradient)
{
    constexpr int kMostWrongSigns = 3;
    const QString pastel =
        "gradients=s=%1x%2:c0=white:c1=yellow:c2=cyan:c3=pink:nb_colors=4:speed=0.00001:seed=";
    const QString sky = "color=c=white:s=%1x%2,format=rgb24,"
                        "geq=r='180+40*X/W':g='212+18*X/W':b='245'";
    const struct {
        QString picture;
        int height;
        const char* font;
        QString text;
    } cases[]{{pastel + "1", 720, "Open Sans Light", "They found the letter under the floor"},
              {pastel + "5", 720, "Open Sans Light", "They found the letter under the floor"},
              {sky, 1080, "Lato Light", "How long have you been waiting here?"}};
    for (const auto& [picture, height, font, text] : cases) {
        const TempFolder folder;
        const QImage band = burntBand(folder, height, picture,
                                      {event(text, QString(R"({\fn%1\bord0\shad0})").arg(font))});
        const QStringList lines = readBand(band, 0).split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << font << ' ' << qPrintable(picture.right(8));
        const QString read = textOf(lines.front());
        EXPECT_LE(editDistances(read, text).back().back(), kMostWrongSigns)
            << qPrintable(read) << " for " << qPrintable(text);
    }
    const QString grain = "color=c=0xc0c8b0:s=%1x%2,noise=alls=60:allf=u";
    for (const QString& picture : {pastel + "1", pastel + "5", sky, grain}) {
        const TempFolder folder;
        const QImage band = burntBand(folder, 720, picture, {});
        EXPECT_EQ(readBand(band, 0), "") << qPrintable(picture.right(30));
    }
}

// A maze that grows row by row under coloured light, each pixel the median of five frames around
// it as the films are sampled. Alone, its cells make a page of many lines, of which Tesseract read
// a stroke-like few signs surely ("上上丘", "到 sr I", "学和"): they were cues of a picture without
// text. A line over it keeps its reading.
TEST(OcrBridge, ReadsNoLineInAMovingMazeAlone)
{
    const auto maze = [](int seed, int frame) {
        return QString("cellauto=s=285x160:r=24:seed=%1:rule=30:random_fill_ratio=0.5,"
                       "scale=854:480:flags=neighbor,format=yuv420p[cells];"
                       "gradients=s=320x180:r=24:seed=%2:speed=0.04:n=3:c0=0xd09040:c1=0x4080c0:"
                       "c2=0x90c060,scale=854:480[light];"
                       "[light][cells]blend=all_mode=multiply,noise=alls=6:allf=t,fps=10,"
                       "tmedian=radius=2,select=eq(n\\,%3)")
            .arg(seed)
            .arg(seed + 3)
            .arg(frame);
    };
    const struct {
        int seed;
        int frame;
    } pictures[]{{6, 14}, {4, 8}, {6, 8}};
    for (const auto& [seed, frame] : pictures) {
        const QString style = "FontName=Noto Sans CJK SC Medium,FontSize=14.4";
        EXPECT_EQ(readBand(burntBand(maze(seed, frame), style, " "), 0, "zh"), "")
            << seed << ' ' << frame;
        EXPECT_EQ(chineseOf(burntBand(maze(seed, frame), style, "他的房间总是很干净")),
                  "他的房间总是很干净")
            << seed << ' ' << frame;
    }
}

// Pale cells of a game of life over a dark ground, each ringed by dark ones, each pixel the median
// of five frames around it. The outlined ink finds them as many short rows apart, a page each, of
// which Tesseract read a few signs surely ("wo.", "Powe", "hewn", "ue", "一机"): cues of a picture
// without text. Replies and a line over it keep their readings.
TEST(OcrBridge, ReadsNoLineInPaleCellsAlone)
{
    const auto cells = [](int frame) {
        return QString("life=s=285x160:r=25:seed=11:ratio=0.3:mold=4:life_color=0xc0d8ff:"
                       "death_color=0x0c1430:mold_color=0x506080,scale=854:480:flags=neighbor,"
                       "format=yuv420p,fps=10,tmedian=radius=2,select=eq(n\\,%1)")
            .arg(frame);
    };
    for (const int frame : {20, 70, 95, 110}) {
        const QImage band = burntBand(cells(frame), "FontSize=20", " ");
        EXPECT_EQ(readBand(band, 0, "en"), "") << frame;
        EXPECT_EQ(readBand(band, 0, "zh"), "") << frame;
    }
    const struct {
        const char* size;
        QString text;
    } lines[]{{"20", "好的。"}, {"20", "对。"}, {"26", "他的房间总是很干净"}};
    for (const auto& [size, text] : lines) {
        const QString style = QString("FontName=Noto Sans CJK SC Medium,FontSize=%1").arg(size);
        EXPECT_EQ(chineseOf(burntBand(cells(65), style, text)), text);
    }
}

// A game of life whose yellow cells, each ringed by the dark ones beside it, outnumber the letters
// of a short white reply outlined among them: the cells told the text their colour, the white
// letters passed for a pale shade of it, and the cells beside them were read as letters of the line
// too ("@kay= 2 cy", "OMWwelh a"), never surely. The picture alone still reads as nothing.
TEST(OcrBridge, ReadsAShortWhiteLineAmongOutlinedCellsOfAnotherColour)
{
    const TempFolder folder;
    const auto life = [](int seed, int frame) {
        return QString("life=s=160x90:r=10:seed=%3:ratio=0.25:mold=10:life_color=#f0d040:"
                       "death_color=#142044:mold_color=#902858,scale=%1:%2:flags=neighbor,"
                       "select=eq(n\\,%4)")
            .replace("%3", QString::number(seed))
            .replace("%4", QString::number(frame));
    };
    const struct {
        int height;
        int seed;
        int frame;
        const char* style;  // of a picture 720 high
        QString text;
    } cases[]{
        {360, 3, 120, R"({\fnLiberation Sans\fs60\bord3})", "Sure."},
        {360, 3, 120, R"({\fnLiberation Sans\fs60\bord3})", "Oh well."},
        {360, 11, 100, R"({\fnLiberation Sans\fs60\bord3})", "Sure."},
        {360, 4, 130, R"({\fnFreeSans\fs56\bord3})", "Yes."},
        {360, 3, 120, R"({\fnFreeSans\fs56\bord3})", "Why?"},
        {480, 3, 120, R"({\fnNimbus Sans\fs48\bord3})", "Sure."},
        {480, 6, 110, R"({\fnNimbus Sans\fs48\bord3})", "Thanks."},
        {360, 3, 120, R"({\fnLiberation Sans\fs60\bord3})", ""},
        {480, 9, 120, R"({\fnNimbus Sans\fs48\bord3})", ""},
    };
    for (const auto& [height, seed, frame, style, text] : cases) {
        const QImage band = burntBand(folder, height, life(seed, frame),
                                      {event(text.isEmpty() ? " " : text, style)});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << height << ' ' << seed << ' ' << style;
    }
}

// A short white reply outlined among the bright cells of a game of life, in a coded film: the
// cells that touch its outline join its outlined ink, which reads it only unsurely among signs of
// its own ("aOkay Tate"), and its white ink, which holds the reply alone, reads it less surely
// than white text must be read. The picture alone still reads as nothing.
TEST(OcrBridge, ReadsAWhiteLineWhoseOutlineTheCellsOfAGameOfLifeTouch)
{
    const TempFolder folder;
    const auto band = [&](double at, const QString& text) {
        const QString ass = folder.write(
            "line.ass",
            "[Script Info]\nPlayResX: 854\nPlayResY: 480\nScaledBorderAndShadow: yes\n\n"
            "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, "
            "BorderStyle, Outline, Shadow, Alignment, MarginV\nStyle: Line,Fantasque Sans Mono,"
            "40,&H00FFFFFF,&H00000000,1,2,0,2,24\n\n[Events]\nFormat: Layer, Start, End, "
            "Style, Text\nDialogue: 0,0:00:00.00,0:01:00.00,Line,"
                + text.toUtf8());
        const QString picture =
            "life=s=160x90:r=10:mold=10:ratio=0.3:seed=3:life_color=#ffd040:"
            "death_color=#102040:mold_color=#a03060,fps=25,scale=854:480:flags=neighbor,"
            "format=yuv420p,noise=alls=6:allf=t";
        const QString film = folder.path("film.mp4");
        ffmpeg({"-f", "lavfi", "-i", picture, "-ss", QString::number(at - 0.2), "-t", "0.4", "-vf",
                "subtitles=" + ass, "-c:v", "libx264", "-pix_fmt", "yuv420p", film});
        const QString path = folder.path("band.png");
        ffmpeg({"-ss", "0.2", "-i", film, "-vf",
                "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2,format=rgb24", "-frames:v", "1", path});
        return QImage(path);
    };
    const struct {
        double at;  // s into the game
        QString text;
    } cases[]{{36.8, "Okay."}, {37.0, "Okay."}, {37.1, "Okay."}, {36.8, ""}, {37.0, ""}};
    for (const auto& [at, text] : cases)
        EXPECT_EQ(textOf(readBand(band(at, text.isEmpty() ? " " : text), 0)), text) << at;
}

// A maze grown by a game of life whose cells survive beside one to five others: near-white walls a
// cell wide on a dark grey ground, as bright as the text and touching its outline or shadow. The
// ground rings each wall as an outline rings a letter, so the outlined ink was the whole band, read
// as nothing or as scenery ("F dkeepithe Iam By,themwindow."), and text with a shadow met the walls
// and was one shape with them. The maze alone gives no line.
TEST(OcrBridge, ReadsTextOverABrightMazeOfWalls)
{
    const auto maze = [](const char* film, const char* cells) {
        return QString("life=s=%1:r=24:seed=5:rule=B3/S12345:ratio=0.4:life_color=0xeeeeea:"
                       "death_color=0x34383c,scale=%2:flags=neighbor,select=eq(n\\,60)")
            .arg(cells, film);
    };
    const QString shadow = ",Outline=0,Shadow=1.2,BackColour=&H26000000";
    const QString english = "Keep the lamp by the window.";
    const QString chinese = "我们在门口见面";
    const struct {
        const char* film;
        const char* cells;
        QString style;
        QString text;
    } cases[]{
        {"1280x720", "320x180", "FontName=DejaVu Sans,FontSize=15", english},
        {"854x480", "285x160", "FontName=DejaVu Sans,FontSize=16", english},
        {"1280x720", "320x180", "FontName=DejaVu Sans,FontSize=15" + shadow, english},
        {"1280x720", "320x180", "FontName=Noto Sans CJK SC,FontSize=16", chinese},
        {"1280x720", "320x180", "FontName=Noto Sans CJK SC,FontSize=16" + shadow, chinese},
    };
    for (const auto& [film, cells, style, text] : cases) {
        const QImage band = burntBand(maze(film, cells), style, text);
        EXPECT_EQ(text == chinese ? chineseOf(band) : textOf(readBand(band, 0)), text)
            << film << ' ' << style.toStdString();
    }
    const QImage alone = burntBand(maze("1280x720", "320x180"), "FontSize=15", " ");
    EXPECT_EQ(readBand(alone, 0, "en"), "");
    EXPECT_EQ(readBand(alone, 0, "zh"), "");
}

// White letters that cast a shadow and have no outline, over a maze of near-white walls a cell wide
// at 1080 lines: the walls meet the letters on their other sides and are one shape with them, so no
// outlined ink holds the line, and the white ink read alone is read less surely than white text
// must be. The shadow, darker than anything of the maze's own, vouches for it: each line is read
// surely, where nothing was, with a letter or two wrong at most. The maze alone gives no line.
TEST(OcrBridge, ReadsLettersThatCastAShadowOverAMazeOfWalls)
{
    const auto maze = [](int seed) {
        return QString("life=s=640x360:r=24:seed=%1:rule=B3/S1234:ratio=0.4:life_color=0xf2f2ea:"
                       "death_color=0x2c3038,scale=1920x1080:flags=neighbor,select=eq(n\\,60)")
            .arg(seed);
    };
    const QString style =
        "FontName=URW Gothic,FontSize=14.93,Outline=0,Shadow=1.07,BackColour=&H26000000";
    constexpr int kMostWrong = 2;
    const struct {
        int seed;
        QString text;
    } cases[]{{137, "I left my coat at home."},
              {211, "I left my coat at home."},
              {211, "I hope the bus is on time."},
              {211, "It was raining all night."}};
    for (const auto& [seed, text] : cases) {
        const QString read = textOf(readBand(burntBand(maze(seed), style, text), 0));
        EXPECT_LE(editDistances(read, text).back().back(), kMostWrong)
            << seed << ' ' << text.toStdString() << " read as " << read.toStdString();
    }
    EXPECT_EQ(readBand(burntBand(maze(137), style, " "), 0), "");
}

// White text with a shadow and no outline over a net of bright thin curves on blue, as bright as
// the strokes: the curves that touch or cross a letter join it into one shape with them, which no
// dark rings, and only the letters they missed were read, surely ("Le los is voi he tch." for
// "Lewis lost his voice at the match."). The shadow tells the letters, as the curves cast none and
// the ground beside them is no darker than elsewhere. The same lines outlined, or over a plain
// ground, read as they did; the net alone reads nothing.
TEST(OcrBridge, ReadsShadowedTextThatBrightThinLinesOfThePictureCross)
{
    const QString curve = "pow(max(0,1-3*abs(sin(X/10+2*cos(Y/21))+cos(Y/9+2*sin(X/25)))),3)";
    const QString net = QString("nullsrc=s=320x180,geq=r='30+215*%1':g='110+140*%1':b='170+80*%1',"
                                "scale=1280:720:flags=bicubic,format=yuv420p,noise=alls=5:allf=t")
                            .arg(curve);
    const QString plain = "color=c=0x1e6eaa:s=1280x720,format=yuv420p,noise=alls=5:allf=t";
    const char* shadow = "Outline=0,Shadow=1.2,BackColour=&H30000000";
    const struct {
        const QString& picture;
        const char* font;
        const char* edges;  // of a picture 288 high
        QString text;
    } cases[]{{net, "DejaVu Sans", shadow, "Lewis lost his voice at the match."},
              {net, "Liberation Serif", shadow, "Isaac fixed the leaking tap himself."},
              {net, "Nimbus Sans", shadow, "It looks like the lift is broken again."},
              {net, "DejaVu Sans", "Outline=1.2,Shadow=0", "Lewis lost his voice at the match."},
              {plain, "Liberation Serif", shadow, "Isaac fixed the leaking tap himself."}};
    for (const auto& [picture, font, edges, text] : cases) {
        const QImage band =
            burntBand(picture, QString("FontName=%1,FontSize=16,%2").arg(font, edges), text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << edges;
    }
    EXPECT_EQ(
        readBand(burntBand(net, QString("FontName=DejaVu Sans,FontSize=16,") + shadow, " "), 0),
        "");
}

// Over a bright picture, the picture seen between the outlines of two words is cut off from the
// rest of it where they nearly meet, and the sliver left upright in the gap is read as a letter
// ("Puteitshere"). The line's marks between its words stay.
TEST(OcrBridge, LeavesOutSliversOfABrightPictureBetweenWords)
{
    for (const QString text :
         {"Put it here, please.", "Wait: is it you?", "It's a two-way road.", "Go on - say it."}) {
        const QImage band =
            burntBand("color=c=0xffc8e8:s=854x480", "FontName=P052,FontSize=15.6", text);
        EXPECT_EQ(textOf(readBand(band, 0)), text);
    }
}

// A row of lamps behind a line at 360 lines: where a lamp's white core lies behind a c or a b, the
// picture seen through the letter's counter is outlined by the letter's own outline and as bright
// as ink, and the letter was read as nothing ("bak", "luk"). `shift` moves the lamps along.
TEST(OcrBridge, LeavesOutLampsSeenThroughTheCountersOfLetters)
{
    const struct {
        int shift;  // pixels
        QString text;
    } cases[]{{80, "Come back before dark."}, {90, "Good luck, Captain."}};
    for (const auto& [shift, text] : cases) {
        const QString lamp = QString("exp(-(pow(mod(X+%1,110)-55,2)+pow(Y-335,2))/150)").arg(shift);
        const QImage band = burntBand(QString("nullsrc=s=640x360,format=gbrp,"
                                              "geq=r='min(255,190+40*sin(X/23)+240*%1)':"
                                              "g='min(255,160+35*sin(X/23)+240*%1)':"
                                              "b='min(255,110+25*sin(X/23)+220*%1)',format=yuv420p")
                                          .arg(lamp),
                                      "FontName=DejaVu Sans,FontSize=16", text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << shift;
    }
}

// Bands of films over busy pictures, where bright scenery lies between letters whose outlines meet
// and looks like ink.
TEST(OcrBridge, ReadsSubtitlesOverBusyPictures)
{
    const struct {
        const char* band;
        const char* language;
        QString text;
    } cases[]{
        {"thank_you", "en", "Thank you."},
        {"breakfast_is_ready", "zh", "孩子们，早饭准备好了"},
    };
    const QString folder = QCoreApplication::applicationDirPath() + "/ocr_bands/";
    for (const auto& [band, language, text] : cases)
        EXPECT_EQ(textOf(readBand(QImage(folder + band + ".png"), 0, language)), text) << band;
}

// Outlined scenery far off on the line of a subtitle, which Tesseract reads as a word of its own.
TEST(OcrBridge, LeavesOutScenerySetApartFromTheLine)
{
    QImage scene = filled({1280, 720}, {120, 150, 170});
    {
        QPainterPath stray;
        stray.addRect(1180, 628, 9, 34);
        stray.addEllipse(1130, 640, 14, 14);
        QPainter painter(&scene);
        painter.strokePath(stray, QPen(Qt::black, 5));
        painter.fillPath(stray, Qt::white);
    }
    for (const auto& [text, language] :
         {std::pair{"Give me five minutes.", "en"}, std::pair{"我们明天见", "zh"}})
        EXPECT_EQ(textOf(readBand(withCaption(scene, {text}), 0.7, language)).remove(' '),
                  QString(text).remove(' '));
}

// Text is of one colour. A lit sign of another above the subtitle, outlined as letters are, is
// picture.
TEST(OcrBridge, TakesBrightThingsOfAnotherColourForPicture)
{
    const TempFolder folder;
    const struct {
        const char* language;
        QString subtitle;
        QString sign;
        QString colour;
    } cases[]{
        {"en", "Give me five minutes.", "OPEN ALL NIGHT", "&H78FFDC&"},
        {"zh", "我们明天见", "营业中", "&H50FFE6&"},
    };
    for (const int height : {480, 720}) {
        for (const auto& [language, subtitle, sign, colour] : cases) {
            const QString lit = QString(R"({\pos(640,600)\c%1})").arg(colour);
            const QImage band = burntBand(folder, height, "color=c=0x203828:s=%1x%2",
                                          {event(subtitle), event(sign, lit)});
            EXPECT_EQ(textOf(readBand(band, 0, language)).remove(' '),
                      QString(subtitle).remove(' '))
                << height << " " << qPrintable(sign);
        }
    }
}

// Yellow subtitles are as much text as white ones, over coloured scenery too.
TEST(OcrBridge, ReadsYellowSubtitlesOverColouredScenery)
{
    const TempFolder folder;
    const QString leaves = "nullsrc=s=%1x%2,format=gbrp,geq=r='120+110*sin(X/5)*cos(Y/8)':"
                           "g='170+80*cos(X/7+Y/9)':b='60+50*sin(X/4-Y/6)'";
    const QString yellow = R"({\c&H00FFFF&})";
    for (const int height : {480, 720}) {
        for (const auto& [language, subtitle] :
             {std::pair{"en", "Turn left after the bridge."}, std::pair{"zh", "我们明天见"}}) {
            const QImage band = burntBand(folder, height, leaves, {event(subtitle, yellow)});
            EXPECT_EQ(textOf(readBand(band, 0, language)).remove(' '),
                      QString(subtitle).remove(' '))
                << height;
        }
    }
}

// A light face with an outline of about a pixel over bright orange and yellow rings: scaled and
// compressed, the outline is a seam between the stroke and the ground, darker than both but not
// as dark as an outline, and the letters that a bright ring crossed were left out as scenery
// ("old he ladder while I cli nb", "她把钱藏太地厂面").
TEST(OcrBridge, ReadsLightLettersWhoseThinOutlineMeetsABrightGround)
{
    const TempFolder folder;
    const QString nearRings = "nullsrc=s=%1x%2,format=gbrp,geq=r='200+50*sin(hypot(X-W/2,Y-H)/6)':"
                              "g='150+60*sin(hypot(X-W/2,Y-H)/6+0.9)':b='60'";
    const QString farRings = "nullsrc=s=%1x%2,format=gbrp,geq=r='205+45*sin(hypot(X-W/3,Y-H)/8)':"
                             "g='145+65*sin(hypot(X-W/3,Y-H)/8+1)':b='55'";
    constexpr int kMostWrong = 1;
    const struct {
        int height;
        const QString& picture;
        const char* font;
        QString text;
    } cases[]{
        {720, nearRings, "Lato Light", "She keeps her savings under the floor."},
        {1080, nearRings, "Open Sans Light", "Hold the ladder while I climb."},
        {720, nearRings, "DejaVu Sans ExtraLight", "Call me when you land."},
        {720, nearRings, "Noto Sans CJK SC Light", "她把钱藏在地板下面"},
        {720, farRings, "Noto Sans CJK SC Light", "她把钱藏在地板下面"},
    };
    for (const auto& [height, picture, font, text] : cases) {
        const QImage band = burntBand(folder, height, picture,
                                      {event(text, QString(R"({\fn%1\bord1\shad0})").arg(font))});
        const bool isChinese = QString(font).contains("CJK");
        const QString read = isChinese ? chineseOf(band) : textOf(readBand(band, 0));
        EXPECT_LE(editDistances(read, text).back().back(), kMostWrong)
            << height << ' ' << font << " read as " << read.toStdString();
    }
}

// A line of which some letters have no outline, over a lit gradient as bright as the ground of a
// thin outline that the picture hides: the outlined ink read the line surely without them ("B ing
// the so p, please"). The white ink, which holds them, reads more of the line, and is the line.
TEST(OcrBridge, ReadsTheLettersThatTheOutlinedInkOfALineLeftOut)
{
    const TempFolder folder;
    const QString light =
        "gradients=s=%1x%2:r=24:seed=3:n=4:c0=0xc040c0:c1=0xc08040:c2=0x4080c0:c3=0x80b040";
    const struct {
        QString event;
        QString text;
    } cases[]{
        {R"(B{\bord0}r{\bord3}ing the so{\bord0}a{\bord3}p, please)", "Bring the soap, please"},
        {R"(Irene, I {\bord0}o{\bord3}we you {\bord0}o{\bord3}ne)", "Irene, I owe you one"},
    };
    for (const auto& [line, text] : cases) {
        const QImage band = burntBand(folder, 360, light,
                                      {event(line, R"({\fnDejaVu Serif\b1\fs48\bord3\shad0})")});
        EXPECT_EQ(textOf(readBand(band, 0)), text);
    }
}

// A light face at 480 lines over bright yellow and green grounds: its stems, a pixel or two wide,
// take the ground's hue from the colour of the film, which is kept at half their resolution, and
// the seam of their thin outline was not taken for one beside them ("Kee the receipts in af Ider
// please.", "obo y nswered the phone al morning").
TEST(OcrBridge, ReadsThinStemsThatTakeTheHueOfABrightGround)
{
    const TempFolder folder;
    const QString yellow =
        "nullsrc=s=%1x%2,format=gbrp,geq=r='215+35*sin(X/14+sin(Y/10))*cos(Y/18)':"
        "g='175+45*sin(X/22-Y/12)*sin(Y/8)':b='40+30*sin((X+2*Y)/16)'";
    const QString green = "nullsrc=s=%1x%2,format=gbrp,geq=r='110+70*sin(hypot(X-200,Y-100)/10)*"
                          "sin(X/8)':g='200+45*sin(X/12)*cos(Y/10)':b='70+40*sin((X-Y)/14)'";
    constexpr int kMostWrong = 2;
    const struct {
        const QString& picture;
        const char* style;
        QString text;
    } cases[]{
        {yellow, R"({\fnOpen Sans Light\bord1.5\shad1.5})",
         "Keep the receipts in a folder, please."},
        {green, R"({\fnRoboto Light\bord1.5\shad0})", "Nobody answered the phone all morning."},
    };
    for (const auto& [picture, style, text] : cases) {
        const QImage band = burntBand(folder, 480, picture, {event(text, style)});
        const QString read = textOf(readBand(band, 0));
        EXPECT_LE(editDistances(read, text).back().back(), kMostWrong)
            << style << " read as " << read.toStdString();
    }
}

// White letters of a light face with an outline of a pixel, over grass-green grain: each bright
// cell of the grain is ringed by the dark cells beside it, as a letter is by its outline, and a
// thousand such specks outweighed the thin strokes of the line, so the text was taken for green
// and its white letters left out as of another colour (nothing read, or "> ag °"). The grain alone
// reads as nothing.
TEST(OcrBridge, TakesNoColourForTheTextFromSpecksOfGrain)
{
    const TempFolder folder;
    const QString grain = "gradients=s=%1x%2:type=circular:c0=0xffd070:c1=0xa04010:c2=0xfff0b0:"
                          "c3=0xd07020:nb_colors=4:x0=960:y0=1080:x1=1000:y1=1120,"
                          "noise=alls=15:allf=u";
    const QString text = "My cousin sold his bicycle last week.";
    const QString line = ",drawtext=font='Lato Light':text='" + text
                         + "':fontsize=44:fontcolor=white:borderw=1:x=(w-text_w)/2:y=h*0.86";
    EXPECT_EQ(textOf(readBand(burntBand(folder, 1080, grain + line, {}), 0)), text);
    EXPECT_EQ(readBand(burntBand(folder, 1080, grain, {}), 0), "");
}

// Yellow letters over the pale cells of a game of life, each ringed by the dark ones about it and
// bright enough for ink: the cells, hundreds of them, outweighed the letters, the line was taken
// for white, and its yellow strokes were left out as off its colour, so that nothing was read
// surely. The shapes of a letter's size tell the line's colour. But the coloured cells of a game
// of life that clump to that size outweigh white letters on a translucent box, which must still be
// read as white, and such cells alone are no line. Each band is coded as a film is.
TEST(OcrBridge, ReadsLettersInTheColourOfShapesOfALettersSize)
{
    const TempFolder folder;
    const auto band = [&](const QString& picture, const QString& filter,
                          const QStringList& coding = {"-c:v", "libtheora", "-q:v", "6"}) {
        const QString film = folder.path(coding.contains("libtheora") ? "film.ogv" : "film.mp4");
        ffmpeg(QStringList{"-f", "lavfi", "-i", picture, "-t", "1.2", "-vf", filter} + coding
               + QStringList{film});
        const QString path = folder.path("band.png");
        ffmpeg({"-i", film, "-vf",
                "crop=iw:ih*0.3:0:ih-oh,fps=10,tmedian=radius=2,trim=start_frame=6", "-frames:v",
                "1", path});
        return QImage(path);
    };
    const auto paleCells = [](int seed) {
        return QString("life=s=1280x720:seed=%1:mold=10:ratio=0.5:death_color=#1a3050:"
                       "life_color=#c8e0a0:rate=25")
            .arg(seed);
    };
    const auto yellow = [&](const char* font, const QString& text) {
        const QString ass = folder.write(
            "line.ass",
            "[Script Info]\nPlayResX: 1280\nPlayResY: 720\nScaledBorderAndShadow: yes\n\n"
            "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, "
            "BorderStyle, Outline, Shadow, Alignment, MarginV\nStyle: Line,"
                + QByteArray(font)
                + ",40,&H0000FFFF,&H00000000,1,2,0,2,43\n\n[Events]\n"
                  "Format: Layer, Start, End, Style, Text\nDialogue: 0,0:00:00.00,0:00:09.00,Line,"
                + text.toUtf8());
        return "subtitles=" + ass;
    };
    const QString text = "I told Irene the film was long.";
    for (const int seed : {6, 8, 10}) {
        EXPECT_EQ(
            textOf(readBand(band(paleCells(seed), yellow("Linux Libertine Mono O", text)), 0)),
            text)
            << seed;
    }
    EXPECT_EQ(readBand(band(paleCells(5), yellow("Linux Libertine Mono O", " ")), 0), "");

    const QString colouredCells = "life=s=1920x1080:seed=3:mold=10:ratio=0.4:life_color=#ff6030:"
                                  "death_color=#102070:mold_color=#30c060:rate=25";
    const QString white = "drawtext=font='Lato':fontsize=56:fontcolor=white@0.92:box=1:"
                          "boxcolor=black@0.45:boxborderw=14:x=(w-text_w)/2:y=h*0.9-text_h:"
                          "text='Ivy knew the way home.'";
    // Theora takes long over a game of life this large.
    const QStringList h264 = {"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"};
    EXPECT_EQ(textOf(readBand(band(colouredCells, white, h264), 0)), "Ivy knew the way home.");
    EXPECT_EQ(readBand(band(colouredCells, "null", h264), 0), "");
}

// Light faces with an outline of a pixel at 1080 lines over a grainy yellow ground about as bright
// as their strokes: scaled to the band's width, the outline is a shallow seam, and where a curve
// steps from one pixel to the next the stroke blends with the ground, so only the stems were ink
// ("uoncul rs cy & -<t eek"). The ground alone reads as nothing.
TEST(OcrBridge, ReadsLightLettersOverAGroundOfAStrongColourAsBrightAsTheirStrokes)
{
    const TempFolder folder;
    const QString yellow = "color=c=0xe2b41e:s=%1x%2,noise=alls=50:allf=u,gblur=sigma=1.2";
    const QString text = "My cousin sold his bicycle last week.";
    constexpr int kMostWrong = 3;
    for (const char* style : {R"({\fnOpen Sans Condensed Light\fs36\bord0.67\shad0})",
                              R"({\fnLato Light\fs34\bord0.67\shad0})"}) {
        const QString read =
            textOf(readBand(burntBand(folder, 1080, yellow, {event(text, style)}), 0));
        EXPECT_LE(editDistances(read, text).back().back(), kMostWrong)
            << style << " read as " << read.toStdString();
    }
    EXPECT_EQ(readBand(burntBand(folder, 1080, yellow, {}), 0), "");
}

// A light face with an outline of about a pixel over gold and orange a little darker than ink:
// blur shares the thin outline between stroke and ground, so the seam lies well below the stroke
// but only clearly below the ground, and where the ground was too dim to count as of another colour
// the stroke's edge beside it passed for picture ("Could you turn he music down a little?").
TEST(OcrBridge, ReadsLightLettersBesideAGroundOfAnotherColourDimmerThanInk)
{
    const TempFolder folder;
    const QString gold = "nullsrc=s=%1x%2,format=gbrp,geq=r='225+30*sin(X/19)*cos(Y/11)':"
                         "g='165+40*sin(X/9+Y/23)':b='55+35*sin(hypot(X-500,Y-300)/8)'";
    const QString text = "Could you turn the music down a little?";
    const QImage band = burntBand(
        folder, 720, gold,
        {event(text, R"({\fnRoboto Light\bord1\shad1\1c&HF4F4F4&\3c&H181818&\4a&H80&})")});
    EXPECT_EQ(textOf(readBand(band, 0)), text);
}

// Pale text over a bright, saturated ground of the opposite hue: the ground between the outlines
// and within the counters is as bright as the letters by its own brightest channel, and it was
// taken for the text's colour, for its margin took in the letters' pale hue; then the letters, of
// a hue wholly away from the ground's, were left out as off colour and nothing was read.
TEST(OcrBridge, ReadsPaleTextOverABrightGroundOfTheOppositeHue)
{
    const TempFolder folder;
    const struct {
        const char* text;
        const char* ground;
    } cases[]{
        {"&HFFD8A0&", "0xff8c00"},  // light blue over orange,
        {"&HFFD8A0&", "0xe6c800"},  // over yellow,
        {"&HFFD8A0&", "0xa8f000"},  // over yellow-green,
        {"&HE0B4FF&", "0x20e0c0"},  // pink over teal
        {"&HA0FFFF&", "0x7070ff"},  // pale yellow over blue
        {"&HFFB0D0&", "0x80ff30"},  // lilac over green
    };
    const QString subtitle = "The river runs past our old mill.";
    for (const int height : {480, 1080}) {
        for (const auto& [text, ground] : cases) {
            const QImage band = burntBand(folder, height, QString("color=c=") + ground + ":s=%1x%2",
                                          {event(subtitle, QString(R"({\c%1})").arg(text))});
            EXPECT_EQ(textOf(readBand(band, 0)), subtitle)
                << height << " " << text << " " << ground;
        }
    }
}

// Outlined scenery far off on both sides of a short line, which Tesseract reads as words of the
// line, with next to no confidence in them. Once they are left out, what is left is judged by the
// words of the line alone: their confidence is high, and the line is kept.
TEST(OcrBridge, JudgesALineWithoutTheSceneryLeftOutOfIt)
{
    const auto drawn = [](const QString& what, int size, const QString& left, int top) {
        return QString("drawtext=font=DejaVu Sans:fontcolor=white:borderw=3:bordercolor=black:"
                       "fontsize=%1:x=%2:y=%3:text='%4'")
            .arg(size)
            .arg(left)
            .arg(top)
            .arg(what);
    };
    const TempFolder folder;
    const std::pair<QString, QString> cases[]{{"Keep the door shut.", "★ ☀"},
                                              {"Bring the map.", "✿ ❀"}};
    for (const auto& [text, scenery] : cases) {
        QStringList filters{drawn(text, 44, "(w-tw)/2", 620)};
        for (const int left : {40, 220, 1000, 1160})
            filters.append(drawn(scenery, 36, QString::number(left), 622));
        const QString frame = folder.path("frame.png");
        ffmpeg({"-f", "lavfi", "-i", "color=c=0x78969f:s=1280x720", "-frames:v", "1", "-vf",
                filters.join(','), frame});
        EXPECT_EQ(textOf(readBand(QImage(frame), 0.7)), text);
    }
}

// Heavy faces over a maze of sharp cells as bright as blurred ink, each ringed by the dark ones
// around it as a letter is by its outline. The ink found makes the line whole, however many of the
// cells are outlined faint shapes too: judged by the cells' brightness, as a light face is by its
// strokes', the picture became ink, and letters were lost in it ("ight" for "light").
TEST(OcrBridge, ReadsHeavyFacesOverCellsByTheirOwnInk)
{
    const TempFolder folder;
    const QString cell = "sin(floor(X*160/H)*12.9898+floor(Y*160/H)*78.233)*43758.5453";
    const QString lit = QString("gt(%1-floor(%1)\\,0.45)").arg(cell);
    const QString maze = "nullsrc=s=%1x%2,format=gbrp,geq=r='if(" + lit
                         + "\\,%3+30*sin(X/97)\\,20)':g='if(" + lit + "\\,%3\\,25)':b='if(" + lit
                         + "\\,%3+30*cos(Y/53)\\,30)'";
    const struct {
        int height;
        const char* cells;  // their brightness
        const char* style;  // of a picture 720 high
        QString text;
    } cases[]{
        {480, "140", R"({\fnLiberation Sans\b1\fs40\bord3})", "We walked along the frozen canal."},
        {720, "160", R"({\fnFreeSans\b1\fs40\bord3})", "Her brother sells old maps at the market."},
        {1080, "140", R"({\fnNimbus Roman\b1\fs40\bord2})", "Somebody left the kitchen light on."},
        {1080, "180", R"({\fnNimbus Roman\b1\fs40\bord2})", "Somebody left the kitchen light on."}};
    for (const auto& [height, cells, style, text] : cases) {
        const QImage band =
            burntBand(folder, height, QString(maze).replace("%3", cells), {event(text, style)});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << height << ' ' << cells << ' ' << style;
    }
}

// Lines set on a translucent box, which dims the picture behind them, over bright bars of several
// colours. Over white, the box meets a bar above it as it meets the letters on it, and the bar was
// read as a letter as tall as the band, the line cut in two pieces about it ("ease c ose the",
// "window quietly."); over yellow or orange bars the box lies a little above the darkness of an
// outline, and the letters there were lost ("leis alr a iling."), curved ones the first, whose
// blurred edge lies close to the box. Over white and purple bars beside black ones, the letters on
// the box were ringed more lightly than those over black, and were taken for the walls of a maze
// ("e phone today."). A box with no line on it reads as nothing: over white, the bar above it was
// read as letters ("Ls").
TEST(OcrBridge, ReadsLinesSetOnATranslucentBoxOverBrightBars)
{
    const QString stripes =
        "color=c=white:s=1280x720,geq=r='if(lt(mod(X\\,213)\\,106)\\,255\\,if(lt(mod(X\\,320)\\,"
        "160)\\,240\\,90))':g='if(lt(mod(X\\,256)\\,128)\\,250\\,200)':b='if(lt(mod(X+142\\,426)"
        "\\,213)\\,40\\,230)'";
    const struct {
        QString picture;
        const char* font;
        const char* padding;
        QString text;
    } cases[]{{"smptehdbars=s=1920x1080", "DejaVu Serif", "1", "Please close the window quietly."},
              {stripes, "Lato", "2", "The kettle is already boiling."},
              {"testsrc2=s=1280x720", "Lato", "2", "The kettle is already boiling."},
              {"smptebars=s=1280x720", "DejaVu Serif", "2", "Nobody answered the phone today."}};
    for (const auto& [picture, font, padding, text] : cases) {
        const QImage band = burntBand(picture,
                                      QString("FontName=%1,FontSize=16,BorderStyle=3,Outline=%2,"
                                              "OutlineColour=&H80000000,BackColour=&H80000000")
                                          .arg(font, padding),
                                      text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << qPrintable(picture.left(9));
    }
    // Boxes that drawtext draws, padded wider: the letters on one meet it along edges as long as a
    // word, and the box over the stripes was taken for a few boxes a word wide, within which the
    // rest of the line was lost ("pected the tonig"); the cells of a checker meet each other along
    // edges as straight as a box's.
    const QString checker =
        "color=c=white:s=1280x720,geq=r='if(mod(floor(X/30)+floor(Y/30)\\,2)\\,250\\,230)':"
        "g='if(mod(floor(X/30)+floor(Y/30)\\,2)\\,240\\,120)':"
        "b='if(mod(floor(X/30)+floor(Y/30)\\,2)\\,90\\,240)'";
    for (const auto& [picture, text] :
         {std::pair{stripes, QString("Nobody expected the storm tonight.")},
          {checker, QString("Dinner will be ready in ten minutes.")}}) {
        const QImage band =
            burntBand(QString("%1,drawtext=font=Lato:text='%2':fontsize=36:fontcolor=white:box=1:"
                              "boxcolor=black@0.5:boxborderw=8:x=(w-text_w)/2:y=h*0.92-text_h")
                          .arg(picture, text),
                      "", "");
        EXPECT_EQ(textOf(readBand(band, 0)), text) << qPrintable(picture.left(40));
    }
    for (const char* picture : {"smptehdbars=s=1920x1080", "testsrc2=s=1280x720"}) {
        const QImage band =
            burntBand(QString("%1,drawbox=x=iw/4:y=ih*0.85:w=iw/2:h=ih/14:color=black@0.5:t=fill")
                          .arg(picture),
                      "", "");
        const QString read = readBand(band, 0);
        EXPECT_TRUE(read.isEmpty()) << picture << ": " << qPrintable(textOf(read));
    }
}

// Monospaced lines on a translucent box over grain, in compressed films. On a half-transparent box
// over the bars of a PAL film compressed as MPEG-2, the grain seen through the box, and the ringing
// about the strokes, shade the box beside a letter by more than a flat box's spread, and the
// letters over the bright bar were lost from their words ("hink it over.", "y slowly."). A box of
// less than half its strength, taken for their outline so, outlined only the letters over the
// dimmer parts of the picture, and those alone were read ("Is th wee we turn left?").
TEST(OcrBridge, ReadsLinesOnATranslucentBoxOverGrainInACompressedFilm)
{
    const QStringList pal = {"-c:v", "mpeg2video", "-b:v", "5M", "-flags", "+ilme+ildct"};
    const QStringList mpeg4 = {"-c:v", "mpeg4", "-q:v", "7"};
    const struct {
        QString picture;
        QString font;
        int width;
        int height;
        int size;
        const char* back;
        QStringList codec;
        QString text;
    } cases[]{
        {"smptehdbars", "DejaVu Sans Mono", 720, 576, 28, "80101010", pal,
         "We need to think it over."},
        {"smptehdbars", "DejaVu Sans Mono", 720, 576, 28, "80101010", pal, "Walk away slowly."},
        {"smptehdbars", "Liberation Mono", 720, 576, 28, "80101010", pal, "Walk away slowly."},
        {"testsrc2", "FreeMono", 854, 480, 26, "A0000000", mpeg4, "We need to think it over."},
        {"testsrc2", "FreeMono", 854, 480, 26, "A0000000", mpeg4, "Is this where we turn left?"},
    };
    const TempFolder folder;
    for (const auto& [picture, font, width, height, size, back, codec, text] : cases) {
        const QString script = folder.write(
            "box.ass",
            QString("[Script Info]\nPlayResX: %1\nPlayResY: %2\n\n[V4+ Styles]\n"
                    "Format: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, "
                    "BackColour, Bold, BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                    "Style: Box,%3,%4,&H00FFFFFF,&H%5,&H%5,%6,3,4,0,2,%7\n\n"
                    "[Events]\nFormat: Layer, Start, End, Style, Text\n"
                    "Dialogue: 0,0:00:00.00,0:00:05.00,Box,%8\n")
                .arg(width)
                .arg(height)
                .arg(font)
                .arg(size)
                .arg(back)
                .arg(font == "FreeMono" ? 1 : 0)
                .arg(height / 16)
                .arg(text)
                .toUtf8());
        const QString film = folder.path("film.ts");
        ffmpeg(QStringList{"-f", "lavfi", "-i",
                           QString("%1=s=%2x%3:r=25").arg(picture).arg(width).arg(height), "-vf",
                           QString("noise=alls=%1:allf=t+u,subtitles=%2")
                               .arg(picture == "testsrc2" ? 40 : 50)
                               .arg(script),
                           "-frames:v", "15"}
               + codec + QStringList{"-pix_fmt", "yuv420p", film});
        const QString band = folder.path("band.png");
        ffmpeg({"-ss", "0.5", "-i", film, "-vf",
                "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2:in_color_matrix=bt601:"
                "flags=bicubic+accurate_rnd+full_chroma_int,format=rgb24",
                "-frames:v", "1", band});
        EXPECT_EQ(textOf(readBand(QImage(band), 0)), text) << qPrintable(font);
    }
}

// The band of a frame of `picture` (a filter that makes it, %1 and %2 its size) at 720 lines, with
// `text` in white `font` at 40 pixels, set by libass on an opaque box of 0x101010 with `overrides`.
QImage boxedBand(const QString& picture, const QString& font, const QString& overrides,
                 const QString& text)
{
    const TempFolder folder;
    const QString script = folder.write(
        "events.ass",
        QString("[Script Info]\nPlayResX: 1280\nPlayResY: 720\n\n[V4+ Styles]\n"
                "Format: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, BackColour, "
                "BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                "Style: Box,%1,40,&H00FFFFFF,&H00101010,&H00101010,3,6,0,2,40\n\n[Events]\n"
                "Format: Layer, Start, End, Style, Text\n"
                "Dialogue: 0,0:00:00.00,0:00:05.00,Box,%2%3\n")
            .arg(font, overrides, text)
            .toUtf8());
    const QString film = folder.path("film.mp4");
    ffmpeg({"-f", "lavfi", "-i", picture.arg(1280).arg(720), "-vf", "subtitles=" + script,
            "-frames:v", "1", "-pix_fmt", "yuv420p", film});
    const QString band = folder.path("band.png");
    ffmpeg({"-i", film, "-vf", "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2,format=rgb24", "-frames:v",
            "1", band});
    return QImage(band);
}

// A blur asked of a line on an opaque dark box softens its letters with the box's edge: their
// strokes stay below the brightness of ink, and the blur between two letters above the darkness of
// an outline. Over testsrc2's colours or a fractal, such lines were lost or read in pieces ("saw
// it coming."); the same box with no line on it reads nothing.
TEST(OcrBridge, ReadsLettersBlurredWholeOnADarkBox)
{
    const struct {
        const char* picture;
        const char* font;
        const char* overrides;
        QString text;
    } cases[]{{"testsrc2=s=%1x%2", "DejaVu Sans", R"({\blur3\shad4})", "Nobody saw it coming."},
              {"testsrc2=s=%1x%2", "DejaVu Sans", R"({\blur3\shad4})", "Tell me what happened."},
              {"mandelbrot=s=%1x%2", "Lato", R"({\blur3})", "We should go home now."},
              // Crisp letters on such a box are read by their outline alone, without the box's rim.
              {"mandelbrot=s=%1x%2", "Inter", R"({\shad5})", "Is that your car outside?"}};
    for (const auto& [picture, font, overrides, text] : cases) {
        const QImage band = boxedBand(picture, font, overrides, text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << picture;
    }
    const QImage empty = boxedBand("testsrc2=s=%1x%2,drawbox=x=iw/4:y=ih*0.86:w=iw/2:h=60:"
                                   "color=0x101010:t=fill,gblur=sigma=3",
                                   "DejaVu Sans", "", "");
    const QString read = readBand(empty, 0);
    EXPECT_TRUE(read.isEmpty()) << qPrintable(textOf(read));
}

// A line of a small film set on a translucent box over a bright checker, read at the width bands
// are read at. Where the box ends, a bright cell of the checker meets its dark edge as the stem of
// a letter cut off meets its outline, and the line was taken for one that runs on over the picture
// beyond its end: read rightly in every picture, but never surely, it was lost from the film.
TEST(OcrBridge, ReadsALineOnABoxWhoseEndMeetsTheCellsOfAChecker)
{
    const QString checker =
        "color=c=white:s=640x360,geq=r='if(mod(floor(X/18)+floor(Y/18)\\,2)\\,250\\,230)':"
        "g='if(mod(floor(X/18)+floor(Y/18)\\,2)\\,240\\,120)':"
        "b='if(mod(floor(X/18)+floor(Y/18)\\,2)\\,90\\,240)'";
    for (const char* font : {"DejaVu Sans", "Liberation Sans", "Lato Heavy"}) {
        for (const char* text :
             {"My sister forgot her umbrella again.", "I think we missed the last ferry."}) {
            const QImage band = burntBand(
                QString("%1,drawtext=font='%2':text='%3':fontsize=20:fontcolor=white:box=1:"
                        "boxcolor=black@0.6:boxborderw=4:x=(w-text_w)/2:y=h*0.92-text_h")
                    .arg(checker, font, text),
                "", "");
            EXPECT_EQ(textOf(readBand(band, 0)), text) << font;
        }
    }
}

// A line on a box of a quarter of its strength over pale slanting stripes, in a film. The box dims
// the stripes too little to outline the letters, and the white ink, read among the stripes' edges,
// was read rightly but never surely enough for white text alone: most lines were lost. A box so
// faint with no line on it reads as nothing, and so do the stripes where no box is.
TEST(OcrBridge, ReadsALineOnAFaintBoxOverPaleStripes)
{
    const TempFolder folder;
    const QString stripes =
        "color=c=white:s=%1x%2,geq=r='if(lt(mod(X+Y/4\\,182)\\,91)\\,255\\,180)':"
        "g='if(lt(mod(X+Y/4\\,116)\\,58)\\,255\\,210)':b='if(lt(mod(X\\,256)\\,142)\\,255\\,60)'";
    const std::pair<const char*, const char*> lines[]{
        {"EB Garamond", "Dinner will be ready in ten minutes."},
        {"EB Garamond", "He wrote the address on his hand."},
        {"Liberation Serif", "Dinner will be ready in ten minutes."},
        {"Lato", "He wrote the address on his hand."}};
    for (const auto& [font, text] : lines) {
        const QImage band =
            burntBand(folder, 720,
                      stripes
                          + QString(",drawtext=font='%1':text='%2':fontsize=40:fontcolor=white:"
                                    "box=1:boxcolor=black@0.25:boxborderw=10:x=(w-text_w)/2:"
                                    "y=h*0.92-text_h")
                                .arg(font, text),
                      {});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font;
    }
    for (const QString& picture :
         {stripes, stripes + ",drawbox=x=iw/4:y=ih*0.85:w=iw/2:h=ih/14:color=black@0.25:t=fill"}) {
        const QString read = readBand(burntBand(folder, 720, picture, {}), 0);
        EXPECT_TRUE(read.isEmpty()) << qPrintable(picture.right(20)) << ": " << qPrintable(read);
    }
}

// Coloured letters of a bold monospaced face on a translucent box over a cellular automaton, whose
// white cells are as bright as ink and as large as the letters' strokes. Over the white cells the
// box is nearly as bright as cyan or pink, nothing outlined the letters, and no line of a whole
// film was read. The same cells, and coloured cells of a game of life, without text read as
// nothing.
TEST(OcrBridge, ReadsColouredLettersOnABoxOverBrightCells)
{
    const QString cells = "cellauto=s=214x120:rule=%1:seed=%2:random_fill_ratio=0.5:start_full=1,"
                          "scale=854:480:flags=neighbor,format=yuv420p";
    const QString fonts = "/usr/share/fonts/";
    const struct {
        const char* font;
        const char* colour;
        const char* box;
        int rule;
        const char* text;
    } lines[]{
        {"truetype/dejavu/DejaVuSansMono-Bold.ttf", "cyan", "0.6", 110,
         "Ian never went to Iowa before."},
        {"truetype/freefont/FreeMonoBold.ttf", "yellow", "0.5", 30, "Iris is colder than Ian."},
        {"opentype/urw-base35/NimbusMonoPS-Bold.otf", "pink", "0.7", 90, "Ivy knew the way home."},
    };
    for (const int seed : {3, 7}) {
        for (const auto& [font, colour, box, rule, text] : lines) {
            const QImage band = burntBand(
                cells.arg(rule).arg(seed)
                    + QString(",drawtext=fontfile=%1%2:text='%3':fontsize=26:fontcolor=%4:box=1:"
                              "boxcolor=black@%5:boxborderw=6:x=(w-text_w)/2:y=h*0.92-text_h")
                          .arg(fonts, font, text, colour, box),
                "", "");
            EXPECT_EQ(textOf(readBand(band, 0)), text) << colour << ' ' << seed;
        }
        const QString life = QString("life=s=214x120:mold=10:ratio=0.5:seed=%1:"
                                     "life_color=#40e0ff:death_color=#000000:mold_color=#e040a0,"
                                     "scale=854:480:flags=neighbor,format=yuv420p")
                                 .arg(seed);
        for (const QString& picture : {cells.arg(110).arg(seed), cells.arg(30).arg(seed), life}) {
            const QString read = readBand(burntBand(picture, "", ""), 0);
            EXPECT_TRUE(read.isEmpty()) << qPrintable(picture.left(20)) << ": " << qPrintable(read);
        }
    }
}

// Orange letters and ideographs of a black face on a translucent box over colour bars. Over the
// white bar the box is lit to half the brightness of white, and orange is little brighter: judged
// by the brightness of orange, the box there was as bright as ink, the strokes on it joined it,
// and the line was read only from where it crossed onto the darker bars
// ("真不错，我们出去走走吧。", "xpected the storm tonight."). The box alone reads as nothing.
TEST(OcrBridge, ReadsColouredTextOfABlackFaceOnATranslucentBoxOverWhite)
{
    const struct {
        const char* picture;
        const char* font;
        const char* language;
        QString text;
    } lines[]{
        {"smptebars=s=1280x720", "Noto Sans CJK SC Black", "zh",
         "今天的天气真不错，我们出去走走吧。"},
        {"smptebars=s=854x480", "Noto Sans CJK SC Black", "zh", "明天早上我们坐火车去上海。"},
        {"smptebars=s=1280x720", "Lato Black", "en", "Nobody expected the storm tonight."},
    };
    for (const auto& [picture, font, language, text] : lines) {
        const QImage band = burntBand(
            QString("%1,drawtext=font='%2':text='%3':fontsize=h/16:fontcolor=orange:box=1:"
                    "boxcolor=black@0.5:boxborderw=10:x=(w-text_w)/2:y=h*0.92-text_h")
                .arg(picture, font, text),
            "", "");
        const QString read =
            QString(language) == "zh" ? chineseOf(band) : textOf(readBand(band, 0, language));
        EXPECT_EQ(read, text) << picture << ' ' << font;
    }
    const QImage box = burntBand(
        "smptebars=s=1280x720,drawbox=x=iw/5:y=ih*0.85:w=iw*0.6:h=ih/14:color=black@0.5:t=fill", "",
        "");
    for (const char* language : {"en", "zh"}) {
        const QString read = readBand(box, 0, language);
        EXPECT_TRUE(read.isEmpty()) << language << ": " << qPrintable(read);
    }
}

// Text of a colour darker to the eye than ink must be, outlined and with a shadow, over a plain
// and a busy picture. Cyan, light blue and pink are nowhere near as bright as white, and green
// barely brighter than the picture.
TEST(OcrBridge, ReadsSubtitlesOfDarkerColours)
{
    const TempFolder folder;
    const QString busy = "nullsrc=s=%1x%2,format=gbrp,geq=r='110+90*sin(X/6)*cos(Y/9)':"
                         "g='80+60*cos(X/8+Y/5)':b='120+90*sin(X/5-Y/7)'";
    for (const char* colour : {"&HFFFF00&", "&H00FF00&", "&HFFC080&", "&HC080FF&"}) {
        const QString look = QString(R"({\c%1\bord2.5\shad2})").arg(colour);
        for (const QString& picture : {QString("color=c=0x2d3b48:s=%1x%2"), busy}) {
            for (const int height : {480, 720}) {
                for (const auto& [language, subtitle] :
                     {std::pair{"en", "Turn left after the bridge."},
                      std::pair{"zh", "我们明天见"}}) {
                    const QImage band = burntBand(folder, height, picture, {event(subtitle, look)});
                    EXPECT_EQ(textOf(readBand(band, 0, language)).remove(' '),
                              QString(subtitle).remove(' '))
                        << colour << ' ' << height << ' ' << qPrintable(picture.left(5));
                }
            }
        }
    }
}

// Pale letters outlined in a deep colour, as cyan in blue, navy or violet, or pink in navy: the
// outline is dark to the eye, but in its own channel too bright to outline the letters, or as
// bright as they are, and they were never read. Outlines of other colours read as before.
TEST(OcrBridge, ReadsPaleTextOutlinedInADeepColour)
{
    const TempFolder folder;
    const QString plain = "color=c=0x28323c:s=%1x%2";
    const QString busy = "mandelbrot=s=%1x%2:maxiter=400:start_x=-0.1011:start_y=0.9563:"
                         "start_scale=0.02";
    const QString bright = "gradients=s=%1x%2:c0=0xd0c080:c1=0x40a0c0:c2=0xa04060:seed=4";
    const struct {
        const char* language;
        int height;
        QString picture;
        const char* look;
        QString text;
    } cases[]{
        {"en", 480, plain, R"({\fnOpen Sans\c&HFFFF00&\3c&HC00000&})",
         "Turn left after the bridge."},
        {"en", 720, busy, R"({\fnLiberation Serif\c&HFFFF00&\3c&H800000&})",
         "We should have left an hour ago."},
        {"en", 720, plain, R"({\fnRoboto\c&HC0A0FF&\3c&H800000&})", "Nobody told me about it."},
        {"en", 480, busy, R"({\fnOpen Sans\c&HFFFF00&\3c&H800060&})", "Keep the change, please."},
        {"zh", 720, plain, R"({\fnWenQuanYi Zen Hei\c&HFFFF00&\3c&HC00000&})", "我们明天再谈吧"},
        {"zh", 480, busy, R"({\fnWenQuanYi Zen Hei\c&HFFFF00&\3c&H800060&})", "商店今晚九点关门"},
        // Yellow in red, white in navy and green in dark green.
        {"en", 480, plain, R"({\fnRoboto\c&H00FFFF&\3c&H0000C0&})", "Turn left after the bridge."},
        {"en", 720, busy, R"({\fnLiberation Serif\3c&H800000&})", "Nobody told me about it."},
        {"en", 720, plain, R"({\fnOpen Sans\c&H00FF00&\3c&H004000&})", "Keep the change, please."},
        // Dark red outlined in black over a bright picture: its own channel, dimmed as a deep
        // outline is, falls short of ink.
        {"en", 720, bright, R"({\fnLiberation Sans\c&H0000B0&\3c&H000000&})", "Hold on, please."},
    };
    for (const auto& [language, height, picture, look, text] : cases) {
        const QImage band = burntBand(folder, height, picture, {event(text, look)});
        const QString read =
            QString(language) == "zh" ? chineseOf(band) : textOf(readBand(band, 0, language));
        EXPECT_EQ(read, text) << height << ' ' << look << ' ' << qPrintable(picture.left(5));
    }
}

// Films for learners show two lines at once in two colours, one above the other: the spoken line
// in white and its translation in yellow or green, in one event with a colour between the lines or
// in two events at once. Judged in the colour of one line, the band lost the other. Over a plain
// ground and over the white cells of a game of life, which lie all round the white line. The
// coloured line may have an outline of a strong colour of its own.
TEST(OcrBridge, ReadsTwoLinesOfTwoColoursShownTogether)
{
    const TempFolder folder;
    const QString plain = "color=c=0x34404a:s=%1x%2";
    const QString life = "life=s=%1x%2:seed=7:ratio=0.2:mold=10:life_color=#ffffff:"
                         "death_color=#202020:mold_color=#606060";
    const struct {
        const char* language;
        int height;
        QString picture;
        QStringList events;
        QStringList lines;
    } cases[]{
        {"en",
         480,
         plain,
         {event(R"(Where did you put the keys?\N{\c&H00FFFF&}The shop closes at nine.)")},
         {"Where did you put the keys?", "The shop closes at nine."}},
        {"en",
         720,
         plain,
         {event("Tell me the truth, just once.", R"({\c&H00FFFF&})"),
          event("Our neighbours moved away.")},
         {"Our neighbours moved away.", "Tell me the truth, just once."}},
        {"en",
         720,
         life,
         {event(R"({\bord2}Bring me a cup of tea.\N{\c&HA0FFA0&}We can talk about it later.)")},
         {"Bring me a cup of tea.", "We can talk about it later."}},
        {"zh",
         720,
         plain,
         {event(
             R"({\fnNoto Sans CJK SC\c&H00FFFF&}我们明天再谈吧\N{\c&HFFFFFF&}商店今晚九点关门)")},
         {"我们明天再谈吧", "商店今晚九点关门"}},
        // A yellow line outlined in red: dark to the eye, but as bright as the letters in red.
        {"en",
         720,
         plain,
         {event(R"(Our neighbours moved away.\N{\c&H00FFFF&\3c&H0000C0&}Tell me the truth.)")},
         {"Our neighbours moved away.", "Tell me the truth."}},
        {"zh",
         480,
         plain,
         {event(
             R"({\fnNoto Sans CJK SC}商店今晚九点关门\N{\c&H00FFFF&\3c&H2020B0&}我们明天再谈吧)")},
         {"商店今晚九点关门", "我们明天再谈吧"}},
    };
    for (const auto& [language, height, picture, events, lines] : cases) {
        QStringList read = readBand(burntBand(folder, height, picture, events), 0, language)
                               .split('\n', Qt::SkipEmptyParts);
        for (QString& line : read)
            line = QString(language) == "zh" ? textOf(line).remove(' ') : textOf(line);
        EXPECT_EQ(read, lines) << language << ' ' << height << ' ' << qPrintable(lines.front());
    }
}

}  // namespace
}  // namespace vl::test
