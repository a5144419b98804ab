#include "bands.h"
#include "support/test.h"

#include <QCoreApplication>
#include <QPainter>
#include <QRandomGenerator>

namespace vl::test {
namespace {

// A speck of the picture in each space, just before the next word, cut the space in two: the part
// before it passed for a gap within the word, and the line's spaces seemed narrow ("sof a in").
TEST(OcrBridge, KeepsWordsWholeBesideSpecksInTheSpacesAfterThem)
{
    const QImage scene = filled({1280, 720}, {120, 150, 170});
    for (const int size : {22, 28}) {
        for (const QString text :
             {"Evan saw a wavy yellow sofa in Iowa.", "We had pasta and soda at noon.",
              "Her data is on a sofa, Nina."}) {
            const Caption caption{.text = text, .size = size, .font = "EB Garamond"};
            QImage frame = withCaption(scene, caption);
            QFont font(caption.font);
            font.setPixelSize(size);
            const QFontMetrics metrics(font);
            QPainter painter(&frame);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(Qt::white);
            for (qsizetype at = text.indexOf(' '); at >= 0; at = text.indexOf(' ', at + 1)) {
                const double nextWord = 60 + metrics.horizontalAdvance(text.left(at + 1));
                painter.drawEllipse(QPointF(nextWord - size / 10.0, caption.baseline - size / 4.0),
                                    size / 20.0, size / 20.0);
            }
            painter.end();
            EXPECT_EQ(textOf(readBand(frame, 0.7)), text) << size;
        }
    }
}

// A texture of black and white cells a pixel across, as an elementary automaton draws at 480
// lines, scaled up by half: each bright speck of it is outlined by the dark beside it, so the
// outlined ink was the whole band, read as scenery ("Mis LMME"). Only the letters have an outline
// of their own some pixels deep, and they are read, a reply of two of them too; the texture alone
// gives no line.
TEST(OcrBridge, ReadsALineOverATextureOfPixelCells)
{
    const auto cells = [](int seed) {
        return QString("cellauto=s=854x480:rule=30:seed=%1:random_fill_ratio=0.5:start_full=1")
            .arg(seed);
    };
    const QString line = "Pack the blue tent and the lamp.";
    const struct {
        int seed;
        const char* font;
        QString text;
    } cases[]{
        {3, "Roboto", line},          {8, "Roboto", line},  {3, "Liberation Sans", line},
        {8, "Liberation Sans", line}, {3, "Roboto", "OK."},
    };
    for (const auto& [seed, font, text] : cases) {
        const QString style = QString("FontName=%1,FontSize=18").arg(font);
        EXPECT_EQ(textOf(readBand(burntBand(cells(seed), style, text), 0)), text)
            << seed << ' ' << font;
    }
    EXPECT_EQ(readBand(burntBand(cells(3), "FontName=Roboto,FontSize=18", " "), 0), "");
}

// The band of a line burnt in by `subtitles`, a file of the folder, over cells of a game of life a
// pixel across, each living for one frame, as a sample's band shows them where each of its pixels
// is the median of the frames around.
QImage bandAmongSpecksOfAPixel(const TempFolder& folder, int seed, const QString& subtitles)
{
    const QString path = folder.path("band.png");
    ffmpeg(
        {"-f", "lavfi", "-i",
         QString("life=s=1280x720:seed=%1:ratio=0.45:rule=B2/S:mold=12:life_color=0xfff8e0:"
                 "death_color=0x101820:mold_color=0x806040")
             .arg(seed),
         "-vf",
         QString("subtitles=%1,crop=iw:ih*0.3:0:ih-oh,fps=10,tmedian=radius=2,trim=start_frame=6")
             .arg(subtitles),
         "-frames:v", "1", path});
    return QImage(path);
}

// The band of a line in Caladea over such cells.
QImage bandAmongSpecksOfAPixel(int seed, const QString& text)
{
    const TempFolder folder;
    const QString srt =
        folder.write("line.srt", "1\n00:00:00,000 --> 00:00:09,000\n" + text.toUtf8());
    return bandAmongSpecksOfAPixel(
        folder, seed, srt + ":force_style='FontName=Caladea,FontSize=13.6,Outline=1.2,Shadow=0'");
}

// Hundreds of bright specks, each outlined by the dark beside it, stood about and between the
// letters of a line, which was read unsure with specks for signs ("alt loOkS like Fain", "cB ing a
// warm Coat}."). The line reads whole and surely, and the specks alone give none.
TEST(OcrBridge, ReadsALineAmongSpecksOfAPixel)
{
    const struct {
        int seed;
        QString text;
    } cases[]{{5, "It looks like rain, doesn't it?"},
              {5, "Bring a warm coat."},
              {71, "Where did you park the van?"}};
    for (const auto& [seed, text] : cases)
        EXPECT_EQ(textOf(readBand(bandAmongSpecksOfAPixel(seed, text), 0)), text) << seed;
    EXPECT_EQ(allLinesOf(bandAmongSpecksOfAPixel(5, " "), 0), QStringList());
}

// Cells that hide a letter's thin outline take the letter with them, and the rest of the line was
// read surely without it ("Bring a arm coat."). A gap as wide as a letter inside the line tells;
// one after the end of a sentence, as between two speakers, was typed so.
TEST(OcrBridge, GivesALineAmongSpecksThatLostALetterAsUnsure)
{
    QImage band = bandAmongSpecksOfAPixel(5, "Bring a warm coat.");
    QPainter(&band).fillRect(QRect(620, 140, 22, 76), Qt::black);  // the w
    EXPECT_EQ(readBand(band, 0), "");
    const QStringList unsure = allLinesOf(band, 0);
    EXPECT_TRUE(std::ranges::any_of(unsure, [](const QString& line) {
        return line.contains("arm coat.");
    })) << qPrintable(unsure.join(" | "));
    EXPECT_EQ(textOf(readBand(bandAmongSpecksOfAPixel(5, "Really?   - Yes."), 0)),
              "Really? - Yes.");
    EXPECT_EQ(textOf(readBand(bandAmongSpecksOfAPixel(71, "Yes.    No."), 0)), "Yes. No.");
}

// A monospaced face sets each sign in a cell as wide as an m, so a space and the gaps beside the
// narrow letters about it are wider than a letter is tall: among specks a pixel across, every such
// line passed for one that lost letters and was read only as unsure. Only two empty cells side by
// side tell of a letter lost, as where a letter beside a space is hidden.
TEST(OcrBridge, ReadsAMonospacedLineAmongSpecksOfAPixelSurely)
{
    const auto band = [](int seed, const char* font, const QString& text) {
        const TempFolder folder;
        const QString ass = folder.write(
            "line.ass",
            "[Script Info]\nPlayResX: 384\nPlayResY: 288\nScaledBorderAndShadow: yes\n\n"
            "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, "
            "BorderStyle, Outline, Shadow, Alignment, MarginV\n"
            "Style: Line,"
                + QByteArray(font)
                + ",13.6,&H00FFFFFF,&H00000000,1,1.2,0,2,10\n\n[Events]\n"
                  "Format: Layer, Start, End, Style, Text\nDialogue: 0,0:00:00.00,0:00:09.00,Line,"
                + text.toUtf8());
        return bandAmongSpecksOfAPixel(folder, seed, ass);
    };
    const QString line = "I told Irene the film was long.";
    for (const char* font : {"Liberation Mono", "DejaVu Sans Mono", "Nimbus Mono PS"})
        EXPECT_EQ(textOf(readBand(band(5, font, line), 0)), line) << font;
    EXPECT_EQ(textOf(readBand(band(71, "Nimbus Mono PS", "Yes.    No, I told Irene."), 0)),
              "Yes. No, I told Irene.");
    for (const int seed : {5, 71}) {
        for (const char* font : {"Liberation Mono", "DejaVu Sans Mono"}) {
            const QImage lost =
                band(seed, font, "Bring a {\\alpha&HFF&}w{\\alpha&H00&}arm coat, Ivy.");
            EXPECT_EQ(readBand(lost, 0), "") << seed << ' ' << font;
            EXPECT_FALSE(allLinesOf(lost, 0).isEmpty()) << seed << ' ' << font;
        }
    }
}

// Where cells took the letter after a comma ("Look, e left."), the comma's head, as small and round
// as a stop, passed for the end of a sentence, and the gap after it for one typed between two: the
// line was read surely without the letter. A typist starts a sentence with a capital, not with a
// small letter. The letters are hidden as cells hide them, by making them and their outline clear.
TEST(OcrBridge, GivesALineAmongSpecksThatLostALetterAfterACommaAsUnsure)
{
    const auto band = [](int seed, const QString& text) {
        const TempFolder folder;
        const QString ass = folder.write(
            "line.ass",
            "[Script Info]\nPlayResX: 384\nPlayResY: 288\nScaledBorderAndShadow: yes\n\n"
            "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, "
            "BorderStyle, Outline, Shadow, Alignment, MarginV\n"
            "Style: Line,Nimbus Roman,14,&H00FFFFFF,&H00000000,1,1.2,0,2,10\n\n[Events]\n"
            "Format: Layer, Start, End, Style, Text\nDialogue: 0,0:00:00.00,0:00:09.00,Line,"
                + text.toUtf8());
        return bandAmongSpecksOfAPixel(folder, seed, ass);
    };
    const QString hidden = "{\\alpha&HFF&}%1{\\alpha&H00&}";
    for (const auto& [seed, text] : {std::pair(5, "Look, " + hidden.arg('h') + "e left."),
                                     std::pair(71, "Oh, " + hidden.arg('n') + "o, not again.")}) {
        const QImage lost = band(seed, text);
        EXPECT_EQ(readBand(lost, 0), "") << seed;
        EXPECT_FALSE(allLinesOf(lost, 0).isEmpty()) << seed;
    }
    // A speck of the picture on the baseline just before the small letter starts no sentence.
    QImage specked = band(5, "Look, " + hidden.arg('h') + "e left.");
    QPainter painter(&specked);
    painter.fillRect(QRect(646, 180, 5, 5), Qt::black);
    painter.fillRect(QRect(647, 181, 3, 3), QColor(0xfff8e0));
    painter.end();
    EXPECT_EQ(readBand(specked, 0), "");
    EXPECT_EQ(textOf(readBand(band(5, "Look, he left."), 0)), "Look, he left.");
}

// The dot of an i in a light or a small face is a few pixels, fewer than a stop of the line holds,
// and in a face with serifs it stands apart above its stem, beyond the reach of the small letters
// beside it: amid cells of a pixel it was taken for one of them, and the stem left without it was
// read surely as another letter ("fish ts fried", "Is It still", "This 1s it", "This Is tt").
TEST(OcrBridge, KeepsTheDotOfAnIAmongSpecksOfAPixel)
{
    const struct {
        const char* font;
        double size;
        double outline;
        QString text;
    } cases[]{
        {"FreeSans", 15.2, 1.5, "Wait till the fish is fried."},
        {"FreeSans", 15.2, 1.5, "Is it still tied?"},
        {"Linux Libertine O", 14.4, 1.2, "This is it, isn't it?"},
        {"Open Sans Light", 14, 1.2, "This is it, isn't it?"},
        {"Open Sans Light", 14, 1.2, "Is it still tied?"},
    };
    for (const auto& [font, size, outline, text] : cases) {
        const TempFolder folder;
        const QString srt =
            folder.write("line.srt", "1\n00:00:00,000 --> 00:00:09,000\n" + text.toUtf8());
        const QString style = QString(":force_style='FontName=%1,FontSize=%2,Outline=%3,Shadow=0'")
                                  .arg(font)
                                  .arg(size)
                                  .arg(outline);
        EXPECT_EQ(textOf(readBand(bandAmongSpecksOfAPixel(folder, 5, srt + style), 0)), text)
            << font;
    }
}

// A cell a pixel high over the middle of an r, whose stem in a narrow face with serifs is as
// narrow as an i's, is no dot: a dot is as high as it is wide. Kept as one, it made the r an i
// and the line was read surely wrong ("Hurt up" for "Hurry up").
TEST(OcrBridge, KeepsNoCellOfAPixelAboveAnRAsItsDot)
{
    const TempFolder folder;
    const QString srt =
        folder.write("line.srt", "1\n00:00:00,000 --> 00:00:09,000\nMum, run! Hurry up, Lili.\n");
    const QString path = folder.path("band.png");
    ffmpeg({"-f", "lavfi", "-i",
            "life=s=854x480:seed=23:ratio=0.4:rule=B2/S:mold=8:life_color=0xe8ffe8:"
            "death_color=0x102030:mold_color=0x705030",
            "-vf",
            QString("subtitles=%1:force_style='FontName=DejaVu Serif Condensed,FontSize=16,"
                    "Outline=1.3,Shadow=0',crop=iw:ih*0.3:0:ih-oh,fps=10,tmedian=radius=2,"
                    "trim=start_frame=8")
                .arg(srt),
            "-frames:v", "1", path});
    EXPECT_EQ(textOf(readBand(QImage(path), 0)), "Mum, run! Hurry up, Lili.");
}

// Over a busy picture, a speck of scenery between two words is read as punctuation: "a: warm"
// for "a warm". The speck here is drawn in the line itself, as bright as its letters and outlined
// as they are, across the middle of the letters' height or below the line. The line's own marks
// stay.
TEST(OcrBridge, LeavesOutSpecksReadAsPunctuation)
{
    const TempFolder folder;
    const QString swirls = "nullsrc=s=%1x%2,format=gbrp,geq=r='128+90*sin(X/11)*sin(Y/7)':"
                           "g='110+90*cos(X/8+Y/13)':b='150+80*sin((X-Y)/9)'";
    const QString speck = R"({\p1\pbo-4}m 0 0 l 2 0 2 8 0 8{\p0})";
    const QString low = R"({\p1\pbo6}m 0 0 l 7 0 7 3 0 3{\p0})";  // read as "_"
    const struct {
        QString burnt;
        QString read;
    } cases[]{
        {"Bring a " + speck + " warm coat.", "Bring a warm coat."},
        {"The garden is quiet " + low + " after the rain.", "The garden is quiet after the rain."},
        {"Where is " + speck + " the ladder?", "Where is the ladder?"},
        {"We meet at 7:45 " + speck + " in Iowa.", "We meet at 7:45 in Iowa."},
        {"\"Really?\" he asked...", "\"Really?\" he asked..."},
        {"Don't open that door!", "Don't open that door!"},
        {"Well-known faces, again?", "Well-known faces, again?"},
    };
    for (const int height : {480, 720}) {
        for (const auto& [burnt, read] : cases) {
            const QImage band =
                burntBand(folder, height, swirls, {event(burnt, R"({\fnLiberation Serif})")});
            EXPECT_EQ(textOf(readBand(band, 0)), read) << height;
        }
    }
}

// A speck of scenery alone in the space between two words, as bright as the letters and outlined
// as they are, hides the space: Tesseract reads the two as one word, "Itvisn't" or "Letme".
TEST(OcrBridge, KeepsTheSpaceThatASpeckFills)
{
    const TempFolder folder;
    const QString swirls = "nullsrc=s=%1x%2,format=gbrp,geq=r='128+90*sin(X/11)*sin(Y/7)':"
                           "g='110+90*cos(X/8+Y/13)':b='150+80*sin((X-Y)/9)'";
    // A bar in the middle of a drawing as wide as a space.
    const QString speck = R"({\p1\pbo-4}m 0 0 m 5 0 l 7 0 7 8 5 8 m 11 8{\p0})";
    const struct {
        QString font;
        QString before;
        QString after;
    } cases[]{
        {"URW Bookman", "It", "isn't far now."},
        {"P052", "It", "isn't far now."},
        {"P052", "Let", "me carry it."},
    };
    for (const auto& [font, before, after] : cases) {
        const QImage band =
            burntBand(folder, 1080, swirls, {event(before + speck + after, "{\\fn" + font + "}")});
        EXPECT_EQ(textOf(readBand(band, 0)), before + ' ' + after) << qPrintable(font);
    }
}

// Grain beside a line leaves specks of ink between its words, where Tesseract reads a full stop.
// Here each gap holds a speck a little below the baseline: a full stop or a comma rises above the
// baseline, so it is neither.
TEST(OcrBridge, LeavesOutSpecksBelowTheBaselineBetweenWords)
{
    const QImage scene = filled({1280, 720}, {70, 120, 60});
    for (const int size : {36, 44}) {
        for (const QString text :
             {"Ian carried the nets up the hill.", "Bring two lamps and a warm coat.",
              "Put the keys on the table, then wait."}) {
            QFont font("Liberation Sans");
            font.setPixelSize(size);
            const QFontMetrics metrics(font);
            const Caption caption{.text = text, .size = size, .font = "Liberation Sans"};
            QImage band = withCaption(scene, caption);
            QPainterPath specks;
            const int dot = std::max(2, size / 12);
            for (qsizetype gap = text.indexOf(' '); gap > 0; gap = text.indexOf(' ', gap + 1)) {
                const int x = 60 + metrics.horizontalAdvance(text.left(gap))
                              + metrics.horizontalAdvance(' ') / 2 - dot / 2;
                specks.addRect(x, caption.baseline + size / 10, dot, dot);
            }
            QPainter painter(&band);
            painter.strokePath(specks, QPen(Qt::black, 2));
            painter.fillPath(specks, Qt::white);
            painter.end();
            EXPECT_EQ(textOf(readBand(band, 0.7)), text) << size;
        }
    }
}

// A still, bright fractal behind the line, whose fine specks show between the outlines of its
// letters and pass for faint strokes: one beside a letter is read as a letter, an accent or an
// apostrophe. Over a plain picture, the line's own accent and apostrophes stay.
TEST(OcrBridge, LeavesOutSpecksReadAsPartsOfLetters)
{
    const TempFolder folder;
    const QString fractal =
        "mandelbrot=s=%1x%2:maxiter=600:start_x=0.2925:start_y=0.0149:start_scale=0.008";
    const QString plain = "color=c=0x2d3b48:s=%1x%2";
    const struct {
        QString picture;
        QString font;
        QString text;
    } cases[]{
        {fractal, "URW Gothic", "The garden is quiet after the rain."},  // "gardén"
        {fractal, "URW Gothic", "Bring the ladder inside tonight."},     // "the‘ladder"
        {fractal, "C059", "Put the kettle on for me."},                  // "Putithe"
        {fractal, "URW Gothic", "They're waiting outside the hall."},
        {plain, "URW Gothic", "Meet me at the café at noon."},
        {plain, "URW Gothic", "They're waiting, aren't they?"},
    };
    for (const auto& [picture, font, text] : cases) {
        const QImage band = burntBand(folder, 480, picture, {event(text, "{\\fn" + font + "}")});
        EXPECT_EQ(textOf(readBand(band, 0)), text) << qPrintable(font);
    }
}

// Over a bright, detailed picture, a speck of it over a letter or before a word is read as an
// accent, "Méet", or as a quote that is never closed, "‘Turn". Tesseract's box of the accented
// letter may miss the speck, and another speck may join the word to the next, "Keep;thé". Accents
// and quotes of the line stay.
TEST(OcrBridge, LeavesOutSpecksReadAsAccentsAndQuotes)
{
    const TempFolder folder;
    const QString fractal =
        "mandelbrot=s=%1:maxiter=900:start_x=-0.7453:start_y=0.1127:start_scale=0.004";
    const QString plain = "color=c=0x2d3b48:s=%1";
    const struct {
        QString picture;
        const char* size;
        QString font;
        QString text;
    } cases[]{
        {"mandelbrot=s=%1:maxiter=600:start_x=0.2925:start_y=0.0149:start_scale=0.008", "640x360",
         "C059", "Meet me near the old tree."},                                // "Méet"
        {fractal, "853x480", "DejaVu Serif", "Turn left after the bridge."},   // "‘Turn"
        {fractal, "853x480", "URW Gothic", "Keep the dog out of the house."},  // "Keep;thé"
        {fractal, "853x480", "DejaVu Serif", "‘Turn left,’ she said."},
        {plain, "640x360", "C059", "Meet me at the café at noon."},
        {plain, "853x480", "DejaVu Serif", "‘Turn left,’ she said. “Why?”"},
    };
    for (const auto& [picture, size, font, text] : cases) {
        const QString script = folder.write(
            "line.ass",
            "[Script Info]\nPlayResX: 384\nPlayResY: 288\n\n[V4+ Styles]\n"
            "Format: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, BorderStyle, Outline, "
            "Shadow, Alignment, MarginV\n"
            "Style: Line,"
                + font.toUtf8()
                + ",18,&H00FFFFFF,&H00000000,1,1.8,0,2,10\n\n[Events]\n"
                  "Format: Layer, Start, End, Style, Text\n"
                + event(text).toUtf8());
        const QString band = folder.path("band.png");
        ffmpeg({"-f", "lavfi", "-i", picture.arg(size), "-vf",
                "subtitles=" + script + ",crop=iw:ih*0.3:0:ih-oh,scale=1280:-2", "-frames:v", "1",
                band});
        EXPECT_EQ(textOf(readBand(QImage(band), 0)), text) << qPrintable(font);
    }
}

// Over a bright, detailed picture, a speck of it in the gap after a word is read as a mark: above
// the small letters as an apostrophe, "Who else' saw this?", though the face hangs one from the
// height of its capitals; just after a comma as a full stop, "day,.", which text never sets. The
// line's own marks stay.
TEST(OcrBridge, LeavesOutSpecksReadAsApostrophesAndStops)
{
    const TempFolder folder;
    // Parts of a fractal, and where a frame of 480 or 360 lines is cut from them.
    const QString seahorses =
        "mandelbrot=s=1110x624:maxiter=600:start_x=-0.7463:start_y=0.1102:start_scale=0.005";
    const QString spirals =
        "mandelbrot=s=832x468:maxiter=600:start_x=-1.2573:start_y=0.3803:start_scale=0.006";
    const char* const at480 = "854:480:85:53";
    const QString speck = R"({\p1}m 0 0 l 2 0 2 2 0 2{\p0})";
    const struct {
        const QString& picture;
        const char* at;
        QString font;
        QString burnt;
        QString read;
    } cases[]{
        {seahorses, at480, "P052", "Who else saw this?", "Who else saw this?"},  // "Who else'"
        {seahorses, at480, "P052", "It rained all day," + speck + " so we read.",
         "It rained all day, so we read."},
        {seahorses, at480, "Nimbus Sans", "It rained all day," + speck, "It rained all day,"},
        {spirals, "640:360:103:65", "C059", "We met at noon, then left.",
         "We met at noon, then left."},  // "noon,.then"
        {seahorses, at480, "P052", "‘Turn left,’ she said. “Why?”",
         "‘Turn left,’ she said. “Why?”"},
        {seahorses, at480, "DejaVu Sans", "We love rock 'n' roll.", "We love rock 'n' roll."},
        {seahorses, at480, "URW Bookman", "Well, then... go home.", "Well, then... go home."},
        {seahorses, "854:480:120:60", "DejaVu Sans", "I'd say it's Joe's car.",
         "I'd say it's Joe's car."},
    };
    for (const auto& [picture, at, font, burnt, read] : cases) {
        // Letters 26 pixels high at 480 lines, 20 at 360.
        const QString size = QString(at).startsWith("640") ? "16" : "15.6";
        const QString script = folder.write(
            "line.ass",
            "[Script Info]\nPlayResX: 384\nPlayResY: 288\n\n[V4+ Styles]\n"
            "Format: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, BorderStyle, Outline, "
            "Shadow, Alignment, MarginV\n"
            "Style: Line,"
                + font.toUtf8() + "," + size.toUtf8()
                + ",&H00FFFFFF,&H00000000,1,1.2,0,2,10\n\n[Events]\n"
                  "Format: Layer, Start, End, Style, Text\n"
                + event(burnt).toUtf8());
        const QString film = folder.path("film.mp4");
        ffmpeg({"-f", "lavfi", "-i", picture, "-vf",
                QString("crop=%1,subtitles=%2").arg(at, script), "-frames:v", "1", "-c:v",
                "libx264", "-preset", "ultrafast", "-crf", "24", "-pix_fmt", "yuv420p", film});
        const QString band = folder.path("band.png");
        ffmpeg({"-i", film, "-vf", "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2", "-frames:v", "1", band});
        EXPECT_EQ(textOf(readBand(QImage(band), 0)), read) << qPrintable(font);
    }
}

// A bright round of the picture beside a line, outlined by the dark around it as the letters are,
// is taken into the line and sets its box far above the letters. Measured against that height the
// apostrophes hung too low and were left out as specks ("Its Ian."), and the round itself was
// read as a sign of its own before or after the words ("@ It's Ian."). The line is measured by its
// letters: its marks stay and the round goes.
TEST(OcrBridge, MeasuresALineByItsLettersNotByAShapeThatJoinsIt)
{
    const struct {
        const char* text;
        int left;      // of the line
        QPoint round;  // its middle
    } cases[] = {
        {"It's Ian.", 300, {420, 418}},
        {"Ivy's here, isn't she?", 300, {560, 418}},
        {"We'll ask Ida's son.", 340, {300, 418}},
        {"The twins’ party.", 340, {300, 418}},
    };
    for (const auto& [text, left, round] : cases) {
        QImage scene = withCaption(
            filled({854, 480}, {40, 44, 52}),
            {.text = text, .baseline = 440, .size = 22, .font = "Linux Libertine O", .left = left});
        QPainter painter(&scene);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 3));
        painter.setBrush(QColor(250, 240, 200));
        painter.drawEllipse(round, 30, 30);
        painter.end();
        EXPECT_EQ(textOf(readBand(scene, 0.7)), QString(text));
    }
}

