#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <vector>

namespace vl {

struct PrintPdfPage {
    QByteArray rgb;  // three bytes a pixel, rows from the top, without gaps
    QSize size;
};

// Writes a PDF file of A4 pages that each show one raster. A page is compressed as it is added, so
// only one raster need exist at a time.
class PrintPdfWriter {
public:
    PrintPdfWriter(int pageCount, const QString& title);

    void addPage(const PrintPdfPage& page);

    // The file, once all of the pages have been added.
    QByteArray finish() &&;

private:
    void addObject(const QByteArray& text);

    QByteArray file_;
    std::vector<qsizetype> offsets_;  // of the objects, which are numbered from 1 as they come
};

}  // namespace vl
