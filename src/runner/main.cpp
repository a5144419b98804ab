#include "runner/wendral_window.h"
#include "vantrel_player/app/reports/error_reporting.h"

#include <QApplication>

#include <clocale>

// For the leak checker of a sanitized build: the OpenGL driver keeps a little for the whole run and
// is unloaded before the check, which then finds that memory without an owner.
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions()
{
    return "leak:<unknown module>";
}

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // web views are loaded later
    const QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // Qt has just set the user's, which libmpv refuses
    QApplication::setDesktopFileName("vantrel_player");
    QApplication::setQuitOnLastWindowClosed(false);

    const vl::ReportClient reports(vl::configureErrorReporting());
    vl::captureWidgetDiagnostics();

    vl::WendralWindow window(QApplication::arguments().mid(1));
    QObject::connect(&window, &vl::WendralWindow::finished, [] { QApplication::exit(0); });
    window.show();
    return QApplication::exec();
}
