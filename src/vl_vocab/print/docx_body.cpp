/*
 * Builds the body of a Word document as a string of WordprocessingML. DocxBody::of goes through
 * the words in order: small helpers wrap text into runs and runs into paragraphs, and a context
 * with a still becomes a table of one row. Each still is appended to the media list as its table
 * is written, so the numbers in the XML and in the list agree. All vocabulary text enters through
 * run, which escapes it.
 */
#include "vl_vocab/print/docx_body.h"

#include "vl_core/unicode.h"

#include <cmath>

namespace vl {
namespace {

// Run sizes are half-points, spacings and widths twentieths of a point, extents EMU.

constexpr auto kGrey = "666666";
constexpr auto kLightGrey = "777777";
// The ratio is exactly 16:9, the one that cropTo16x9 brings each still to, so the picture is not
// distorted.
constexpr auto kStillExtent = R"(cx="1440000" cy="810000")";  // 40 × 22.5 mm

// The size has no default and must be given: 21 means 10.5 points. A null colour leaves the colour
// element out.
struct RunStyle {
    int size;
    bool bold = false;
    const char* color = nullptr;
    const char* eastAsiaFont = "SimSun";
};

struct Spacing {
    int before = 0;
    int after = 0;
    // With the line rule "auto" this counts 240ths of a line rather than twentieths of a point:
    // 240 is single spacing, 300 is 1.25 lines.
    int line = 260;
    bool border = false;
};

// The properties are appended in the order that the schema prescribes: fonts, bold, colour, size.
// Keep it when adding one, for strict readers reject another order.
QString run(QString text, const RunStyle& style)
{
    QString properties =
        QString(R"(<w:rFonts w:ascii="%1" w:hAnsi="%1" w:eastAsia="%2" w:cs="%1"/>)")
            .arg("Times New Roman", style.eastAsiaFont);
    if (style.bold)
        properties += "<w:b/><w:bCs/>";
    if (style.color)
        properties += QString(R"(<w:color w:val="%1"/>)").arg(style.color);
    properties += QString(R"(<w:sz w:val="%1"/><w:szCs w:val="%1"/>)").arg(style.size);

    // CRLF is replaced before the lone CR, otherwise one Windows line end would give two breaks. A
    // text element does not break lines itself, so each line gets its own, with a break element
    // between them.
    QStringList lines = text.replace("\r\n", "\n").replace('\r', '\n').split('\n');
    for (QString& line : lines)
        line = R"(<w:t xml:space="preserve">)" + xmlEscaped(line) + "</w:t>";
    return "<w:r><w:rPr>" + properties + "</w:rPr>" + lines.join("<w:br/>") + "</w:r>";
}

QString spacingOf(const Spacing& spacing)
{
    return QString(R"(<w:spacing w:before="%1" w:after="%2" w:line="%3" w:lineRule="auto"/>)")
        .arg(spacing.before)
        .arg(spacing.after)
        .arg(spacing.line);
}

// Border, spacing and alignment stand in the order of the schema. With empty `runs` and a border,
// the paragraph serves as a horizontal rule.
QString paragraph(const QString& runs, const Spacing& spacing)
{
    const QString border = R"(<w:pBdr><w:bottom w:val="single" w:sz="4" w:space="1")"
                           R"( w:color="DDDDDD"/></w:pBdr>)";
    return "<w:p><w:pPr>" + (spacing.border ? border : QString()) + spacingOf(spacing)
           + R"(<w:jc w:val="left"/></w:pPr>)" + runs + "</w:p>";
}

// The insets are thousandths of a percent.
QString cropTo16x9(QSize size)
{
    constexpr double kWanted = 16.0 / 9;
    const double ratio = double(size.width()) / size.height();
    // Sizes that miss 16:9 only by rounding, such as 1366 × 768 with a ratio of 1.779, are left
    // uncropped.
    if (std::abs(ratio - kWanted) < 0.01)
        return {};
    const bool tooWide = ratio > kWanted;
    // Half of the surplus goes from each of two opposite sides. For 640 × 480 the ratio is 0.75 of
    // the wanted one, so (1 - 0.75) / 2 gives 12500, or 12.5 % off the top and the bottom, which
    // leaves 640 × 360.
    const long side = std::lround((1 - (tooWide ? kWanted / ratio : ratio / kWanted)) / 2 * 100000);
    return QString(R"(<a:srcRect l="%1" t="%2" r="%1" b="%2"/>)")
        .arg(tooWide ? side : 0)
        .arg(tooWide ? 0 : side);
}

QString inlineImage(const DocxMedia& media)
{
    // The extent appears twice, for the frame in the text and for the picture in it, and both come
    // from %5. The embed attribute names a relationship that the writer must declare under the
    // same id.
    return QString(R"(<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0">)"
                   R"(<wp:extent %5/><wp:effectExtent l="0" t="0" r="0" b="0"/>)"
                   R"(<wp:docPr id="%1" name="Picture %2"/>)"
                   R"(<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect="1"/>)"
                   R"(</wp:cNvGraphicFramePr><a:graphic><a:graphicData)"
                   R"( uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic>)"
                   R"(<pic:nvPicPr><pic:cNvPr id="%1" name="%3"/><pic:cNvPicPr/></pic:nvPicPr>)"
                   R"(<pic:blipFill><a:blip r:embed="%2"/>%4)"
                   R"(<a:stretch><a:fillRect/></a:stretch></pic:blipFill>)"
                   R"(<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext %5/></a:xfrm>)"
                   R"(<a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>)"
                   R"(</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>)")
        .arg(QString::number(media.number), media.relationshipId(), media.fileName(),
             cropTo16x9(media.image.size), kStillExtent);
}

// Without borders: the still on the left, the paragraphs on the right.
QString table(const DocxMedia& media, const QString& paragraphs)
{
    QString borders;
    for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
        borders += QString(R"(<w:%1 w:val="none" w:sz="0" w:space="0" w:color="auto"/>)").arg(side);
    // The columns, 2450 and 7188, add up to 9638, the page width less its side margins as set in
    // docx_writer.cpp. The widths recur in the grid and in the cells, so change them together.
    // cantSplit keeps the still and its text on one page.
    return QString(R"(<w:tbl><w:tblPr><w:tblW w:w="9638" w:type="dxa"/>)"
                   R"(<w:tblLayout w:type="fixed"/><w:tblBorders>%1</w:tblBorders><w:tblCellMar>)"
                   R"(<w:top w:w="60" w:type="dxa"/><w:left w:w="0" w:type="dxa"/>)"
                   R"(<w:bottom w:w="60" w:type="dxa"/><w:right w:w="0" w:type="dxa"/>)"
                   R"(</w:tblCellMar></w:tblPr>)"
                   R"(<w:tblGrid><w:gridCol w:w="2450"/><w:gridCol w:w="7188"/></w:tblGrid>)"
                   R"(<w:tr><w:trPr><w:cantSplit/></w:trPr>)"
                   R"(<w:tc><w:tcPr><w:tcW w:w="2450" w:type="dxa"/><w:vAlign w:val="top"/>)"
                   R"(</w:tcPr><w:p><w:pPr>%2</w:pPr>%3</w:p></w:tc>)"
                   R"(<w:tc><w:tcPr><w:tcW w:w="7188" w:type="dxa"/><w:vAlign w:val="top"/>)"
                   R"(<w:tcMar><w:left w:w="240" w:type="dxa"/></w:tcMar></w:tcPr>%4</w:tc>)"
                   R"(</w:tr></w:tbl>)")
        .arg(borders, spacingOf({.before = 60, .line = 240}), inlineImage(media), paragraphs);
}

QString titleOf(const PrintVocabulary& vocabulary)
{
    const QString heading =
        run(PrintVocabulary::kHeading, {.size = 36, .bold = true, .eastAsiaFont = "SimHei"})
        + run(" · " + vocabulary.title, {.size = 21, .color = kGrey});
    return paragraph(heading, {.after = 40})
           + paragraph(run(vocabulary.metaLine(), {.size = 18, .color = kGrey}), {.after = 200})
           + paragraph({}, {.border = true});
}

QString headOf(const PrintWord& word)
{
    QString runs = run(word.lemma, {.size = 30, .bold = true});
    if (word.phonetic)
        runs += run("  /" + *word.phonetic + '/', {.size = 19, .color = kGrey});
    QString xml = paragraph(runs, {.before = 240, .after = 40});
    for (const QString& line : word.definitionLines)
        xml += paragraph(run(line, {.size = 21}), {.line = 300});
    return xml;
}

QString contextOf(const PrintContext& context, std::vector<DocxMedia>& media)
{
    // A cue without a still gets 200, or 10 points, above it; beside a still it starts at the top
    // of its cell.
    QString xml = paragraph(run(context.cueText, {.size = 21}),
                            {.before = context.image ? 0 : 200, .after = 40, .line = 300});
    if (context.translation)
        xml +=
            paragraph(run(*context.translation, {.size = 18, .color = kLightGrey}), {.line = 280});
    if (!context.image)
        return xml;
    // The number is taken before the push, so the first still gets 1. The table is built from the
    // new last entry and thus names the right picture.
    media.push_back({int(media.size()) + 1, *context.image});
    return table(media.back(), xml);
}

// Surrogates are refused here because a proper pair arrives as one code point; one that still
// shows up stands alone and has no valid UTF-8 form.
bool isXmlCharacter(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r'
           || (c >= ' ' && !QChar::isSurrogate(c) && c != 0xFFFE && c != 0xFFFF);
}

}  // namespace

DocxBody DocxBody::of(const PrintVocabulary& vocabulary)
{
    DocxBody body{.xml = titleOf(vocabulary)};
    for (const PrintWord& word : vocabulary.words) {
        body.xml += headOf(word);
        for (const PrintContext& context : word.contexts)
            body.xml += contextOf(context, body.media);
        // An empty paragraph with a border closes each word, which also puts a paragraph after a
        // table that ends its contexts.
        body.xml += paragraph({}, {.before = 200, .border = true});
    }
    return body;
}

QString xmlEscaped(const QString& text)
{
    QString allowed;
    // Forbidden characters are dropped rather than replaced, since XML 1.0 has no escape for them
    // either. Double quotes are escaped too, so the result also fits an attribute in double
    // quotes.
    forEachCodePoint(text, [&](char32_t c) {
        if (isXmlCharacter(c))
            allowed += QChar::fromUcs4(c);
    });
    return allowed.toHtmlEscaped();
}

}  // namespace vl
