/*
 * Runs streaming speech recognition through the C functions of sherpa-onnx, which are looked up at
 * run time. The constructor loads the model, restart() opens a stream, accept() feeds samples and
 * returns the text with an endpoint flag, and finish() closes the input and returns the last text.
 * restart() must come before the first accept(), and again after finish(). A library, model or
 * stream that cannot be had throws std::runtime_error.
 */
#include "vl_asr/sherpa/online_recognizer.h"

#include "vl_asr/sherpa/recognizer_config.h"
#include "vl_core/json.h"
#include "vl_platform/folders.h"

#include <QLibrary>

namespace vl {
namespace {

template <class Function>
Function* resolve(const char* name)
{
    QLibrary library(bundledLibraryPath("sherpa-onnx-c-api"));
    // The function pointers are used long after this local is gone, so the library must stay
    // loaded.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    if (const auto address = library.resolve(name))
        return reinterpret_cast<Function*>(address);
    throw std::runtime_error(library.errorString().toStdString());
}

// A function of the library, looked up when it is constructed.
template <class Function>
struct Import {
    // Must stay above `call`, whose initialiser reads it; members are initialised in order of
    // declaration.
    const char* name;
    Function* call = resolve<Function>(name);
};

// The casts are unchecked, so each signature here has to match the library's own. One missing
// symbol makes the construction of the whole table throw.
struct Api {
    Import<void*(const RecognizerConfig*)> createRecognizer{"SherpaOnnxCreateOnlineRecognizer"};
    Import<void(void*)> destroyRecognizer{"SherpaOnnxDestroyOnlineRecognizer"};
    Import<void*(void*)> createStream{"SherpaOnnxCreateOnlineStream"};
    Import<void(void*)> destroyStream{"SherpaOnnxDestroyOnlineStream"};
    Import<void(void*, int, const float*, int)> accept{"SherpaOnnxOnlineStreamAcceptWaveform"};
    Import<void(void*)> finishInput{"SherpaOnnxOnlineStreamInputFinished"};
    Import<int(void*, void*)> isReady{"SherpaOnnxIsOnlineStreamReady"};
    Import<void(void*, void*)> decode{"SherpaOnnxDecodeOnlineStream"};
    Import<int(void*, void*)> isEndpoint{"SherpaOnnxOnlineStreamIsEndpoint"};
    Import<const char*(void*, void*)> result{"SherpaOnnxGetOnlineStreamResultAsJson"};
    Import<void(const char*)> destroyResult{"SherpaOnnxDestroyOnlineStreamResultJson"};
};

const Api& api()
{
    // Built at the first call, safely across threads. If that throws, the next call tries again.
    static const Api functions;
    return functions;
}

std::shared_ptr<void> owned(void* object, void (*destroy)(void*), const char* failure)
{
    // The check comes before the shared_ptr is made, which would otherwise pass null to `destroy`
    // in the end.
    if (!object)
        throw std::runtime_error(failure);
    return {object, destroy};
}

}  // namespace

OnlineRecognizer::OnlineRecognizer(const AsrModel& model)
{
    // The encoded strings are named locals so that they live until createRecognizer returns;
    // config only passes them on.
    const QByteArray encoder = QFile::encodeName(model.encoder);
    const QByteArray decoder = QFile::encodeName(model.decoder);
    const QByteArray joiner = QFile::encodeName(model.joiner);
    const QByteArray tokens = QFile::encodeName(model.tokens);
    const QByteArray type = model.modelType.toUtf8();
    const RecognizerConfig config{.encoder = encoder,
                                  .decoder = decoder,
                                  .joiner = joiner,
                                  .tokens = tokens,
                                  .modelType = type};
    recognizer_ =
        owned(api().createRecognizer.call(&config), api().destroyRecognizer.call, "模型文件不完整");
}

void OnlineRecognizer::restart()
{
    // The new stream is created before the old one is released, so a failure here leaves the old
    // one in place.
    stream_ = owned(api().createStream.call(recognizer_.get()), api().destroyStream.call,
                    "无法创建识别流");
}

OnlineRecognizer::Heard OnlineRecognizer::accept(const VoiceSamples& samples)
{
    feed(samples);
    // Braces evaluate from left to right, so the endpoint is asked for only after the new samples
    // have been decoded.
    return {decode(), api().isEndpoint.call(recognizer_.get(), stream_.get()) != 0};
}

QString OnlineRecognizer::finish()
{
    // The model decodes whole chunks only, so without this silence the last word is lost.
    constexpr int kTailSamples = kVoiceSampleRate / 2;
    // Half a second of zeros. It must go in before finishInput, which ends the input of the
    // stream.
    feed(VoiceSamples(kTailSamples));
    api().finishInput.call(stream_.get());
    return decode();
}

void OnlineRecognizer::feed(const VoiceSamples& samples)
{
    std::vector<float> scaled(samples.size());
    std::ranges::transform(samples, scaled.begin(), scaledSample);
    api().accept.call(stream_.get(), kVoiceSampleRate, scaled.data(), int(scaled.size()));
}

QString OnlineRecognizer::decode()
{
    // One feed may be enough for several steps or for none; with none, the result is read as it
    // stood.
    while (api().isReady.call(recognizer_.get(), stream_.get()))
        api().decode.call(recognizer_.get(), stream_.get());
    // The string belongs to the library and must be freed by its own function, which the deleter
    // does even if parsing throws.
    const std::unique_ptr<const char, void (*)(const char*)> json(
        api().result.call(recognizer_.get(), stream_.get()), api().destroyResult.call);
    return jsonText(parseJson(json.get()), "text").value_or("");
}

}  // namespace vl
