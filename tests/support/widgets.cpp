/*
 * Finds widgets by what a user can read on them and drives them with mouse, wheel and key events
 * sent to their window, so that Qt itself picks the receiver. Points are given in a widget's own
 * coordinates and mapped to the window. The input functions end with `settle`, so effects already
 * posted have happened when they return. A wait that fails throws, which lets the helpers return
 * plain values.
 */
#include "support/widgets.h"

#include "support/waiting.h"

#include <QApplication>
#include <QScrollArea>
#include <QStyleHints>
#include <QTest>

namespace vl::test {
namespace {

void require(bool holds, const QString& complaint)
{
    if (!holds)
        throw std::runtime_error(complaint.toStdString());
}

// Reading the property by name serves labels, buttons and input fields alike; a widget without one
// gives an empty text.
QString textOf(const QWidget& widget)
{
    return widget.property("text").toString();
}

// `name` should not be empty, for that would match a widget that lacks even one of these texts.
bool isNamed(const QWidget& widget, const QString& name)
{
    return textOf(widget) == name || widget.toolTip() == name || widget.accessibleName() == name
           || widget.objectName() == name || widget.property("placeholderText") == name;
}

QPoint inWindow(const QWidget* widget, std::optional<QPoint> at)
{
    return widget->mapTo(widget->window(), at.value_or(widget->rect().center()));
}

QWindow* windowOf(const QWidget* widget)
{
    return widget->window()->windowHandle();
}

// Goes from the inside out, so a widget in nested scroll areas is revealed in each.
void scrollIntoView(QWidget* widget)
{
    for (QWidget* outer = widget->parentWidget(); outer; outer = outer->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(outer))
            area->ensureWidgetVisible(widget, 0, 0);
    }
}

// Whatever lies at the widget's centre has to be the widget itself, something inside it or
// something around it. An overlay or a sibling that covers it fails the test, and so does a
// disabled widget.
bool takesClicks(QWidget* widget)
{
    scrollIntoView(widget);
    const QWidget* hit = widget->window()->childAt(inWindow(widget, {}));
    return widget->isEnabled() && hit && (widget->isAncestorOf(hit) || hit->isAncestorOf(widget));
}

QWindow* focusedWindow()
{
    // Pending events may still move the focus to another window, so they are served first.
    settle();
    require(eventually(&QGuiApplication::focusWindow), "no window has the keyboard");
    return QGuiApplication::focusWindow();
}

}  // namespace

void showWindow(QWidget& window, QSize size)
{
    window.resize(size);
    window.show();
    window.activateWindow();
    require(eventually([&] { return window.isActiveWindow(); }), "the window is not active");
    settle();
}

QWidget* findWidget(const QString& name, const QWidget* root)
{
    // The last match wins. Children are listed after their parent, so a match inside another match
    // is preferred to the outer one. The parent itself is not searched.
    const auto lastNamedIn = [&](const QWidget* parent) {
        QWidget* found = nullptr;
        for (QWidget* widget : parent->findChildren<QWidget*>()) {
            if (widget->isVisible() && isNamed(*widget, name))
                found = widget;
        }
        return found;
    };
    if (root)
        return lastNamedIn(root);
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (QWidget* found = lastNamedIn(window))
            return found;
    }
    return nullptr;
}

QWidget* waitForWidget(const QString& name, const QWidget* root)
{
    QWidget* found = nullptr;
    // The condition keeps the widget that it found, so there is no second search that could end
    // differently.
    require(eventually([&] { return (found = findWidget(name, root)) != nullptr; }),
            "nothing on screen is named " + name);
    return found;
}

bool appears(const QString& name)
{
    return eventually([&] { return findWidget(name) != nullptr; });
}

// Also true at once when nothing of that name was ever there, so a test first has to see it
// appear.
bool disappears(const QString& name)
{
    return eventually([&] { return findWidget(name) == nullptr; });
}

QStringList visibleTexts(const QWidget& root)
{
    QStringList texts;
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (widget->isVisible() && !textOf(*widget).isEmpty())
            texts.append(textOf(*widget));
    }
    return texts;
}

void hover(QWidget* widget, std::optional<QPoint> at)
{
    QTest::mouseMove(windowOf(widget), inWindow(widget, at));
    settle();
}

// Clicks at once, without checking that the widget is enabled, uncovered or scrolled into view;
// the overload that takes a name does that first.
void click(QWidget* widget, std::optional<QPoint> at, Qt::MouseButton button)
{
    QTest::mouseClick(windowOf(widget), button, {}, inWindow(widget, at));
    settle();
}

// Lets the event loop run between the two clicks until `meanwhile` holds. Event times are made up
// and grow by 1 ms each, so Qt still sees a double click however long that wait takes.
void doubleClick(QWidget* widget, const std::function<bool()>& meanwhile)
{
    QWindow* window = windowOf(widget);
    const QPoint at = inWindow(widget, {});
    const auto click = [&] {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held(type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                         : Qt::NoButton);
            qt_handleMouseEvent(window, at, window->mapToGlobal(at), held, Qt::LeftButton, type, {},
                                ++QTest::lastMouseTimestamp);
        }
    };
    click();
    require(eventually(meanwhile), "the first click did not do its work");
    click();
    // Moves the made-up clock past the double-click interval, so that the next click is not joined
    // to this one.
    QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval();
    settle();
}

void drag(QWidget* widget, QPoint from, QPoint to)
{
    constexpr int kSteps = 4;
    QWindow* window = windowOf(widget);
    const QPoint start = inWindow(widget, from);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Moves in stages, as a hand does: a drag by 100 pixels passes 25, 50, 75 and 100.
    for (int step = 1; step <= kSteps; ++step)
        QTest::mouseMove(window, start + (to - from) * step / kSteps);
    QTest::mouseRelease(window, Qt::LeftButton, {}, start + to - from);
    settle();
}

void turnWheel(QWidget* widget, int notches)
{
    const QPoint point = inWindow(widget, {});
    // One notch is 120 units, so 2 notches send 240; a positive number turns the wheel away from
    // the user.
    QWheelEvent event(point, widget->window()->mapToGlobal(point), {},
                      {0, notches * QWheelEvent::DefaultDeltasPerStep}, {}, {}, Qt::NoScrollPhase,
                      false);
    // Marks the event as coming from the window system and not from the program.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(windowOf(widget), &event);
    settle();
}

void click(const QString& name, const QWidget* root)
{
    QWidget* widget = nullptr;
    // Each round looks the widget up again, since it may have been replaced, and goes on until it
    // takes clicks, such as after an overlay has gone.
    require(eventually([&] {
                settle();
                widget = findWidget(name, root);
                return widget && takesClicks(widget);
            }),
            "nothing that takes a click is named " + name);
    click(widget);
}

void press(QKeyCombination key)
{
    QTest::keyClick(focusedWindow(), key.key(), key.keyboardModifiers());
    settle();
}

void type(const QString& text)
{
    // The focused window is asked for anew at each character, for a key may open or close one.
    // Characters beyond ASCII have no key code here and travel as text alone.
    for (const QChar character : text) {
        const auto key =
            character.unicode() < 128 ? QTest::asciiToKey(character.toLatin1()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, focusedWindow(), key, QString(character), {});
    }
    settle();
}

void screenshot(QWidget& widget, const QString& name)
{
    // Without the variable this does nothing, so an ordinary run is spared the delay.
    const QString folder = qEnvironmentVariable("VL_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QTest::qWait(300);  // animations end
    QDir().mkpath(folder);
    widget.window()->grab().save(folder + '/' + name + ".png");
}

}  // namespace vl::test
