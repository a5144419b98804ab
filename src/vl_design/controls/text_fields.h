#pragma once

#include "vl_design/icon.h"
#include "vl_design/labels.h"

#include <QLineEdit>
#include <QTextEdit>

namespace vl {

// Whether typing goes into a text field now, so that a page's shortcuts must stay out of it.
bool isEditingText();

// One line of text, 36 high unless a fixed height is set. Escape is passed on to the dialog or
// page unless `escaped` is connected.
class TextField : public QLineEdit {
    Q_OBJECT

public:
    explicit TextField(const QString& hint = {}, Icon icon = Icon::None);

    // Buttons or a counter inside the field's right end; the text keeps clear of those shown.
    void addTrailing(QWidget* widget);

    void setTextStyle(const TextStyle& style);
    void setBox(const Box& box);  // its border turns to the accent colour with the focus
    void setBare();               // no box at all, for a field inside another's frame
    void setPadding(int padding);
    void setInvalid(bool invalid);  // a red border

    void focusAndSelectAll();

    QSize sizeHint() const override { return {200, 36}; }
    QSize minimumSizeHint() const override { return {24, 20}; }

signals:
    void escaped();
    void focusLost();  // not to the field's own menu

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void placeTrailing();

    Icon icon_;
    std::optional<Box> box_;
    int padding_ = 10;
    bool invalid_ = false;
    QWidget* trailing_;
};

// Plain text of several lines, which grows with its content.
class TextArea : public QTextEdit {
    Q_OBJECT

public:
    explicit TextArea(const QString& hint = {}, const TextStyle& style = {});

    void setBare();               // no box, and hardly a margin
    void setMaxLines(int lines);  // beyond which it scrolls

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {24, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool bare_ = false;
};

// A value that shows as text and becomes a field on a tap. Enter or losing the focus commits;
// Escape cancels. Give it a fixed size.
class EditableValue : public QWidget {
    Q_OBJECT

public:
    explicit EditableValue(const TextStyle& style = {});
    ~EditableValue() override;

    // What is shown, and what the field starts with: "1.5x" and "1.5".
    void setValue(const QString& shown, const QString& editable);
    void setTextStyle(const TextStyle& style);

    // Refuses typing that cannot lead to a match of `pattern`.
    void setInputFilter(const QRegularExpression& pattern);

    bool isEditing() const { return editing_; }
    void beginEdit();

signals:
    void committed(const QString& text);

protected:
    void mousePressEvent(QMouseEvent*) override { beginEdit(); }

private:
    void endEdit(bool commit);

    Label* shown_;
    TextField* field_;
    QString editable_;
    bool editing_ = false;
};

}  // namespace vl