// Bursts of thin coloured rays and sparks, as of fireworks, low over the picture where the line
// stands.
void drawBursts(QImage& scene, QRandomGenerator& random)
{
    const QColor colours[] = {{255, 80, 80},   {255, 220, 80},  {80, 200, 255},
                              {255, 255, 255}, {255, 100, 255}, {240, 240, 200}};
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int burst = 0; burst < 3; ++burst) {
        const QPointF middle(150 + random.bounded(700), 440 + random.bounded(60));
        const double reach = 20 + random.bounded(40);
        const QColor colour = colours[random.bounded(6)];
        for (int ray = 0; ray < 12; ++ray) {
            const double angle = random.generateDouble() * 6.283;
            const double from = (0.1 + 0.3 * random.generateDouble()) * reach;
            const double to = (0.6 + 0.4 * random.generateDouble()) * reach;
            const QPointF along(std::cos(angle), std::sin(angle));
            painter.setPen(QPen(colour, 1 + random.bounded(3)));
            painter.drawLine(middle + from * along, middle + to * along);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (int spark = 0; spark < 15; ++spark) {
            const double angle = random.generateDouble() * 6.283;
            const double distance = 1.2 * reach * random.generateDouble();
            const double radius = 1 + random.bounded(3);
            painter.drawEllipse(middle + distance * QPointF(std::cos(angle), std::sin(angle)),
                                radius, radius);
        }
    }
}

