// Exports books of 50 and of 500 cards: memory must not grow with the pages, nor the window stall.

#include "support/bench.h"
#include "vantrel_player/vocab/vocabulary_export.h"
#include "vl_async/worker.h"
#include "vl_media/image_bytes.h"

#include <QGuiApplication>
#include <QRandomGenerator>

namespace vl::bench {
namespace {

struct Figures {
    double peakMegabytes;
    double fileMegabytes;
    double stallMilliseconds;
};

// Smooth colours, which compress about as a frame of a film does.
QByteArray makeStill()
{
    // Rows of 32 pixels at 4 bytes each need no padding, so the 576 random values fill the image
    // exactly. The fixed seed gives the same picture each time.
    QImage coarse(32, 18, QImage::Format_RGB32);
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(coarse.bits()), 32 * 18);
    return *encodeImage(coarse.scaled(352, 198, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                        "JPEG", 80);
}

std::vector<WordCard> makeCards(int count)
{
    std::vector<WordCard> cards;
    for (int index = 0; index < count; ++index) {
        cards.push_back({.lemma = "word" + QString::number(index),
                         .contexts = {{.cueText = "I never thought that it would end like this.",
                                       .translationSnapshot = "我从没想过会这样结束。"}}});
    }
    return cards;
}

Figures measure(int count, ExportFormat format, const AddedMemory& memory)
{
    const QByteArray still = makeStill();
    const PrintProviders providers{
        .phonetic = [](const WordCard&) { return "wɜːd"; },
        .senses =
            [](const WordCard&) {
                return Senses{{.partOfSpeech = "n", .translations = {"单词；话语"}}};
            },
        .still =
            [&](const CardContext&) {
                // This constructor copies the bytes. Returning still itself would share one buffer
                // among the cards, and the peak would not show what 500 separate pictures take.
                return readyFuture<std::optional<QByteArray>>(
                    QByteArray(still.data(), still.size()));
            }};
    // Starts once the still is encoded, so that work does not count as a stall, whereas making the
    // cards, building the vocabulary and rendering do.
    const StallWatch stalls;
    const auto file =
        await(renderDocument(await(buildPrintVocabulary(makeCards(count), providers)), format));
    return {memory.peak(), double(file.value().size()) / 1e6, stalls.longestMilliseconds()};
}

int run()
{
    Report report;
    const AddedMemory memory;
    // The small book goes first, so its peak is read before the 500 cards have been rendered.
    const Figures small = measure(50, ExportFormat::Pdf, memory);
    const Figures large = measure(500, ExportFormat::Pdf, memory);
    // Ten times the cards may take twice the memory, plus the size of the finished file: a small
    // peak of 40 MB and a large file of 10 MB allow 90 MB.
    report.atMost("PDF, peak memory for 500 cards", {large.peakMegabytes},
                  2 * small.peakMegabytes + large.fileMegabytes, "MB");
    report.atMost("PDF, longest stall",
                  {std::max(small.stallMilliseconds, large.stallMilliseconds)}, 100, "ms");
    report.atMost("DOCX, longest stall",
                  {measure(500, ExportFormat::Docx, memory).stallMilliseconds}, 100, "ms");
    return report.exitCode();
}

}  // namespace

}  // namespace vl::bench

int main(int argc, char** argv)
{
    // Must be set before the application is constructed, which is when Qt picks its platform
    // plugin. Offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    return vl::bench::run();
}
