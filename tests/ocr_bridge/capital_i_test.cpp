#include "bands.h"
#include "support/test.h"

namespace vl::test {
namespace {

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

// A small picture blurs the thin stem of a capital I with serifs below the brightness of ink, and
// its serifs widen it beyond what a lone stem was allowed: the I that began a line was lost
// ("sn't Idaho" for "Isn't Idaho"). A small l beside it stays an l.
TEST(OcrBridge, ReadsTheThinCapitalIWithSerifsOfSmallPrint)
{
    for (const QString text : {"Isn't Idaho far from Italy?", "I am not sure, Ivan.",
                               "Ivan said Italy was lovely.", "Lucy lit it, Ivy."}) {
        const QImage band = burntOverDimGrain("640x360", "Andika", "15.2", text);
        // Only the first two words: Tesseract reads "far" in this face as "for".
        EXPECT_EQ(textOf(readBand(band, 0)).section(' ', 0, 1), text.section(' ', 0, 1));
    }
}

// A subtitle of the word I alone, as an answer, is read as it is drawn, in faces whose I is a bare
// stroke and in small print, and in a humanist face that Tesseract reads it in less surely than a
// line of words ("I?" in Open Sans was lost). A 1 with its flag is no I, nor is a bar of the
// picture that stands taller than a subtitle's line, nor a post as short as a capital that stands
// off the middle of the picture, where no subtitle is set. The I of a monospaced face, barred
// alike at its top and foot, is wider than a serif face's ("I?" in Liberation Mono was lost).
TEST(OcrBridge, ReadsASubtitleOfTheWordIAlone)
{
    const struct {
        const char* font;
        const char* film;
        QString text;
    } cases[]{{"Nimbus Sans", "640x360", "I"},       {"FreeSans", "1920x1080", "I?"},
              {"Roboto Condensed", "854x480", "I?"}, {"URW Gothic", "1280x720", "I"},
              {"Liberation Serif", "854x480", "I!"}, {"Open Sans", "1920x1080", "I?"},
              {"Open Sans", "640x360", "I?"}};
    for (const auto& [font, film, text] : cases) {
        const QImage band = burntOverDimGrain(film, font, "18", text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film;
    }
    for (const char* style : {"FontName=Liberation Mono,FontSize=18,Bold=1,Outline=2,Shadow=1",
                              "FontName=DejaVu Sans Mono,FontSize=18,Bold=1,Outline=2,Shadow=1"}) {
        const QImage band =
            burntBand("color=c=0x101828:s=1920x1080,noise=alls=14:allf=t", style, "I?");
        EXPECT_EQ(textOf(readBand(band, 0)), "I?") << style;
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

// A face set with letter spacing parts its letters as far as a face set tight parts its words:
// the stroke that begins "Irene" stood a space apart ("I rene"), and so did the second l of "call"
// ("cal I", "I'll I call"). Its words read whole, while its own spaces beside the word I and a
// stroke that Tesseract joined to the word before it still part them.
TEST(OcrBridge, KeepsTheWordsOfAFaceSetWithLetterSpacingWhole)
{
    const struct {
        const char* font;
        const char* film;
        const char* spacing;  // of a picture 288 high
        QString text;
    } cases[]{{"Open Sans", "1280x720", "0.8", "Inside the house, I'll call Irene."},
              {"Open Sans", "1280x720", "0.8", "Iris will fall asleep, I think."},
              {"DejaVu Sans", "1920x1080", "1", "I'll need the Iron key, Isaac."},
              {"Inter", "1920x1080", "1", "I said I am still here."},
              {"Open Sans", "1280x720", "0.8", "So I ran, Al."},
              {"Lato", "854x480", "1", "So I ran to Bill."}};
    for (const auto& [font, film, spacing, text] : cases) {
        const QImage band =
            burntBand(QString("color=c=0x35506a:s=%1,noise=alls=10:allf=u").arg(film),
                      QString("FontName=%1,FontSize=18,Spacing=%2").arg(font, spacing), text);
        EXPECT_EQ(textOf(readBand(band, 0)), text) << font << ' ' << film << ' ' << spacing;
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

// Orange and cyan ink is faint beside white, and the page of a bold serif face loses the thin
// serifs of an I's foot before the wedges of its top: Tesseract read the I as the T it was drawn as
// ("T know"). A T so drawn is an I only where the word is unknown as read, so real T, F, E and J
// words over the same picture keep their letters, and so does the narrow T of a geometric face.
TEST(OcrBridge, ReadsABoldSerifCapitalIWhoseFootTheInkLost)
{
    const TempFolder folder;
    const QString rings = "nullsrc=s=%1x%2,geq=lum='128+90*cos(((X-W/2)*(X-W/2)+(Y-H/2)*(Y-H/2))"
                          "/(W*1.5))':cb=128:cr=128";
    const char* orange = "&H30A0FF&";
    const struct {
        const char* font;
        const char* colour;
        QString text;
    } cases[]{{"DejaVu Serif", orange, "I know the lowly ones."},
              {"FreeSerif", orange, "Tan the hide, Ted."},
              {"DejaVu Serif", orange, "Fan the flames, Jan."},
              {"P052", "&HFFFF00&", "Every fan knows Eve."},
              {"URW Gothic", orange, "The tide turned, Tom."},
              {"URW Gothic", "&HFFFF00&", "Ted ate the tart."}};
    for (const auto& [font, colour, text] : cases) {
        const QString style = QString(R"({\fn%1\b1\fs44\bord2\c%2})").arg(font, colour);
        EXPECT_EQ(textOf(readBand(burntBand(folder, 720, rings, {event(text, style)}), 0)), text)
            << font;
    }
}

// The bold serifs of an I may run into those of the next letter at its foot, as into the r of
// "Irene", and the two are one stroke that Tesseract reads as the T it is not ("Trene"). Over busy
// rings the line's other words pick up specks, so only its first word is judged; real T words
// whose bars run on, and a J, keep their letters.
TEST(OcrBridge, ReadsABoldSerifCapitalIWhoseFootRunsIntoTheNextLetter)
{
    const TempFolder folder;
    const QString rings = "nullsrc=s=640x360,geq=lum='128+90*cos(((X-W/2)*(X-W/2)+(Y-H/2)*(Y-H/2))"
                          "/(W*1.5)+3)':cb=128:cr=128,scale=1280:720";
    const struct {
        QString text;
        QString firstWord;
    } cases[]{{"Irene, we've been here before.", "Irene,"},
              {"Trent and Tom left.", "Trent"},
              {"Tan's inn is full.", "Tan's"},
              {"Jan read it to Ted.", "Jan"}};
    for (const auto& [text, firstWord] : cases) {
        const QString script = folder.write(
            "line.ass",
            "[Script Info]\nPlayResX: 1280\nPlayResY: 720\n\n[V4+ Styles]\n"
            "Format: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, BorderStyle, Outline, "
            "Shadow, Alignment, MarginV\nStyle: Line,C059,44,&H0030A0FF,&H00000000,1,2,0,2,43\n\n"
            "[Events]\nFormat: Layer, Start, End, Style, Text\n"
                + event(text, R"({\b1})").toUtf8());
        const QString band = folder.path("band.png");
        ffmpeg({"-f", "lavfi", "-i", rings, "-vf",
                "subtitles=" + script + ",crop=iw:ih*0.3:0:ih-oh", "-frames:v", "1", band});
        EXPECT_EQ(textOf(readBand(QImage(band), 0)).section(QChar(' '), 0, 0), firstWord)
            << text.toStdString();
    }
}

// The capital I of an oblique face is a bar that leans, and Tesseract read it as the f or J whose
// stem leans alike ("fan's dog", "Jan's dog"); but an f and a J hook at an end, and a T, an F and
// an E have bars, so real words beginning with them keep their letters.
TEST(OcrBridge, ReadsTheLeaningCapitalIOfAnObliqueFace)
{
    const TempFolder folder;
    const QString checkers = "nullsrc=s=32x18,geq=lum='if(mod(X+Y,2),200,50)':cb=128:cr=128,"
                             "scale=%1:%2:flags=neighbor";
    const struct {
        const char* font;
        QString text;
    } cases[]{{"DejaVu Sans", "Ian's dog ran."},     {"Noto Sans", "Ian's dog ran."},
              {"Carlito", "Ian's dog ran."},         {"DejaVu Sans", "Jack fixed the tent."},
              {"DejaVu Sans", "Fred saw Eve."},      {"DejaVu Sans", "Every fan fixed it."},
              {"Roboto Black", "Ted and Tom left."}, {"Liberation Sans", "Jack fixed the tent."}};
    for (const auto& [font, text] : cases) {
        const QString style = QString(R"({\fn%1\b1\i1\fs40\bord2\c&HFFFF00&})").arg(font);
        EXPECT_EQ(textOf(readBand(burntBand(folder, 1440, checkers, {event(text, style)}), 0)),
                  text)
            << font;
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

// The apostrophe of a contraction of I may be lost as a speck, as in a monospaced face, where it
// stands a cell apart from the I, and the ending then stands a space apart: "I d like"; and the m
// of "I'm" whose last arch is faint is read as n. No English writes "I d", "I m", "I ll", "I ve"
// or "I'n"; "I do", "Id", "Inn" and the n of "Finn's" stay as they are.
TEST(OcrBridge, ReadsAContractionOfIWhoseApostropheWasLost)
{
    const QImage scene = filled({1280, 720}, {120, 150, 170});
    const struct {
        QString drawn;
        QString read;
    } cases[]{{"I d like that, I m sure.", "I'd like that, I'm sure."},
              {"Yes, I ve time.", "Yes, I've time."},
              {"I do. Id and ego.", "I do. Id and ego."},
              {"Ive said Im sure, we didnt go.", "I've said I'm sure, we didn't go."},
              {"'m here, ''d say.", "I'm here, I'd say."},
              {"Press \"m\" to mute it.", "Press \"m\" to mute it."},
              {"It doesnt matter, I cant and I wont.", "It doesn't matter, I cant and I wont."},
              {"Tell him I'n out at Finn's Inn.", "Tell him I'm out at Finn's Inn."}};
    for (const auto& [drawn, read] : cases) {
        const Caption caption{.text = drawn, .font = "Liberation Sans"};
        EXPECT_EQ(textOf(readBand(withCaption(scene, caption), 0.7)), read) << drawn.toStdString();
    }
}

// At 360 lines the two l of "I'll" in a humanist sans stand a pixel apart, and Tesseract took
// them for one l, or the first with the apostrophe and the second for an L ("I'L call"). No word
// ends in an apostrophe and one stroke; the l of "call" and "fell" stay as they are drawn.
TEST(OcrBridge, ReadsTheTwoLOfAContractionThatTesseractTookForOne)
{
    for (const char* font : {"Cantarell", "Lato"}) {
        for (const QString text : {"I'll call you when I get there.", "We all fell, Ian."}) {
            const QImage band = burntOverDimGrain("640x360", font, "16", text);
            EXPECT_EQ(textOf(readBand(band, 0)), text) << font;
        }
    }
}

// In a bold serif face over a lit room, Tesseract read "it" as "1t", the i's serifs and dot making
// a 1 of it. A 1 among small letters is the letter that makes the word, the
// capital at a sentence's start; numbers, units, ordinals and labels ("room 1b") stay.
TEST(OcrBridge, ReadsAOneWithinAWordOfSmallLettersAsTheLetter)
{
    const QImage scene = filled({1280, 720}, {120, 150, 170});
    const struct {
        QString drawn;
        QString read;
    } cases[]{{"Well, 1t is late.", "Well, it is late."},
              {"1t is late, so 1n we go.", "It is late, so in we go."},
              {"We meet at 1pm, 1st floor.", "We meet at 1pm, 1st floor."},
              {"He has 10 items, 1 box.", "He has 10 items, 1 box."},
              {"Go to room 1b, seat 1f.", "Go to room 1b, seat 1f."},
              {"So 1'm late.", "So I'm late."}};
    for (const auto& [drawn, read] : cases) {
        const Caption caption{.text = drawn, .font = "Liberation Sans"};
        EXPECT_EQ(textOf(readBand(withCaption(scene, caption), 0.7)), read) << drawn.toStdString();
    }
}

// Over a bright picture, a capital I whose shadow blurs into its foot is read as a 1, and the
// apostrophe of "isn't" is lost, its t left a space apart or joined to the next word. A 1 that
// begins a clause before a small letter in a line without other numbers is the pronoun, and a
// negative's stem with a t beside it is the contraction; numbers that count or name, and a t that
// makes a word with the letters after it, stay.
TEST(OcrBridge, ReadsAnIReadAsOneAndANegativeWhoseApostropheWasLost)
{
    const QImage scene = filled({1280, 720}, {120, 150, 170});
    const struct {
        QString drawn;
        QString read;
    } cases[]{{"1 think we should wait here.", "I think we should wait here."},
              {"Well, 1 told you so.", "Well, I told you so."},
              {"I told you, it isn t mine.", "I told you, it isn't mine."},
              {"It isn tmine, she said.", "It isn't mine, she said."},
              {"Gate 1 is closed.", "Gate 1 is closed."},
              {"We can take 1 or 2 more.", "We can take 1 or 2 more."},
              {"Meet me at 1 o'clock.", "Meet me at 1 o'clock."},
              {"Take this, and 1 more.", "Take this, and 1 more."},
              {"1 of them was here.", "1 of them was here."}};
    for (const auto& [drawn, read] : cases) {
        const Caption caption{.text = drawn, .font = "Liberation Sans"};
        EXPECT_EQ(textOf(readBand(withCaption(scene, caption), 0.7)), read) << drawn.toStdString();
    }
}

// Blur asked of a boxed line softens its letters with the box, and Tesseract read the capital I
// that begins a word as a small i where no dot stands apart above it ("italy", "its", "irene"),
// or as a t without its bar ("ts Inside"). Words that begin with a true small i or t keep it,
// blurred as much.
TEST(OcrBridge, ReadsACapitalIBlurredWithItsBoxAsI)
{
    const TempFolder folder;
    for (const QString text :
         {"Italy she find,", "Its when friend was told Iowa!", "Irene why when Isaac told Lisa.",
          "Is nothing here?", "Tom is in it, idle as ice.", "Tell them it is too late."}) {
        const QString script = folder.write(
            "line.ass",
            "[Script Info]\nPlayResX: 1280\nPlayResY: 720\n\n[V4+ Styles]\n"
            "Format: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, BackColour, "
            "BorderStyle, Outline, Shadow, Alignment, MarginV\n"
            "Style: Line,DejaVu Sans,40,&H00FFFFFF,&H00101010,&H00101010,3,4,0,2,43\n\n"
            "[Events]\nFormat: Layer, Start, End, Style, Text\n"
                + event(text, R"({\blur3\shad3})").toUtf8());
        const QString band = folder.path("band.png");
        ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=1280x720,trim=start=2", "-vf",
                "subtitles=" + script + ",crop=iw:ih*0.3:0:ih-oh", "-frames:v", "1", band});
        EXPECT_EQ(textOf(readBand(QImage(band), 0)), text);
    }
}

// A small i whose dot the blur of a boxed line joined to its stem runs on as high as an I, and
// only where a sentence begins may it be one. The second line of a subtitle goes on with the
// first's sentence, and an ellipsis pauses one; the i after them stays small, though the other
// words of these encoded frames read less surely.
TEST(OcrBridge, KeepsASmallIBlurredWithItsBoxWhereNoSentenceBegins)
{
    const TempFolder folder;
    struct Case {
        const char* font;
        const char* size;
        const char* blur;
        const char* text;
        QString kept;
    };
    for (const auto& [font, size, blur, text, kept] :
         {Case{"DejaVu Sans", "44", R"({\blur3\shad3})",
               R"(He asked me whether\Nits owner was home.)", "\nits owner"},
          Case{"Open Sans Condensed", "46", R"({\blur2})", "Sorry... it wont happen again.",
               "Sorry... it wont"}}) {
        const QString script = folder.write(
            "line.ass", "[Script Info]\nPlayResX: 1280\nPlayResY: 720\n\n[V4+ Styles]\n"
                        "Format: Name, Fontname, Fontsize, PrimaryColour, OutlineColour, "
                        "BackColour, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
                        "MarginV\nStyle: Line,"
                            + QByteArray(font) + ',' + size
                            + ",&H00FFFFFF,&H00101010,&H00101010,3,3,1,2,40,40,43\n\n"
                              "[Events]\nFormat: Layer, Start, End, Style, Text\n"
                            + event(text, blur).toUtf8());
        // A frame of an encoded film, whose softening the blur adds to.
        const QString film = folder.path("line.mp4");
        ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=25:d=38", "-vf",
                "trim=start=36.2,setpts=PTS-STARTPTS,format=yuv420p,subtitles=" + script, "-c:v",
                "libx264", "-preset", "veryfast", "-crf", "20", film});
        const QString band = folder.path("band.png");
        ffmpeg({"-ss", "1", "-i", film, "-vf", "crop=iw:ih*0.3:0:ih-oh", "-frames:v", "1", band});
        QStringList lines = readBand(QImage(band), 0).split('\n');
        for (QString& line : lines)
            line = textOf(line);
        const QString read = lines.join('\n');
        EXPECT_TRUE(read.contains(kept)) << font << ": " << read.toStdString();
    }
}

}  // namespace
}  // namespace vl::test
