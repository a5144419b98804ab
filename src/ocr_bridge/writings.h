#pragma once

#include <QChar>

#include <optional>

namespace vl {

struct OcrPack;

// `character` of the writing of the kindred of `pack` written as `pack` writes it ("誰" as 谁), or
// none where ICU knows no such form.
std::optional<QChar> inWritingOf(const OcrPack& pack, QChar character);

}  // namespace vl
