#pragma once

#include "vl_core/failure.h"

#include <cstdint>
#include <memory>

namespace vl {

// A position in the published function table of the C API, and the parameters found there.
template <class... Parameters>
struct OrtEntry {
    int position;
};

namespace ort {

constexpr std::uint32_t kApiVersion = 19;

using Names = const char* const*;

constexpr OrtEntry<void*> kGetErrorMessage{2};
constexpr OrtEntry<int, const char*, void**> kCreateEnv{3};
constexpr OrtEntry<void*, const char*, void*, void**> kCreateSession{7};
constexpr OrtEntry<void*, void*, Names, void* const*, size_t, Names, size_t, void**> kRun{9};
constexpr OrtEntry<void**> kCreateSessionOptions{10};
constexpr OrtEntry<void*, int> kSetGraphLevel{23};
constexpr OrtEntry<void*, int> kSetThreads{24};
constexpr OrtEntry<void*, const void*, size_t, const std::int64_t*, size_t, int, void**>
    kCreateTensor{49};
constexpr OrtEntry<void*, const float**> kGetTensorData{51};
constexpr OrtEntry<void*, size_t*> kGetDimensionsCount{61};
constexpr OrtEntry<void*, std::int64_t*, size_t> kGetDimensions{62};
constexpr OrtEntry<void*, void**> kGetTensorTypeAndShape{65};
constexpr OrtEntry<int, int, void**> kCreateCpuMemoryInfo{69};
constexpr OrtEntry<void*> kReleaseEnv{92};
constexpr OrtEntry<void*> kReleaseStatus{93};
constexpr OrtEntry<void*> kReleaseMemoryInfo{94};
constexpr OrtEntry<void*> kReleaseSession{95};
constexpr OrtEntry<void*> kReleaseValue{96};
constexpr OrtEntry<void*> kReleaseShapeInfo{99};
constexpr OrtEntry<void*> kReleaseSessionOptions{100};

}  // namespace ort

// Calls into the function table. A bad status is thrown as a Failure whose message is `failure`
// followed by the runtime's own; OrtRuntime and OrtModelSession catch it.
class OrtFunctions {
public:
    explicit OrtFunctions(void* const* table) : table_(table) {}

    template <class... Parameters>
    void call(const char* failure, OrtEntry<Parameters...> entry,
              std::type_identity_t<Parameters>... arguments) const
    {
        if (const auto status = own(function<void*>(entry)(arguments...), ort::kReleaseStatus))
            throw AssessmentFailure(QString(failure)
                                    + function<const char*>(ort::kGetErrorMessage)(status.get()));
    }

    // For an entry whose last parameter receives a new object.
    template <class Entry, class... Arguments>
    std::shared_ptr<void> create(const char* failure, Entry entry, OrtEntry<void*> release,
                                 Arguments... arguments) const
    {
        void* object = nullptr;
        call(failure, entry, arguments..., &object);
        return own(object, release);
    }

private:
    template <class Answer, class... Parameters>
    auto function(OrtEntry<Parameters...> entry) const -> Answer (*)(Parameters...)
    {
        return reinterpret_cast<Answer (*)(Parameters...)>(table_[entry.position]);
    }

    std::shared_ptr<void> own(void* object, OrtEntry<void*> release) const
    {
        return object ? std::shared_ptr<void>(object, function<void>(release)) : nullptr;
    }

    void* const* table_;
};

}  // namespace vl
