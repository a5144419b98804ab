/*
 * Tests the main window, first inside the test process and then as the real executable on a
 * desktop. The tests on Window cover its layout, starting and closing, and the file picker. Those
 * on Program start the binary with QProcess, find its window by title, move it with tools such as
 * xdotool, and judge it by its exit code, its output and its database. findWindow() has to fill
 * `id` before the geometry can be read or the window dragged.
 */
#include "journeys/journey.h"
#include "support/media.h"
#include "vantrel_player/app/app_shutdown.h"
#include "vl_async/waiting.h"
#include "vl_design/theme.h"
#include "vl_platform/folders.h"
#include "vl_storage/sqlite_local_storage.h"

#include <QFileDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>

namespace vl::test {
namespace {

class Window : public Journey {
protected:
    static QString database()
    {
        return AppPaths::inDocuments(documentsFolder()).root + "/vantrel.sqlite";
    }
};

TEST_F(Window, MaximizesRestoresAndTradesItsRailForABar)
{
    start();
    EXPECT_EQ(window().geometry(), QRect(10, 10, 1280, 720));
    screenshot("shell");

    click("最大化");
    ASSERT_TRUE(eventually([&] { return window().width() > 1280; }));
    click("还原");
    ASSERT_TRUE(eventually([&] { return window().width() == 1280; }));

    const QWidget* rail = waitForWidget("desktop-navigation-rail");
    click("navigation-collapse-button");
    ASSERT_TRUE(eventually([&] { return rail->width() == 72; }));
    screenshot("shell-collapsed");
    // 760 is the narrowest width that still has the rail, so 759 must hide it and 760 bring it
    // back, collapsed to 72 as before.
    window().resize(759, 600);
    ASSERT_TRUE(disappears("desktop-navigation-rail"));
    screenshot("shell-narrow");
    window().resize(760, 600);
    ASSERT_TRUE(appears("desktop-navigation-rail"));
    EXPECT_EQ(rail->width(), 72);

    click("最小化");
    EXPECT_TRUE(eventually([&] { return window().isMinimized(); }));
}

TEST_F(Window, ClosesPastHangingHooksAndKeepsPendingWrites)
{
    start();
    int hooksStarted = 0;
    // Only the addresses matter: five elements give five different owners to register hooks for.
    const std::array<int, 5> owners{};
    for (const int& owner : owners) {
        AppShutdown::instance().add(&owner, [&] {
            ++hooksStarted;
            // Each hook hangs far longer than closing may take. At least one must be started, but
            // closing has to give up before it has reached all five.
            return sleep(1h);
        });
    }
    // Written as late as the page's destruction, so the value reaches the disk only if pending
    // writes are flushed at the very end.
    QObject::connect(navigator().top(), &QObject::destroyed,
                     [&] { services().storage->settings().write("last.words", "kept"); });

    window().close();
    // The window disappears at once, while the shutdown goes on behind it until awaitEnd().
    EXPECT_FALSE(window().isVisible());
    awaitEnd();

    EXPECT_THAT(hooksStarted, testing::AllOf(testing::Ge(1), testing::Lt(5)));
    EXPECT_THAT(runTool("sqlite3", {database(), ".dump"}).toStdString(),
                testing::HasSubstr("kept"));
}

TEST_F(Window, ExplainsAFailedStartAndTriesAgain)
{
    // A directory in place of the database file makes opening it fail.
    ASSERT_TRUE(QDir().mkpath(database()));
    launch();
    ASSERT_TRUE(appears("启动失败"));
    screenshot("startup-failure");

    // Works only on an empty directory, so the failed start must not have left anything in it.
    QDir().rmdir(database());
    click("重试");
    EXPECT_TRUE(appears("desktop-navigation-rail"));
}

TEST_F(Window, ClosedWhileStartingLeavesNoDatabaseOpen)
{
    launch();
    EXPECT_TRUE(findWidget("正在准备本地库与离线词库…"));
    EXPECT_EQ(window().grab().toImage().pixelColor(100, 100), VlTheme::kBackground);
    close();
    EXPECT_TRUE(QFile::exists(database()));
    // SQLite removes the -wal file when the last connection closes, so one left behind would mean
    // that a connection was still open.
    EXPECT_FALSE(QFile::exists(database() + "-wal"));
    start();
}

TEST_F(Window, PicksAFileThroughThePlugIn)
{
    const QString film = folder.write("电影.MKV", "film");
    start();
    Scope scope;
    // Started without waiting, because the dialog has to be answered before the result can be
    // awaited.
    const auto picked = scope.start(services().fileAccess.pickMediaFile());
    chooseFile(film);
    EXPECT_EQ(must(await(picked)).value().path, film);
}

TEST_F(Window, ThePickerListsFilmsSoundsAndTorrents)
{
    // The upper-case suffix must be listed as well; the subtitle and the text file must not.
    for (const char* name : {"电影.MKV", "歌.ogg", "种子.torrent", "字幕.srt", "笔记.txt"})
        folder.write(name, "x");
    start();
    Scope scope;
    const auto picked = scope.start(services().fileAccess.pickMediaFile());
    ASSERT_TRUE(eventually([] { return openFileDialog(); }));
    QFileDialog* dialog = openFileDialog();
    dialog->setDirectory(folder.path());
    // Reads the names from the dialog's own tree view, below the folder it shows. The file model
    // fills in the background, so the list is polled.
    const auto listed = [dialog] {
        const auto* files = dialog->findChild<QTreeView*>("treeView");
        QSet<QString> names;
        for (int row = 0; row < files->model()->rowCount(files->rootIndex()); ++row)
            names.insert(files->model()->index(row, 0, files->rootIndex()).data().toString());
        return names;
    };
    EXPECT_TRUE(eventually([&] {
        return listed() == QSet<QString>{"电影.MKV", "歌.ogg", "种子.torrent"};
    })) << QStringList(listed().values()).join(' ').toStdString();
    dialog->reject();
    // A cancelled dialog gives an empty result, not an error.
    EXPECT_FALSE(must(await(picked)).has_value());
}

// The executable itself, moved by the desktop's real pointer.
class Program : public Window {
protected:
    // The command is split at each space, so no argument may contain one.
    static QString xdotool(const QString& command)
    {
        return runTool("xdotool", command.split(' ')).trimmed();
    }

