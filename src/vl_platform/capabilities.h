#pragma once

#include <QString>

#include <optional>

namespace vl {

enum class VlCapabilityLevel { Full, Degraded, Unsupported };

enum class VlFeature {
    SpeechTranscription,
    OnlineTranslation,
    HomeInputAutoFocus,
    KeyboardShortcuts,
    ProfessionalAssessment,
    NativeFileDialog,
    CustomWindowFrame,
    AppUpdate,
    EmbeddedWebPage,
    HoverFramePreview,
    WebMediaCapture,
};

// What this platform offers. A caller switches its feature on, off or to a fallback by the answer.
class LocalCapabilityResolver {
public:
    static constexpr VlCapabilityLevel levelOf(VlFeature feature)
    {
        switch (feature) {
        case VlFeature::ProfessionalAssessment:
        case VlFeature::NativeFileDialog:
            return VlCapabilityLevel::Degraded;
        default:
            return VlCapabilityLevel::Full;
        }
    }

    // What the learner is told when a feature is limited; only speech transcription has a text.
    static std::optional<QString> limitationText(VlFeature feature)
    {
        if (feature != VlFeature::SpeechTranscription
            || levelOf(feature) == VlCapabilityLevel::Full)
            return std::nullopt;
        return levelOf(feature) == VlCapabilityLevel::Unsupported
                   ? "当前系统没有语音识别引擎，只能录音与回放"
                   : "Web 端语音识别依赖浏览器实现，部分浏览器不支持";
    }
};

}  // namespace vl
