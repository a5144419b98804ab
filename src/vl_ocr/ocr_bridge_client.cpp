/*
 * Turns the C functions of a library loaded at run time into calls that give a Result. Loading
 * resolves the functions into one table, which copies of a client share. Text the library returns
 * goes through `take`, which copies and frees it or turns null into a failure; recognized text is
 * then parsed into lines. Hashing instead reports through a status and an out parameter.
 */
#include "vl_ocr/ocr_bridge_client.h"

#include "ocr_bridge/vl_ocr_bridge.h"

#include <QLibrary>

namespace vl {
namespace {

const std::uint8_t* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const std::uint8_t*>(bytes.constData());
}

// One line of text for each line read, its fields parted by the character 0x1F: top, height, left,
// width, text and, optionally, a "?" for an unsure reading. With five fields `value(5)` is empty
// and the line counts as sure; with fewer it is dropped, so empty text gives no lines.
OcrLines parseLines(const QString& recognized)
{
    OcrLines lines;
    for (const QString& line : recognized.split('\n')) {
        if (const QStringList fields = line.split(QChar(0x1F)); fields.size() >= 5)
            lines.push_back({.top = fields[0].toDouble(),
                             .height = fields[1].toDouble(),
                             .left = fields[2].toDouble(),
                             .width = fields[3].toDouble(),
                             .text = fields[4],
                             .isUnsure = fields.value(5) == "?"});
    }
    return lines;
}

}  // namespace

struct OcrBridgeClient::Functions {
    decltype(&vl_ocr_languages) languages;
    decltype(&vl_ocr_recognize_band_png) recognizeBand;
    decltype(&vl_ocr_recognize_rgba) recognizeRgba;
    decltype(&vl_ocr_hash_band_png) hashBand;
    decltype(&vl_ocr_last_error) lastError;
    decltype(&vl_ocr_free) free;
};

Result<OcrBridgeClient> OcrBridgeClient::load(const QString& libraryPath)
{
    // QLibrary loads at the first resolve and does not unload when destroyed, so the pointers
    // outlive `library`.
    QLibrary library(libraryPath);
    const auto find = [&]<class Function>(Function& function, const char* name) {
        function = reinterpret_cast<Function>(library.resolve(name));
        return function != nullptr;
    };
    Functions found{};
    // One name not found fails the whole load, so the methods call through the table without
    // checking for null.
    if (!find(found.languages, "vl_ocr_languages")
        || !find(found.recognizeBand, "vl_ocr_recognize_band_png")
        || !find(found.recognizeRgba, "vl_ocr_recognize_rgba")
        || !find(found.hashBand, "vl_ocr_hash_band_png")
        || !find(found.lastError, "vl_ocr_last_error") || !find(found.free, "vl_ocr_free"))
        return Err(OcrFailure("OCR 组件缺失或无法加载，请重新安装应用", library.errorString()));
    OcrBridgeClient client;
    client.functions_ = std::make_shared<Functions>(found);
    return client;
}

Result<QStringList> OcrBridgeClient::languages() const
{
    return take(functions_->languages()).map([](const QString& tags) {
        return tags.split('\n', Qt::SkipEmptyParts);
    });
}

Result<OcrLines> OcrBridgeClient::recognizeBand(const QByteArray& image, double bandTop,
                                                const QString& language) const
{
    return take(functions_->recognizeBand(bytesOf(image), int(image.size()), bandTop,
                                          language.toUtf8()))
        .map(parseLines);
}

Result<std::uint64_t> OcrBridgeClient::hashBand(const QByteArray& image, double bandTop) const
{
    std::uint64_t hash = 0;
    if (functions_->hashBand(bytesOf(image), int(image.size()), bandTop, &hash) != 0)
        return Err(lastFailure());
    return hash;
}

// Only the width and height are passed on, not the length of `rgba`, so the buffer must hold all
// the pixels `size` claims.
Result<OcrLines> OcrBridgeClient::recognizeRgba(const QByteArray& rgba, QSize size,
                                                const QString& language) const
{
    return take(functions_->recognizeRgba(bytesOf(rgba), size.width(), size.height(),
                                          language.toUtf8()))
        .map(parseLines);
}

Result<QString> OcrBridgeClient::take(char* text) const
{
    if (!text)
        return Err(lastFailure());
    // The text goes back to the library's own `free`, once the QString returned has copied it.
    const std::unique_ptr<char, decltype(functions_->free)> owned(text, functions_->free);
    return QString::fromUtf8(text);
}

Failure OcrBridgeClient::lastFailure() const
{
    return OcrFailure("OCR 识别失败", functions_->lastError());
}

}  // namespace vl
