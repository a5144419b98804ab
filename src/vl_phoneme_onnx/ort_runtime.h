#pragma once

#include "vl_core/result.h"

#include <memory>
#include <span>
#include <vector>

// ONNX Runtime, loaded at run time. Every call blocks, and one thread at a time may use an object.

namespace vl {

class OrtFunctions;

struct OrtRawOutput {
    std::vector<float> values;
    std::vector<std::int64_t> shape;  // of two to four dimensions
};

// A loaded model, whose input is "input_values" and whose output is "logits".
class OrtModelSession {
public:
    OrtModelSession(std::shared_ptr<const OrtFunctions> api, std::shared_ptr<void> env,
                    std::shared_ptr<void> session)
        : api_(std::move(api)), env_(std::move(env)), session_(std::move(session))
    {}

    Result<OrtRawOutput> run(std::span<const float> samples) const;

private:
    std::shared_ptr<const OrtFunctions> api_;
    std::shared_ptr<void> env_;  // must outlive the session
    std::shared_ptr<void> session_;
};

class OrtRuntime {
public:
    // The library stays loaded for the life of the process.
    static Result<OrtRuntime> open(const QString& libraryPath);

    // The session may outlive this object.
    Result<OrtModelSession> createSession(const QString& modelPath) const;

private:
    std::shared_ptr<const OrtFunctions> api_;
    std::shared_ptr<void> env_;
};

}  // namespace vl
