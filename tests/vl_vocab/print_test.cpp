/*
 * Checks the printed vocabulary book at three levels: the page layout, the PDF and the Word
 * document. All tests start from `book`, whose words vary in a fixed pattern, so expected counts
 * can be worked out from the number of words. The PDF and Word files are read back by outside
 * tools, and the PDF test also uses the layout to know where to look for a picture.
 */
#include "support/test.h"
#include "vl_vocab/print/docx_writer.h"
#include "vl_vocab/print/page_layout.h"
#include "vl_vocab/print/pdf_renderer.h"

#include <QBuffer>
#include <QImage>

namespace vl::test {
namespace {

using testing::HasSubstr;

PrintImage still(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    image.save(&buffer, format);
    return {buffer.data(), size};
}

PrintVocabulary book(int count)
{
    // The texts carry what writers trip over: markup characters, a "%1" placeholder, a control
    // character, a Windows line break and a lone surrogate.
    const std::vector<PrintContext> contexts{
        {"Tom & <Jerry> said \"%1\"\x01\r\nand left. 他们走了。", "汤姆和杰瑞走了",
         still({640, 480}, "JPEG")},
        {.cueText =
             QString("A line that is long enough to be wrapped. ").repeated(4) + QChar(0xD800)},
        {"Wide", {}, still({400, 100}, "PNG")}};
    PrintVocabulary vocabulary{.createdAt = QDateTime({2026, 3, 7}, {14, 30})};
    for (int index = 0; index < count; ++index) {
        // Word n gets n % 5 definition lines and the first n % 4 contexts. Contexts 0 and 2 have
        // stills, so four words in a row hold 0 + 1 + 1 + 2 = 4, and 60 words hold 60.
        vocabulary.words.push_back({"word" + QString::number(index),
                                    "wɜːd",
                                    QStringList(index % 5, "n. 单词；话语"),
                                    {contexts.begin(), contexts.begin() + index % 4}});
    }
    return vocabulary;
}

QString firstTextOf(const PageSegment& segment)
{
    return segment.texts.empty() ? QString() : segment.texts.front().text.spans().front().text;
}

TEST(PrintLayout, PagesBreakOnlyWhereAReaderCanFollow)
{
    PrintVocabulary vocabulary = book(40);
    // As they come, every four words happen to fill a page.
    std::erase_if(vocabulary.words, [](const PrintWord& word) { return word.contexts.size() < 2; });
    QString lemma;
    int continuations = 0;
    for (const LaidOutPage& page : layOutPages(vocabulary)) {
        const QString first = firstTextOf(page.body.at(0));
        if (first.endsWith("（续）")) {
            ++continuations;
            // `lemma` still holds the last heading of the page before, since the loop below
            // updates it only afterwards.
            EXPECT_EQ(first, lemma + "（续）");
            // These are the openings of the second and third contexts. "Tom " is not allowed, so a
            // heading is never parted from its first context.
            EXPECT_THAT(firstTextOf(page.body.at(1)).left(4), testing::AnyOf("A li", "Wide"));
        } else {
            EXPECT_TRUE(first.startsWith("word") || first == "生词本") << first.toStdString();
        }
        for (const PageSegment& segment : page.body) {
            EXPECT_LE(segment.top + segment.height, a4::kBottom);
            if (const QString text = firstTextOf(segment); text.startsWith("word"))
                lemma = text.section("（", 0, 0);
        }
    }
    // Without a single continued word, the checks above would pass untested.
    EXPECT_GT(continuations, 0);
}

TEST(PrintLayout, AWordHigherThanAPageAddsNoEmptyOne)
{
    PrintVocabulary vocabulary = book(1);
    vocabulary.words[0].definitionLines = {QString("line\n").repeated(60)};
    EXPECT_EQ(layOutPages(vocabulary).size(), 1);
}

TEST(PrintPdf, IsSoundAndShowsItsStills)
{
    const TempFolder folder;
    const QString file = folder.write("book.pdf", must(PrintPdfRenderer::render(book(60))));
    runTool("qpdf", {"--check", file});
    EXPECT_THAT(runTool("pdfinfo", {file}).toStdString(),
                testing::AllOf(HasSubstr("生词本 2026-03-07 - Vantrel Player"), HasSubstr("(A4)")));

    runTool("pdftoppm", {"-r", "72", "-singlefile", "-png", file, folder.path("page")});
    // At 72 dpi one pixel is one point, so layout positions serve directly as pixel positions.
    const auto first = layOutPages(book(60)).front().body;
    const auto pictured =
        std::ranges::find_if(first, [](const auto& segment) { return segment.still.has_value(); });
    const QColor shown =
        QImage(folder.path("page.png")).pixelColor(int(a4::kLeft) + 50, int(pictured->top) + 30);
    EXPECT_NEAR(shown.hue(), QColor(Qt::darkCyan).hue(), 3);
}

TEST(PrintDocx, IsReadBackWithItsTextsAndPictures)
{
    const TempFolder folder;
    const QString file = folder.write("book.docx", DocxPrintWriter::write(book(60)));
    const QString script = R"(
import sys, docx
d = docx.Document(sys.argv[1])
print(d.core_properties.title, d.paragraphs[1].text, len(d.inline_shapes), sep='|')
print(d.tables[0].cell(0, 1).text)
print([dict(r.attrib) for r in d.element.xpath('//a:srcRect')][1:4:2]))";
    // Stills are cropped evenly to 16:9, in thousandths of a percent. 640x480 keeps 360 of 480
    // rows and loses 12.5% at top and bottom; 400x100 keeps about 177.8 columns and loses 27.778%
    // on each side.
    EXPECT_EQ(QString(runTool("/usr/bin/python3", {"-X", "utf8", "-c", script, file})),
              "生词本 2026-03-07 - Vantrel Player|共 60 个词 · 2026-03-07|60\n"
              "Tom & <Jerry> said \"%1\"\nand left. 他们走了。\n汤姆和杰瑞走了\n"
              "[{'l': '0', 't': '12500', 'r': '0', 'b': '12500'},"
              " {'l': '27778', 't': '0', 'r': '27778', 'b': '0'}]\n");
}

}  // namespace

}  // namespace vl::test