    QRect geometry() const
    {
        const QString report = runTool("xwininfo", {"-id", id});
        // The number may be negative, as for a window partly off the screen. A field that isn't
        // found reads as 0.
        const auto field = [&](const QString& name) {
            return QRegularExpression(name + R"(: +(-?\d+))").match(report).captured(1).toInt();
        };
        return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                field("Height")};
    }

    // Holds the button down at `from` and keeps moving until the window has followed.
    bool dragUntil(QPoint from, const std::function<bool(QRect)>& followed) const
    {
        xdotool(QString("mousemove %1 %2 mousedown 1").arg(from.x()).arg(from.y()));
        int step = 0;
        const bool did = eventually([&] {
            // Each poll moves the pointer on: the offset grows from 30 to 120 in steps of 10 and
            // then starts again. A single jump could come before the window manager has taken up
            // the drag.
            const QPoint to = from + QPoint(30, 30) + QPoint(10, 10) * (step++ % 10);
            xdotool(QString("mousemove %1 %2").arg(to.x()).arg(to.y()));
            return followed(geometry());
        });
        // Released even when the window didn't follow, or the button would stay down for whatever
        // comes next.
        xdotool("mouseup 1");
        return did;
    }

    // The program's window. A search fails when some other window goes away while it looks.
    static QString findWindow()
    {
        QString found;
        EXPECT_TRUE(eventually([&] {
            try {
                found = xdotool("search --sync --onlyvisible --name ^VantrelPlayer$");
            } catch (const std::runtime_error&) {
            }
            return !found.isEmpty();
        }));
        return found;
    }

    // Set from findWindow() before geometry() or dragUntil() is called.
    QString id;
};

TEST_F(Program, DragsResizesAndClosesWithCodeZero)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(programFolder() + "/vantrel_player", QStringList());
    id = findWindow();
    ASSERT_EQ(geometry(), QRect(10, 10, 1280, 720));

    // A press is lost when the home page replaces the start-up page under it.
    ASSERT_TRUE(eventually([&] {
        // Reads a single pixel of the window as three raw bytes and waits for the home page's
        // colour.
        return runTool("import", {"-window", id, "-crop", "1x1+6+400", "-depth", "8", "rgb:-"})
               == "\x15\x17\x1C";
    }));
    ASSERT_TRUE(dragUntil({700, 40}, [](QRect now) { return now.x() > 10 && now.y() > 10; }));
    // One pixel inside the corner, where a press takes hold of the edge and resizes the window.
    ASSERT_TRUE(dragUntil(geometry().bottomRight() - QPoint(1, 1),
                          [](QRect now) { return now.width() > 1280 && now.height() > 720; }));

    // The button lies 30 to the left of the window's right edge and 28 below its top. It is worked
    // out from the current geometry, as the window has been moved and resized by now.
    const QPoint closeButton = geometry().topRight() + QPoint(-30, 28);
    xdotool(QString("mousemove %1 %2 click 1").arg(closeButton.x()).arg(closeButton.y()));
    ASSERT_TRUE(eventually([&] { return program.state() == QProcess::NotRunning; }));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The schema version that a fresh database has after a full run.
    EXPECT_EQ(runTool("sqlite3", {database(), "PRAGMA user_version"}), "8\n");
}

// The desktop asks each program to stop as its session ends: the program ends as its close button
// ends it, with code 0, and leaves none of its temporary files behind.
TEST_F(Program, EndsAsItsCloseButtonDoesWhenTheDesktopAsksItToStop)
{
    const QTemporaryDir temporary;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Gives the program a temporary directory of its own, so folders left by other runs can't be
    // counted.
    environment.insert("TMPDIR", temporary.path());
    const auto ownFolders = [&] {
        return QDir(temporary.path()).entryList({"vantrel_*"}, QDir::Dirs | QDir::NoDotAndDotDot);
    };
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(programFolder() + "/vantrel_player", {makeVideo(folder, "clip.mp4")});
    id = findWindow();
    // The player keeps its cache there while a film plays.
    ASSERT_TRUE(eventually([&] { return !ownFolders().isEmpty(); }));

    // Sends SIGTERM on Unix, which would kill a program that doesn't handle it; the normal exit
    // below shows that this one does.
    program.terminate();
    ASSERT_TRUE(eventually([&] { return program.state() == QProcess::NotRunning; }));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(ownFolders(), QStringList());
}

