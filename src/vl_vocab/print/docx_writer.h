#pragma once

#include "vl_vocab/print/print_vocabulary.h"

namespace vl {

struct DocxPrintWriter {
    // The DOCX file, with the stills as they are. Any thread.
    static QByteArray write(const PrintVocabulary& vocabulary);
};

}  // namespace vl
