#pragma once

#include "vl_core/entities/cue.h"
#include "vl_core/entities/token.h"
#include "vl_subtitle_ui/subtitle_paragraph.h"

#include <QSet>
#include <QWidget>

#include <functional>

namespace vl {

// One cue as text whose words can be hovered, clicked and dragged over. Its height follows from
// its width. Presses beside the text, and all input to a line without handlers, go to the parent.
class SubtitleLine : public QWidget {
    Q_OBJECT

public:
    // The margin around the text, which the hover shape and the shadow reach into.
    static constexpr int kBleed = 3;

    struct Content {
        Cue cue;
        std::vector<Token> tokens;  // of the cue's plain text, in order
        double fontSize = 15;
        bool dimmed = false;
        QSet<QString> collectedLemmas;  // in lower case
        std::vector<TextRange> matches;
        std::optional<TextRange> focusedMatch;
        Qt::Alignment textAlign = Qt::AlignLeft;

        bool operator==(const Content&) const = default;
    };

    // Each may be empty, and may give the line new content or handlers.
    struct Handlers {
        std::function<void(const Token&)> onTokenTap;
        std::function<void(const std::vector<Token>&)> onTokenRangeSelect;  // two or more, in order
        std::function<void()> onBlankTap;                                   // between the words
    };

    explicit SubtitleLine(QWidget* parent = nullptr);

    const Content& content() const { return content_; }
    void setContent(Content content);
    void setHandlers(Handlers handlers);

    // Where a part of the text is drawn: one box for each line that it touches.
    QList<QRectF> boxesOf(TextRange range) const;

    // The height of a line that shows `content`, for a list that has not built the line yet.
    static int heightOf(const Content& content, int width);

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // From a press to its release. Words are positions in the content's tokens.
    struct Gesture {
        QPointF origin;
        double slop = 0;
        std::optional<int> pressedWord;
        std::optional<int> anchor;
        std::optional<int> extent;  // set once a drag selects
    };

    SubtitleParagraph& paragraph() const;
    std::optional<int> wordAt(QPointF point) const;
    std::optional<int> nearestWord(QPointF point) const;
    std::vector<Token> selectedTokens() const;

    void setHovered(std::optional<int> word);
    void dragTo(QPointF point);
    void resetPointer();
    void paintUnderlines(QPainter& painter) const;
    void paintBackgrounds(QPainter& painter) const;

    Content content_;
    Handlers handlers_;
    mutable std::optional<SubtitleParagraph> paragraph_;
    std::optional<int> hovered_;
    std::optional<Gesture> gesture_;
};

}  // namespace vl
