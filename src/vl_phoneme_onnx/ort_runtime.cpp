/*
 * Loads the ONNX Runtime library, opens a model with it and runs that model on one recording.
 * OrtRuntime::open finds the function table and creates the environment; createSession passes
 * shares of both to the session, which run then uses. Calls through the table throw on a bad
 * status, and guarded turns that into an error result, so callers deal with a Result alone.
 */
#include "vl_phoneme_onnx/ort_runtime.h"

#include "vl_phoneme_onnx/ort_functions.h"

#include <QLibrary>

#include <numeric>

namespace vl {
namespace {

constexpr int kLogWarnings = 2;
constexpr int kAllOptimizations = 99;
constexpr int kDeviceAllocator = 0;
constexpr int kDefaultMemory = 0;
constexpr int kFloatElements = 1;

// Mirrors the struct that OrtGetApiBase returns, so the order of the two pointers must not change.
struct ApiBase {
    void* const* (*getApi)(std::uint32_t version);
    const char* (*getVersionString)();
};

// Answers what `body` throws as a failure; `unexpected` is the message for an exception.
template <class Body>
std::invoke_result_t<Body> guarded(const QString& unexpected, Body body)
{
    try {
        return body();
    } catch (const Failure& failure) {
        return Err(failure);
    } catch (const std::exception& error) {
        return Err(AssessmentFailure(unexpected, error.what()));
    }
}

Result<OrtRawOutput> copyOf(const OrtFunctions& api, void* tensor)
{
    const auto info = api.create("读取输出形状失败：", ort::kGetTensorTypeAndShape,
                                 ort::kReleaseShapeInfo, tensor);
    size_t rank = 0;
    api.call("读取维度数失败：", ort::kGetDimensionsCount, info.get(), &rank);
    if (rank < 2 || rank > 4)
        return Err(AssessmentFailure("音素输出维度异常：" + QString::number(rank)));
    std::vector<std::int64_t> shape(rank);
    api.call("读取输出维度失败：", ort::kGetDimensions, info.get(), shape.data(), rank);
    // The start value has 64 bits, so the product does too: {1, 50, 40} gives 2000. A dimension of
    // 0 makes it 0, which is refused below.
    const auto count = std::reduce(shape.begin(), shape.end(), std::int64_t{1}, std::multiplies());
    if (count < 1)
        return Err(AssessmentFailure("音素输出为空"));
    const float* values = nullptr;
    api.call("读取输出数据失败：", ort::kGetTensorData, tensor, &values);
    // values points into the tensor's own memory, which goes when run releases the output, so the
    // numbers are copied here.
    return OrtRawOutput{{values, values + count}, std::move(shape)};
}

}  // namespace

Result<OrtRuntime> OrtRuntime::open(const QString& libraryPath)
{
    const QString cannotLoad = "无法加载 ONNX Runtime：" + libraryPath;
    QLibrary library(libraryPath);
    // The function table and the release functions kept in shared pointers lie in the library, so
    // unloading it would leave them dangling.
    library.setLoadHints(QLibrary::PreventUnloadHint);
    const auto getApiBase =
        reinterpret_cast<const ApiBase* (*)()>(library.resolve("OrtGetApiBase"));
    if (!getApiBase)
        return Err(AssessmentFailure(cannotLoad, library.errorString()));
    const ApiBase* base = getApiBase();
    if (!base)
        return Err(AssessmentFailure("ONNX Runtime 未返回 API 基址"));
    void* const* table = base->getApi(ort::kApiVersion);
    if (!table)
        return Err(AssessmentFailure(QString("ONNX Runtime 不支持 API v%1（当前 %2）")
                                         .arg(ort::kApiVersion)
                                         .arg(base->getVersionString())));
    return guarded(cannotLoad, [&]() -> Result<OrtRuntime> {
        OrtRuntime runtime;
        runtime.api_ = std::make_shared<OrtFunctions>(table);
        runtime.env_ = runtime.api_->create("创建 ONNX 环境失败：", ort::kCreateEnv,
                                            ort::kReleaseEnv, kLogWarnings, "vantrel");
        return runtime;
    });
}

Result<OrtModelSession> OrtRuntime::createSession(const QString& modelPath) const
{
    return guarded("加载音素模型异常", [&]() -> Result<OrtModelSession> {
        const auto options = api_->create("创建会话选项失败：", ort::kCreateSessionOptions,
                                          ort::kReleaseSessionOptions);
        // The options are read when the session is created, so they have to be set before that.
        api_->call("设置线程数失败：", ort::kSetThreads, options.get(), 1);
        api_->call("设置图优化失败：", ort::kSetGraphLevel, options.get(), kAllOptimizations);
        const QByteArray path = QFile::encodeName(modelPath);
        return OrtModelSession(api_, env_,
                               api_->create("加载音素模型失败：", ort::kCreateSession,
                                            ort::kReleaseSession, env_.get(), path.constData(),
                                            options.get()));
    });
}

Result<OrtRawOutput> OrtModelSession::run(std::span<const float> samples) const
{
    static constexpr const char* kInputs[] = {"input_values"};
    static constexpr const char* kOutputs[] = {"logits"};
    if (samples.empty())
        return Err(AssessmentFailure("输入音频为空"));
    return guarded("音素推理异常", [&]() -> Result<OrtRawOutput> {
        const auto memory = api_->create("创建内存信息失败：", ort::kCreateCpuMemoryInfo,
                                         ort::kReleaseMemoryInfo, kDeviceAllocator, kDefaultMemory);
        const std::int64_t shape[] = {1, std::ssize(samples)};
        // The tensor wraps the caller's samples without a copy, so they must stay in place until
        // the model has run. For 16000 samples the shape is {1, 16000} and the size 64000 bytes.
        const auto input = api_->create(
            "构造输入张量失败：", ort::kCreateTensor, ort::kReleaseValue, memory.get(),
            samples.data(), samples.size_bytes(), shape, std::size(shape), kFloatElements);
        void* const inputs[] = {input.get()};
        // The null session argument's neighbour stands for default run options. create starts with
        // a null output pointer, which tells the runtime to allocate the tensor itself.
        const auto output = api_->create("音素推理失败：", ort::kRun, ort::kReleaseValue,
                                         session_.get(), nullptr, kInputs, inputs, 1, kOutputs, 1);
        if (!output)
            return Err(AssessmentFailure("音素推理没有输出"));
        return copyOf(*api_, output.get());
    });
}

}  // namespace vl
