#pragma once

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>

namespace vl {

// From the system's secure source, so fit for tokens.
inline QByteArray randomBytes(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    std::ranges::generate(bytes,
                          [] { return static_cast<char>(QRandomGenerator::system()->generate()); });
    return bytes;
}

}  // namespace vl
