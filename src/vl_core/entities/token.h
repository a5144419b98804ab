#pragma once

#include <QString>

namespace vl {

// One word of a text. Offsets are UTF-16 units; `end` is exclusive.
struct Token {
    QString surface;  // as written
    QString lemma;    // the look-up key
    int start = 0;
    int end = 0;

    bool operator==(const Token&) const = default;
};

}  // namespace vl
