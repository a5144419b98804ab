#pragma once

#include "vantrel_player/vocab/print_builder.h"

class QWidget;

namespace vl {

class AppServices;

enum class ExportFormat { Pdf, Docx };

// The file of `vocabulary`, made on a worker.
Task<Result<QByteArray>> renderDocument(PrintVocabulary vocabulary, ExportFormat format);

// Exports the whole book to a file of the learner's choice, and tells over `page` how that went.
Task<> exportVocabulary(AppServices* services, const QWidget* page, PrintProviders providers,
                        ExportFormat format);

}  // namespace vl
