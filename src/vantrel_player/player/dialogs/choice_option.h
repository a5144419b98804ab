#pragma once

#include "vl_design/controls/clickable.h"
#include "vl_design/icon.h"

namespace vl {

enum class AlignTone { Ok, Quiet, Error };

QColor colorOf(AlignTone tone);
Icon iconOf(AlignTone tone);

inline const QString kAligningText = "正在自动对齐字幕时间轴…";

// How a row's last automatic alignment went.
struct AlignOutcome {
    QString message;
    AlignTone tone = AlignTone::Ok;
};

// One row of a chooser, with a radio mark. It only reports taps; its owner builds it anew.
class ChoiceOption : public Clickable {
public:
    struct Content {
        bool selected = false;
        bool edited = false;
        QString label;
        QString detail;
        Action onTap;
        Action onDelete;  // each of these two brings its button
        Action onAlign;
        bool aligning = false;
        std::optional<AlignOutcome> outcome;
        LayoutItem tools;  // a further line of controls
    };

    explicit ChoiceOption(const Content& content);
};

}  // namespace vl
