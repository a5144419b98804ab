#pragma once

#include "vantrel_player/session/subtitles/subtitle_editing.h"
#include "vl_design/controls/buttons.h"

namespace vl {

class Label;
class Tag;
class TextArea;
class TextField;

// The fields of one draft: its start, its end and its text.
class CueEditRow : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void(SubtitleEditDraft)> onChanged;
        Action onPlay;
        Action onInsertAfter;
        Action onDelete;
    };

    struct State {
        bool active = false;
        bool changed = false;
    };

    CueEditRow(bool isNew, const Actions& actions);

    // A field that already holds its text keeps its caret.
    void showDraft(const SubtitleEditDraft& draft, State state);

    void focusText();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool isNew_;
    bool active_ = false;
    SubtitleEditDraft draft_;
    Button* play_;
    TextField* start_;
    TextField* end_;
    Tag* badge_;
    TextArea* text_;
    Label* timeError_;
};

}  // namespace vl
