/*
 * Builds a PDF in memory, object by object, and notes the byte offset of each for the closing
 * table. Objects are numbered by the order in which they are added, and references are worked out
 * ahead from that order. The constructor therefore writes the catalogue, the page list and the
 * information as 1, 2 and 3, and every page adds three more. The number of addPage calls must
 * equal the announced page count, or the page list is wrong.
 */
#include "vl_vocab/print/pdf_writer.h"

#include "vl_core/app_title.h"
#include "vl_core/compression.h"

#include <QDateTime>

namespace vl {
namespace {

constexpr int kFirstPageObject = 4;
// Page 0 takes objects 4, 5 and 6, page 1 takes 7, 8 and 9.
constexpr int kObjectsPerPage = 3;  // the page, its content and its image
const QByteArray kPageWidth = "595.28";
const QByteArray kPageHeight = "841.89";

QByteArray number(qsizetype value)
{
    return QByteArray::number(value);
}

QByteArray reference(qsizetype object)
{
    return number(object) + " 0 R";
}

QByteArray pdfText(const QString& text)
{
    // Backslashes are doubled first; done last, that would also double the ones put before the
    // brackets.
    if (std::ranges::all_of(text, [](QChar unit) { return unit >= ' ' && unit <= '~'; }))
        return '(' + text.toLatin1().replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)")
               + ')';
    // Other text becomes UTF-16 in hex after a byte order mark: "生词本" gives <FEFF751F8BCD672C>.
    QByteArray digits = "FEFF";
    for (const QChar unit : text)
        digits += QByteArray::number(unit.unicode(), 16).rightJustified(4, '0').toUpper();
    return '<' + digits + '>';
}

QByteArray information(const QString& title)
{
    const QDateTime now = QDateTime::currentDateTime();
    return "<<" + (title.isEmpty() ? QByteArray() : " /Title " + pdfText(title)) + " /Creator "
           + pdfText(kAppTitle) + " /Producer " + pdfText(kAppTitle)
           + " /CreationDate (D:" + now.toString("yyyyMMddHHmmss").toLatin1() + ") >>";
}

}  // namespace

PrintPdfWriter::PrintPdfWriter(int pageCount, const QString& title)
    : file_("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n")
{
    QByteArrayList kids;
    for (int page = 0; page < pageCount; ++page)
        kids << reference(kFirstPageObject + kObjectsPerPage * page);
    addObject("<< /Type /Catalog /Pages 2 0 R >>");
    addObject("<< /Type /Pages /Kids [" + kids.join(' ') + "] /Count " + number(pageCount) + " >>");
    addObject(information(title.trimmed()));
}

void PrintPdfWriter::addPage(const PrintPdfPage& page)
{
    // The number that the next addObject will give, so content and image are one and two above it.
    const qsizetype pageObject = std::ssize(offsets_) + 1;
    addObject("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + kPageWidth + ' ' + kPageHeight
              + "] /Resources << /XObject << /Im0 " + reference(pageObject + 2)
              + " >> >> /Contents " + reference(pageObject + 1) + " >>");

    // An image fills a unit square, which this matrix stretches over the page.
    const QByteArray content = "q\n" + kPageWidth + " 0 0 " + kPageHeight + " 0 0 cm\n/Im0 Do\nQ\n";
    addObject("<< /Length " + number(content.size()) + " >>\nstream\n" + content + "endstream");

    const QByteArray pixels = deflateBytes(page.rgb);
    addObject("<< /Type /XObject /Subtype /Image /Width " + number(page.size.width()) + " /Height "
              + number(page.size.height())
              + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length "
              + number(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream");
}

QByteArray PrintPdfWriter::finish() &&
{
    // Taken before the table is appended, since startxref must point at its first byte.
    const qsizetype tableOffset = file_.size();
    // One more than the objects, for the free entry 0: a single page makes 6 objects and a size of
    // 7.
    const QByteArray size = number(std::ssize(offsets_) + 1);
    file_ += "xref\n0 " + size + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets_)
        file_ += number(offset).rightJustified(10, '0') + " 00000 n \n";
    file_ += "trailer\n<< /Size " + size + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n"
             + number(tableOffset) + "\n%%EOF\n";
    return std::move(file_);
}

void PrintPdfWriter::addObject(const QByteArray& text)
{
    // The offset comes before the text, and the grown list then supplies the object's number.
    offsets_.push_back(file_.size());
    file_ += number(std::ssize(offsets_)) + " 0 obj\n" + text + "\nendobj\n";
}

}  // namespace vl
