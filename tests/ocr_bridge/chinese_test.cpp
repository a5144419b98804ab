#include "bands.h"
#include "support/files.h"
#include "support/test.h"
#include "vl_core/edit_distance.h"

#include <optional>
#include <span>

namespace vl::test {
namespace {

// A band of white text with a shadow of black at 0.85 and no outline; sizes are of a picture 288
// high.
QImage shadowedBand(const QString& picture, const QString& font, double size, double shadow,
                    const QString& text)
{
    return burntBand(picture,
                     QString("FontName=%1,FontSize=%2,Outline=0,Shadow=%3,BackColour=&H26000000")
                         .arg(font)
                         .arg(size)
                         .arg(shadow),
                     text);
}

// White Chinese with a shadow over the same bars. Its thin strokes over the yellow bar meet the bar
// straight on one side and their shadow only past a few pixels of it on the other, and the line
// was taken for whole: the rest of it read surely ("期去北京"), or only a part too short to vouch
// for the white ink ("太中"). Where white ink is drawn, the bar beside a stroke thickened it into
// its neighbours. Told from the bar by its colour, the line reads whole but for a character.
TEST(OcrBridge, ReadsShadowedChineseRunningOnOverAPatchAsBrightAsTheText)
{
    for (const QString& text : {QString("我们下个星期去北京"), QString("这件衣服太贵了"),
                                QString("图书馆几点关门"), QString("你吃过晚饭了吗")}) {
        const QString read =
            chineseOf(shadowedBand("testsrc2=s=1280x720", "Noto Serif CJK SC", 16, 1.2, text));
        EXPECT_LE(editDistances(text, read).back().back(), 1) << read.toStdString();
    }
}

// The band of a 1440-line frame of bright stripes of two widths, with `text` in white, a border of
// dark grey a pixel wide and a shadow of black at 0.85 blurred and cast 6 pixels down and right, as
// a line drawn by an image tool and laid over a film is.
QImage thinlyBorderedShadowedBand(const QString& text)
{
    const TempFolder folder;
    const QString lines =
        QString("[1:v]drawtext=font='Noto Serif CJK SC SemiBold':textfile=%1:fontsize=72:"
                "fontcolor=white:borderw=1:bordercolor=0x404040:x=(w-tw)/2:y=h*0.88,"
                "split[text][cast];[cast]colorchannelmixer=rr=0:gg=0:bb=0:aa=0.85,"
                "gblur=sigma=4[shadow];[0:v][shadow]overlay=6:6[shaded];[shaded][text]overlay,")
            .arg(folder.write("line.txt", text.toUtf8()));
    const QString film = folder.path("film.mp4");
    ffmpeg({"-f", "lavfi", "-i",
            "nullsrc=s=2560x1440,geq=lum='150+100*sin(X/5)*sin(X/23)':cb=120:cr=136", "-f", "lavfi",
            "-i", "color=c=black@0:s=2560x1440,format=rgba", "-filter_complex",
            (text.isEmpty() ? QString("[0:v]") : lines) + "format=yuv420p", "-frames:v", "1",
            film});
    const QString band = folder.path("band.png");
    ffmpeg({"-i", film, "-vf", "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2,format=rgb24", "-frames:v",
            "1", band});
    return QImage(band);
}

// Over bright stripes, the thin border of such a line, scaled down, is a seam that the stripes
// break wherever they meet the strokes: the outlined ink held pieces of the line, read as a few
// ideographs ("玉 - 了王思") or as nothing surely, and the line was lost. Its shadow vouches for
// its white ink, which reads it with a sign or two wrong; the stripes alone read nothing.
TEST(OcrBridge, ReadsChineseWithAThinBorderAndABlurredShadowOverBrightStripes)
{
    for (const QString& text : {QString("我们一起去公园散步吧。"), QString("妈妈在厨房里做饭"),
                                QString("你把钥匙放在哪儿了？")}) {
        const QString read = chineseOf(thinlyBorderedShadowedBand(text));
        EXPECT_LE(editDistances(text, read).back().back(), 2) << read.toStdString();
    }
    EXPECT_EQ(readBand(thinlyBorderedShadowedBand(""), 0, "zh"), "");
}

// The band of a 1440-line frame of stripes panning past, with `text` drawn by an image tool in
// white with a dark grey stroke a pixel wide, half of it over the strokes, and a shadow of black
// at 0.85 blurred and cast 3 pixels down and right, laid over the eighth frame of a coded film.
QImage strokedShadowedBandOverPanningStripes(const QString& text)
{
    const TempFolder folder;
    const QString font = QString::fromUtf8(
        runTool("fc-match", {"-f", "%{file}", "Noto Serif CJK SC:style=SemiBold"}));
    const QString line = folder.path("line.png");
    runTool("convert",
            {"-background",   "none",    "-font",   font,          "-pointsize",   "72",
             "-fill",         "white",   "-stroke", "#404040",     "-strokewidth", "1",
             "label:" + text, "(",       "+clone",  "-background", "black",        "-shadow",
             "85x4+3+3",      ")",       "+swap",   "-background", "none",         "-layers",
             "merge",         "+repage", line});
    const QString film = folder.path("film.mp4");
    ffmpeg({"-f", "lavfi", "-i",
            "nullsrc=s=2560x1440:r=25,geq=lum='134+30*sin((X+3*N)/5)*sin((X+3*N)/23)':cb=136:"
            "cr=124",
            "-i", line, "-filter_complex", "[0][1]overlay=x=(W-w)/2:y=H-h-90,format=yuv420p",
            "-frames:v", "8", "-c:v", "libx264", "-crf", "22", "-preset", "fast", film});
    const QString band = folder.path("band.png");
    ffmpeg({"-i", film, "-vf", "select=eq(n\\,7),crop=iw:ih*0.3:0:ih-oh,scale=1280:-2,format=rgb24",
            "-frames:v", "1", band});
    return QImage(band);
}

// Drawn so, the stroke's seam is broken by the stripes wherever they meet the strokes, and the
// ringed pieces may read surely as a sentence of other characters ("以<中，直任姑已'沁让"), where
// the white ink reads the line, and reads it more surely; a line whose pieces read it stays read.
TEST(OcrBridge, ReadsChineseWithAStrokeHalfOverItsStrokesAndABlurredShadowOverPanningStripes)
{
    const struct {
        QString text;
        int mostWrong;
    } lines[] = {{"她说明天会回来，别着急。", 2}, {"这条路一直往前走就到了。", 6}};
    for (const auto& [text, mostWrong] : lines) {
        const QString read = chineseOf(strokedShadowedBandOverPanningStripes(text));
        EXPECT_LE(editDistances(text, read).back().back(), mostWrong) << read.toStdString();
    }
}

// The same at 480 lines in a face of hairlines. The thin upright strokes over the yellow bar cast a
// shadow that blurs into the bar, and over the blue bar the strokes take on its blue, so the line
// was taken for blue text and never looked at for where it runs on: the part over the darker bars
// read surely ("房做饭", "半个小时"), and the rest was lost.
TEST(OcrBridge, GivesNoSureLineOfSmallChineseCutShortByAPatchAsBrightAsTheText)
{
    for (const QString& text : {QString("妈妈在厨房做饭"), QString("火车晚点了半个小时"),
                                QString("老师今天生病了"), QString("先喝杯茶再说")}) {
        const QString read =
            chineseOf(shadowedBand("testsrc2=s=854x480", "AR PL UMing CN", 16.8, 1.2, text));
        EXPECT_TRUE(read.isEmpty() || 8 * read.size() >= 7 * text.size()) << read.toStdString();
    }
}

// White Chinese with a shadow at 360 lines over the deep purple and blue of a test card. Video
// keeps colour at half the resolution of brightness, and the band is scaled up twice, so the thin
// strokes took on the purple beside them whole and were left out as scenery of another colour:
// "我门坐也铁去吧", "我 I 在 ] 口见面".
TEST(OcrBridge, ReadsThinStrokesOfSmallChineseTintedByADeepGround)
{
    for (const char* font : {"Noto Sans CJK SC", "WenQuanYi Zen Hei Sharp"}) {
        for (const QString& text :
             {QString("我们坐地铁去吧"), QString("你的中文说得很好"), QString("我们在门口见面")}) {
            const QString read =
                chineseOf(shadowedBand("smptebars=s=640x360", font, 16.8, 1.6, text));
            EXPECT_LE(editDistances(text, read).back().back(), 1)
                << font << ' ' << read.toStdString();
        }
    }
}

// A film of 480 lines, whose band is scaled up before it is read. The blur keeps the thin strokes
// of small characters below the brightness of ink, fills the gaps between strokes and breaks a
// character into several bright shapes.
TEST(OcrBridge, ReadsSmallChineseScaledUp)
{
    const struct {
        const char* fontSize;  // of a picture 288 high: 22 and 27 pixels here
        QString text;
    } cases[]{{"13.2", "请在晚上八点以前回来"}, {"16", "书架上的画很旧了"}};
    for (const auto& [fontSize, text] : cases) {
        const QImage band =
            burntBand("color=c=0x2d3b48:s=854x480",
                      QString("FontName=Noto Sans CJK SC,FontSize=") + fontSize, text);
        EXPECT_EQ(chineseOf(band), text) << fontSize;
    }
}

// A line of Chinese in a face and size, burnt into a film of 480 lines or fewer.
struct SmallChinese {
    const char* font;
    const char* fontSize;  // of a picture 288 high: 22 to 28 pixels at 480 lines
    QString text;
};

// `style` holds more of the subtitles' style, as ",Outline=0.9".
void expectSmallChineseRead(const QString& picture, std::span<const SmallChinese> cases,
                            const QString& style = {})
{
    for (const auto& [font, fontSize, text] : cases) {
        const QImage band = burntBand(
            picture, QString("FontName=%1,FontSize=%2").arg(font, fontSize) + style, text);
        EXPECT_EQ(chineseOf(band), text) << font << ' ' << fontSize;
    }
}

// At 480 lines the characters at a line's ends are blurred as much as the others, but nothing
// beyond them holds the line's ink together: a character drawn in a single thin stroke, whose
// core blur dims below that of the knotted strokes beside it, was dropped whole from the end, and
// the faint radical of the first character lay beyond the line's reach.
TEST(OcrBridge, ReadsTheFirstAndLastCharactersOfSmallChinese)
{
    const SmallChinese cases[]{
        {"Noto Sans CJK SC", "16.8", "天快黑了"},
        {"Noto Sans Mono CJK SC", "16.8", "他又来了"},
        {"Noto Sans CJK TC", "16.8", "我们走了"},
        {"Noto Sans CJK SC", "13.2", "吃完饭再走吧"},
        {"Noto Sans Mono CJK SC", "13.2", "吃完饭再走吧"},
    };
    expectSmallChineseRead("color=c=0x5a4630:s=854x480,noise=alls=10:allf=u", cases);
}

// Tesseract read a sign that no ink of the line holds between two characters it read rightly,
// and was as sure of it as of them: "帮我" as "帮有我", "家餐厅" as "家和餐厅". The line's ink
// holds a cell fewer, and the characters of the cells alone tell which sign goes. Lines whose
// cells hold their reading, as one of an ellipsis and one of spaced letters, stay whole.
TEST(OcrBridge, LeavesOutASignThatNoCellOfALineOfChineseHolds)
{
    const SmallChinese cases[]{
        {"Noto Sans CJK SC", "14.4", "你能帮我把灯打开吗"},
        {"Noto Sans CJK SC", "14.4", "那家餐厅的菜又贵又难吃"},
        {"Noto Sans CJK SC", "14.4", "别着急……慢慢说"},
    };
    expectSmallChineseRead("color=c=0x202830:s=854x480,noise=alls=6:allf=u", cases);
    const SmallChinese spaced[]{{"WenQuanYi Zen Hei", "13.2", "你能帮我把灯打开吗"}};
    expectSmallChineseRead("color=c=0x202830:s=854x480,noise=alls=6:allf=u", spaced,
                           ",Spacing=1.8");
}

// The same over other faces and sizes: a line of open signs (一, 下, 个) leaves blank columns
// where many edges of a grid of one cell more fall too, and yet its own grid fits every edge; and
// the cell of the sign that stays may be read as nothing at all alone, where the cells read
// surely leave Tesseract's extra sign and its neighbour equally likely.
TEST(OcrBridge, LeavesOutASignThatNoCellHoldsBetweenOpenSignsOrBesideACellReadAsNothing)
{
    const TempFolder folder;
    const QString plain = "color=c=0x202428:s=%1x%2";
    const QString fractal = "mandelbrot=s=%1x%2";
    const struct {
        const char* face;
        int bold;
        int height;
        QString picture;
        QString text;
    } cases[]{
        {"HanaMinA", 0, 720, plain, "能帮我拿一下那个杯子吗"},
        {"Noto Serif CJK TC", 0, 480, plain, "能帮我拿一下那个杯子吗"},
        {"Noto Serif CJK TC", 1, 1080, fractal, "能帮我拿一下那个杯子吗"},
        {"LXGW WenKai Mono", 1, 720, plain, "能帮我拿一下那个杯子吗"},
        {"WenQuanYi Micro Hei Mono", 0, 480, fractal, "能帮我拿一下那个杯子吗"},
        {"LXGW WenKai", 1, 480, plain, "你能帮我把灯打开吗"},
        {"Noto Sans CJK HK", 1, 1080, plain, "你能帮我把灯打开吗"},
    };
    for (const auto& [face, bold, height, picture, text] : cases) {
        const QString style = QString(R"({\fn%1\b%2})").arg(face).arg(bold);
        EXPECT_EQ(chineseOf(burntBand(folder, height, picture, {event(text, style)})), text)
            << face << ' ' << bold << ' ' << height;
    }
}

// At 480 lines over a pale, busy picture, what shows of the picture between the outlines of two
// strokes of a character is as bright as a thin stroke that blur parted from its character, and
// outlined as it is: Tesseract read it as a stroke of its own, and 去 as 专. A Ming face, in white
// and in a pale blue.
TEST(OcrBridge, ReadsSmallChineseOverAPalePicture)
{
    const QString pale = "nullsrc=s=854x480,format=gbrp,geq=r='225+30*sin(X/4)':"
                         "g='215+35*cos(Y/3+X/7)':b='205+40*sin((X+Y)/5)'";
    const QString text = "天气不错，我们出去走走";
    for (const char* colour : {"&H00FFFFFF&", "&H00FFF0E0&"}) {
        const QImage band = burntBand(
            pale, QString("FontName=AR PL UMing CN,FontSize=16.8,PrimaryColour=%1").arg(colour),
            text);
        EXPECT_EQ(chineseOf(band), text) << colour;
    }
}

// A brush face sets its full stop in the middle of a full-width cell, most of a stroke's length
// from the last character. At 480 lines over a soft, bright picture its thin ring blurs below the
// brightness of ink and breaks into specks of a pixel or two: they were left out as the picture's,
// and every line was read without its stop.
TEST(OcrBridge, KeepsTheFullStopOfSmallBrushPrint)
{
    const QString plasma = "nullsrc=s=854x480,format=gbrp,geq=r='140+80*sin(X/21)*cos(Y/33)':"
                           "g='130+90*sin(X/37+1)*cos(Y/19)':b='135+85*cos(X/27)*sin(Y/41+2)'";
    const SmallChinese cases[]{
        {"AR PL UKai CN", "13.2", "我想请你去看一场电影。"},
        {"AR PL UKai CN", "15.6", "请把门关上。"},
        {"AR PL UKai TW", "13.2", "他明天要去上海出差。"},
        {"AR PL UKai TW", "15.6", "请把门关上。"},
    };
    expectSmallChineseRead(plasma, cases);
}

// Larger, at 30 pixels, the same face's ring stays whole and Tesseract reads it, surely, as "。" or
// as another small mark; but it stands in the middle of its cell, farther from the last character
// than a speck read as a sign would, and was dropped with the specks over blurred grain.
TEST(OcrBridge, KeepsTheWholeRingOfAFullStopSetInTheMiddleOfItsCell)
{
    const QString grain = "color=c=0x7090a0:s=854x480,noise=alls=90:allf=t,gblur=sigma=2.5";
    const SmallChinese cases[]{
        {"AR PL UKai CN", "18", "雨停了，我们走吧。"},
        {"AR PL UKai CN", "18", "他把伞借给了邻居。"},
        {"AR PL UKai CN", "18", "明天早上八点见。"},
    };
    expectSmallChineseRead(grain, cases);
}

// A lone reply is as sure as its one character. Over dim grain at 360 lines Tesseract was unsure of
// the ring of its stop, and the ring pulled the line below the confidence a line needs: "对。" was
// lost whole.
TEST(OcrBridge, ReadsALoneReplyWhoseStopIsReadUnsurely)
{
    const SmallChinese cases[]{
        {"AR PL UKai CN", "20", "对。"},
        {"Noto Serif CJK TC", "24", "对。"},
    };
    expectSmallChineseRead("color=c=0x304050:s=640x360,noise=alls=20:allf=t", cases);
}

// Tesseract finds a line of ideographs at some sizes and not at others. In a brief reply of two
// Song characters, clean and as large as a film of 360 lines gives them once scaled up, it found
// no line, and at twice the size it read "当2"; at one and a half times it reads it surely.
TEST(OcrBridge, ReadsALineOfChineseThatTesseractFindsOnlyAtAnotherSize)
{
    const struct {
        const char* band;
        QString text;
    } cases[]{{"of_course_in_song", "当然"}};
    const QString folder = QCoreApplication::applicationDirPath() + "/ocr_bands/";
    for (const auto& [band, text] : cases)
        EXPECT_EQ(chineseOf(QImage(folder + band + ".png")), text) << band;
}

// In Ming and Song faces the upper part of 等 stands apart from its 寸 by a gap across the whole
// character, and in a reply of two the gaps line up: its ink was found as two lines, the upper
// parts read as other characters ("和和") and the lower parts as bars of their own ("一二一二"),
// or the reply was lost. The two lines of a subtitle stay two.
TEST(OcrBridge, ReadsAReplyWhoseCharactersPartAlongTheSameGap)
{
    const TempFolder folder;
    const QString grain = "color=c=0x304858:s=%1x%2,noise=alls=10:allf=u";
    const struct {
        const char* font;
        int height;
    } faces[]{
        {"TW-Sung", 480},          {"BabelStone Han", 480}, {"BabelStone Han", 720},
        {"AR PL UMing CN", 480},   {"AR PL UMing CN", 720}, {"HanaMinA", 720},
        {"AR PL SungtiL GB", 480},
    };
    for (const auto& [font, height] : faces) {
        const QString style = QString(R"({\fn%1\fs44})").arg(font);
        for (const QString text : {"等等", "我们走吧\n明天再说", "等等\n好的"}) {
            const QImage band = burntBand(folder, height, grain,
                                          {event(QString(text).replace("\n", "\\N"), style)});
            EXPECT_EQ(chineseOf(band), text) << font << " " << height;
        }
    }
}

// Over dim grain, the Simplified model took a character for another of like shape in a line it
// read rightly otherwise: 雨 as 十 at the end of a Song line, 咖 as 吹 in a Kai one and 哭 as 姜 in
// a Ming one at 480 lines. The Traditional model reads each rightly and surely. Lines whose
// look-alike is the right reading (吹, 十) keep it.
TEST(OcrBridge, ReadsACharacterThatOneModelTakesForALookAlike)
{
    const TempFolder folder;
    const QString grain = "color=c=0x304858:s=%1x%2,noise=alls=10:allf=u";
    const struct {
        const char* font;
        int height;
        QString text;
    } cases[]{
        {"Noto Serif CJK SC", 720, "昨天下了一夜的雨"},
        {"AR PL UKai CN", 480, "我每天早上喝一杯咖啡"},
        {"AR PL UMing CN", 480, "妹妹哭了一个下午"},
        {"Noto Serif CJK SC", 720, "风吹得窗户直响"},
        {"LXGW WenKai", 480, "我在南京住了十年"},
    };
    for (const auto& [font, height, text] : cases) {
        const QString style = QString(R"({\fn%1\fs44})").arg(font);
        const QImage band = burntBand(folder, height, grain, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text) << font << " " << height;
    }
}

// Over a plain dusk at 720 lines, in a Song face, the Simplified model read 雨 as 十 ("十下得很大",
// "一场大十"), doubting it a little. The Traditional model read the line otherwise alike and 雨
// sure of every sign, or only where the page had a few pixels more white around the line than
// it gives. Lines that truly say 十 or 西 keep them.
TEST(OcrBridge, ReadsACharacterThatTheOtherModelReadsSurelyAtASecondLook)
{
    const TempFolder folder;
    const QString dusk = "nullsrc=s=320x180,geq=r='40+30*X/320':g='50+20*Y/180':"
                         "b='80+30*sin(X/70)',scale=%1:%2,format=yuv420p,noise=alls=3:allf=t";
    for (const QString& text :
         {QString("雨下得很大"), QString("昨天下了一场大雨"), QString("他今年十岁"),
          QString("现在十点了"), QString("太阳从西边落下")}) {
        const QImage band =
            burntBand(folder, 720, dusk, {event(text, R"({\fnAR PL SungtiL GB\fs58\bord2.4})")});
        EXPECT_EQ(chineseOf(band), text) << text.toStdString();
    }
}

// A reply of one sign and its stop gives Tesseract no other characters to go by: over dim grain at
// 720 lines it read 嗯 as the kindred shape 咽, 嘘 as 咕, and 哦 rightly but too unsurely
// for a lone character, and each reply was lost whole. The model of the other writing read each
// rightly, 嘘 in its traditional form 噓.
TEST(OcrBridge, ReadsALoneReplyThatOneModelMisreadsOrReadsUnsurely)
{
    // The bridge writes a question or a cry after an ideograph as Tesseract reads it.
    const struct {
        const char* font;
        QString text;
        QString read;
    } cases[]{
        {"Noto Sans CJK SC", "嗯。", "嗯。"},    {"Noto Sans CJK SC Medium", "哦。", "哦。"},
        {"WenQuanYi Micro Hei", "嗯。", "嗯。"}, {"Noto Sans CJK SC", "嘘！", "嘘!"},
        {"LXGW WenKai", "嘘？", "嘘?"},
    };
    for (const auto& [font, text, read] : cases) {
        const QImage band =
            burntBand("color=c=0x2a3138:s=1280x720,noise=alls=7:allf=t",
                      QString("FontName=%1,FontSize=16,PrimaryColour=&H00E8E0FF&,Outline=0.4,"
                              "Shadow=0.8")
                          .arg(font),
                      text);
        EXPECT_EQ(chineseOf(band), read) << font << ' ' << qUtf8Printable(text);
    }
}

// At 360 lines over sunlit leaves nearly as bright as the text, a brush face outlined by a single
// pixel blurs its thin strokes to about the brightness of the leaves once scaled up: each is
// parted from its character's knots by the outline, yet has a body of its own, as the picture
// between two strokes does, and was left out ("飞刀" for "飞机", "请把窗户“上" for "请把窗户关上").
// Along a thin stroke the outline blurs to well above black, though far below the leaves, and
// the stroke was not found outlined ("孩站" for "孩子"). The leaves alone give no line.
TEST(OcrBridge, ReadsTheThinStrokesOfSmallChineseOverABrightPicture)
{
    const QString leaves = "nullsrc=s=640x360,format=gbrp,"
                           "geq=r='170+50*sin(X/4+2*sin(Y/7))*cos(Y/5)':"
                           "g='200+40*cos(X/5)*sin(Y/6+X/17)':b='90+50*sin((X-Y)/6)'";
    const SmallChinese cases[]{
        {"AR PL UKai CN", "17.6", "我们的飞机晚上十点起飞"},
        {"AR PL UKai CN", "17.6", "请把窗户关上"},
        {"AR PL UKai TW", "16.8", "快进来吧，外面在下雨"},
        {"AR PL UKai TW", "16.8", "电视声音小一点，孩子在睡觉"},
    };
    for (const auto& [font, fontSize, text] : cases) {
        const QImage band = burntBand(
            leaves, QString("FontName=%1,FontSize=%2,Outline=0.8").arg(font, fontSize), text);
        EXPECT_EQ(chineseOf(band), text) << font;
    }
    EXPECT_EQ(readBand(burntBand(leaves, "FontName=AR PL UKai CN,FontSize=17.6,Outline=0.8", " "),
                       0, "zh"),
              "");
}

// At 360 lines over a sunlit hedge nearly as bright as the text, small characters outlined by a
// single pixel keep only the knots of their strokes at the brightness of ink, and their thin
// strokes blur into the hedge wherever the outline is fainter than they are: the page of the ink
// alone read 病 as 商, 跑 as 中, 换 as 拘 and 期 as 切. The line as the hedge shows it within the
// outline reads them, in a sans and a brush face.
TEST(OcrBridge, ReadsDenseSmallChineseOverABrightHedge)
{
    const QString hedge = "nullsrc=s=640x360,format=gbrp,"
                          "geq=r='150+50*sin(X/2.3+3*sin(Y/3.1))*cos(Y/2.7-X/5)':"
                          "g='185+45*cos(X/3.3)*sin(Y/2.1+2*cos(X/7))':b='70+40*sin((X+2*Y)/3)'";
    const SmallChinese cases[]{
        {"Noto Sans CJK SC", "16", "老师今天生病了"},
        {"Noto Sans CJK SC", "16", "他每天早上跑步"},
        {"AR PL UKai CN", "16.8", "我想换一个工作"},
        {"AR PL UKai CN", "16.8", "我们下个星期去北京"},
    };
    expectSmallChineseRead(hedge, cases, ",Outline=0.8");
}

// At 480 lines over a maze of sharp bright cells, each outlined by the dark ones around it, the
// outlined ink is the maze as much as the text, all in one row as tall as the band: a stray few of
// its characters were read surely ("上发" of "我们明天早上出发", "休息" of "你先回家休息"), or
// none. Heavier faces, which hold their own among the cells, keep their readings, and the maze
// alone gives no line.
TEST(OcrBridge, ReadsSmallChineseOverAMazeOfCells)
{
    const QString cell = "sin(floor(X/3)*12.9898+floor(Y/3)*78.233)*43758.5453";
    const QString lit = QString("gt(%1-floor(%1)\\,0.45)").arg(cell);
    const QString maze = QString("nullsrc=s=854x480,format=gbrp,"
                                 "geq=r='if(%1\\,90+60*sin(X/97)\\,20)':g='if(%1\\,200\\,25)':"
                                 "b='if(%1\\,120+60*cos(Y/53)\\,30)'")
                             .arg(lit);
    const SmallChinese cases[]{
        {"Noto Sans CJK SC Medium", "14.4", "我们明天早上出发"},
        {"Noto Serif CJK SC Black", "15.6", "你先回家休息"},
        {"Noto Serif CJK SC Medium", "14.4", "我们坐地铁去吧"},
        {"Noto Serif CJK SC SemiBold", "13.8", "这条河很深，不要游泳"},
        {"Noto Sans CJK SC Bold", "16.2", "好的。"},
        {"Noto Sans CJK SC DemiLight", "15", "外面风很大\n出门记得穿外套"},
    };
    expectSmallChineseRead(maze, cases);
    EXPECT_EQ(readBand(burntBand(maze, "FontName=Noto Sans CJK SC,FontSize=15", " "), 0, "zh"), "");
}

// Over mazes of pale, tinted walls a cell wide, two or three pixels across, the walls are outlined
// by their ground as the strokes of ideographs are by their outline, and far outnumber them: the
// line was one row with the maze, read as strokes ("二全二击二二区"), or the text's colour was
// taken for the walls', which left yellow text out. The blur of a tinted wall beside the dark
// passed for a patch of picture that a line runs on into, and a line read whole was held unsure.
TEST(OcrBridge, ReadsChineseOverAMazeOfTintedWalls)
{
    const auto maze = [](const char* film, const char* cells, const char* walls) {
        return QString("life=s=%1:r=24:seed=101:rule=B3/S1234:ratio=0.38:life_color=%3:"
                       "death_color=0x262a34,scale=%2:flags=neighbor,select=eq(n\\,60)")
            .arg(cells, film, walls);
    };
    const struct {
        const char* film;
        const char* cells;
        const char* walls;
        QString style;
    } cases[]{
        {"854x480", "285x160", "0xf0e6c8", "FontName=Noto Serif CJK SC,FontSize=16.8"},
        {"1280x720", "640x360", "0xdce8fa",
         "FontName=WenQuanYi Zen Hei Sharp,FontSize=16,Outline=1.5,PrimaryColour=&H40E0FF&"},
    };
    for (const auto& [film, cells, walls, style] : cases) {
        for (const QString text : {"他每天早上跑步", "我们坐地铁去吧"})
            EXPECT_EQ(chineseOf(burntBand(maze(film, cells, walls), style, text)), text)
                << film << ' ' << style.toStdString();
    }
}

// Over a maze of grey walls three pixels across at 480 lines, on a ground nearly as dark as the
// outline, the walls that their ground rings cover a fifth of the band, less than a maze's were
// thought to: they were taken for bright cells strewn over a dark picture and kept as ink, and
// the line was lost among them.
TEST(OcrBridge, ReadsChineseOverAMazeOfGreyWallsOnANearlyBlackGround)
{
    const QString maze = "life=s=285x160:r=24:seed=149:rule=B3/S12345:ratio=0.4:"
                         "life_color=0xd8dce0:death_color=0x383c40,scale=854x480:flags=neighbor,"
                         "select=eq(n\\,60)";
    for (const char* font : {"Noto Sans CJK SC", "Noto Serif CJK SC SemiBold"}) {
        for (const QString text : {"他每天早上跑步", "我们坐地铁去吧"}) {
            EXPECT_EQ(
                chineseOf(burntBand(maze, QString("FontName=%1,FontSize=16.8").arg(font), text)),
                text)
                << font;
        }
    }
}

// At 480 lines over a dark picture strewn with bright cells two pixels across, cells that touch a
// line's outline, or lie between two strokes' outlines, are outlined as its strokes are: Tesseract
// read them as strokes and marks ("“今天腊上三起吃饭好沁", "这本书我也经看完字"), or lost the
// line, and one as large as a stroke above the line kept it from being cut at its band. The
// picture alone gives no line.
TEST(OcrBridge, ReadsSmallChineseOverADarkPictureOfBrightCells)
{
    const QString cell = "sin(floor(X/2)*39.346+floor(Y/2)*11.135)*24634.6345";
    const QString lit = QString("gt(%1-floor(%1)\\,0.9)").arg(cell);
    const QString night = QString("nullsrc=s=854x480,format=gbrp,"
                                  "geq=r='if(%1\\,190\\,12+10*sin(X/41))':g='if(%1\\,160\\,16)':"
                                  "b='if(%1\\,120\\,34+12*cos(Y/29))'")
                              .arg(lit);
    const SmallChinese cases[]{
        {"Noto Serif CJK SC SemiBold", "14.4", "今天晚上一起吃饭吧"},
        {"Noto Sans CJK SC Bold", "15", "今天晚上一起吃饭吧"},
        {"Noto Sans CJK SC Medium", "13.2", "这本书我已经看完了"},
    };
    expectSmallChineseRead(night, cases);
    EXPECT_EQ(readBand(burntBand(night, "FontName=Noto Sans CJK SC,FontSize=15", " "), 0, "zh"),
              "");
}

// At 480 lines over a night strewn with pale cells that live and die, each picture the median of
// five frames as the films are sampled, and the band as wide as the service takes it: a line of
// small serif Chinese was read nearly whole at the band's own size, but at twice the size the
// cells blurred into its strokes and a stray character or part of the line was read surely in
// its place ("叫"). The reading of more characters is kept.
TEST(OcrBridge, KeepsTheReadingOfMoreCharactersOfSmallChineseOverCells)
{
    const struct {
        const char* font;
        QString text;
    } cases[]{{"Noto Serif CJK SC Medium", "这本书我已经看完了"},
              {"Noto Serif CJK SC", "我们明天早上出发"}};
    for (const auto& [font, text] : cases) {
        const TempFolder folder;
        const QString srt =
            folder.write("line.srt", "1\n00:00:00,000 --> 00:00:30,000\n" + text.toUtf8());
        const QString band = folder.path("band.png");
        ffmpeg({"-f", "lavfi", "-i",
                "life=s=285x160:r=24:seed=9:ratio=0.3:mold=0:life_color=0xd8dce4:"
                "death_color=0x0e1218,scale=854:480:flags=neighbor,format=yuv420p",
                "-vf",
                QString("subtitles=%1:force_style='Outline=1.2,Shadow=0,FontName=%2,FontSize=13.2',"
                        "trim=start_frame=120,tmedian=radius=2,crop=iw:ih*0.3:0:ih-oh,"
                        "scale=960:-2")
                    .arg(srt, font),
                "-frames:v", "1", band});
        const QString read = chineseOf(QImage(band));
        EXPECT_LE(3 * editDistances(text, read).back().back(), text.size())
            << font << ' ' << read.toStdString();
    }
}

// At 480 lines a face of hairlines is blurred below the brightness of ink in every stroke, which
// its outline still encloses, and a character whose parts stand one above the other, alone as a
// reply is, falls apart into two rows, each read as a character of its own. The lines of a
// subtitle of two, in a face whose lines lie close, stay apart. A line of hairlines whose ink
// shows little blur of its own is blurred as much as the bolder line under it, and keeps its
// strokes. A lone character of such strokes keeps at the brightness of ink only knots lower than
// the character, and keeps the strokes that grow out of them above.
TEST(OcrBridge, ReadsThinFacesAndLoneStackedCharactersOfSmallChinese)
{
    const SmallChinese cases[]{
        {"Noto Serif CJK SC Light", "14.4", "好"},
        {"Noto Sans CJK SC Light", "13.2", "是。"},
        {"Noto Serif CJK SC ExtraLight", "16.2", "是"},
        {"Noto Sans CJK SC", "15", "是"},
        {"WenQuanYi Zen Hei Sharp", "15.6", "是\n我们走吧"},
        {"WenQuanYi Zen Hei Sharp", "15.6", "你好\n我们走吧"},
        {"Noto Sans CJK SC", "13.8", "你好\n我们走吧"},
        {"Noto Sans CJK SC Light", "13.2", "你先回家休息\n明天再来找我"},
        {"Noto Sans CJK SC", "15.6", "你好\n再见"},
        {"Noto Serif CJK SC", "15.6", "走吧\n好的"},
        {"WenQuanYi Zen Hei Sharp", "15.6", "谢谢\n不客气"},
        {"Noto Serif CJK SC", "13.2", "别担心\n我马上就到"},
        {"Noto Sans CJK SC Thin", "13.2", "这条路很安静\n晚上不要一个人走"},
        {"Noto Sans CJK SC Light", "13.2", "对。"},
        {"Noto Sans CJK SC Light", "13.2", "行。"},
    };
    expectSmallChineseRead("color=c=0x3a4a5a:s=854x480,noise=alls=12:allf=u", cases);
}

// At 480 lines a face of hairlines blurs a character of flat strokes alone, as 三, into bars far
// dimmer than ink, each outlined on its own: it was lost from the line ("天以后再说"). The flat
// stroke of 一 keeps only the knob at its end, which was read as a hyphen ("-路顺风"), or as a
// quote or a colon between two characters. A hyphen between a letter and a digit stays. A lone
// character of hairlines over a plain picture keeps at the brightness of ink more than a quarter
// of its strokes, but still too little to make a line: it was lost, and a line lost strokes
// ("只上要你愿意就好").
TEST(OcrBridge, ReadsTheFlatStrokesOfSmallChineseInHairlineFaces)
{
    const SmallChinese grainy[]{
        {"Noto Sans CJK SC Thin", "15.6", "三天以后再说"},
        {"Noto Serif CJK SC Light", "14.4", "一路顺风!"},
        {"Noto Serif CJK SC", "14.4", "一路顺风!"},
        {"Noto Serif CJK SC Light", "15", "他在三楼"},
        {"Noto Sans CJK SC Light", "14.4", "我住在A-3号"},
    };
    expectSmallChineseRead("color=c=0x2f3d2a:s=854x480,noise=alls=12:allf=u", grainy);
    const SmallChinese plain[]{
        {"Noto Serif CJK SC", "13.8", "等一下，我马上来"},
        {"Noto Serif CJK SC", "13.8", "我们一起去吧"},
        {"Noto Serif CJK SC Light", "14.4", "好"},
        {"Noto Serif CJK SC Light", "14.4", "只要你愿意就好"},
    };
    expectSmallChineseRead("color=c=0x3a4a5a:s=854x480", plain);
}

// At 720 lines the upright strokes of a thin face are a pixel wide, and one that the rasteriser
// lays across two columns of pixels is as bright as neither column is: where it stands alone in its
// character, as the middle of 小, the stem of 个 or the bars of 刂, no ink holds it, and the line
// lost it ("路上/ v 必。" for "路上小心。", "这信人" for "这个人", "至底" for "到底"). A dark
// ground strewn with grain gives no such stroke of its own.
TEST(OcrBridge, ReadsTheLoneUprightStrokesOfAThinFaceAt720Lines)
{
    const SmallChinese cases[]{
        {"Noto Sans CJK TC Thin", "13.6", "我先走了，路上小心。"},
        {"Noto Sans CJK TC Thin", "13.6", "这个人到底是谁"},
        {"Noto Sans CJK TC Light", "13.6", "我们必须在天黑之前找到他"},
    };
    const QString ground = "gradients=s=1280x720:c0=0x081018:c1=0x302418:speed=0.03:seed=5,"
                           "format=yuv420p,noise=alls=14:allf=t:all_seed=7";
    expectSmallChineseRead(ground, cases, ",Outline=0.6");
    EXPECT_EQ(
        readBand(burntBand(ground, "FontName=Noto Sans CJK TC Thin,FontSize=13.6", " "), 0, "zh"),
        "");
}

// At 480 lines over a bright lit room, a Ming face with a thin outline keeps of the flat stroke of
// 一 only the wedge at its end at the brightness of ink: at the start of a line the stroke reaches
// out of the line's ink by most of a character, and was left out ("-个人去太危险",
// "点，孩子们"). The room alone gives no line.
TEST(OcrBridge, KeepsTheFlatStrokesOfAMingFaceOverABrightLitRoom)
{
    const QString room = "nullsrc=s=854x480,format=gbrp,"
                         "geq=r='min(255,165+95*exp(-(pow(X-300,2)+pow(Y-380,2))/900)"
                         "+25*sin(X/2.5)*sin(Y/3.5))':"
                         "g='min(255,140+105*exp(-(pow(X-300,2)+pow(Y-380,2))/900)"
                         "+25*sin(X/2.5)*sin(Y/3.5))':"
                         "b='min(255,100+135*exp(-(pow(X-300,2)+pow(Y-380,2))/900)"
                         "+20*sin(X/2.5)*sin(Y/3.5))'";
    const SmallChinese cases[]{
        {"Noto Serif CJK SC", "16.2", "一个人去太危险"},
        {"AR PL UMing CN", "15", "一点，孩子们，周末在家看书"},
        {"Noto Serif CJK SC Medium", "14.4", "一路上小心"},
    };
    expectSmallChineseRead(room, cases, ",Outline=0.9");
    EXPECT_EQ(
        readBand(burntBand(room, "FontName=AR PL UMing CN,FontSize=15,Outline=0.9", " "), 0, "zh"),
        "");
}

// A Ming face at 360 and 480 lines blurs its hairline bars and hooks into strokes apart from the
// line's ink. Over a dark ground strewn with no bright cell nothing of the picture between two
// outlines can pass for such a stroke, but the line was read without them too, and that reading,
// surer of another character, was kept ("我们坐地铁去巴", "他说的IE我斤千懂", "免安，做个好梦").
TEST(OcrBridge, KeepsTheHairlinesOfAMingFaceOverADarkPlainGround)
{
    const SmallChinese at360[]{
        {"Noto Serif CJK SC ExtraLight", "16.8", "我们坐地铁去吧"},
        {"Noto Serif CJK SC", "16.8", "他说的话我听不懂"},
    };
    expectSmallChineseRead("color=c=0x4a3424:s=640x360,noise=alls=16:allf=u", at360);
    const SmallChinese at480[]{{"Noto Serif CJK SC", "16.8", "晚安，做个好梦"}};
    expectSmallChineseRead("color=c=0x4a3424:s=854x480,noise=alls=16:allf=u", at480);
}

// A short line of a light Ming face over a longer one keeps only specks of its hairlines at the
// brightness of ink, too few to make a line of their own, while the longer line's knotted strokes
// make one: the subtitle was read without its first line. A lone 是 kept only the knots of its
// top at that brightness, a row lower than the line, which was taken for a whole character.
TEST(OcrBridge, KeepsTheShortLineOfHairlinesAboveALongerOne)
{
    const SmallChinese cases[]{
        {"Noto Serif CJK HK Light", "15.6", "小心\n地上很滑"},
        {"Noto Serif CJK JP ExtraLight", "15.6", "小心\n地上很滑"},
        {"Noto Serif CJK SC ExtraLight", "15.6", "是\n我们走吧"},
    };
    for (const char* ground : {"0x35506a", "0x2a3a1a"})
        expectSmallChineseRead(QString("color=c=%1:s=854x480,noise=alls=12:allf=u").arg(ground),
                               cases, ",Outline=0.9");
}

// Yellow text is judged by the brightness of yellow, by which a pale magenta picture seen between
// the outlines of two strokes is as bright as ink. Its hue holds nothing of yellow, yet it passed
// for the text's colour, for the margin that the bleed of a stroke's edge earns grows with the
// text's saturation. It joined the strokes beside it as blots, which Tesseract read as strokes of
// their own: 不 as 下, 名 as 各, 子 as 季, 天 as 雹, 雨 as 十.
TEST(OcrBridge, ReadsYellowMingOverAPictureOfAnotherHue)
{
    const QString magenta = "nullsrc=s=1280x720,format=gbrp,"
                            "geq=r=255:g='if(gt(sin(X*1.3+Y*0.4)*sin(Y*1.9-X*0.3)\\,0.2)\\,205\\,"
                            "150)':b=255";
    const SmallChinese cases[]{
        {"AR PL UMing TW", "16", "别忘了带雨伞"},
        {"AR PL UMing TW", "16", "我不记得他的名字"},
        {"AR PL UMing TW", "16", "钥匙在桌子上"},
        {"Noto Serif CJK SC Medium", "16", "明天会不会下雨"},
        {"Noto Serif CJK SC Medium", "16", "我们在门口见面"},
    };
    expectSmallChineseRead(magenta, cases, ",Outline=1.5,PrimaryColour=&H00FFFF&");
}

// Coloured text over a picture paler and brighter than itself, white or a pale sky: the picture
// seen within the outline, in the gaps between strokes and between two characters, lies between
// grey and the text's colour by hue, and passed for ink. Drawn so, it filled the gaps and read
// another character (菜 as 荣, 天 as 夭), or left no line at all.
TEST(OcrBridge, ReadsColouredChineseOverAPalerGround)
{
    const TempFolder folder;
    const QString white = "color=c=0xF0F0F0:s=%1x%2";
    const QString sky = "color=c=0xE0EEF8:s=%1x%2";
    const struct {
        int height;
        QString picture;
        const char* colour;
        QString text;
    } cases[]{
        {480, white, "&H30A0FF&", "这家饭馆的菜很好吃"},
        {480, sky, "&HFFFF00&", "这家饭馆的菜很好吃"},
        {480, sky, "&H80FF80&", "你昨天晚上几点睡的"},
        {720, white, "&H80FF80&", "这家饭馆的菜很好吃"},
    };
    for (const auto& [height, picture, colour, text] : cases) {
        const QString style = QString(R"({\fnNoto Sans CJK SC\c%1\bord2})").arg(colour);
        EXPECT_EQ(chineseOf(burntBand(folder, height, picture, {event(text, style)})), text)
            << height << ' ' << colour;
    }
}

// Coloured text over a picture only a little brighter than its fill: the picture seen within the
// outline is as bright as the strokes but for their grain, and only its want of the text's colour
// and the outline round it tell it from them. Taken for ink, it filled the gaps between strokes
// (菜 as 荣, 天 as 英, 末 as 志).
TEST(OcrBridge, ReadsColouredChineseOverAGroundJustBrighter)
{
    const TempFolder folder;
    const struct {
        int height;
        const char* picture;
        const char* style;
        QString text;
    } cases[]{
        {720, "color=c=0xF0F0F0:s=%1x%2", R"({\fnNoto Sans CJK SC\c&H00FFFF&\bord2})",
         "这道菜的味道很特别"},
        {720, "color=c=0xDCDCDC:s=%1x%2", R"({\fnNoto Sans CJK SC\c&H90FF90&\bord2})",
         "妈妈做的饭菜最香"},
        {1080, "color=c=0xF0F0F0:s=%1x%2", R"({\fnNoto Serif CJK SC\c&H00FFFF&\bord3\fs44})",
         "周末的天空特别蓝"},
    };
    for (const auto& [height, picture, style, text] : cases)
        EXPECT_EQ(chineseOf(burntBand(folder, height, picture, {event(text, style)})), text)
            << style;
}

// At 360 lines a character of thin strokes alone, or the thin half of one, as 寸 of 过 or 牛 of
// 件, keeps no pixel at the brightness of ink, and is grown out of none: the line was read
// without it, or with another character in its place ("你吃福晚饭了吗", "这 f 衣服太贵了"). Its
// dim whole, outlined all round and as large as a character's half, standing between two
// characters of the line's ink, is the line's own. Over a plain ground and over bright cells.
TEST(OcrBridge, ReadsCharactersOfThinStrokesAloneBetweenOthersAt360Lines)
{
    const SmallChinese cases[]{
        {"WenQuanYi Zen Hei Sharp", "16.8", "你吃过晚饭了吗"},
        {"WenQuanYi Zen Hei Sharp", "16.8", "这件衣服太贵了"},
    };
    expectSmallChineseRead("color=c=0x4a3424:s=640x360,noise=alls=16:allf=u", cases);
    expectSmallChineseRead(
        "cellauto=s=214x120:r=24:seed=19:rule=90:random_fill_ratio=0.5,"
        "scale=640:360:flags=neighbor,format=gbrp,geq=r='if(gt(r(X,Y),127),250,60)':"
        "g='if(gt(g(X,Y),127),240,30)':b='if(gt(b(X,Y),127),170,110)',gblur=sigma=2,"
        "format=yuv420p,noise=alls=8:allf=t+u,fps=10,tmedian=radius=2,select=eq(n\\,10)",
        cases);
}

// A picture blurred after its text was burnt, as an old transfer or a strong encoding softens it:
// the thin radical of a character standing apart from the rest of it, as 亻 of 们 or 什, dims
// far below the knotted strokes of the line, and was dropped as the picture seen within an
// outline ("我门应该在天黑之前离开这里", "他们十么时候来").
TEST(OcrBridge, ReadsTheThinRadicalsOfChineseBlurredAfterBurning)
{
    const TempFolder folder;
    for (const QString text : {"我们应该在天黑之前离开这里", "他们什么时候来"}) {
        const QString srt =
            folder.write("line.srt", "1\n00:00:00,000 --> 00:00:05,000\n" + text.toUtf8());
        const QString band = folder.path("band.png");
        ffmpeg({"-f", "lavfi", "-i", "color=c=0x304050:s=1280x720,noise=alls=8:allf=u", "-vf",
                QString("subtitles=%1:force_style='FontName=WenQuanYi Zen Hei,Outline=1.5',"
                        "boxblur=2:1,crop=iw:ih*0.3:0:ih-oh")
                    .arg(srt),
                "-frames:v", "1", band});
        EXPECT_EQ(chineseOf(QImage(band)), text);
    }
}

// Bright specks of the picture close beside a line of ideographs, which Tesseract reads as small
// letters and punctuation of the line. The line's own letters, digits and punctuation stay.
TEST(OcrBridge, LeavesOutSpecksAtTheEndsOfALineOfIdeographs)
{
    const QImage scene = filled({1280, 720}, {70, 90, 60});
    for (const QString text : {"我们明天见", "火车7点45分出发", "DVD在A座", "好，我们走吧"}) {
        QImage band = withCaption(scene, {text});
        QFont font("Noto Sans CJK SC");
        font.setPixelSize(40);
        const int end = 60 + QFontMetrics(font).horizontalAdvance(text);
        QPainterPath specks;
        for (const QPoint at : {QPoint(34, 650), QPoint(44, 628), QPoint(end + 12, 652),
                                QPoint(end + 24, 636), QPoint(end + 30, 652)})
            specks.addEllipse(QRectF(at, QSizeF(5, 6)));
        QPainter painter(&band);
        painter.strokePath(specks, QPen(Qt::black, 4));
        painter.fillPath(specks, Qt::white);
        painter.end();
        EXPECT_EQ(chineseOf(band, 0.7), text);
    }
}

// A still picture of coloured sparkle, a pixel across, behind a sharp line of Chinese in a film
// squeezed as a quick encoder does: faint specks outlined on their own beside the characters, and
// blobs of it strewn far along the line, were read as strokes and signs of the line's characters.
TEST(OcrBridge, LeavesOutSparkleBesideSharpIdeographs)
{
    const TempFolder folder;
    const auto sparkle = [](int seed) {
        return QString("abs(mod(sin(X*12.9898+Y*78.233+%1)*43758.5453,1))").arg(seed);
    };
    const QString picture =
        QString("nullsrc=s=1280x720:d=0.04,format=gbrp,geq=r='if(gt(S0,0.55),255*S1,30)':"
                "g='if(gt(S2,0.5),255*S3,60)':b='if(gt(S4,0.6),255*S5,40)',format=yuv420p,"
                "loop=loop=-1:size=1,setpts=N/25/TB")
            .replace("S0", sparkle(0))
            .replace("S1", sparkle(1))
            .replace("S2", sparkle(2))
            .replace("S3", sparkle(3))
            .replace("S4", sparkle(4))
            .replace("S5", sparkle(5));
    const QStringList lines{"周末我们一起去爬山吧", "这本书我已经看过两遍", "你知道附近有银行吗",
                            "请在这里签上你的名字", "今天晚上月亮特别圆"};
    QByteArray cues;
    for (int index = 0; index < lines.size(); ++index)
        cues += QString("%1\n00:00:%2,000 --> 00:00:%3,000\n%4\n\n")
                    .arg(index + 1)
                    .arg(2 * index, 2, 10, QChar('0'))
                    .arg(2 * index + 2, 2, 10, QChar('0'))
                    .arg(lines[index])
                    .toUtf8();
    const QString film = folder.path("film.mp4");
    ffmpeg({"-f", "lavfi", "-i", picture, "-vf",
            "subtitles=" + folder.write("lines.srt", cues)
                + ":force_style='FontName=Noto Sans Mono CJK SC,FontSize=16,Outline=1.5,Shadow=0'",
            "-t", QString::number(2 * lines.size()), "-preset", "ultrafast", "-crf", "24",
            "-pix_fmt", "yuv420p", film});
    // Each band is taken from the film as OCR takes it.
    const QString bandFilters = "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2:in_color_matrix=bt601:"
                                "flags=bicubic+accurate_rnd+full_chroma_int,format=rgb24";
    for (const int index : {1, 2, 4}) {
        const QString band = folder.path("band.png");
        ffmpeg({"-ss", QString::number(2 * index + 0.9), "-i", film, "-vf", bandFilters,
                "-frames:v", "1", band});
        EXPECT_EQ(chineseOf(QImage(band)), lines[index]);
    }
}

// A line of Chinese keeps its full stop, which Tesseract often reads as a small word of its own
// beside the last character, low in some faces and in the middle in others, and a line of one
// character is a whole answer. Bold Noto Serif CJK SC at 720p over a plain picture and over a
// still one of bright dots, and Noto Sans CJK TC, which centres its full stop, at 480p. Its
// question and exclamation marks stay as Tesseract reads them, narrow (the reading of a subtitle
// widens them), even where a face draws them small.
TEST(OcrBridge, KeepsTheMarksAndTheLoneCharacterOfAChineseLine)
{
    const TempFolder folder;
    const QString plain = "color=c=0x4a5a48:s=%1x%2";
    const QString dots =
        "nullsrc=s=%1x%2,format=gbrp,geq=r='if(lt(mod(X*7+Y*13,97),6),240,70)':"
        "g='if(lt(mod(X*11+Y*5,89),5),230,90)':b='if(lt(mod(X*3+Y*17,83),5),250,60)'";
    const QStringList lines{"今天下午我们去图书馆看书。", "明年春天他要去北京工作。",
                            "请把门关上，谢谢。", "对。", "好。"};
    const struct {
        int height;
        QString picture;
        QString style;
        QStringList lines;
    } films[]{
        {720, plain, R"({\fnNoto Serif CJK SC\b1\fs44})", lines},
        {720, dots, R"({\fnNoto Serif CJK SC\b1\fs44})", lines},
        {480, plain, R"({\fnNoto Sans CJK TC\fs42})", {"请把门关上，谢谢。"}},
    };
    for (const auto& [height, picture, style, texts] : films) {
        for (const QString& text : texts) {
            const QImage band = burntBand(folder, height, picture, {event(text, style)});
            EXPECT_EQ(chineseOf(band), text) << height << qPrintable(style);
        }
    }
    const struct {
        int height;
        QString style;
        QString text;
        QString read;
    } marks[]{
        {720, R"({\fnNoto Serif CJK SC\b1\fs44})", "你把钥匙放在哪里了？", "你把钥匙放在哪里了?"},
        {720, R"({\fnNoto Serif CJK SC\b1\fs44})", "快走吧！", "快走吧!"},
        {480, R"({\fnNoto Sans CJK SC\fs42})", R"(他真的来了吗{\fs30}？)", "他真的来了吗?"},
    };
    for (const auto& [height, style, text, read] : marks) {
        const QImage band = burntBand(folder, height, plain, {event(text, style)});
        EXPECT_EQ(chineseOf(band), read) << height << qPrintable(style);
    }
}

// A film as wide as 1920 pixels is read at two thirds of its size. A Ming face keeps the
// brightness of ink in its characters, but the ring of its full stop, a pixel wide once scaled,
// dims below it and breaks into specks, as blur breaks the stop of small print: the line was read
// without its stop ("别担心，一切都会好的"), and without the quote that closes it after the stop,
// which stands too far from the last character for a sign of the line. Over a picture strewn with
// dots as bright, a line without a stop gains none.
TEST(OcrBridge, KeepsTheThinRingOfTheStopOfAWideFilm)
{
    const QString plain = "color=c=0x203070:s=%1";
    const QString dots =
        "nullsrc=s=%1,format=gbrp,geq=r='if(lt(mod(X*7+Y*13,97),6),240,70)':"
        "g='if(lt(mod(X*11+Y*5,89),5),230,90)':b='if(lt(mod(X*3+Y*17,83),5),250,60)'";
    const struct {
        QString picture;
        const char* film;
        const char* font;
        const char* fontSize;  // of a picture 288 high
        QString text;
    } cases[]{
        {plain, "1920x800", "Noto Serif CJK SC Medium", "18.7", "别担心，一切都会好的。"},
        {plain, "1920x800", "Noto Serif CJK SC Medium", "18.7", "外面下雨了，带把伞吧。"},
        {plain, "1920x800", "Noto Serif CJK SC SemiBold", "17", "我们先去吃饭，然后去看电影。"},
        {plain, "1920x800", "Noto Serif CJK SC Medium", "18.7", "她说“明天见。”"},
        {plain, "1920x1080", "Noto Serif CJK SC", "15", "别担心，一切都会好的。"},
        {dots, "1920x1080", "Noto Serif CJK SC Medium", "15", "别担心，一切都会好的"},
        {dots, "1920x1080", "AR PL UMing CN", "15", "我们明天再说吧"},
    };
    for (const auto& [picture, film, font, fontSize, text] : cases) {
        const QImage band =
            burntBand(picture.arg(film),
                      QString("FontName=%1,FontSize=%2,Outline=0.8").arg(font, fontSize), text);
        EXPECT_EQ(chineseOf(band), text) << film << ' ' << font;
    }
}

// A quotation that closes at the end of a line, after its stop or mark or after its last
// character. The closing quote is small and stands high: read with the stop as one word, it was
// left out as a speck with the stop ("他说“这不是我的错"). After a stop whose ring stays whole, as
// Noto's SC faces draw it at 720p, the quote stands a cell beyond the last character and was left
// out of the line's ink as the picture's ("“你来了。"). A brush face's narrow question mark leaves
// the quote after it farther off than a stop's reach ("“你去哪儿？"), and so does the exclamation
// mark of a Ming face at 1080 lines ("“快跑！"). Tesseract sets the quotes of a line of ideographs
// apart with spaces ("叫他 “老师 ”"), as it does its characters. Read with the ellipsis before it
// as one word ("……”"), it was left out with the ellipsis ("他说“我们先回家吧").
TEST(OcrBridge, KeepsTheQuoteThatClosesALineOfChinese)
{
    const TempFolder folder;
    const QString picture = "color=c=0x28323c:s=%1x%2,noise=alls=10:allf=u";
    const struct {
        int height;
        const char* style;
        QString text;
    } cases[]{
        {480, R"({\fnWenQuanYi Micro Hei\fs36})", "他说“这不是我的错。”"},
        {720, R"({\fnWenQuanYi Micro Hei\fs40})", "他说“这不是我的错。”"},
        {720, R"({\fnNoto Sans CJK SC\fs40})", "大家都叫他“老师”"},
        {720, R"({\fnNoto Serif CJK SC\fs40\bord2})", "“你来了。”"},
        {720, R"({\fnNoto Serif CJK SC\fs40\bord2})", "妈妈说“早点回家。”"},
        {720, R"({\fnNoto Sans CJK SC Bold\fs40\bord2})", "她笑着说“没关系。”"},
        {576, R"({\fnNoto Serif CJK SC SemiBold\fs35\bord2.5})", "他说“我们先回家吧……”"},
        {576, R"({\fnNoto Serif CJK SC SemiBold\fs35\bord2.5})", "他说“我们先回家吧……"},
    };
    for (const auto& [height, style, text] : cases) {
        const QImage band = burntBand(folder, height, picture, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text) << height << ' ' << style;
        const QString line = textOf(readBand(band, 0, "zh"));
        EXPECT_FALSE(line.contains(u"“ ") || line.contains(u" ”")) << line.toStdString();
    }
    // The brush face's narrow marks are read narrow; the reader of the film sets them full width.
    const QImage brush =
        burntBand(folder, 540, "color=c=0x303030:s=%1x%2,noise=alls=40:allf=u",
                  {event("她问我：“你去哪儿？”", R"({\fnAR PL KaitiM GB\fs43\bord2})")});
    EXPECT_EQ(chineseOf(brush), QStringLiteral("她问我:“你去哪儿?”"));
    const QImage ming = burntBand(
        folder, 1080, picture, {event("她喊道“快跑！”", R"({\fnNoto Serif CJK SC\fs35\bord1.7})")});
    EXPECT_EQ(chineseOf(ming), QStringLiteral("她喊道“快跑!”"));
}

// The events that burn `text` in Noto Sans CJK SC at `size`, scaled across to `scaleX` per cent,
// with its stops and commas in the middle of their full-width cells, where faces for traditional
// print set them: the line with those marks hidden, and over it the marks alone, moved up and
// along from the low left of the cell that the face's own forms take.
QStringList withMarksCentred(const QString& text, int size, int scaleX)
{
    const double em = size / 1.448;  // the face's height over its em
    // Of the em: how far each mark's ink lies from the middle of its cell, across and down.
    const struct {
        QChar mark;
        double across;
        double down;
    } marks[]{{u'。', 0.305, 0.285}, {u'，', 0.27, 0.315}};
    const auto shown = [&](std::optional<QChar> mark) {
        QString drawn;
        for (const QChar c : text) {
            const bool isMark =
                std::ranges::any_of(marks, [&](const auto& m) { return m.mark == c; });
            const bool visible = mark ? c == *mark : !isMark;
            drawn += (visible ? "{\\alpha&H00&}" : "{\\alpha&HFF&}") + QString(c);
        }
        return drawn;
    };
    const auto style = [&](double x, double y) {
        return QString("{\\fnNoto Sans CJK SC\\fs%1\\fscx%2\\bord2\\an2\\pos(%3,%4)}")
            .arg(size)
            .arg(scaleX)
            .arg(x)
            .arg(y);
    };
    QStringList events{event(shown(std::nullopt), style(640, 690))};
    for (const auto& [mark, across, down] : marks) {
        events.append(event(shown(mark), style(640 + across * em * scaleX / 100, 690 - down * em)));
    }
    return events;
}

// A quotation may run on from the line before, as in the second line of a cue, and the line
// closes a quote that it never opened. The quote after its stop, question or exclamation mark
// was left out as a speck, with the mark where Tesseract read both as one word ("他们明天早上就走",
// "你听我解释"), and a stop set in the middle of its cell, before the quote, was read as a sign of
// another kind. A line that ends in a stop alone gains no quote, and one that ends in a letter or
// digit in quotes keeps it ("“B”" was made "。”").
TEST(OcrBridge, KeepsTheQuoteThatClosesAQuotationRunOnFromTheLineBefore)
{
    const TempFolder folder;
    const QString picture = "color=c=0x181a20:s=%1x%2,noise=alls=8:allf=u";
    const struct {
        int height;
        int size;
        int scaleX;
        QString text;
        QString read;
    } cases[]{
        {480, 52, 85, "他们明天早上就走。”", "他们明天早上就走。”"},
        {480, 52, 85, "你听我解释？”", "你听我解释?”"},
        {480, 52, 85, "别担心我会回来的！”", "别担心我会回来的!”"},
        {480, 52, 85, "火车马上就要开了。", "火车马上就要开了。"},
        {480, 52, 85, "这个字母读作“B”", "这个字母读作“B”"},
        {480, 52, 85, "他的房间在“6”", "他的房间在“6”"},
    };
    for (const auto& [height, size, scaleX, text, read] : cases) {
        const QImage band =
            burntBand(folder, height, picture, withMarksCentred(text, size, scaleX));
        EXPECT_EQ(chineseOf(band), read) << height << ' ' << text.toStdString();
    }
}

// A brush face sets the stop in the middle of its full-width cell, and letter spacing sets it
// farther off still: it was left out with the specks beyond the line's last character, or read
// with the character as the character alone ("火车马上就要开了", "她说她不想再等了"). A line
// without a stop gains none from the picture's grain about its end.
TEST(OcrBridge, KeepsTheStopSetFarFromTheLastCharacter)
{
    const TempFolder folder;
    const QString picture = "color=c=0x181a20:s=%1x%2,noise=alls=8:allf=u";
    const struct {
        int height;
        int spacing;
        QString text;
    } cases[]{
        {720, 8, "火车马上就要开了。"},
        {480, 6, "她说她不想再等了。"},
        {720, 8, "我们先回家吧"},
    };
    for (const auto& [height, spacing, text] : cases) {
        const QString style = QString(R"({\fnAR PL UKai CN\fs48\fsp%1\bord2})").arg(spacing);
        const QImage band = burntBand(folder, height, picture, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text) << height << ' ' << text.toStdString();
    }
}

// Over a ground of middling brightness, the outline that a face setting its stop in the middle of
// its cell draws within the ring's small hole leaves a pixel of the ground at its very middle, as
// bright as the ring's blurred rim: the ring was taken for a solid speck, and the line lost its
// stop ("明天要考试，我还没复习"). A line without a stop gains none.
TEST(OcrBridge, KeepsTheStopWhoseHoleShowsTheGroundAtItsMiddle)
{
    const TempFolder folder;
    const QString style = R"({\fnAR PL UKai CN\fs38\bord2})";
    const struct {
        const char* ground;
        QString text;
    } cases[]{
        {"0xd050c0", "明天要考试，我还没复习。"},
        {"0x6a8090", "客厅的灯又不亮了。"},
        {"0xd050c0", "我们先回家吧"},
    };
    for (const auto& [ground, text] : cases) {
        const QString picture = QString("color=c=") + ground + ":s=%1x%2";
        const QImage band = burntBand(folder, 720, picture, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text) << ground << ' ' << text.toStdString();
    }
}

// A brush face breaks its characters into strokes about half a character tall, and sets its comma
// in the middle of its full-width cell, farther from the strokes on either side than that: over a
// ground of middling brightness the comma was dropped with the picture's specks, and Tesseract
// read a quote in the gap it left ("别担心“我会保密的").
TEST(OcrBridge, KeepsTheCommaSetInTheMiddleOfItsCellBetweenBrushStrokes)
{
    const TempFolder folder;
    const QString style = R"({\fnAR PL UKai CN\fs38\bord2})";
    for (const char* ground : {"0xa898d8", "0xc070b0"}) {
        const QString picture = QString("color=c=") + ground + ":s=%1x%2";
        const QImage band = burntBand(folder, 720, picture, {event("别担心，我会保密的。", style)});
        EXPECT_EQ(chineseOf(band), QStringLiteral("别担心，我会保密的。")) << ground;
    }
}

// A face for traditional print sets the comma that ends the first of two lines in the middle of
// its cell, its head above the line's middle, where a mainland face sets it low: it was left out
// as a speck ("今天的天气不太好"). Its head and tail lie all round its middle, as the pieces of a
// ring do, but leave ways out of it that a ring closes: a small one was taken for the row's stop
// ("快点。").
TEST(OcrBridge, KeepsTheCommaSetInTheMiddleOfItsCell)
{
    const TempFolder folder;
    const QString picture = "color=c=0x181a20:s=%1x%2,noise=alls=8:allf=u";
    const struct {
        int height;
        int size;
        QString text;
    } cases[]{
        {480, 52, "今天的天气不太好，"},
        {480, 52, "你看见我的钥匙了吗，"},
        {720, 40, "快点，"},
    };
    for (const auto& [height, size, text] : cases) {
        const QImage band = burntBand(folder, height, picture, withMarksCentred(text, size, 85));
        EXPECT_EQ(chineseOf(band), text) << height << ' ' << size;
    }
}

// The marks that end a line of Chinese are smaller than Tesseract's rough boxes of its characters,
// and were left out as specks of the picture: the comma that ends the first of two lines
// ("对不起"), the colon before a quotation ("他只说了一句话"), an exclamation mark whose character
// Tesseract boxed twice as tall as it is ("快跑"), and a quotation that opens the line with its
// quote, and so closed none ("真的吗？"). Over a plain dark picture at 720p, in Noto CJK SC faces
// and in a Ming face, whose comma and colon are small and set low, and in a hei and a brush face,
// which set the comma in the middle of its cell, farther from the character.
TEST(OcrBridge, KeepsTheMarksThatEndALineOfChinese)
{
    const TempFolder folder;
    const QString picture = "color=c=0x1c2026:s=%1x%2,noise=alls=6:allf=u";
    const struct {
        const char* style;
        QString text;
        QString read;
    } cases[]{
        {R"({\fnNoto Sans CJK SC Medium\fs38\bord0\shad3})", R"(对不起，\N我不是故意的。)",
         "对不起，\n我不是故意的。"},
        {R"({\fnNoto Serif CJK SC\fs40\bord2})", "他只说了一句话：", "他只说了一句话:"},
        {R"({\fnNoto Serif CJK SC\fs40\bord2})", "听我说：", "听我说:"},
        {R"({\fnNoto Sans CJK SC Bold\fs36\bord2})", "快跑！", "快跑!"},
        {R"({\fnNoto Serif CJK SC\fs40\bord2})", "“真的吗？”", "“真的吗?”"},
        {R"({\fnAR PL UMing CN\fs40\bord1.5})", R"(对不起，\N我不是故意的。)",
         "对不起，\n我不是故意的。"},
        {R"({\fnAR PL UMing CN\fs40\bord1.5})", "听我说：", "听我说:"},
        {R"({\fnWenQuanYi Zen Hei\fs36\bord2})", R"(说实话，\N我也不太清楚。)",
         "说实话，\n我也不太清楚。"},
        {R"({\fnAR PL UKai CN\fs36\bord2})", "天黑了，", "天黑了，"},
    };
    for (const auto& [style, text, read] : cases) {
        const QImage band = burntBand(folder, 720, picture, {event(text, style)});
        EXPECT_EQ(chineseOf(band), read) << style << ' ' << text.toStdString();
    }
}

// The exclamation mark that ends a line of Chinese before its closing quote, which Tesseract read
// with the quote as a 1 in a Ming face, so that the line lost both ("妈妈说：“别忘了带伞1"). A
// line that ends in a digit keeps it.
TEST(OcrBridge, ReadsTheExclamationMarkThatEndsALineOfChineseByItsPoint)
{
    const TempFolder folder;
    const QString picture = "color=c=0x202428:s=%1x%2";
    const QString style = R"({\fnHanaMinA\fs36\bord2})";
    EXPECT_EQ(chineseOf(burntBand(folder, 720, picture, {event("妈妈说：“别忘了带伞！”", style)})),
              QStringLiteral("妈妈说:“别忘了带伞!”"));
    EXPECT_EQ(chineseOf(burntBand(folder, 720, picture, {event("我们在三楼1", style)})),
              QStringLiteral("我们在三楼1"));
}

// A capital or a digit that begins a line of Chinese stands lower than Tesseract's rough boxes of
// its characters, and was left out as a speck of the picture ("区的停车场满了。",
// "点半在门口等我。"). At 360 lines in a pale colour, over grainy bars at 576 lines in a bold face,
// and at 720 lines in a Ming face.
TEST(OcrBridge, KeepsTheCapitalOrDigitThatBeginsALineOfChinese)
{
    const TempFolder folder;
    const QString grain = "color=c=0x182018:s=%1x%2,noise=alls=10:allf=u";
    const QString bars = "smptebars=s=%1x%2,noise=alls=40:allf=u";
    const struct {
        int height;
        QString picture;
        const char* style;
        QString text;
    } cases[]{
        {360, grain, R"({\fnNoto Sans CJK SC\fs44\bord2\c&HB8F0C0&})", "A区的停车场满了。"},
        {576, bars, R"({\fnNoto Sans CJK SC Bold\fs42\bord4\shad2})", "5点半在门口等我。"},
        {720, grain, R"({\fnAR PL UMing CN\fs40\bord2})", "3号楼的电梯又坏了。"},
        {720, grain, R"({\fnNoto Serif CJK SC\fs40\bord2})", "K歌房在三楼。"},
    };
    for (const auto& [height, picture, style, text] : cases) {
        const QImage band = burntBand(folder, height, picture, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text) << height << ' ' << style;
    }
}

// The ellipsis that ends a longer line, whose points a bold face sets low in the line, below its
// middle: Tesseract read them as specks, or as nothing, and the line lost them.
TEST(OcrBridge, KeepsTheLowEllipsisThatEndsALineOfChinese)
{
    const TempFolder folder;
    const QString bars = "smptebars=s=%1x%2,noise=alls=40:allf=u";
    const QImage band =
        burntBand(folder, 576, bars,
                  {event("可是已经三年了……", R"({\fnNoto Sans CJK SC Bold\fs42\bord4\shad2})")});
    EXPECT_EQ(chineseOf(band), QStringLiteral("可是已经三年了……"));
}

// The band of a frame of `film` over a plain grainy grey with a line burnt as films of that size
// set it: the script's own size is the film's.
QImage burntAtTheFilmsSize(const TempFolder& folder, QSize film, const QString& style,
                           const QString& text)
{
    const QString script = folder.write(
        "film.ass",
        QString("[Script Info]\nPlayResX: %1\nPlayResY: %2\nScaledBorderAndShadow: yes\n"
                "\n[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                "OutlineColour, BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                "Style: Line,%3,2,%4\n\n[Events]\n"
                "Format: Layer, Start, End, Style, Text\n"
                "Dialogue: 0,0:00:00.00,0:00:05.00,Line,%5\n")
            .arg(film.width())
            .arg(film.height())
            .arg(style)
            .arg(film.height() * 6 / 100)
            .arg(text)
            .toUtf8());
    const QString frame = folder.path("frame.mp4");
    ffmpeg({"-f", "lavfi", "-i",
            QString("color=c=0x303030:s=%1x%2,noise=alls=6:allf=u")
                .arg(film.width())
                .arg(film.height()),
            "-vf", "subtitles=" + script, "-frames:v", "1", "-pix_fmt", "yuv420p", frame});
    const QString band = folder.path("band.png");
    ffmpeg({"-i", frame, "-vf", "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2,format=rgb24", "-frames:v",
            "1", band});
    return QImage(band);
}

// Large print blurred whole with its shadow, at 1440 lines: the full stop is a faint ring with no
// dark about it but its hole, which was left out with the picture's specks, and the line read
// without it, however its characters were read.
TEST(OcrBridge, KeepsTheFaintRingThatEndsABlurredLineOfChinese)
{
    const TempFolder folder;
    const QImage band = burntAtTheFilmsSize(folder, {2560, 1440},
                                            "Noto Serif CJK SC,76,&H00FFFFFF,&H00000000,1,0,4",
                                            R"({\blur3}二十分钟以后见。)");
    EXPECT_TRUE(chineseOf(band).endsWith(QChar(u'。'))) << chineseOf(band).toStdString();
}

// The points of an ellipsis after a blurred line are faint specks too, and the line lost them.
TEST(OcrBridge, KeepsTheFaintEllipsisThatEndsABlurredLineOfChinese)
{
    const TempFolder folder;
    const QString grain = "color=c=0x303030:s=%1x%2,noise=alls=6:allf=u";
    const QImage band = burntBand(
        folder, 1440, grain,
        {event("小王说他明天不来了……", R"({\fnNoto Serif CJK SC Medium\fs38\bord0\shad2\blur2})")});
    EXPECT_EQ(chineseOf(band), QStringLiteral("小王说他明天不来了……"));
}

// A whole character of many thin strokes at the end of a pale line, blurred with its soft shadow,
// dims below the brightness of ink with no outline about it, and was left out with its stop
// ("二楼的灯一直亮").
TEST(OcrBridge, KeepsTheFaintCharacterThatEndsABlurredLineOfChinese)
{
    const TempFolder folder;
    const QImage band =
        burntBand(folder, 720, "color=c=0x202830:s=%1x%2,noise=alls=8:allf=u",
                  {event("二楼的灯一直亮着。",
                         R"({\fnNoto Serif CJK SC\fs38\bord0\shad2\blur1\c&HD0C0F8&})")});
    EXPECT_EQ(chineseOf(band), QStringLiteral("二楼的灯一直亮着。"));
}

// Latin words and numbers within a line of Chinese, set close to the characters or apart by a
// space. Tesseract sets each apart as a word of its own whatever the picture shows, and every one
// was read with spaces around it ("你的 WiFi 密码是多少", "明天去看 3D 电影"); a space that the
// line holds stays, and so does the one between two Latin words. Latin words at the end of a line
// of two characters, lower than Tesseract's rough boxes of them, were left out as specks ("我叫").
TEST(OcrBridge, KeepsOnlyTheSpacesALineOfChineseShowsBesideLatinWords)
{
    const TempFolder folder;
    const QString picture = "color=c=0x2d3b48:s=%1x%2,noise=alls=10:allf=u";
    const struct {
        int height;
        const char* style;
        QString text;
    } cases[]{
        {720, R"({\fnNoto Sans CJK SC\fs40})", "你的WiFi密码是多少"},
        {720, R"({\fnNoto Sans CJK SC\fs40})", "我叫 Tom Smith"},
        {480, R"({\fnNoto Serif CJK TC\fs40})", "这是CEO的决定"},
        {480, R"({\fnNoto Serif CJK TC\fs40})", "我们用 Wi-Fi 上网"},
        {480, R"({\fnWenQuanYi Micro Hei\fs40})", "明天去看3D电影"},
        {480, R"({\fnWenQuanYi Micro Hei\fs40})", "他的iPhone很贵"},
        {1080, R"({\fnLXGW WenKai\fs36})", "第2集马上开始"},
        {1080, R"({\fnLXGW WenKai\fs36})", "我叫 Tom Smith"},
    };
    for (const auto& [height, style, text] : cases) {
        const QImage band = burntBand(folder, height, picture, {event(text, style)});
        EXPECT_EQ(textOf(readBand(band, 0, "zh")), text) << height << ' ' << style;
    }
}

// Lone replies, speakers' dashes and dash pairs over a plain, grainy picture, at their film's size.
// The Simplified model reads 嗯 as 咽 or 虽 however clear it is, and a lone 啊 unsurely. A
// speaker's dash set close before a character was left out as a speck, or read as 一; a dash pair
// was read as 一一, in a light face too, where Tesseract's box of the dashes leaves the top bar of
// the next character beside them. The hyphen lies lower than the middle of the characters, where
// 一 and the knob of a hairline 一 lie at it or above it, so 一 at a line's start or twice in a row
// stays.
TEST(OcrBridge, ReadsLoneRepliesAndTheDashesOfChineseLines)
{
    const TempFolder folder;
    const QString picture = "color=c=0x4a3424:s=%1x%2,noise=alls=16:allf=u";
    const struct {
        int height;
        const char* style;
        QString text;
        QString read;
    } cases[]{
        {720, R"({\fnNoto Serif CJK SC Medium\fs40})", "嗯", "嗯"},
        {1080, R"({\fnNoto Sans Mono CJK SC\fs40})", "嗯", "嗯"},
        {480, R"({\fnNoto Sans CJK SC\fs36})", "行。", "行。"},
        {480, R"({\fnNoto Sans CJK SC\fs36})", "啊？", "啊?"},
        {480, R"({\fnNoto Sans CJK SC\fs36})", "-快跑！", "-快跑!"},
        {1080, R"({\fnNoto Sans Mono CJK SC\fs40})", "-走吧", "-走吧"},
        {480, R"({\fnWenQuanYi Zen Hei Sharp\fs39})", "-谁在外面？", "-谁在外面?"},
        {480, R"({\fnNoto Sans CJK SC\fs36})", "他本来想说——算了", "他本来想说——算了"},
        {480, R"({\fnWenQuanYi Zen Hei Sharp\fs39})", "他们——其实都知道", "他们——其实都知道"},
        {720, R"({\fnNoto Sans CJK JP Light\fs40})", "他——就是我哥哥", "他——就是我哥哥"},
        {480, R"({\fnNoto Serif CJK TC Light\fs30})", "他——就是我哥哥", "他——就是我哥哥"},
        {480, R"({\fnNoto Sans CJK SC\fs36})", "我们一一检查", "我们一一检查"},
        {720, R"({\fnNoto Serif CJK SC Medium\fs40})", "一一对应", "一一对应"},
        {720, R"({\fnNoto Sans CJK JP Light\fs40})", "我们一一检查", "我们一一检查"},
        {480, R"({\fnNoto Sans CJK SC\fs36})", "我一直在等你", "我一直在等你"},
        {480, R"({\fnNoto Serif CJK SC ExtraLight\fs37})", "一路平安", "一路平安"},
    };
    for (const auto& [height, style, text, read] : cases) {
        const QImage band = burntBand(folder, height, picture, {event(text, style)});
        EXPECT_EQ(chineseOf(band), read) << height << ' ' << style;
    }
}

// A short line that trails off: Tesseract, shown two characters and the six points of "……",
// read no line at all, though it reads the characters alone surely and the points after a longer
// line, or reads them there as nothing. Outlined over a grainy ground, after a longer line, and on
// a translucent box over bars. A brush face sets the dots of "等" apart, shapes of a point's size
// that are no part of the ellipsis, and Tesseract finds no line in its two characters alone
// either, until they are read larger; over grain, its strokes broken apart made the line's letter
// too small to reach the points, which were dropped as specks.
TEST(OcrBridge, ReadsShortChineseLinesThatEndInAnEllipsis)
{
    const TempFolder folder;
    const QString grain = "color=c=0x4a3424:s=%1x%2,noise=alls=16:allf=u";
    const struct {
        int height;
        const char* style;
        QString text;
    } cases[]{
        {480, R"({\fnNoto Sans CJK SC\fs36})", "等等……"},
        {480, R"({\fnNoto Sans CJK SC\fs36})", "算了……"},
        {720, R"({\fnNoto Serif CJK TC\b1\fs40})", "可是……"},
        {360, R"({\fnWenQuanYi Zen Hei Sharp\fs40})", "别走……"},
        {480, R"({\fnNoto Sans CJK SC\fs36})", "我买了书、笔和纸……"},
    };
    for (const auto& [height, style, text] : cases) {
        const QImage band = burntBand(folder, height, grain, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text) << height << ' ' << style;
    }
    const QImage boxed = burntBand("smptehdbars=s=960x540",
                                   "FontName=Noto Sans CJK SC Medium,FontSize=18,BorderStyle=3,"
                                   "Outline=1,PrimaryColour=&H00D8C8FF,OutlineColour=&H50502010",
                                   "好吧……");
    EXPECT_EQ(chineseOf(boxed), QStringLiteral("好吧……"));
    const QImage brush =
        withCaption(filled({1280, 720}, {48, 48, 48}),
                    {.text = "等等……", .size = 36, .font = "AR PL KaitiM GB", .left = 560});
    EXPECT_EQ(chineseOf(brush), QStringLiteral("等等……"));
    for (const QString text : {"等等……", "可是已经三年了……"}) {
        const QImage band = burntBand(folder, 540, "color=c=0x303030:s=%1x%2,noise=alls=40:allf=u",
                                      {event(text, R"({\fnAR PL KaitiM GB\fs43\bord2})")});
        EXPECT_EQ(chineseOf(band), text);
    }
}

// Brush print at 360 lines over a zooming fractal: in many of its pictures Tesseract found no line
// at all in the clean page of the outlined ink, though it read the page of the picture before or
// after surely, and the line was lost whole. Read at twice the size, it is read.
TEST(OcrBridge, ReadsALineOfIdeographsInWhichTesseractFindsNoLineAtItsOwnSize)
{
    const TempFolder folder;
    const QString text = "周末我想去海边走一走";
    for (const char* scale : {"2.00", "2.15", "2.36"}) {
        const QImage band =
            burntBand(folder, 360, QString("mandelbrot=s=%1x%2:maxiter=300:start_scale=") + scale,
                      {event(text, R"({\fnAR PL UKai TW\fs44})")});
        EXPECT_EQ(chineseOf(band), text) << scale;
    }
}

// A line set on a translucent box, which halves the picture behind it. Over the yellow and white
// bars the box stays well above the darkness of an outline, and the signs there were taken for
// scenery: only the part over the darker bars was read ("等了两个小时"), and
// in other frames the part over the bright bars alone, as a line of its own.
TEST(OcrBridge, ReadsALineSetOnATranslucentBoxOverBrightBars)
{
    const struct {
        QString picture;
        QString font;
        QString text;
    } cases[]{
        {"smptebars=s=1920x1080", "AR PL UKai CN", "我已经在这里等了两个小时"},
        {"smptebars=s=1280x720", "LXGW WenKai", "这件事情我们明天再说"},
    };
    for (const auto& [picture, font, text] : cases) {
        const QImage band = burntBand(
            picture,
            QString("FontName=%1,FontSize=17,BorderStyle=3,Outline=1,OutlineColour=&H80000000,"
                    "BackColour=&H80000000")
                .arg(font),
            text);
        const QString read = chineseOf(band);
        EXPECT_LE(editDistances(text, read).back().back(), 1)
            << picture.toStdString() << " " << font.toStdString() << ": " << read.toStdString();
    }
}

// A face without italics is slanted by the renderer, each row pushed to the right by a fifth of
// its height above the baseline. Tesseract took slanted ideographs for others of like shape
// ("我人明天一起去公园中", "矶的声音听起来很块乐"), blurred or sharp, over stripes or a plain
// ground; upright lines beside them keep their reading.
TEST(OcrBridge, ReadsChineseSlantedByTheRenderer)
{
    const TempFolder folder;
    const QString stripes = "testsrc2=s=%1x%2,hue=s=0.6,eq=brightness=0.15";
    const QString plain = "color=c=0x303438:s=%1x%2";
    const struct {
        int height;
        QString picture;
        QString style;
        QString text;
    } cases[]{
        {720, stripes, R"({\fnNoto Sans CJK SC\i1\blur2\bord2})", "今天的天气真不错。"},
        {720, stripes, R"({\fnNoto Sans CJK SC\i1\blur2\bord2})", "我们明天一起去公园吧"},
        {720, stripes, R"({\fnNoto Sans CJK SC\i1\blur2\bord2})", "她的声音听起来很快乐。"},
        {720, plain, R"({\fnNoto Sans CJK TC\i1\bord2})", "今天的天气真不错。"},
        {480, plain, R"({\fnNoto Serif CJK SC\i1\bord2\fs44})", "我们明天一起去公园吧"},
        {720, stripes, R"({\fnNoto Sans CJK SC\blur2\bord2})", "她的声音听起来很快乐。"},
    };
    for (const auto& [height, picture, style, text] : cases) {
        EXPECT_EQ(chineseOf(burntBand(folder, height, picture, {event(text, style)})), text)
            << height << qPrintable(style);
    }
}

// White Chinese of a heavy serif face, outlined thickly and casting a shadow down and right, over a
// white plate of heavy grain. The plate shows through where the outlines of two strokes of a
// character part, ringed as a stroke is, and was read as one ("了" as "可" or "弛"), and the stop
// after it was lost. Every stroke of the line lies in the shadow's reach of its outline, and those
// patches do not: the line reads whole, and a compound character keeps its every part.
TEST(OcrBridge, ReadsHeavyChineseOverAGrainyPlateAsBrightAsItsInk)
{
    for (const QString& text : {QString("我先走了，明天见。"), QString("姐姐昨天买了一辆新车。"),
                                QString("你忘了带钥匙吗"), QString("外婆今天晚上来我们家吃饭。")}) {
        const QImage band = burntBand("color=c=white:s=720x576,noise=alls=45:allf=u",
                                      "FontName=Noto Serif CJK SC,Bold=1,FontSize=17,Outline=1.5,"
                                      "Shadow=1",
                                      text);
        EXPECT_EQ(chineseOf(band), text);
    }
}

// The band of a 1080-line frame of a pale, grainy picture with `text` in white on an opaque dark
// box, padded by a ninth of the line's height, as a film's subtitles often are.
QImage boxedBand(const QString& font, bool bold, const QString& text)
{
    const TempFolder folder;
    const QString script = folder.write(
        "line.ass",
        QString("[Script Info]\nPlayResX: 1920\nPlayResY: 1080\n\n[V4+ Styles]\n"
                "Format: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, BackColour, "
                "Bold, BorderStyle, Outline, Shadow, Alignment, MarginV\n"
                "Style: Line,%1,65,&H00FFFFFF,&H00202020,&H00202020,%2,3,9,0,2,54\n\n"
                "[Events]\nFormat: Layer, Start, End, Style, Text\n"
                "Dialogue: 0,0:00:00.00,0:00:05.00,Line,%3\n")
            .arg(font)
            .arg(bold ? -1 : 0)
            .arg(text)
            .toUtf8());
    const QString film = folder.path("film.mp4");
    ffmpeg({"-f", "lavfi", "-i", "color=c=0xeef0f8:s=1920x1080,noise=alls=8:allf=t", "-vf",
            "subtitles=" + script, "-frames:v", "1", "-pix_fmt", "yuv420p", film});
    const QString band = folder.path("band.png");
    ffmpeg({"-i", film, "-vf", "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2,format=rgb24", "-frames:v",
            "1", band});
    return QImage(band);
}

// On a box whose padding reaches farther below the line than above it, the dark beyond each
// stroke reaches farther down than up, as beyond the strokes of a line that casts its shadow
// down. Strokes that lay deeper in the box above than below were then taken for the picture
// seen between the outlines of others, and left out: "你" lost its right half ("似", "们"),
// "忙" its right half, "花" its top, "这" its inner strokes ("文"). No picture shows on a box.
TEST(OcrBridge, KeepsTheStrokesOfBoxedChineseOverAPalePicture)
{
    const struct {
        QString font;
        bool bold;
        QString text;
    } cases[]{
        {"WenQuanYi Micro Hei", true, "你先吃吧"},
        {"WenQuanYi Micro Hei", true, "山上有很多花"},
        {"WenQuanYi Micro Hei", true, "我今天很忙"},
        {"WenQuanYi Zen Hei", false, "这家店的包子很有名"},
        {"Droid Sans Fallback", false, "你的衣服很好看"},
    };
    for (const auto& [font, bold, text] : cases)
        EXPECT_EQ(chineseOf(boxedBand(font, bold, text)), text)
            << font.toStdString() << ' ' << text.toStdString();
}

// A line scaled up from a small film stands twice as high as the characters that Tesseract's
// models of Chinese read best, and though it reads whole, some of its characters come out as
// kindred shapes ("累" as "宗", "球" or "标", "忘" as "志", "忌" or "环"). Read at about that
// height too, the line reads rightly, and more surely.
TEST(OcrBridge, ReadsTallChineseWithoutTakingItsCharactersForKindredShapes)
{
    const TempFolder folder;
    const QString picture = "color=c=0x506070:s=%1x%2,noise=alls=10:allf=t";
    const struct {
        QString font;
        QString text;
    } cases[]{
        {"AR PL SungtiL GB", "今天太累了"},       {"AR PL SungtiL GB", "我把钥匙忘在家里了"},
        {"AR PL SungtiL GB", "然后回家做饭"},     {"AR PL UMing CN", "今天太累了"},
        {"AR PL UMing CN", "我把钥匙忘在家里了"}, {"Noto Serif CJK SC", "我把钥匙忘在家里了"},
    };
    for (const auto& [font, text] : cases) {
        const QString style = QString(R"({\fn%1\fs68\bord3})").arg(font);
        const QImage band = burntBand(folder, 480, picture, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text) << font.toStdString() << ' ' << text.toStdString();
    }
}

// A character written twice side by side was read as two: the first as one shape and the second
// as another ("哥则", "避吏" for 哥哥), Tesseract no surer of either. Drawn alike, the two are one
// character, that which both models read there more often than any other. Two neighbours of
// kindred shape (太大), or that differ by one short stroke (己已), are not drawn alike, and stay as
// they are read.
TEST(OcrBridge, ReadsACharacterWrittenTwiceAsOne)
{
    const TempFolder folder;
    const QString concrete = "nullsrc=s=320x180,geq=lum='118+14*cos(Y/23)+9*sin((X-Y)/13)':"
                             "cb=127:cr=129,scale=%1:%2:flags=bicubic,format=yuv420p,"
                             "noise=alls=14:allf=t";
    const struct {
        const char* font;
        int size;
        int height;
        QString text;
    } cases[]{
        {"Yusei Magic", 87, 360, "叔叔家的狗很大"},
        {"Noto Serif CJK SC", 58, 720, "姐姐喜欢看书"},
        {"M PLUS 1 SemiBold", 58, 720, "哥哥在河中游泳"},
        {"Noto Serif CJK SC", 58, 720, "这个箱子太大了"},
        {"AR PL UMing CN", 78, 360, "十个人一起吃饭"},
        {"LXGW WenKai", 58, 720, "谢谢你的帮助"},
        {"LXGW WenKai Mono Light", 45, 480, "他自己已经知道了"},
        {"Smiley Sans", 58, 720, "他自己已经知道了"},
    };
    for (const auto& [font, size, height, text] : cases) {
        const QString style = QString(R"({\fn%1\fs%2})").arg(font).arg(size);
        const QImage band = burntBand(folder, height, concrete, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text) << font << " " << height;
    }
}

}  // namespace
}  // namespace vl::test