// Where a bright round of the picture stretches a line's box, the marks after a letter are
// measured by the letters: an apostrophe, a closing quote, a comma or stop, a hyphen within a
// word. A bar or a semicolon that a burst of fireworks glues to the end of a word is not among
// them, and is judged by the whole box, as it was before the line was measured by its letters
// ("lands;" over the sparks after the line).
TEST(OcrBridge, JudgesPiecesGluedToAWordsEndByTheWholeLine)
{
    {
        QRandomGenerator random(18);
        QImage scene = filled({960, 540}, {8, 8, 20});
        drawBursts(scene, random);
        scene = withCaption(scene, {.text = "I'll call you when the plane lands.",
                                    .baseline = 500,
                                    .size = 26,
                                    .font = "Nimbus Roman",
                                    .left = 200 + random.bounded(150)});
        // The bright oval that stretches the line's box, at its start: narrow, for a round as
        // wide as tall is a blot, which no line's box takes in.
        const int round = 170 + random.bounded(40);
        QPainter painter(&scene);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 3));
        painter.setBrush(Qt::white);
        const int across = 4 + random.bounded(3);
        painter.drawEllipse(QPoint(round, 478), across, 14 + random.bounded(14));
        painter.end();
        const QString read = textOf(readBand(scene, 0.7));
        EXPECT_TRUE(read.startsWith(QStringLiteral("I'll call you when"))) << qPrintable(read);
        EXPECT_FALSE(read.contains(';')) << qPrintable(read);
    }
    // A hyphen within a word, after a letter, is still measured by the letters.
    for (const char* font : {"Linux Libertine O", "Lato"}) {
        QImage scene = withCaption(
            filled({854, 480}, {40, 44, 52}),
            {.text = "It's well-known.", .baseline = 440, .size = 22, .font = font, .left = 320});
        QPainter painter(&scene);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 3));
        painter.setBrush(QColor(250, 240, 200));
        painter.drawEllipse(QPoint(560, 418), 30, 30);
        painter.end();
        EXPECT_EQ(textOf(readBand(scene, 0.7)), QStringLiteral("It's well-known.")) << font;
    }
}

