#pragma once

#include <QString>

#include <source_location>

namespace vl {

enum class FailureKind {
    Update,
    Assessment,
    Alignment,
    Cancelled,
    Transcription,
    Ocr,
    Dictionary,
    Network,
    NoInputDevice,
    Permission,
    Storage,
    Parse,
    Playback,
};

// Why an operation failed. Made through its kind: StorageFailure("打开本地库失败", cause).
struct Failure {
    FailureKind kind;
    QString message;              // for the learner, shown unchanged
    QString cause;                // for the developer: the underlying error, if there was one
    std::source_location origin;  // where the failure was made
    bool inconclusive = false;    // alignment only: the evidence was too weak to decide

    // failure.is<CancelledFailure>()
    template <class Kind>
    bool is() const
    {
        return kind == Kind::kKind;
    }

    // "StorageFailure"
    QString kindName() const;

    // "StorageFailure: 打开本地库失败"
    QString toString() const;
};

template <FailureKind K>
struct FailureOf : Failure {
    static constexpr FailureKind kKind = K;

    explicit FailureOf(QString text, QString because = {},
                       std::source_location where = std::source_location::current())
        : Failure{K, std::move(text), std::move(because), where}
    {}
};

using UpdateFailure = FailureOf<FailureKind::Update>;
using AssessmentFailure = FailureOf<FailureKind::Assessment>;
using AlignmentFailure = FailureOf<FailureKind::Alignment>;
using CancelledFailure = FailureOf<FailureKind::Cancelled>;
using TranscriptionFailure = FailureOf<FailureKind::Transcription>;
using OcrFailure = FailureOf<FailureKind::Ocr>;
using DictionaryFailure = FailureOf<FailureKind::Dictionary>;
using NetworkFailure = FailureOf<FailureKind::Network>;
using NoInputDeviceFailure = FailureOf<FailureKind::NoInputDevice>;
using PermissionFailure = FailureOf<FailureKind::Permission>;
using StorageFailure = FailureOf<FailureKind::Storage>;
using ParseFailure = FailureOf<FailureKind::Parse>;
using PlaybackFailure = FailureOf<FailureKind::Playback>;

// An AlignmentFailure that blames the evidence, not an error.
Failure inconclusiveAlignment(QString message,
                              std::source_location where = std::source_location::current());

}  // namespace vl
