#include "ocr_bridge/vl_ocr_bridge.h"
#include "support/test.h"
#include "vl_core/edit_distance.h"
#include "vl_media/image_bytes.h"
#include "vl_platform/folders.h"

#include <QRandomGenerator>

#include <span>
#include <thread>

namespace vl::test {
namespace {

const uint8_t* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

// The result, or the error after "!".
QString take(char* result)
{
    const QString text = result ? QString(result) : QString("!") + vl_ocr_last_error();
    vl_ocr_free(result);
    return text;
}

QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

struct Caption {
    QString text;
    int baseline = 660;
    int size = 40;
    QColor fill = Qt::white;
    QColor outline = Qt::black;
    QString font = "Noto Sans CJK SC";
    int left = 60;
};

QImage withCaption(QImage image, const Caption& caption)
{
    QFont font(caption.font);
    font.setPixelSize(caption.size);
    QPainterPath path;
    path.addText(caption.left, caption.baseline, font, caption.text);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path, QPen(caption.outline, caption.size / 8.0));
    painter.fillPath(path, caption.fill);
    return image;
}

// All the lines read, those without confidence too.
QStringList allLinesOf(const QImage& image, double bandTop, const char* language = "en")
{
    const QByteArray png = *encodeImage(image, "PNG");
    return take(vl_ocr_recognize_band_png(bytesOf(png), int(png.size()), bandTop, language))
        .split('\n', Qt::SkipEmptyParts);
}

// The lines read surely.
QString readBand(const QImage& image, double bandTop, const char* language = "en")
{
    QStringList lines = allLinesOf(image, bandTop, language);
    lines.removeIf([](const QString& line) { return line.endsWith(QChar(0x1F) + QString("?")); });
    return lines.join('\n');
}

QString textOf(const QString& line)
{
    return line.section(QChar(0x1F), 4);
}

// The text of each line of Chinese read surely, without the spaces between ideographs.
QString chineseOf(const QImage& band, double bandTop = 0)
{
    QStringList lines = readBand(band, bandTop, "zh").split('\n');
    for (QString& line : lines)
        line = textOf(line).remove(' ');
    return lines.join('\n');
}

TEST(OcrBridge, ReadsTheBandAndSaysWhereEachLineIs)
{
    QImage frame = withCaption(filled({1280, 720}, Qt::white), {"Above the band", 100});
    frame = withCaption(withCaption(frame, {"Hello there, Harold", 610}), {"Good night"});
    const QStringList lines = readBand(frame, 0.7).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_THAT(lines[0].toStdString(), testing::MatchesRegex("0\\.3[0-9]{3}\x1f"
                                                              "0\\.1[0-9]{3}\x1f"
                                                              "0\\.0[45][0-9]{2}\x1f"
                                                              "0\\.[23][0-9]{3}\x1f"
                                                              "Hello there, Harold"));
    EXPECT_EQ(textOf(lines[1]), "Good night");
    EXPECT_EQ(readBand(frame, 0).count('\n'), 2);
    EXPECT_EQ(readBand(frame, 1.5), "");
    EXPECT_STREQ(vl_ocr_last_error(), "");
}

// The same ink, read once, is told where it lies in each band.
TEST(OcrBridge, SaysWhereALineSeenBeforeLiesNow)
{
    const QImage scene = filled({1280, 720}, {120, 150, 170});
    const QString low = readBand(withCaption(scene, {"See you tomorrow", 690}), 0.7);
    const QString high = readBand(withCaption(scene, {"See you tomorrow", 600}), 0.7);
    const QString aside = readBand(
        withCaption(scene, {.text = "See you tomorrow", .baseline = 690, .left = 420}), 0.7);
    ASSERT_EQ(textOf(high), "See you tomorrow");
    EXPECT_EQ(textOf(low), textOf(high));
    EXPECT_EQ(textOf(aside), textOf(high));
    const auto field = [](const QString& line, int index) {
        return line.section(QChar(0x1F), index, index).toDouble();
    };
    EXPECT_NEAR(field(low, 0) - field(high, 0), 90.0 / 216, 0.01);
    EXPECT_NEAR(field(aside, 2) - field(low, 2), 360.0 / 1280, 0.005);
    EXPECT_NEAR(field(aside, 3), field(low, 3), 0.005);
}

TEST(OcrBridge, ReadsSubtitlesOfSeveralLooks)
{
    const QImage scene = filled({1280, 720}, {120, 150, 170});
    for (const Caption& caption : std::vector<Caption>{
             {.text = "Yellow with an outline", .fill = Qt::yellow},
             {.text = "White without one", .outline = Qt::transparent},
             {.text = "Small print needs another look", .size = 20},
         })
        EXPECT_EQ(textOf(readBand(withCaption(scene, caption), 0.7)), caption.text);
    EXPECT_EQ(textOf(readBand(withCaption(scene, {"我们明天见"}), 0.7, "ZH-hans")).remove(' '),
              "我们明天见");
}

// The band of a frame into which ffmpeg burns `text` over `picture`, scaled up to the width that
// bands are read at. The text is outlined unless `style` says otherwise.
QImage burntBand(const QString& picture, const QString& style, const QString& text)
{
    const TempFolder folder;
    const QString srt =
        folder.write("line.srt", "1\n00:00:00,000 --> 00:00:05,000\n" + text.toUtf8());
    const QString band = folder.path("band.png");
    ffmpeg({"-f", "lavfi", "-i", picture, "-vf",
            QString("subtitles=%1:force_style='Outline=1.2,Shadow=0,%2',crop=iw:ih*0.3:0:ih-oh,"
                    "scale=1280:-2")
                .arg(srt, style),
            "-frames:v", "1", band});
    return QImage(band);
}

// A line burnt in `font` at `fontSize` (of a picture 288 high) over the dim, grainy ground of a
// film of `film` (WxH) pixels.
QImage burntOverDimGrain(const QString& film, const QString& font, const QString& fontSize,
                         const QString& text)
{
    return burntBand(QString("color=c=0x35506a:s=%1,noise=alls=10:allf=u").arg(film),
                     QString("FontName=%1,FontSize=%2").arg(font, fontSize), text);
}

// In URW Gothic a capital I is a small l, and only the words around it tell them apart. In the
// films' faces the capital is a little shorter than an l, which decides between words known both
// ways, as "lone" and "Ione", even where the only other tall letters are in a word with an i.
TEST(OcrBridge, ReadsAWordInitialCapitalIAsI)
{
    const QImage scene = filled({1280, 720}, {120, 150, 170});
    for (const int size : {24, 40}) {
        for (const QString text : {"Ivan lost it in Idaho.", "I am glad you came.",
                                   "Lily lied to Isabel, not Iona's aunt."}) {
            const Caption caption{.text = text, .size = size, .font = "URW Gothic"};
            EXPECT_EQ(textOf(readBand(withCaption(scene, caption), 0.7)), text) << size;
        }
    }
    for (const char* font : {"Liberation Sans", "DejaVu Sans", "Noto Sans CJK SC"}) {
        for (const char* film : {"854x480", "1280x720", "1920x1080"}) {
            for (const QString text :
                 {"Tell Ian I said so.", "He took a loan from Iain.", "Tell Ione, not Ioan.",
                  "Don't lie to me.", "She lives alone, a lone wolf.", "Is Ian still in Iowa?",
                  "Is last still in use?"}) {
                const QImage band = burntOverDimGrain(film, font, "18", text);
                EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
            }
        }
    }
}

// In grotesque faces a capital I is as tall as an l, and only the stems of the small letters tell
// them apart: a capital's is a little heavier. Words known both ways read as they are drawn.
TEST(OcrBridge, TellsACapitalIFromAnLByTheWidthOfItsStem)
{
    for (const char* font : {"Nimbus Sans", "FreeSans", "Nimbus Sans Narrow"}) {
        for (const char* film : {"854x480", "1920x1080"}) {
            for (const QString text :
                 {"Did Ian call Lola?", "Tell Ian hello, Bob.", "He has lain there all day.",
                  "Till the lamp is lit, Luke."}) {
                const QImage band = burntOverDimGrain(film, font, "18", text);
                EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
            }
        }
    }
}

// In a line whose only tall letters are capitals, an I in a face of Helvetica's kind stands as
// high as an l would, and only its stem, heavier than those of the small letters, tells it; an l
// is no heavier than they are, and stays.
TEST(OcrBridge, TellsACapitalIFromAnLInALineWithoutAscenders)
{
    for (const char* film : {"1280x720", "1920x1080"}) {
        for (const QString text :
             {"We met Ian near your car.", "Give it to Ian tomorrow.", "Never anger Ian, sir.",
              "Never lie to me.", "Give me a loan, Tom.", "We are a lone crew now.",
              "A lion ran at us."}) {
            const QImage band = burntOverDimGrain(film, "Nimbus Sans Narrow", "18", text);
            EXPECT_EQ(textOf(readBand(band, 0)), text) << film;
        }
    }
}

// Where a grotesque face draws I and l alike and the line holds nothing to tell them apart, the
// names Ian and Iain read as names: subtitles say them far more often than "lan", no English
// word, and "lain", which only follows a form of have, on its line or at the end of the one above.
TEST(OcrBridge, ReadsIanAndIainWhereThePictureCannotTellTheirIFromAnL)
{
    for (const char* font : {"Nimbus Sans", "FreeSans"}) {
        for (const QString text :
             {"Tell Ian now.", "Don't lie to Iain, he is on to us.", "Ask Ian's aunt.",
              "She has lain here all day.", "They had long lain in wait.", "We had\nlain low."}) {
            QStringList lines =
                readBand(burntOverDimGrain("1280x720", font, "18", text), 0).split('\n');
            for (QString& line : lines)
                line = textOf(line);
            EXPECT_EQ(lines.join('\n'), text) << font;
        }
    }
}

// At 360 lines a capital I stands less than a pixel of the film below an l, and whole rows of
// pixels lose it or make it up ("lan", "Iain" for "lain"); the l of a word that is no word with an
// I, as "lane", measures the line's l as its other ascenders do. Beside the word I, a stroke in
// doubt is the letter whose stem it is as wide as. Words known both ways read as they are drawn:
// in faces whose l is as tall as their capitals, an l stays though a round capital beside it
// stands a little higher.
TEST(OcrBridge, TellsACapitalIFromAnLInSmallPrint)
{
    const struct {
        const char* font;
        const char* film;
        QString text;
    } cases[]{{"Lato", "640x360", "Keep to the lane, Ian."},
              {"Lato", "640x360", "Is Ian still in Iowa?"},
              {"Lato", "640x360", "Never lie to me."},
              {"Lato", "854x480", "He has lain there all day."},
              {"DejaVu Sans", "640x360", "He has lain there all day."},
              {"Nimbus Sans", "640x360", "Keep to the lane, Ian."},
              {"Nimbus Sans", "640x360", "Give me a loan, Tom."},
              {"FreeSans", "640x360", "I told Ian, not Bill."},
              {"FreeSans", "854x480", "Give me a loan, Tom."},
              // The S and O stand above the l by their overshoot ("Iain", "Ia Ia", "Iie").
              {"Nimbus Sans", "640x360", "She has lain in bed all day."},
              {"Nimbus Sans Narrow", "1920x1080", "She has lain in bed all day."},
              {"URW Gothic", "854x480", "She has lain in bed all day."},
              {"FreeSans", "854x480", "Oh la la, said Bob."},
              {"Nimbus Sans Narrow", "640x360", "Do not lie to Bob."}};
    for (const auto& [font, film, text] : cases) {
        const QImage band = burntOverDimGrain(film, font, "18", text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
    }
    // Where the word I is drawn as an l is, its stem is the width of theirs to the grain, and the
    // l of "lone" and "lain" stays an l.
    for (const char* font : {"Liberation Sans", "Roboto"}) {
        for (const QString text :
             {"I think the lone wolf has lain low.", "I'm sure the loan was paid in full."}) {
            const QImage band =
                burntBand("testsrc2=s=1280x720",
                          QString("FontName=%1,FontSize=18,Shadow=1.5").arg(font), text);
            EXPECT_EQ(textOf(readBand(band, 0)), text) << font;
        }
    }
}

// A subtitle of the word I alone, as an answer, is read as it is drawn, in faces whose I is a bare
// stroke and in small print. A 1 with its flag is no I, nor is a bar of the picture that stands
// taller than a subtitle's line, nor a post as short as a capital that stands off the middle of
// the picture, where no subtitle is set.
TEST(OcrBridge, ReadsASubtitleOfTheWordIAlone)
{
    const struct {
        const char* font;
        const char* film;
        QString text;
    } cases[]{{"Nimbus Sans", "640x360", "I"},
              {"FreeSans", "1920x1080", "I?"},
              {"Roboto Condensed", "854x480", "I?"},
              {"URW Gothic", "1280x720", "I"},
              {"Liberation Serif", "854x480", "I!"}};
    for (const auto& [font, film, text] : cases) {
        const QImage band = burntOverDimGrain(film, font, "18", text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
    }
    EXPECT_NE(textOf(readBand(burntOverDimGrain("854x480", "DejaVu Sans", "18", "1"), 0)), "I");
    const QImage bar = burntBand("color=c=0x35506a:s=854x480,noise=alls=10:allf=u,"
                                 "drawbox=x=420:y=380:w=12:h=90:c=black:t=fill,"
                                 "drawbox=x=423:y=383:w=6:h=84:c=white:t=fill",
                                 "FontName=Nimbus Sans,FontSize=18", "");
    EXPECT_EQ(readBand(bar, 0), "");
    for (const int left : {200, 580}) {
        const QImage post = burntBand(QString("color=c=0x35506a:s=854x480,noise=alls=10:allf=u,"
                                              "drawbox=x=%1:y=420:w=7:h=24:c=black:t=fill,"
                                              "drawbox=x=%2:y=422:w=3:h=20:c=white:t=fill")
                                          .arg(left)
                                          .arg(left + 2),
                                      "FontName=Nimbus Sans,FontSize=18", "");
        EXPECT_EQ(readBand(post, 0), "") << left;
    }
}

// Tesseract lost or moved the space beside a lone upright stroke ("Sol ran.", "Al ion ran."): a
// stroke a space apart from the letters before it is the next word's, or the word I. The l that
// ends a word stays in it.
TEST(OcrBridge, KeepsTheSpaceBesideALoneStroke)
{
    const struct {
        const char* font;
        const char* film;
        QString text;
    } cases[]{{"Linux Biolinum O", "640x360", "So I ran."},
              {"Open Sans", "1920x1080", "So I ran."},
              {"Roboto", "640x360", "A lion ran."},
              {"Nimbus Sans", "854x480", "Call Al, not Paul."},
              {"Lato", "1280x720", "A bowl of soup, Bill."}};
    for (const auto& [font, film, text] : cases) {
        const QImage band = burntOverDimGrain(film, font, "18", text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
    }
}

// Small print in a serif face blurs the serifs of a capital I, and the bar of a T, into a pixel of
// grey, and Tesseract read the I as T, 1 or l ("T bet", "T know", "To is", "Tam sure", "lan").
// Real T, 1 and l words, and "Tam", keep their letters, as does a 1 whose flag blurred away but
// whose foot did not ("Only I left"), and a 1st whose 1 lost its flag, or parted from its ending,
// is still 1st, while the "ist" of a word and a stammered "I st-" stay.
TEST(OcrBridge, ReadsACapitalIBlurredIntoAnotherStroke)
{
    const struct {
        const char* font;
        const char* film;
        const char* fontSize;  // of a picture 288 high
        QString text;
    } cases[]{{"C059", "640x360", "16", "I bet it is."},
              {"Nimbus Roman", "640x360", "16", "I know, Tim."},
              {"Nimbus Roman", "640x360", "16", "I think Io is cold."},
              {"Nimbus Roman", "640x360", "16", "I'd say Iowa, Tam."},
              {"Nimbus Roman", "854x480", "15.6", "Is it Ian or Tom?"},
              {"Liberation Serif", "640x360", "16", "Is it Ian or Tom?"},
              {"Liberation Serif", "854x480", "15.6", "I am sure of it."},
              {"Liberation Serif", "640x360", "16", "Till the lamp is lit."},
              {"Liberation Serif", "640x360", "16", "Lay it on the table, Tam."},
              {"Liberation Serif", "854x480", "15.6", "Tim took the 1st train."},
              {"Nimbus Roman", "854x480", "15.6", "Tam came 1st in the race."},
              {"Nimbus Roman", "640x360", "16", "It was the 1st of May."},  // "the I st"
              {"URW Bookman", "1280x720", "12", "It was the 21st of May."},
              {"Liberation Serif", "1280x720", "12", "Don't foist it on the egoist."},
              {"Liberation Serif", "1280x720", "12", "I st-stopped at the door."},
              {"Liberation Serif", "1280x720", "12", "I st... stopped there."},
              {"Liberation Serif", "854x480", "15.6", "Tom has 1 dog and 10 cats."},
              {"Nimbus Roman", "854x480", "15.6", "Till the lamp is lit."},
              {"C059", "854x480", "15.6", "Take the lamp, Ian."},
              {"DejaVu Serif", "854x480", "15.6", "I'd say Iowa, Tam."},
              {"DejaVu Serif", "1280x720", "8.8", "Only 1 left."},
              {"DejaVu Serif", "1280x720", "8.8", "Add 1 cup of milk."},
              {"DejaVu Serif Condensed", "1280x720", "8.8", "Give me 1 minute."},
              // The foot's serifs blurred into a J's hook; a J of its own stays.
              {"Liberation Serif", "1920x1080", "18", "Ask Ian if I may."},
              {"Liberation Serif", "1920x1080", "18", "Ask Jan if I may."},
              {"Liberation Serif", "854x480", "18", "Tell Joe and Jan now."}};
    for (const auto& [font, film, fontSize, text] : cases) {
        const QImage band =
            burntBand(QString("color=c=0x35506a:s=%1,noise=alls=14:allf=u").arg(film),
                      QString("FontName=%1,FontSize=%2").arg(font, fontSize), text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
    }
}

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

// Tesseract reads the I and l that begin a word as one sign, "Ika", or as other strokes, "lIka" and
// "\\Ika"; the box it gives the second l of "llama" may reach over the a. Words that begin in
// strokes of other kinds or in a stroke and a dotted i, numerals, and a numeral of strokes alone
// stay as they are.
TEST(OcrBridge, ReadsTwoStrokesThatBeginAWordAsTwoLetters)
{
    const struct {
        const char* font;
        const char* film;
        QString text;
    } cases[]{{"DejaVu Sans", "854x480", "Ilka met Ilona in Ilkley."},
              {"FreeSans", "1920x1080", "Ilka met Ilona in Ilkley."},
              {"Nimbus Sans", "1280x720", "Ilka met Ilona in Ilkley."},
              {"Nimbus Sans", "854x480", "Ilka met Ilona in Ilkley."},
              {"DejaVu Sans", "854x480", "I'll tell Ivy it is ill-lit."},
              {"FreeSans", "854x480", "Illinois is big. Ill, are you?"},
              {"Nimbus Sans", "1280x720", "The llama lit a fire."},
              {"DejaVu Sans", "1280x720", "The llama, on the 11th, came."},
              {"DejaVu Serif", "1280x720", "Henry II left at 11. If it is so."},
              {"DejaVu Sans", "854x480", "Hi, Ilya. Is Ilse in?"},
              {"Nimbus Sans", "1280x720", "Hi, Ilya. Is Ilse in?"},
              {"FreeSans", "1920x1080", "Hi, Ilya. Is Ilse in?"},
              {"Nimbus Sans", "854x480", "Iggy likes long walks, Ilka."}};
    for (const auto& [font, film, text] : cases) {
        const QImage band = burntBand(QString("color=c=0x35506a:s=%1").arg(film),
                                      QString("FontName=%1,FontSize=16").arg(font), text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
    }
}

// In a serif face the serifs of a capital I reach out to both sides at its top and foot, and an l
// has a flag to the left at its top and reaches above the capital. Tesseract reads the I and l of
// a name as one letter or others ("Hona", "Nona", "Iona" for Ilona; "Iikley", "Ilinois"), and
// "Ill?" alone as other strokes ("Tl?", "TI?"). The stems of an H whose bar blurred away, numerals
// of strokes alike, a dotted i, and the I and t of "It" stay.
TEST(OcrBridge, ReadsTheIAndLOfSerifFacesByTheirSerifs)
{
    const struct {
        const char* font;
        const char* film;
        const char* fontSize;  // of a picture 288 high
        QString text;
    } cases[]{{"Nimbus Roman", "854x480", "15.6", "Ill? Ilona is ill."},
              {"Nimbus Roman", "854x480", "13", "Ilka met Ilona in Ilkley."},
              {"P052", "854x480", "13", "Ill? Ilona is ill."},
              {"Liberation Serif", "854x480", "15.6", "Ill? Ilona is ill."},
              {"Nimbus Roman", "640x360", "16", "Illinois is far."},
              {"C059", "1280x720", "15.2", "Ill? Ian is ill."},
              {"C059", "854x480", "13", "Henry II left at 11."},
              {"C059", "854x480", "13", "Henry III left at 11."},
              {"Nimbus Roman", "854x480", "15.6", "She likes it, Ilkley."},
              {"Nimbus Roman", "1280x720", "15.2", "It isn't far now. It is."}};
    for (const auto& [font, film, fontSize, text] : cases) {
        const QImage band = burntOverDimGrain(film, font, fontSize, text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film << ' ' << fontSize;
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

// The band of a frame of `height` lines over `picture` (a filter that makes it, %1 and %2 its size)
// with the events of an ASS script, burnt and sampled as a film's are.
QImage burntBand(const TempFolder& folder, int height, const QString& picture,
                 const QStringList& events)
{
    const QString script =
        folder.write("events.ass",
                     "[Script Info]\nPlayResX: 1280\nPlayResY: 720\n\n[V4+ Styles]\n"
                     "Format: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, BorderStyle, "
                     "Outline, Shadow, Alignment, MarginV\n"
                     "Style: Line,DejaVu Sans,40,&H00FFFFFF,&H00000000,1,3,0,2,30\n\n[Events]\n"
                     "Format: Layer, Start, End, Style, Text\n"
                         + events.join('\n').toUtf8());
    const QString film = folder.path("film.mp4");
    const QSize size((height * 16 / 9 + 1) / 2 * 2, height);
    ffmpeg({"-f", "lavfi", "-i", picture.arg(size.width()).arg(size.height()), "-vf",
            "subtitles=" + script, "-frames:v", "1", "-pix_fmt", "yuv420p", film});
    const QString band = folder.path("band.png");
    ffmpeg({"-i", film, "-vf", "crop=iw:ih*0.3:0:ih-oh,scale=1280:-2,format=rgb24", "-frames:v",
            "1", band});
    return QImage(band);
}

QString event(const QString& text, const QString& override = {})
{
    return "Dialogue: 0,0:00:00.00,0:00:05.00,Line," + override + text;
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

// A speck of a bright picture between two words, touching their letters, is read as an
// apostrophe: "to'ldaho", where the capital I that begins the second word is hidden from the rules
// that mend it.
TEST(OcrBridge, PartsWordsAtAQuoteBeforeACapitalIReadAsL)
{
    const QImage band = burntBand(
        "mandelbrot=s=1920x1080:maxiter=900:start_x=-0.7453:start_y=0.1127:start_scale=0.004",
        "FontName=URW Gothic,FontSize=13,Outline=0.5", "The bus to Idaho leaves at noon.");
    EXPECT_THAT(textOf(readBand(band, 0)).toStdString(), testing::HasSubstr("bus to Idaho leaves"));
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

// Bars of a busy picture are read as surely as 一, and no subtitle is made of single strokes
// alone: such a line is only unsure. Lines that hold other characters beside them stay.
TEST(OcrBridge, TakesALineOfSingleStrokesAsUnsure)
{
    const TempFolder folder;
    const QString plain = "color=c=0x4a5a48:s=%1x%2";
    const QString style = R"({\fnNoto Sans CJK SC\fs42})";
    const QImage bars = burntBand(folder, 720, plain, {event("一一", style)});
    EXPECT_EQ(readBand(bars, 0, "zh"), "");
    for (const QString text : {"十一", "一天"}) {
        const QImage band = burntBand(folder, 480, plain, {event(text, style)});
        EXPECT_EQ(chineseOf(band), text);
    }
}

// Lone replies, speakers' dashes and dash pairs over a plain, grainy picture, at their film's size.
// The Simplified model reads 嗯 as 咽 or 虽 however clear it is, and a lone 啊 unsurely. A
// speaker's dash set close before a character was left out as a speck, or read as 一; a dash pair
// was read as 一一. The hyphen lies lower than the middle of the characters, where 一 and the knob
// of a hairline 一 lie at it or above it, so 一 at a line's start or twice in a row stays.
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
        {480, R"({\fnNoto Sans CJK SC\fs36})", "我们一一检查", "我们一一检查"},
        {720, R"({\fnNoto Serif CJK SC Medium\fs40})", "一一对应", "一一对应"},
        {480, R"({\fnNoto Sans CJK SC\fs36})", "我一直在等你", "我一直在等你"},
        {480, R"({\fnNoto Serif CJK SC ExtraLight\fs37})", "一路平安", "一路平安"},
    };
    for (const auto& [height, style, text, read] : cases) {
        const QImage band = burntBand(folder, height, picture, {event(text, style)});
        EXPECT_EQ(chineseOf(band), read) << height << ' ' << style;
    }
}

// Dense bright dots crowd every letter of a line in DejaVu Serif at 480p, and Tesseract reads it
// with too little confidence to trust. The line is still given, as unsure, for the samples around
// it to tell whether it is the subtitle that they show.
TEST(OcrBridge, GivesALineReadWithoutConfidenceAsUnsure)
{
    const QString text = "The garden was quiet after the rain.";
    const QImage band =
        burntBand("nullsrc=s=854x480,format=gbrp,geq=r='if(lt(mod(X*7+Y*13,97),18),245,70)':"
                  "g='if(lt(mod(X*11+Y*5,89),18),240,90)':b='if(lt(mod(X*3+Y*17,83),18),250,60)'",
                  "FontName=DejaVu Serif,FontSize=18", text);
    EXPECT_EQ(readBand(band, 0), "");
    const QStringList unsure = allLinesOf(band, 0).filter(QChar(0x1F) + QString("?"));
    EXPECT_TRUE(std::ranges::any_of(unsure, [&](const QString& line) {
        return line.contains("garden was quiet after the rain.");
    })) << qPrintable(unsure.join(" | "));
}

TEST(OcrBridge, LoadsALanguageOnlyWhenThereIsInkToRead)
{
    // On a thread of its own, which has loaded no language yet.
    std::jthread([] {
        const TempFolder data;
        data.write("eng.traineddata", "damaged");
        qputenv("TESSDATA_PREFIX", data.path().toUtf8());
        const QImage scene = filled({1280, 720}, {120, 150, 170});
        EXPECT_EQ(readBand(scene, 0.7), "");
        EXPECT_EQ(readBand(withCaption(scene, {"Good night"}), 0.7),
                  "!HRESULT 0x80004005 the OCR language pack cannot be loaded");
        qunsetenv("TESSDATA_PREFIX");
    }).join();
}

TEST(OcrBridge, ReadsBitmapsOnEitherBackground)
{
    for (const auto& [paper, ink] : {std::pair(Qt::black, Qt::white), {Qt::white, Qt::black}}) {
        const QImage rgba =
            withCaption(filled({500, 70}, paper), {"Plain text", 50, 40, ink, Qt::transparent})
                .convertToFormat(QImage::Format_RGBA8888);
        EXPECT_EQ(textOf(take(vl_ocr_recognize_rgba(rgba.constBits(), 500, 70, nullptr))),
                  "Plain text");
    }
}

TEST(OcrBridge, EachThreadHasItsOwnLastError)
{
    const uint8_t junk[4] = {};
    EXPECT_EQ(take(vl_ocr_recognize_png(junk, 0, "en")), "!HRESULT 0x80070057 empty PNG payload");
    EXPECT_EQ(take(vl_ocr_recognize_rgba(junk, 0, 1, "en")),
              "!HRESULT 0x80070057 invalid RGBA bitmap");
    EXPECT_EQ(take(vl_ocr_recognize_rgba(junk, 1, 1, "eng")),
              "!HRESULT 0x80004001 requested OCR language pack is not installed");
    uint64_t hash = 0;
    EXPECT_EQ(vl_ocr_hash_band_png(junk, 4, 0, &hash), 2);
    EXPECT_STREQ(vl_ocr_last_error(), "the image cannot be decoded");
    EXPECT_EQ(vl_ocr_hash_band_png(junk, 4, 0, nullptr), 1);
    std::jthread([] { EXPECT_STREQ(vl_ocr_last_error(), ""); }).join();
    EXPECT_STREQ(vl_ocr_last_error(), "outHash is null");
}

TEST(OcrBridge, ListsTheLanguagesThatAreThereNow)
{
    const TempFolder data;
    qputenv("TESSDATA_PREFIX", data.path().toUtf8());
    EXPECT_EQ(take(vl_ocr_languages()), "");
    EXPECT_EQ(readBand(filled({9, 9}, Qt::black), 0, ""),
              "!HRESULT 0x80004001 no OCR language pack available");
    data.write("fra.traineddata", "");
    data.write("chi_sim.traineddata", "");
    EXPECT_EQ(take(vl_ocr_languages()), "zh-Hans-CN\nfr-FR");
    qunsetenv("TESSDATA_PREFIX");
}

TEST(OcrBridge, HashesWhereTheBrightPixelsAre)
{
    constexpr uint64_t kFirstColumn = 0x0101010101010101;
    const auto hashOf = [](QSize size, int level, double bandTop = 0) {
        const QByteArray png = *encodeImage(filled(size, {level, level, level}), "PNG");
        uint64_t hash = 1;
        EXPECT_EQ(vl_ocr_hash_band_png(bytesOf(png), int(png.size()), bandTop, &hash), 0);
        return hash;
    };
    EXPECT_EQ(hashOf({10, 8}, 172), kFirstColumn);
    EXPECT_EQ(hashOf({10, 8}, 171), 0U);
    EXPECT_EQ(hashOf({18, 8}, 255), 0U);
    EXPECT_EQ(hashOf({10, 25}, 255, 0.7), 0U);  // seven rows are left
}

TEST(OcrBridge, ExportsOnlyItsSevenFunctions)
{
    const QString symbols = runTool("nm", {"--dynamic", "--defined-only", "--just-symbols",
                                           bundledLibraryPath("vl_ocr_bridge")});
    EXPECT_THAT(symbols.split('\n', Qt::SkipEmptyParts),
                testing::UnorderedElementsAre("vl_ocr_languages", "vl_ocr_recognize_png",
                                              "vl_ocr_recognize_band_png", "vl_ocr_recognize_rgba",
                                              "vl_ocr_hash_band_png", "vl_ocr_last_error",
                                              "vl_ocr_free"));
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
// which Tesseract's dictionary passes as it does nearly every word so short: such a line is only
// unsure. A reply so short starts with a capital or carries a mark.
TEST(OcrBridge, TakesALoneShortWordOfSmallLettersAsUnsure)
{
    const QString plain = "color=c=0x35506a:s=1280x720,noise=alls=10:allf=u";
    for (const QString scenery : {"ag", "sof"}) {
        const QImage band = burntBand(plain, "FontName=DejaVu Serif,FontSize=22", scenery);
        EXPECT_EQ(readBand(band, 0), "") << qPrintable(scenery);
        EXPECT_THAT(allLinesOf(band, 0).join('\n').toStdString(),
                    testing::EndsWith((scenery + "\x1f?").toStdString()));
    }
    for (const QString reply : {"OK", "No.", "Oh", "Hey", "ag, ag"}) {
        const QImage band = burntBand(plain, "FontName=DejaVu Serif,FontSize=22", reply);
        EXPECT_EQ(textOf(readBand(band, 0)), reply);
    }
}

}  // namespace
}  // namespace vl::test