// Over a bright, detailed picture, a speck of it low in the gap after a word, as bright as the
// letters and outlined as they are, is read as a full stop, "ready. kids". The line's own marks
// stay, and so do the full stops of a short form, "a.m." or a title before a small word.
TEST(OcrBridge, LeavesOutSpecksReadAsFullStopsBeforeAWord)
{
    const TempFolder folder;
    const QString fractal =
        "mandelbrot=s=%1x%2:maxiter=900:start_x=-0.10109:start_y=0.95628:start_scale=0.0015";
    const QString speck = R"({\p1}m 0 0 l 4 0 4 4 0 4{\p0})";
    const struct {
        QString font;
        QString burnt;
        QString read;
    } cases[]{
        {"URW Gothic", "Supper is ready" + speck + " kids.", "Supper is ready kids."},
        {"P052", "Supper is ready" + speck + " kids.", "Supper is ready kids."},
        {"C059", "We sat" + speck + " and waited for him.", "We sat and waited for him."},
        {"URW Bookman", "Supper is ready" + speck + " kids.", "Supper is ready kids."},
        {"C059", "Yes, sir. Well; then go.", "Yes, sir. Well; then go."},
        {"URW Gothic", "We left at ten a.m. today.", "We left at ten a.m. today."},
        {"Liberation Sans", "Mr. and Mrs. Ives are here.", "Mr. and Mrs. Ives are here."},
        {"C059", "Ask Dr. and Mrs. Ross to stay.", "Ask Dr. and Mrs. Ross to stay."},
    };
    for (const auto& [font, burnt, read] : cases) {
        const QImage band =
            burntBand(folder, 480, fractal, {event(burnt, "{\\fn" + font + "\\bord1.8}")});
        EXPECT_EQ(textOf(readBand(band, 0)), read) << qPrintable(font);
    }
}