TEST_F(Program, WithoutADisplaySaysInOneLineThatItNeedsADesktop)
{
    for (const QString& display : {QString(), QString(":97")}) {  // none, and one not there
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes as well, since it could choose a platform that needs no display.
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(variable);
        if (!display.isEmpty())
            environment.insert("DISPLAY", display);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(programFolder() + "/vantrel_player", QStringList());
        ASSERT_TRUE(eventually([&] { return program.state() == QProcess::NotRunning; }));
        EXPECT_EQ(program.exitCode(), 1);
        // Compares everything on standard error, so an extra line from Qt would fail the test.
        EXPECT_EQ(
            QString::fromUtf8(program.readAllStandardError()),
            "Vantrel Player 需要图形桌面：没有可以连接的显示（DISPLAY 或 WAYLAND_DISPLAY）。\n");
    }
}

TEST_F(Program, RunsFromWhereItIsInstalledWhereverItIsStarted)
{
    const QString prefix = folder.path("installed");
    // Installs from the build folder, the parent of the one that holds the program.
    runTool("cmake", {"--install", programFolder() + "/..", "--prefix", prefix});
    const QString entry = prefix + "/share/applications/vantrel_player.desktop";
    // The validator prints nothing for a valid entry.
    EXPECT_EQ(runTool("desktop-file-validate", {entry}), "");
    EXPECT_TRUE(QFile::exists(prefix + "/share/icons/hicolor/scalable/apps/vantrel_player.svg"));
    // Takes the path out of the quotes on the Exec line. The multiline option lets ^ and $ match
    // at that line instead of at the ends of the file.
    const QString program =
        QRegularExpression(R"re(^Exec="(.+)" %f$)re", QRegularExpression::MultilineOption)
            .match(contentOf(entry))
            .captured(1);
    ASSERT_EQ(program, prefix + "/bin/vantrel_player");
    // The modules that are loaded by name find what they need too.
    for (const QFileInfo& library : QDir(prefix + "/lib/vantrel").entryInfoList({"*.so"}))
        EXPECT_THAT(runTool("ldd", {library.filePath()}).toStdString(),
                    testing::Not(testing::HasSubstr("not found")))
            << library.fileName().toStdString();

    // As from a shell in the film's folder, with a relative path.
    ASSERT_TRUE(QDir().mkpath(folder.path("films")));
    const QString film = makeVideo(folder, "films/clip.mp4");
    QProcess started;
    started.setProcessChannelMode(QProcess::ForwardedChannels);
    started.setWorkingDirectory(folder.path("films"));
    started.start(program, {"clip.mp4"});
    id = findWindow();
    // The process map names each library file in use, which shows that they come from the
    // installed folder.
    EXPECT_THAT(contentOf(QString("/proc/%1/maps").arg(started.processId())).toStdString(),
                testing::HasSubstr((prefix + "/lib/vantrel/").toStdString()));
    // The running program may hold a lock on the database, so sqlite3 waits up to 5 s for it.
    const auto query = [&](const QString& statement) {
        return runTool("sqlite3", {"-cmd", ".timeout 5000", database(), statement});
    };
    // The order matters: sqlite3 would create a missing database itself, and the last query would
    // fail without its table. The stored path must be the full one although the program was given
    // a relative path.
    EXPECT_TRUE(eventually([&] {
        return QFile::exists(database())
               && !query("SELECT name FROM sqlite_master WHERE name = 'media_ref'").isEmpty()
               && query("SELECT last_known_path FROM media_ref").contains((film + "\n").toUtf8());
    }));

    // Asks the window to close by its id, as its close button would, so the exit code has to be 0.
    runTool("wmctrl", {"-i", "-c", id});
    ASSERT_TRUE(eventually([&] { return started.state() == QProcess::NotRunning; }));
    EXPECT_EQ(started.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(started.exitCode(), 0);
}

TEST_F(Program, TheSanitizersLeaveQtWebEnginesMismatchedDeletesAlone)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // help=1 makes AddressSanitizer list its options with their current values. Other options
    // aren't named here, so they keep the values built into the program.
    environment.insert("ASAN_OPTIONS", "help=1");   // the settings, as they stand
    environment.insert("QT_QPA_PLATFORM", "none");  // and so an end at once
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(programFolder() + "/vantrel_player", QStringList());
    ASSERT_TRUE(eventually([&] { return program.state() == QProcess::NotRunning; }));
    // The line after the option's name holds its value, which must be false for mismatched deletes
    // to pass without a report.
    EXPECT_THAT(program.readAll().toStdString(),
                testing::ContainsRegex("new_delete_type_mismatch\n[^\n]*Current Value: false"));
}

}  // namespace
}  // namespace vl::test
