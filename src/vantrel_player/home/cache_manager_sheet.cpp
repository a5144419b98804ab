/*
 * Builds a dialog that lists the cached titles with a delete button each, a button that clears
 * them all and a switch for automatic caching. The buttons and the switch start coroutines in one
 * scope, which is cancelled when the dialog is dismissed. Deleting and clearing both end in
 * `load()`, which reads the cache again and rebuilds the list, so the rows are not patched one by
 * one. File deletion runs on a worker, away from the interface.
 */
#include "vantrel_player/home/cache_manager_sheet.h"

#include "vantrel_player/app/app_services.h"
#include "vantrel_player/library/cover_cache.h"
#include "vantrel_player/library/media_library.h"
#include "vl_async/worker.h"
#include "vl_design/kit.h"
#include "vl_media/strips/thumbnail_strip_service.h"

#include <filesystem>

namespace vl {
namespace {

// `complete` is tested first, so a finished title shows no percentage. A fraction of 0.404 gives
// "已存 40%", and 0.004 gives "已存 0%", since it is above zero before it is rounded.
QString stateText(const CachedMediaInfo& info)
{
    if (info.complete)
        return "整片已存";
    return info.fraction > 0 ? QString("已存 %1%").arg(qRound(info.fraction * 100)) : "等待数据";
}

// Empties the folders, without following links. What cannot be deleted stays.
void clearStorageDirectories(const QStringList& folders)
{
    namespace fs = std::filesystem;
    // The error code keeps the directory calls from throwing. A folder that is missing sets it at
    // once, the loop body is skipped, and the next folder is tried.
    std::error_code failed;
    for (const QString& folder : folders) {
        std::error_code ignored;
        for (fs::directory_iterator entry(folder.toStdString(), failed);
             !failed && entry != fs::directory_iterator(); entry.increment(failed))
            fs::remove_all(entry->path(), ignored);
        failed.clear();  // a folder that cannot be listed, or no further, keeps the rest
    }
}

QWidget* placeholder(QWidget* content)
{
    return widgetOf(padded(0, 40, centered(content)));
}

}  // namespace

// Tests the capacity, not the use: an empty cache that has a capacity still gets a label.
std::optional<QString> cacheUsageLabel(const CacheUsage& usage)
{
    if (usage.capacityBytes <= 0)
        return std::nullopt;
    return formatCacheBytes(usage.usedBytes) + " / " + formatCacheBytes(usage.capacityBytes);
}

CacheManagerSheet::CacheManagerSheet(AppServices& services)
    : Dialog(520),
      services_(services),
      cache_(services.mediaLibrary->cache()),
      autoCache_(
          new Switch(services.autoCache(), [this](bool on) { scope_.spawn(toggleAutoCache(on)); })),
      usage_(label("影片缓存", {.size = 12, .weight = 600, .color = VlTheme::kTextSecondary})),
      clear_(textButton("清空", [this] { scope_.spawn(clearMedia()); })->compact())
{
    // Nothing that was waiting goes on once the sheet is closed.
    connect(this, &Route::dismissed, this, [this] { scope_.cancel(); });
    autoCache_->setAccessibleName("自动缓存");
    // Stays off until `load()` has found something to clear.
    clear_->setEnabled(false);
    append(list_, placeholder(new Spinner));
    setMaxHeight(520);
    setContent(column(
        0,
        {padded(20, 16,
                row(10, {expanded(label("存储", VlTheme::title())),
                         label("自动缓存", {.size = 12, .color = VlTheme::kTextSecondary}),
                         autoCache_})),
         divider(), padded({20, 10, 12, 2}, row(8, {expanded(usage_), clear_})),
         expanded(new ScrollArea(padded({20, 0, 14, 12}, list_), ScrollArea::Height::Content))}));
    scope_.spawn(load());
}

// The click handler keeps its own copy of the entry, because the vector in `load()` that it comes
// from is gone by the time of a click.
QWidget* CacheManagerSheet::entryRow(const CachedMediaEntry& entry)
{
    const QString detail = formatCacheBytes(entry.info.bytes) + "  ·  " + stateText(entry.info);
    return widgetOf(padded(
        0, 6,
        row(8, {expanded(column(0, {label(entry.name()), label(detail, VlTheme::caption())})),
                iconButton(Icon::DeleteOutline, "删除",
                           [this, entry] { scope_.spawn(remove(entry)); })})));
}

// Both reads finish before any widget changes, so the former rows stay on screen during the wait.
// `clearing_` matters when a load started by `remove()` ends while `clearMedia()` is still at
// work: the button must not come back on then.
Task<> CacheManagerSheet::load()
{
    const auto usage = cacheUsageLabel(co_await cache_.proxy().cacheUsage());
    const auto entries = co_await cache_.cachedMedia();
    usage_->setText(usage ? "影片缓存 " + *usage : "影片缓存");
    clear_->setEnabled(!entries.empty() && !clearing_);
    clearLayout(list_);
    for (const CachedMediaEntry& entry : entries)
        append(list_, entryRow(entry));
    if (entries.empty())
        append(list_, placeholder(label("还没有缓存", {.color = VlTheme::kTextMuted})));
}

// The switch is off during the save, so a second change cannot overtake the first. After a failure
// it keeps the new position, and the message says that the next start returns to the old one.
Task<> CacheManagerSheet::toggleAutoCache(bool on)
{
    autoCache_->setEnabled(false);
    const auto saved = co_await services_.setAutoCache(on);
    autoCache_->setEnabled(true);
    if (!saved)
        showSnack(this, "开关没能保存，下次启动会回到原来的设置");
}

// Takes the entry by value, since the coroutine goes on after the click that started it has
// returned. A refusal by the cache ends it before the cover or the strips are touched.
Task<> CacheManagerSheet::remove(CachedMediaEntry entry)
{
    if (!co_await cache_.removeCached(entry.info.key))
        co_return showSnack(this, "正在播放或后台补齐，稍后再删");
    // Folder and key are copied here, so the worker does not read the sheet's members.
    const auto dropCover = [folder = services_.paths.recentCovers(), key = entry.info.key] {
        deleteRecentCover(folder, key);
    };
    co_await runOnWorker(dropCover);
    // A title kept from a local source has thumbnail strips of its own file.
    if (entry.ref && entry.ref->lastKnownPath && !entry.ref->lastKnownPath->isEmpty()
        && !entry.ref->isOnline())
        co_await services_.thumbnailStrips->deleteForFile(*entry.ref->lastKnownPath);
    co_await load();
}

Task<> CacheManagerSheet::clearMedia()
{
    const Question question{.title = "清空影片缓存？",
                            .text = "正在播放或后台补齐的影片会跳过。",
                            .yes = "删除",
                            .destructive = true};
    if (!co_await confirm(this, question))
        co_return;
    // Set only after the question is answered with yes, so declining leaves the button as it was.
    clearing_ = true;
    clear_->setEnabled(false);
    const int count = co_await cache_.clearCache();
    const auto dropPictures = [paths = services_.paths] {
        clearStorageDirectories({paths.recentCovers(), paths.thumbnails()});
    };
    co_await runOnWorker(dropPictures);
    // Must come before `load()`, which would otherwise leave the button off even if skipped titles
    // remain.
    clearing_ = false;
    co_await load();
    showSnack(this, QString("已清掉 %1 部").arg(count));
}

}  // namespace vl
