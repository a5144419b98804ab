#pragma once

#include <QStringList>

#include <optional>
#include <vector>

// Compares what a cue says with what the learner was heard to say. The unit of comparison is a
// word of ASCII letters, digits and apostrophes, or any other single character but a separator.
namespace vl {

struct DisplayUnit {
    QString key;   // what is compared: lower case, with plain apostrophes
    QString text;  // as written, with the separators that follow it
};

std::vector<DisplayUnit> displayUnits(const QString& text);
QStringList comparableUnits(const QString& text);

enum class DiffOp {
    Match,
    Replace,
    Delete,  // expected but not spoken
    Insert,  // spoken but not expected
};

struct DiffPiece {
    QString text;  // of the expected unit; for an Insert, of the spoken one
    DiffOp op = DiffOp::Match;
    std::optional<QString> spoken;  // for a Match its key, for a Replace its trimmed text

    bool operator==(const DiffPiece&) const = default;
};

struct ShadowingDiff {
    std::vector<DiffPiece> pieces;
    int expectedCount = 0;
    int matchedCount = 0;
    QString leading;  // the separators before the first expected unit

    double matchRatio() const
    {
        return expectedCount > 0 ? double(matchedCount) / expectedCount : 0;
    }
};

// The alignment with the fewest edits.
ShadowingDiff compareShadowing(const QString& expected, const QString& spoken);

enum class WritingScript { Latin, Cjk, Other };

// The script of at least four fifths of the letters.
WritingScript dominantWritingScript(const QString& text);

// Whether one text is plainly Latin and the other plainly CJK.
bool isWritingScriptMismatch(const QString& a, const QString& b);

}  // namespace vl
