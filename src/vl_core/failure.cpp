/*
 * Turns failures into text for logs and messages, and builds the one alignment failure that
 * carries the `inconclusive` mark.
 */
#include "vl_core/failure.h"

namespace vl {

QString Failure::kindName() const
{
    // Without a default branch, the compiler can warn when a new kind has no name here.
    switch (kind) {
    case FailureKind::Update:
        return "UpdateFailure";
    case FailureKind::Assessment:
        return "AssessmentFailure";
    case FailureKind::Alignment:
        return "AlignmentFailure";
    case FailureKind::Cancelled:
        return "CancelledFailure";
    case FailureKind::Transcription:
        return "TranscriptionFailure";
    case FailureKind::Ocr:
        return "OcrFailure";
    case FailureKind::Dictionary:
        return "DictionaryFailure";
    case FailureKind::Network:
        return "NetworkFailure";
    case FailureKind::NoInputDevice:
        return "NoInputDeviceFailure";
    case FailureKind::Permission:
        return "PermissionFailure";
    case FailureKind::Storage:
        return "StorageFailure";
    case FailureKind::Parse:
        return "ParseFailure";
    case FailureKind::Playback:
        return "PlaybackFailure";
    }
    Q_UNREACHABLE();
}

QString Failure::toString() const
{
    return kindName() + ": " + message;
}

Failure inconclusiveAlignment(QString message, std::source_location where)
{
    // FailureOf adds no data members, so nothing is lost in the conversion to Failure. Passing
    // `where` on keeps the caller as the origin; otherwise it would be this line.
    Failure failure = AlignmentFailure(std::move(message), {}, where);
    failure.inconclusive = true;
    return failure;
}

}  // namespace vl
