#pragma once

#include "vl_core/result.h"
#include "vl_vocab/print/print_vocabulary.h"

#include <stop_token>

namespace vl {

struct PrintPdfRenderer {
    // The PDF file, of A4 pages that are pictures at 200 dpi. Blocks, so it is for a worker; asked
    // to stop, it ends after the present page with a CancelledFailure.
    static Result<QByteArray> render(const PrintVocabulary& vocabulary,
                                     const std::stop_token& stop = {});
};

}  // namespace vl