// Over a bright, detailed picture, a speck just after a full stop is read as a second one, "Yes..",
// or as a word of its own, "Yes. .". An ellipsis and the stops inside a line stay.
TEST(OcrBridge, LeavesOutSpecksReadAsSecondStops)
{
    const TempFolder folder;
    const QString fractal =
        "mandelbrot=s=%1x%2:maxiter=900:start_x=-0.10109:start_y=0.95628:start_scale=0.0015";
    const QString speck = R"({\p1}m 0 0 l 4 0 4 4 0 4{\p0})";
    const struct {
        int height;
        QString font;
        QString burnt;
        QString read;
    } cases[]{
        {480, "DejaVu Sans", "Yes." + speck, "Yes."},
        {720, "P052", "Yes." + speck, "Yes."},
        {720, "URW Gothic", "Yes. " + speck, "Yes."},  // "Yes. ."
        {480, "Nimbus Sans", "Stay home." + speck, "Stay home."},
        {480, "DejaVu Sans", "Well... no. Go home.", "Well... no. Go home."},
        {720, "C059", "Wait...", "Wait..."},
    };
    for (const auto& [height, font, burnt, read] : cases) {
        const QImage band =
            burntBand(folder, height, fractal, {event(burnt, "{\\fn" + font + "\\bord1.8}")});
        EXPECT_EQ(textOf(readBand(band, 0)), read) << qPrintable(font) << ' ' << height;
    }
}

