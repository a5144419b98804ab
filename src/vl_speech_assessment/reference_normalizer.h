#pragma once

#include <QStringList>

namespace vl {

// The words that every scorer counts: the Latin ones in lower case, without markup, sound notes
// and numbers, and after them each Chinese character.
QStringList normalizeReference(QString text);

}  // namespace vl
