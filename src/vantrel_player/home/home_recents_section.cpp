/*
 * Shows recent media as clickable rows under a header with a cache usage button. `setEntries()`
 * receives the whole list each time, matches it by media id with the rows already there and fills
 * them anew. Rows are therefore reused for different contents, and nothing in them may depend on
 * the entry they were first made for.
 */
#include "vantrel_player/home/home_recents_section.h"

#include "vantrel_player/home/cache_manager_sheet.h"
#include "vantrel_player/home/section_parts.h"
#include "vantrel_player/ui/future_picture.h"
#include "vl_core/url.h"

namespace vl {

// An empty position compares as not greater than zero, so a missing one and a zero one are both
// left out. The duration is added only behind a position, never alone.
QString recentDetailLine(const MediaRef& ref, std::optional<Duration> position)
{
    QStringList details;
    if (position > 0s) {
        details << formatClock(*position);
        if (ref.duration > 0s)
            details.back() += " / " + formatClock(*ref.duration);
    }
    const QString host = ref.isOnline() ? hostOf(*ref.lastKnownPath) : QString();
    // A title that is named after its host does not show the host twice.
    if (!host.isEmpty() && host != ref.displayName)
        details << host;
    return details.join("  ·  ");
}

class HomeRecentsSection::Row : public Clickable {
public:
    // The handler reads `ref_` at the time of the click, so a reused row opens the entry it shows
    // now.
    explicit Row(const OpenAction& onOpen) : Clickable({}, [this, onOpen] { onOpen(ref_); })
    {
        auto* chevron = new IconView(Icon::ChevronRight, 18, VlTheme::kTextMuted);
        connect(this, &Clickable::hoverChanged, chevron, [chevron](bool hovered) {
            chevron->setIcon(Icon::ChevronRight, hovered ? VlTheme::kText : VlTheme::kTextMuted);
        });
        thumb_->setFixedSize(64, 36);
        setFixedHeight(56);
        setBackground({.radius = VlTheme::kRadius});
        setLayout(padded(
            kSectionRowPadding, 0,
            row(12, {thumb_, expanded(column(0, {stretch, name_, detail_, stretch})), chevron})));
    }

    void setEntry(const HomeRecentEntry& entry)
    {
        ref_ = entry.ref;
        setAccessibleName(ref_.displayName);
        name_->setText(ref_.displayName);
        QStringList details{entry.cacheLabel.value_or(QString()),
                            recentDetailLine(ref_, entry.position)};
        // Empty parts are removed before joining, or a separator would stand beside nothing.
        details.removeAll(QString());
        detail_->setText(details.join("  ·  "));
        // With the second line hidden, the stretches centre the name alone.
        detail_->setVisible(!detail_->text().isEmpty());
        thumb_->load(entry.cover);
    }

private:
    MediaRef ref_;
    FuturePicture* thumb_ = new FuturePicture({.placeholder = Icon::Movie,
                                               .iconSize = 18,
                                               .decodedWidth = 192,
                                               .fit = Qt::KeepAspectRatio});
    Label* name_ = label({}, {.size = 13.5, .weight = 500});
    Label* detail_ = label({}, {.size = 11.5, .color = VlTheme::kTextMuted});
};

HomeRecentsSection::HomeRecentsSection(OpenAction onOpen, Action onOpenCacheManager)
    : onOpen_(std::move(onOpen)),
      cacheUsage_(new Button({}, Icon::None,
                             {.text = VlTheme::caption(), .height = 24, .padding = 8},
                             std::move(onOpenCacheManager))),
      list_(column(2, {sectionPlaceholder(new Spinner)}))
{
    // Hidden until `setEntries()` brings a usage that has a label.
    cacheUsage_->hide();
    QWidget* header =
        widgetOf(padded(kSectionRowPadding, 0,
                        row(8, {label("最近打开", sectionTitleStyle()), stretch, cacheUsage_})));
    header->setFixedHeight(kSectionHeaderHeight);
    setLayout(column(6, {header, list_, stretch}));
}

void HomeRecentsSection::setEntries(const std::vector<HomeRecentEntry>& entries,
                                    const CacheUsage& usage)
{
    const auto usageLabel = cacheUsageLabel(usage);
    cacheUsage_->setText("缓存 " + usageLabel.value_or(QString()));
    cacheUsage_->setVisible(usageLabel.has_value());

    // Rows that are still wanted are taken out of the layout before it is cleared. With rows A and
    // B and new entries B and C, B is taken out and kept, C is created, and A is left in the
    // layout for `clearLayout()`.
    std::map<QString, Row*> kept;
    for (const HomeRecentEntry& entry : entries) {
        const auto known = rows_.find(entry.ref.id);
        Row* entryRow = known == rows_.end() ? new Row(onOpen_) : known->second;
        list_->removeWidget(entryRow);
        kept.emplace(entry.ref.id, entryRow);
    }
    // From here the map holds no row that is about to be cleared.
    rows_ = std::move(kept);
    clearLayout(list_);
    // A second pass adds the rows in the order of the entries, since the map is sorted by id.
    for (const HomeRecentEntry& entry : entries) {
        list_->addWidget(rows_[entry.ref.id]);
        rows_[entry.ref.id]->setEntry(entry);
    }
    if (entries.empty())
        list_->addWidget(emptySection(Icon::Movie, "还没有打开过视频"));
}

}  // namespace vl
