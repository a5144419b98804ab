/*
 * Lists one folder of a net drive at a time and reports the video that was picked. A tap either
 * extends folderPath_ and loads again, or asks the drive for a stream of the file. Loading and
 * picking share scope_, and both replace the content of list_, be it with rows, a spinner or an
 * error.
 */
#include "vantrel_player/home/online/net_drive_browser.h"

#include "vl_core/readable_size.h"
#include "vl_design/kit.h"

namespace vl {
namespace {

QWidget* listRow(IconView* icon, const QString& name, const QString& detail, Action onTap)
{
    auto* entry = new Clickable(
        padded(
            10, 0,
            row(12, {icon, expanded(column(
                               0, {stretch, label(name),
                                   detail.isEmpty() ? nullptr : label(detail, VlTheme::caption()),
                                   stretch}))})),
        std::move(onTap));
    entry->setAccessibleName(name);
    entry->setBackground({.radius = VlTheme::kRadiusSmall});
    entry->setFixedHeight(46);
    return entry;
}

QWidget* inTheMiddle(QWidget* content)
{
    return widgetOf(padded(0, 48, centered(content)));
}

}  // namespace

NetDriveBrowser::NetDriveBrowser(NetDriveService& drives, QString providerId, OnPicked onPicked)
    : drives_(drives), providerId_(std::move(providerId)), onPicked_(std::move(onPicked))
{
    setLayout(list_);
    scope_.spawn(loadFiles());
}

// The spinner stands in until the answer is there. An empty path means the root, which is asked
// for without a folder id and gets no row for going up.
Task<> NetDriveBrowser::loadFiles()
{
    showOnly(inTheMiddle(new Spinner(22)));
    const auto folder = folderPath_.isEmpty() ? std::nullopt : std::optional(folderPath_.last());
    const auto files = co_await drives_.listFiles(providerId_, folder);
    if (!files)
        co_return showFailure(files.error());

    clearLayout(list_);
    if (folder)
        append(list_,
               listRow(new IconView(Icon::ArrowUpward, 20), "返回上一级", {}, [this] { goUp(); }));
    if (files->empty())
        append(list_, inTheMiddle(label("这个目录里没有文件。", {.color = VlTheme::kTextMuted})));
    for (const NetDriveFile& file : *files)
        append(list_, fileRow(file));
}

// The stream is requested only to learn whether the file can be played. What is handed on is the
// reference to the file, not the stream's address.
Task<> NetDriveBrowser::pick(NetDriveFile file)
{
    const auto stream = co_await drives_.playableUri(providerId_, file.id);
    if (stream)
        onPicked_({providerId_, file.id, file.name});
    else
        showFailure(stream.error());
}

void NetDriveBrowser::onFileTap(const NetDriveFile& file)
{
    if (file.isFolder) {
        folderPath_.append(file.id);
        scope_.restart(loadFiles());
    } else if (file.looksLikeVideo()) {
        scope_.restart(pick(file));
    } else {
        showSnack(this, "这个文件不是视频格式");
    }
}

// Needs a path that is not empty. loadFiles keeps to this by offering the row only inside a
// folder.
void NetDriveBrowser::goUp()
{
    folderPath_.removeLast();
    scope_.restart(loadFiles());
}

void NetDriveBrowser::showOnly(QWidget* content)
{
    clearLayout(list_);
    append(list_, content);
}

void NetDriveBrowser::showFailure(const Failure& failure)
{
    showOnly(new HintCard(failure.message, VlTheme::kError, Icon::ErrorOutline));
}

QWidget* NetDriveBrowser::fileRow(const NetDriveFile& file)
{
    auto* icon = file.looksLikeVideo()
                     ? new IconView(Icon::Movie, 20, VlTheme::kPrimary)
                     : new IconView(file.isFolder ? Icon::Folder : Icon::InsertDriveFile, 20);
    // The row captures its own copy of the file, because the list it came from ends with
    // loadFiles.
    return listRow(icon, file.name, file.size && !file.isFolder ? readableSize(*file.size) : "",
                   [this, file] { onFileTap(file); });
}

}  // namespace vl
