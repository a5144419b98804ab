#include "journeys/journey.h"

#include "support/desktop.h"
#include "vantrel_player/app/app_shutdown.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

// The Chromium inside Qt WebEngine deletes some of its objects as their base class, and leaves
// others for the end of the process. The sanitizers look for these two names, reserved as they are.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" [[gnu::visibility("default")]] const char* __lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore\nleak:libfontconfig\n"
           "leak:<unknown module>";  // the OpenGL driver, which is unloaded by then
}

namespace vl::test {
namespace {

[[maybe_unused]] const bool kOnDesktop = Desktop::useForWholeProgram();

constexpr const char* kEndpointVariables[] = {
#include "endpoint_variables.inc"
};

}  // namespace

QFileDialog* openFileDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

Journey::Journey()
{
    for (const char* variable : kEndpointVariables)
        qputenv(variable, "http://127.0.0.1:1");
    // The private desktop has no graphics card, and emulating one makes web pages crawl.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication::setQuitOnLastWindowClosed(false);
    QCursor::setPos(0, 0);  // the desktop's own pointer stays off the window
}

void Journey::TearDown()
{
    if (window_)
        close();
}

void Journey::launch(const QStringList& arguments)
{
    finished_ = false;
    window_ = std::make_unique<WendralWindow>(arguments);
    QObject::connect(window_.get(), &WendralWindow::finished, [this] { finished_ = true; });
    window_->show();
}

void Journey::start(const QStringList& arguments)
{
    launch(arguments);
    if (!eventually([&] { return window_->app().services() && window_->isActiveWindow(); }))
        throw std::runtime_error("the application did not start");
    settle();
}

void Journey::close()
{
    window_->close();
    awaitEnd();
}

void Journey::awaitEnd()
{
    EXPECT_TRUE(eventually([&] { return finished_; }));
    window_.reset();
    // The hooks run once in a process, and the next start stands for a new one.
    std::destroy_at(&AppShutdown::instance());
    std::construct_at(&AppShutdown::instance());
}

void Journey::restart(const QStringList& arguments)
{
    close();
    start(arguments);
}

void Journey::chooseFile(const QString& path)
{
    if (!eventually([] { return openFileDialog() && openFileDialog()->isActiveWindow(); }))
        throw std::runtime_error("no file dialog opened");
    test::screenshot(*openFileDialog(), "file-dialog");
    openFileDialog()->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    press(Qt::Key_Return);
    if (!eventually([&] { return !openFileDialog() && window_->isActiveWindow(); }))
        throw std::runtime_error("the file dialog refused " + path.toStdString());
}

}  // namespace vl::test
