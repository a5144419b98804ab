/*
 * Runs the tests in a throwaway home with an environment of its own. The environment is set before
 * the desktop and the QApplication are made, for they and later child processes read it. Locals go
 * in reverse order: the workers finish while the application still lives, and the home folder is
 * removed last.
 */
#include "support/desktop.h"
#include "vl_async/worker.h"
#include "vl_core/endpoints.h"
#include "vl_platform/graphics.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <clocale>

namespace {

// Nothing that a test does reaches the user's files, desktop, sound card, proxy or the internet.
void isolateIn(const QString& home)
{
    // The first entry is the home itself, which already exists; only its variable changes. The
    // other folders are open to their owner alone, as XDG_RUNTIME_DIR requires.
    for (const auto& [variable, folder] :
         {std::pair{"HOME", ""}, {"TMPDIR", "/tmp"}, {"XDG_RUNTIME_DIR", "/run"}}) {
        QDir().mkdir(home + folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, QFile::encodeName(home + folder));
    }
    // Without the XDG variables, configuration, data and caches fall back to folders under the new
    // HOME.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "DISPLAY",
                                 "WAYLAND_DISPLAY", "PULSE_SERVER", "http_proxy", "https_proxy",
                                 "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(variable);
    // A fixture such as `SubtitleServices` sets its own variables again later; the rest stay on
    // loopback.
    for (const vl::Endpoint& service :
         {vl::endpoints::kVolcengineTranslate, vl::endpoints::kMyMemory,
          vl::endpoints::kGoogleTranslate, vl::endpoints::kWordAudio, vl::endpoints::kOpenSubtitles,
          vl::endpoints::kSubdl, vl::endpoints::kSubdlDownloads, vl::endpoints::kYifySubtitles,
          vl::endpoints::kFallbackTrackers, vl::endpoints::kDhtRouters})
        qputenv(service.variable, "http://127.0.0.1:1");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    qputenv("VL_AUDIO_OUTPUT", "null");
    qputenv("VL_VIDEO_RENDERER", "software");
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    // Listing the tests needs neither a home nor a display.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const QTemporaryDir home(QDir::tempPath() + "/vl-test-XXXXXX");
    isolateIn(home.path());
    std::optional<vl::test::Desktop> desktop;
    if (vl::test::Desktop::isUsedForWholeProgram()) {
        desktop.emplace();
        vl::deferSharedOpenGl();  // as the program does
    }
    const QApplication application(argc, argv);
    const vl::FinishWorkersAtExit workers;
    // Has to follow the QApplication, which takes the locale from the environment and could bring
    // in a decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    const int status = RUN_ALL_TESTS();
    // Objects left to `deleteLater` go while the application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}
