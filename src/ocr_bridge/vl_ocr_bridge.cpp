/*
 * Exports the recognition and hashing of images as plain C functions whose C++ exceptions stop at
 * the boundary. Calls that work on an image decode it, hand it to recognition or hashing inside
 * `guarded`, and leave the reason for a failure in the calling thread's `state`, to be read before
 * that thread's next call.
 */
#include "ocr_bridge/vl_ocr_bridge.h"

#include "ocr_bridge/band_bitmap.h"
#include "ocr_bridge/bridge_error.h"
#include "ocr_bridge/recognition.h"

#include <cstring>

namespace vl {
namespace {

// The order is part of the C interface: vl_ocr_hash_band_png returns these values as its
// documented 0 to 4.
enum Status : std::int32_t { Success, NoOutput, Refused, Exception, Unknown };

struct BridgeThreadState {
    std::string lastError;
    // Holds a meaning only just after `guarded` answers Refused; success and other failures leave
    // the old code standing.
    BridgeError::Code lastCode{};
    OcrEngines engines;
};

thread_local BridgeThreadState state;

// Runs `work` and records what it throws.
template <class Work>
Status guarded(Work work)
{
    state.lastError.clear();
    try {
        work();
        return Success;
    } catch (const BridgeError& error) {
        state.lastError = error.what();
        state.lastCode = error.code;
        return Refused;
    } catch (const std::exception& error) {
        state.lastError = error.what();
        return Exception;
    } catch (...) {
        state.lastError = "unknown OCR bridge failure";
        return Unknown;
    }
}

template <class Work>
char* resultString(Work work)
{
    char* result = nullptr;
    // The copy is made inside the guard, so a throw at any step leaves `result` null.
    if (guarded([&] { result = strdup(work().toUtf8().constData()); }) == Refused) {
        // Unsigned, so that a negative code prints as eight hex digits: -1 gives 0xffffffff.
        const auto code = static_cast<std::uint32_t>(state.lastCode);
        state.lastError.insert(0, QString::asprintf("HRESULT 0x%08x ", code).toStdString());
    }
    return result;
}

}  // namespace
}  // namespace vl

using namespace vl;

char* vl_ocr_languages()
{
    return resultString([] { return listOcrLanguages().join('\n'); });
}

char* vl_ocr_recognize_png(const uint8_t* png, int32_t length, const char* language)
{
    return vl_ocr_recognize_band_png(png, length, 0, language);
}

char* vl_ocr_recognize_band_png(const uint8_t* png, int32_t length, double bandTop,
                                const char* language)
{
    return resultString([&] {
        const QImage band = decodeBandBitmap(png, length, bandTop);
        return recognizeBandWithRetry(band, state.engines.engineFor(language));
    });
}

char* vl_ocr_recognize_rgba(const uint8_t* rgba, int32_t width, int32_t height,
                            const char* language)
{
    return resultString([&] {
        const QImage bitmap = bitmapFromRgba(rgba, width, height);
        return recognizePlainBitmap(bitmap, state.engines.engineFor(language));
    });
}

int32_t vl_ocr_hash_band_png(const uint8_t* png, int32_t length, double bandTop, uint64_t* outHash)
{
    if (!outHash) {
        state.lastError = "outHash is null";
        return NoOutput;
    }
    // A throw comes before the assignment, so `*outHash` keeps its old value on failure.
    return guarded([&] { *outHash = bandHash(decodeBandBitmap(png, length, bandTop)); });
}

const char* vl_ocr_last_error()
{
    return state.lastError.c_str();
}

void vl_ocr_free(char* text)
{
    // Matches the malloc behind strdup; `delete` would not. Null is harmless.
    std::free(text);
}
