#include "runner/wendral_window.h"
#include "vantrel_player/app/reports/error_reporting.h"
#include "vl_async/worker.h"
#include "vl_platform/graphics.h"
#include "vl_platform/termination_signals.h"

#include <QApplication>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

// For a sanitized build. The Chromium inside Qt WebEngine deletes some of its objects as their base
// class, and leaves others for the end of the process, as Fontconfig does. The OpenGL driver keeps
// a little for the whole run and is unloaded before the leak check, which then finds that memory
// without an owner.
// The sanitizers look for these two names, reserved as they are; no other build has them.
#if __has_feature(address_sanitizer)
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore\nleak:libfontconfig\nleak:<unknown module>";
}
#endif

namespace {

// Holds back what Qt says while it connects to the display. Without one, Qt ends the program after
// a page of warnings with the advice to reinstall it; the learner is told in one line instead.
class DisplayWatch {
public:
    DisplayWatch() { previous_ = qInstallMessageHandler(&DisplayWatch::hold); }

    // A display was found, so what was held back is said after all.
    ~DisplayWatch()
    {
        qInstallMessageHandler(previous_);
        for (const Held& message : held_) {
            const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
            previous_(message.type, context, message.text);
        }
        held_.clear();
    }

    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtFatalMsg && text.contains("platform plugin")) {
            std::fputs(
                "Vantrel Player 需要图形桌面：没有可以连接的显示（DISPLAY 或 WAYLAND_DISPLAY）。\n",
                stderr);
            std::_Exit(EXIT_FAILURE);
        }
        if (type == QtFatalMsg)
            return previous_(type, context, text);
        held_.push_back({type, context.category, text});
    }

    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Held> held_;
};

}  // namespace

int main(int argc, char** argv)
{
    vl::deferSharedOpenGl();  // web views are loaded later, when they are first shown
    std::optional<DisplayWatch> watch(std::in_place);
    const QApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    watch.reset();
    std::setlocale(LC_NUMERIC, "C");  // Qt has just set the user's, which libmpv refuses
    QApplication::setDesktopFileName("vantrel_player");
    QApplication::setQuitOnLastWindowClosed(false);

    const vl::ReportClient reports(vl::configureErrorReporting());
    vl::captureWidgetDiagnostics();

    vl::WendralWindow window(QApplication::arguments().mid(1));
    QObject::connect(&window, &vl::WendralWindow::finished, [] { QApplication::exit(0); });
    const vl::TerminationSignals stopping;
    QObject::connect(&stopping, &vl::TerminationSignals::received, &window, &QWidget::close);
    window.show();
    return QApplication::exec();
}
