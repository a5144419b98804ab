/*
 * Runs the application's window under a fixed load and prints the longest stall of its event loop.
 * It waits for the first picture, then sends key presses and wheel turns straight to the native
 * window, with pauses in which the loop runs on. The stall watch starts after show() and is read
 * once the load is over.
 */
#include "subject.h"

#include "runner/wendral_window.h"
#include "support/bench.h"
#include "vl_async/waiting.h"
#include "vl_async/worker.h"
#include "vl_media/video/video_surface.h"
#include "vl_platform/graphics.h"

#include <QApplication>
#include <QWindow>

#include <clocale>
#include <cstdio>

namespace vl::bench {
namespace {

void say(const QString& line)
{
    std::puts(qUtf8Printable(line));
    std::fflush(stdout);
}

// The native window exists only once the widget has been shown, so this must not run earlier.
void press(QWidget& window, Qt::Key key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(window.windowHandle(), &event);
}

void scrollTranscript(QWidget& window, int notches)
{
    const QPointF point(window.width() - 200, window.height() / 2);
    QWheelEvent event(point, window.mapToGlobal(point), {},
                      {0, notches * QWheelEvent::DefaultDeltasPerStep}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.windowHandle(), &event);
}

// Takes at least 11.8 seconds: 3 of waiting, 40 keys at 120 ms and 250 wheel steps at 16 ms. The
// window must outlive it.
Task<> stress(QWidget* window)
{
    co_await sleep(3s);
    for (int round = 0; round < 10; ++round) {
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_L, Qt::Key_Right, Qt::Key_J}) {
            press(*window, key);
            co_await sleep(120ms);
        }
    }
    for (int step = 0; step < 250; ++step) {
        scrollTranscript(*window, step < 200 ? -3 : 10);
        co_await sleep(16ms);
    }
}

}  // namespace

int runSubject(int argc, char** argv)
{
    deferSharedOpenGl();  // as the program does
    const QApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    // QApplication's constructor adopts the locale of the environment, so the decimal point can
    // only be restored after it.
    std::setlocale(LC_NUMERIC, "C");
    WendralWindow window(QApplication::arguments().mid(2));
    window.show();
    const StallWatch stalls;

    const VideoSurface* surface = nullptr;
    // The surface is looked up anew at each poll, as it may not exist yet.
    runUntil([&] {
        surface = window.findChild<VideoSurface*>();
        return surface && !surface->picture().isNull();
    });
    await(stress(&window));
    say(QString("stall %1").arg(stalls.longestMilliseconds()));
    window.close();
    await(nextSignal(&window, &WendralWindow::finished));
    return 0;
}

}  // namespace vl::bench