// Bright outlined specks strewn over the band, as foliage or stars are, each smaller than a letter
// but together as tall as the band, and none on the subtitle's own line.
QImage strewnWithSpecks(QImage scene, const QRect& clear, int count)
{
    QRandomGenerator random(5);
    QPainterPath specks;
    while (count > 0) {
        const QRect speck(random.bounded(4, scene.width() - 10),
                          random.bounded(scene.height() * 7 / 10 + 4, scene.height() - 10),
                          random.bounded(2, 7), random.bounded(2, 7));
        if (!speck.intersects(clear)) {
            specks.addRect(speck);
            --count;
        }
    }
    QPainter painter(&scene);
    painter.strokePath(specks, QPen(Qt::black, 3));
    painter.fillPath(specks, Qt::white);
    return scene;
}

TEST(OcrBridge, TakesStrewnSpecksForSceneryNotLines)
{
    const QImage scene = filled({1280, 720}, {120, 150, 170});
    const QRect line(0, 600, 1280, 80);
    for (const int count : {300, 1500}) {
        const QImage strewn = strewnWithSpecks(scene, line, count);
        EXPECT_EQ(readBand(strewn, 0.7), "") << count;
        for (const auto& [text, language] :
             {std::pair{"Give me five minutes.", "en"}, std::pair{"我们明天见", "zh"}}) {
            EXPECT_EQ(textOf(readBand(withCaption(strewn, {text}), 0.7, language)).remove(' '),
                      QString(text).remove(' '))
                << count;
        }
    }
}

