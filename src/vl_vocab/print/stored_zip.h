#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace vl {

struct ZipEntry {
    QString name;
    QByteArray data;
};

// A ZIP archive of the entries, uncompressed: fewer than 65,536 of them, below 4 GiB in all.
QByteArray zipStored(const std::vector<ZipEntry>& entries);

}  // namespace vl
