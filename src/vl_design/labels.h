#pragma once

#include "vl_design/icon.h"
#include "vl_design/painting.h"

#include <QLabel>

class QTextLayout;

// Text and icons that only show. Text is always plain, wherever it came from.
namespace vl {

class Label : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    static constexpr int kAnyLines = 0;

    // What does not fit into `maxLines` ends in an ellipsis.
    explicit Label(QString text = {}, TextStyle style = {}, int maxLines = 1);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setTextStyle(const TextStyle& style);
    void setColor(const QColor& color);

    // Left, AlignHCenter or right. Answers the label, for use inside a layout.
    Label* align(Qt::Alignment alignment);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const QStringList& linesFor(int width) const;
    void remeasure();

    QString text_;
    TextStyle style_;
    int maxLines_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    mutable int naturalWidth_ = -1;
    mutable int wrappedWidth_ = -1;
    mutable QStringList wrapped_;
};

// One line.
Label* label(const QString& text, const TextStyle& style = {});

// Wraps, also at line feeds.
Label* paragraph(const QString& text, const TextStyle& style = {}, int maxLines = Label::kAnyLines);

// Wraps, and can be selected and copied.
QLabel* selectableText(const QString& text, const TextStyle& style = {});

class IconView : public QWidget {
public:
    explicit IconView(Icon icon, int size = 18, const QColor& color = VlTheme::kTextSecondary);

    void setIcon(Icon icon, const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Icon icon_;
    QColor color_;
};

// A short text on a small tinted box: a badge, a count, a kind.
class Tag : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    struct Look {
        TextStyle text;
        Box box;
        QSize padding{8, 3};
    };

    // A pill with the text in `color` on a tint of it.
    explicit Tag(const QString& text, const QColor& color = VlTheme::kPrimary,
                 Icon icon = Icon::None);
    Tag(const QString& text, Look look, Icon icon = Icon::None);

    const QString& text() const { return text_; }
    void setText(const QString& text);
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int iconRoom() const;

    QString text_;
    Look look_;
    Icon icon_;
};

// A key of the keyboard, such as "Ctrl K".
class VlKeyHint : public Tag {
public:
    explicit VlKeyHint(const QString& label);
};

}  // namespace vl
