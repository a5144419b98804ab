#pragma once

#include <QKeySequence>
#include <QWidget>

#include <functional>

// Drives widgets as a user does. Input goes through the window, so it reaches whatever lies on top
// or has the focus. A widget is named by its text, placeholder, tooltip, accessible name or object
// name; of several, the one on top counts. What cannot be done in time throws.
namespace vl::test {

// Shows `window` and waits until it has the keyboard.
void showWindow(QWidget& window, QSize size = {1280, 720});

// Null when none is visible now. Looks in every window, or below `root`.
QWidget* findWidget(const QString& name, const QWidget* root = nullptr);

QWidget* waitForWidget(const QString& name, const QWidget* root = nullptr);

// Whether it appears, or goes, in time: EXPECT_TRUE(appears("已在生词本")).
[[nodiscard]] bool appears(const QString& name);
[[nodiscard]] bool disappears(const QString& name);

// The texts of the visible widgets below `root`, in stacking order.
QStringList visibleTexts(const QWidget& root);

// The visible widget of a class with Q_OBJECT, or null.
template <class Widget>
Widget* findVisible(const QWidget& root)
{
    Widget* found = nullptr;
    for (Widget* widget : root.findChildren<Widget*>()) {
        if (widget->isVisible())
            found = widget;
    }
    return found;
}

// Points are in the widget's own coordinates; its centre when none is given.
void hover(QWidget* widget, std::optional<QPoint> at = {});
void click(QWidget* widget, std::optional<QPoint> at = {}, Qt::MouseButton button = Qt::LeftButton);
void drag(QWidget* widget, QPoint from, QPoint to);

// Two clicks at the widget's centre, as fast as a double click, the second once `meanwhile` holds.
// The second goes to whatever lies there then.
void doubleClick(QWidget* widget, const std::function<bool()>& meanwhile);
void turnWheel(QWidget* widget, int notches);  // positive is up

// Waits until the widget is there, within `root` when one is given, enabled and not covered,
// scrolling it into view.
void click(const QString& name, const QWidget* root = nullptr);

// To the focused widget: press(Qt::Key_Space), press(Qt::CTRL | Qt::Key_F).
void press(QKeyCombination key);
void type(const QString& text);

// Saves NAME.png of the widget's window into $VL_SCREENSHOT_DIR, when that is set.
void screenshot(QWidget& widget, const QString& name);

}  // namespace vl::test
