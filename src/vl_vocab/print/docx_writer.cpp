/*
 * Assembles the DOCX package: the body from DocxBody, the parts that describe it, and the stills,
 * all zipped into one byte array. The parts refer to each other by path and id, so the names in
 * write, contentTypes and the two relationship parts must agree. The media list of the body drives
 * the image types, the image relationships and the image entries alike.
 */
#include "vl_vocab/print/docx_writer.h"

#include "vl_vocab/print/docx_body.h"
#include "vl_vocab/print/stored_zip.h"

namespace vl {
namespace {

const QString kSchemas = "http://schemas.openxmlformats.org/";
// Built from kSchemas during static initialisation, which runs from top to bottom within a file,
// so kSchemas must stay above.
const QString kOffice = kSchemas + "officeDocument/2006/";
const QString kPackage = kSchemas + "package/2006/";

// The declaration promises UTF-8, which toUtf8 delivers.
QByteArray part(const QString& xml)
{
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)" + xml.toUtf8();
}

QString contentTypes(const std::vector<DocxMedia>& media)
{
    const QString byExtension = R"(<Default Extension="%1" ContentType="%2"/>)";
    // These parts would otherwise fall under the "xml" default and count as plain XML, so each is
    // given its own type by name.
    const QString byName = R"(<Override PartName="%1" ContentType="application/vnd.%2+xml"/>)";
    QStringList types{
        byExtension.arg("rels", "application/vnd.openxmlformats-package.relationships+xml"),
        byExtension.arg("xml", "application/xml")};
    // The extension doubles as the image subtype: a png still is declared as image/png.
    for (const DocxMedia& entry : media)
        types << byExtension.arg(entry.image.fileExtension(),
                                 "image/" + entry.image.fileExtension());
    // A package may declare an extension only once, yet ten stills of one format add ten equal
    // lines.
    types.removeDuplicates();
    types << byName.arg("/word/document.xml",
                        "openxmlformats-officedocument.wordprocessingml.document.main")
          << byName.arg("/docProps/core.xml", "openxmlformats-package.core-properties")
          << byName.arg("/docProps/app.xml", "openxmlformats-officedocument.extended-properties");
    return QString(R"(<Types xmlns="%1content-types">%2</Types>)").arg(kPackage, types.join(""));
}

QString relationship(const QString& id, const QString& type, const QString& target)
{
    return QString(R"(<Relationship Id="%1" Type="%2" Target="%3"/>)").arg(id, type, target);
}

QString relationships(const QString& list)
{
    // A vocabulary without stills has an empty list and gets a self-closing element, so the part
    // exists in any case.
    return QString(R"(<Relationships xmlns="%1relationships"%2)")
        .arg(kPackage, list.isEmpty() ? "/>" : '>' + list + "</Relationships>");
}

// Targets here are relative to the root of the package. These are the links by which a reader
// finds the document and its properties.
QString packageRels()
{
    return relationships(
        relationship("rId1", kOffice + "relationships/officeDocument", "word/document.xml")
        + relationship("rId2", kPackage + "relationships/metadata/core-properties",
                       "docProps/core.xml")
        + relationship("rId3", kOffice + "relationships/extended-properties", "docProps/app.xml"));
}

QString documentRels(const std::vector<DocxMedia>& media)
{
    QString list;
    // Targets here are relative to the word folder: "media/image1.png" is the entry that write
    // stores as "word/media/image1.png". The ids need to be unique only within this part.
    for (const DocxMedia& entry : media)
        list += relationship(entry.relationshipId(), kOffice + "relationships/image",
                             "media/" + entry.fileName());
    return relationships(list);
}

QString coreProps(const PrintVocabulary& vocabulary)
{
    // The single arg call fills all the places at once, so a percent sign in a title stays as it
    // is. The time is converted to UTC first, which makes the ISO text end in Z, as W3CDTF allows.
    return QString(R"(<cp:coreProperties xmlns:cp="%1metadata/core-properties")"
                   R"( xmlns:dc="http://purl.org/dc/elements/1.1/")"
                   R"( xmlns:dcterms="http://purl.org/dc/terms/")"
                   R"( xmlns:dcmitype="http://purl.org/dc/dcmitype/")"
                   R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
                   R"(<dc:title>%2</dc:title><dc:creator>%3</dc:creator>)"
                   R"(<cp:lastModifiedBy>%3</cp:lastModifiedBy>)"
                   R"(<dcterms:created xsi:type="dcterms:W3CDTF">%4</dcterms:created>)"
                   R"(<dcterms:modified xsi:type="dcterms:W3CDTF">%4</dcterms:modified>)"
                   R"(</cp:coreProperties>)")
        .arg(kPackage, xmlEscaped(vocabulary.documentTitle()), xmlEscaped(vocabulary.title),
             vocabulary.createdAt.toUTC().toString(Qt::ISODate));
}

QString appProps(const PrintVocabulary& vocabulary)
{
    return QString(R"(<Properties xmlns="%1extended-properties" xmlns:vt="%1docPropsVTypes">)"
                   R"(<Application>%2</Application></Properties>)")
        .arg(kOffice, xmlEscaped(vocabulary.title));
}

QString document(const QString& body)
{
    // Declares each prefix that docx_body.cpp uses: w, r, wp, a and pic. A new one there needs a
    // declaration here, or the part is not well-formed. The page is A4 in twentieths of a point,
    // and 11906 less two margins of 1134 leaves the 9638 that the tables fill. The section
    // properties must be the last child of the body.
    return QString(R"(<w:document xmlns:w="%1wordprocessingml/2006/main" xmlns:r="%2relationships")"
                   R"( xmlns:wp="%1drawingml/2006/wordprocessingDrawing")"
                   R"( xmlns:a="%1drawingml/2006/main" xmlns:pic="%1drawingml/2006/picture">)"
                   R"(<w:body>%3<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>)"
                   R"(<w:pgMar w:top="1020" w:right="1134" w:bottom="1020" w:left="1134")"
                   R"( w:header="567" w:footer="567" w:gutter="0"/>)"
                   R"(<w:cols w:space="0"/></w:sectPr></w:body></w:document>)")
        .arg(kSchemas, kOffice, body);
}

}  // namespace

QByteArray DocxPrintWriter::write(const PrintVocabulary& vocabulary)
{
    // Comes first, for the content types and the document relationships need the finished media
    // list.
    const DocxBody body = DocxBody::of(vocabulary);
    std::vector<ZipEntry> entries{
        {"[Content_Types].xml", part(contentTypes(body.media))},
        {"_rels/.rels", part(packageRels())},
        {"docProps/core.xml", part(coreProps(vocabulary))},
        {"docProps/app.xml", part(appProps(vocabulary))},
        {"word/_rels/document.xml.rels", part(documentRels(body.media))},
        {"word/document.xml", part(document(body.xml))},
    };
    // One entry per still, under the same file name that documentRels points to.
    for (const DocxMedia& entry : body.media)
        entries.push_back({"word/media/" + entry.fileName(), entry.image.bytes});
    return zipStored(entries);
}

}  // namespace vl