// A still picture of bright outlined dots, as of lamps or sunlit leaves, all along a line of
// Chinese beyond its ends, above and below it, though none touches its characters. The line's own
// dots and commas stay.
TEST(OcrBridge, LeavesOutSpecksAlongTheLineOfAStillPicture)
{
    const TempFolder folder;
    const QString dot = "gt(abs(mod(sin(floor(X/7)*12.9898+floor(Y/7)*78.233)*43758.5453,1)),0.7)"
                        "*lt(hypot(mod(X,7)-3,mod(Y,7)-3),2.5)"
                        "*not(between(X,400,880)*between(Y,630,705))";
    const QString dots = QString("nullsrc=s=%1x%2,format=gbrp,geq=r='if(DOT,235,40+30*sin(X/23))':"
                                 "g='if(DOT,240,60+30*cos(Y/17))':b='if(DOT,225,70)'")
                             .replace("DOT", dot);
    const QString chinese = R"({\fnNoto Sans CJK SC})";
    for (const QString subtitle :
         {"我们明天早上在车站见面", "七点半在门口等你", "好，我们走吧。"}) {
        const QImage band = burntBand(folder, 720, dots, {event(subtitle, chinese)});
        EXPECT_EQ(textOf(readBand(band, 0, "zh")), subtitle);
    }
}

// Bars of a busy picture are read as surely as 一, and no subtitle is made of single strokes
// alone, nor mostly of them: such a line is only unsure. Lines that hold as many other characters
// beside them stay.
TEST(OcrBridge, TakesALineOfSingleStrokesAsUnsure)
{
    const TempFolder folder;
    const QString plain = "color=c=0x4a5a48:s=%1x%2";
    const QString style = R"({\fnNoto Sans CJK SC\fs42})";
    for (const QString text : {"一一", "一一一人"}) {
        const QImage bars = burntBand(folder, 720, plain, {event(text, style)});
        EXPECT_EQ(readBand(bars, 0, "zh"), "") << text.toStdString();
    }
    for (const QString text : {"十一", "一天", "一一对应"}) {
        const QImage band = burntBand(folder, 480, plain, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text);
    }
}

// Rows of pines laden with snow read as a line of a few signs over and over in no order, as surely
// as a subtitle: such a line is only unsure. Speech that repeats a sign or a phrase in a row, with
// a word or two before or after it, or within clauses, stays.
TEST(OcrBridge, TakesALineOfAFewSignsRepeatedAsUnsure)
{
    const TempFolder folder;
    const QString plain = "color=c=0x4a5a48:s=%1x%2";
    const QString style = R"({\fnNoto Sans CJK SC\fs42})";
    for (const QString text : {"全人人全一全人全全", "人全全个全人全个全"}) {
        const QImage band = burntBand(folder, 720, plain, {event(text, style)});
        EXPECT_EQ(readBand(band, 0, "zh"), "") << text.toStdString();
    }
    for (const QString text :
         {"快点快点快点", "哈哈哈哈哈哈", "我等了又等，等了又等", "快走快走快走啊",
          "谢谢谢谢谢谢你", "不不不不不要", "妈妈妈妈你看", "好了好了好了啦"}) {
        const QImage band = burntBand(folder, 720, plain, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text);
    }
}

// Rows of pines laden with snow, each tier a white chevron edged in dark, above a line of
// Chinese: Tesseract reads the rows as lines of a few signs ("wii 人 rr 人人 rr 人人"), fairly
// surely, above the subtitle, which alone is the band's text.
TEST(OcrBridge, LeavesOutRowsOfSnowyPinesAboveALineOfChinese)
{
    const TempFolder folder;
    QStringList events{
        event("你能不能小声一点", R"({\fnNoto Sans CJK SC\fs48\bord2\pos(640,680)})")};
    QRandomGenerator random(3);
    for (int row = 0; row < 5; ++row) {
        const int y = 520 + row * 38;
        for (double x = random.bounded(40.0); x < 1280;) {
            const double width = 50 + random.bounded(30.0);
            const int rise = int(width * 0.22);
            const int w = int(width);
            // The rows beside the line leave it room.
            if (x + width <= 300 || x >= 980 || y <= 590)
                events.append(event(QString("m 0 %1 l %2 0 l %3 %1 l %3 %4 l %2 7 l 0 %4")
                                        .arg(rise)
                                        .arg(w / 2)
                                        .arg(w)
                                        .arg(rise + 7),
                                    QString(R"({\an7\pos(%1,%2)\bord2\p1})").arg(int(x)).arg(y)));
            x += width + 8 + random.bounded(32.0);
        }
    }
    const QImage band = burntBand(folder, 720, "color=c=0x16301f:s=%1x%2", events);
    EXPECT_EQ(chineseOf(band), "你能不能小声一点");
}

