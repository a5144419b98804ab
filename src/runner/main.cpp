#include "runner/wendral_window.h"
#include "vantrel_player/app/reports/error_reporting.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>

// For a sanitized build. The Chromium inside Qt WebEngine deletes some of its objects as their base
// class, and leaves others for the end of the process, as Fontconfig does. The OpenGL driver keeps
// a little for the whole run and is unloaded before the leak check, which then finds that memory
// without an owner.
// The sanitizers look for these two names, reserved as they are.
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

int main(int argc, char** argv)
{
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // web views are loaded later
    const QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");  // Qt has just set the user's, which libmpv refuses
    QApplication::setDesktopFileName("vantrel_player");
    QApplication::setQuitOnLastWindowClosed(false);

    QTranslator qtTexts;  // of the file dialog
    if (qtTexts.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    const vl::ReportClient reports(vl::configureErrorReporting());
    vl::captureWidgetDiagnostics();

    vl::WendralWindow window(QApplication::arguments().mid(1));
    QObject::connect(&window, &vl::WendralWindow::finished, [] { QApplication::exit(0); });
    window.show();
    return QApplication::exec();
}
