/*
 * Turns the whole book into a PDF or Word file and tells the learner the outcome.
 * `exportVocabulary` awaits `writeBook`, which reads the cards, builds the print model, renders it
 * on a worker and only then asks where to save. A text in the result is shown, an empty one means
 * silence, and a failure is reported as well as shown.
 */
#include "vantrel_player/vocab/vocabulary_export.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/app/reports/error_reporting.h"
#include "vl_async/worker.h"
#include "vl_design/navigation/snack_bar.h"
#include "vl_vocab/print/docx_writer.h"
#include "vl_vocab/print/pdf_renderer.h"
#include "vl_vocab/vocabulary_service.h"

#include <QFileInfo>

namespace vl {
namespace {

Failure renderFailure(const QString& cause)
{
    return StorageFailure("生成打印版失败，请稍后再试", cause);
}

// Answers what to tell the learner: nothing when the dialog was cancelled.
Task<Result<QString>> writeBook(AppServices* services, PrintProviders providers,
                                ExportFormat format)
{
    auto cards = co_await services->vocabulary->all();
    if (!cards)
        co_return Err(cards.error());
    if (cards->empty())
        co_return "生词本还是空的";

    PrintVocabulary book = co_await buildPrintVocabulary(std::move(*cards), std::move(providers));
    const bool pdf = format == ExportFormat::Pdf;
    const QString extension = pdf ? "pdf" : "docx";
    // Taken now, because `book` is moved away in the next step.
    const QString fileName = book.documentTitle() + '.' + extension;
    const auto bytes = co_await renderDocument(std::move(book), format);
    if (!bytes)
        co_return Err(renderFailure(bytes.error().message));

    const auto saved = co_await services->fileAccess.saveBytesFile(
        *bytes, {extension}, pdf ? "PDF 文档" : "Word 文档", fileName);
    if (!saved)
        co_return Err(saved.error());
    // The result holds an optional path; without one the dialog was cancelled, and the empty text
    // keeps the export quiet.
    co_return *saved ? "已导出 " + QFileInfo(**saved).fileName() : QString();
}

}  // namespace

Task<Result<QByteArray>> renderDocument(PrintVocabulary vocabulary, ExportFormat format)
{
    // The worker owns the model through the capture. Only the PDF renderer gets the stop token.
    return runOnWorker([vocabulary = std::move(vocabulary), format](const std::stop_token& stop) {
        return format == ExportFormat::Pdf ? PrintPdfRenderer::render(vocabulary, stop)
                                           : DocxPrintWriter::write(vocabulary);
    });
}

Task<> exportVocabulary(AppServices* services, const QWidget* page, PrintProviders providers,
                        ExportFormat format)
{
    Result<QString> outcome;
    // Only a lack of memory is caught and told like a failed rendering; other exceptions pass on
    // to the awaiting code.
    try {
        outcome = co_await writeBook(services, std::move(providers), format);
    } catch (const std::bad_alloc& error) {
        outcome = Err(renderFailure(error.what()));
    }
    if (!outcome) {
        reportFailure(outcome.error(), "vocab_export");
        showSnack(page, outcome.error().message, SnackKind::Error);
    } else if (!outcome->isEmpty()) {
        showSnack(page, *outcome);
    }
}

}  // namespace vl