// A still picture strewn with small bright dots, each outlined as letters are, but for a strip
// from `clearTop` to `clearBottom` where a line of text goes.
QImage speckled(QSize size, int clearTop, int clearBottom)
{
    QImage image = filled(size, {70, 60, 90});
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    QRandomGenerator random(5);
    for (int index = 0; index < 2500; ++index) {
        const QPointF at(random.bounded(size.width()), random.bounded(size.height()));
        const double radius = 2 + random.bounded(2.0);
        if (at.y() + radius + 3 < clearTop || at.y() - radius - 3 > clearBottom)
            painter.drawEllipse(at, radius, radius);
    }
    return image;
}

// Over a picture strewn with bright dots, one of them that lies in a gap of the line, as bright
// as its letters and outlined as they are, is read as a letter or a mark that joins two words
// ("theemarket", "the.lamp"). The line's own marks and the dots of its i and j stay.
TEST(OcrBridge, LeavesOutBrightSpecksReadAsLetters)
{
    constexpr int kBaseline = 660;
    const struct {
        QString font;
        int size;
        QString text;
        QString before;  // the speck lies half a space after these
        double rise;     // above the baseline, in letter sizes
    } cases[]{
        {"URW Bookman", 24, "Walk to the market now.", "Walk to the", 0.2},
        {"URW Bookman", 30, "Walk to the market now.", "Walk to the", 0.2},
        {"C059", 24, "Leave the lamp on.", "Leave the", 0.15},
        {"Liberation Serif", 24, "It's late, isn't it? Jim just left.", "", 0},
    };
    for (const auto& [font, size, text, before, rise] : cases) {
        QImage frame = speckled({1280, 720}, kBaseline - size, kBaseline + size / 3);
        frame =
            withCaption(frame, {.text = text, .baseline = kBaseline, .size = size, .font = font});
        if (!before.isEmpty()) {
            QFont face(font);
            face.setPixelSize(size);
            const QFontMetricsF metrics(face);
            QPainter painter(&frame);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::black, size / 8.0));
            painter.setBrush(Qt::white);
            const double x =
                60 + metrics.horizontalAdvance(before) + metrics.horizontalAdvance(' ') / 2;
            painter.drawEllipse(QPointF(x, kBaseline - rise * size), 4, 4);
        }
        EXPECT_EQ(textOf(readBand(frame, 0.7)), text) << qPrintable(font) << " " << size;
    }
}

// The page draws the thin diagonals of a v in a hairline face as loose ink, as it does specks, and
// Tesseract's "lvan" without its v is the word "lan". But the letters do not close up where the v
// stood: a gap as wide as a space would be left inside the word, so the v stays a letter.
TEST(OcrBridge, KeepsAThinLetterThatTheWordWouldCloseUpAround)
{
    for (const auto& [size, text] : {std::pair{16, "Ivan wants to visit the harbour."},
                                     std::pair{15, "Ask Ivan and Ivy now."}}) {
        const QImage band = burntBand("color=c=0x3a4450:s=640x360,noise=alls=10:allf=u",
                                      QString("FontName=Noto Sans CJK SC Thin,FontSize=%1,"
                                              "Outline=1")
                                          .arg(size),
                                      text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << size;
    }
}

// A busy picture seen in a pause between two subtitles can be read as two or three small letters,
// or words of them that begin with a small one, which Tesseract's dictionary passes as it does
// nearly every word so short: such a line is only unsure. A reply so short starts with a capital
// or carries a mark.
TEST(OcrBridge, TakesALoneShortWordOfSmallLettersAsUnsure)
{
    const QString plain = "color=c=0x35506a:s=1280x720,noise=alls=10:allf=u";
    for (const QString scenery : {"ag", "sof"}) {
        const QImage band = burntBand(plain, "FontName=DejaVu Serif,FontSize=22", scenery);
        EXPECT_EQ(readBand(band, 0), "") << qPrintable(scenery);
        EXPECT_THAT(allLinesOf(band, 0).join('\n').toStdString(),
                    testing::EndsWith((scenery + "\x1f?").toStdString()));
    }
    for (const QString scenery : {"a I", "i Il"}) {
        const QImage band = burntBand(plain, "FontName=DejaVu Serif,FontSize=22", scenery);
        EXPECT_EQ(readBand(band, 0), "") << qPrintable(scenery);
        EXPECT_THAT(allLinesOf(band, 0).join('\n').toStdString(), testing::EndsWith("\x1f?"));
    }
    for (const QString reply : {"OK", "No.", "Oh", "Hey", "ag, ag", "I am", "a, I"}) {
        const QImage band = burntBand(plain, "FontName=DejaVu Serif,FontSize=22", reply);
        EXPECT_EQ(textOf(readBand(band, 0)), reply);
    }
}

// The median of a sample's frames just before a brief reply over bright, fine grain shows the reply
// faintly, without its outline, and the engine read it surely as words of single letters ("a I" for
// "No."): a cue of its own before the reply. The reply itself, shown over the same grain a moment
// later, is read.
TEST(OcrBridge, ReadsNoLineInTheFaintRiseOfAReplyOverFineGrain)
{
    const QString folder = QCoreApplication::applicationDirPath() + "/ocr_bands/";
    const auto overGrain = [&](const char* patch) {
        QImage band = filled({1280, 216}, {0xd8, 0xd0, 0xc0});
        QPainter(&band).drawImage(576, 78, QImage(folder + patch + ".png"));
        return band;
    };
    EXPECT_EQ(readBand(overGrain("reply_rising_over_grain"), 0), "");
    EXPECT_EQ(textOf(readBand(overGrain("reply_over_grain"), 0)), "No.");
}

}  // namespace
}  // namespace vl::test
